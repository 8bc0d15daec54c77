#pragma once
// The pause menu: freezes the world and offers resume, respawn, how to play,
// main menu, restart and quit, with a yes/no question in front of the last
// four and three how-to-play sheets behind the fifth. Owns the opening and
// lifting of GamePaused. Uses base, objects, render, audio, ai, players and core.

#include "frontend/HowToPlaySheet.h"

struct GameObject;

// Screens.
constexpr int kPauseButtonsScreen = 1;
constexpr int kPauseQuestionScreen = 2;
constexpr int kPauseControllerSheet = 3;
constexpr int kPauseKeyboardSheet = 4;
constexpr int kPauseMultiplayerSheet = 5;

// Selections.
enum PauseSelection : int {
    kPauseResume = 0,
    kPauseMainMenu = 1,
    kPauseQuit = 2,
    kPauseRestart = 3,
    kPauseRespawn = 4,
    kPauseHowToPlay = 5,
    kPauseYes = 6,
    kPauseNo = 7,
};

struct PauseMenuRecord {
    GameObject* backdrop = nullptr;
    GameObject* cursor = nullptr;
    GameObject* title = nullptr;
    GameObject* resume = nullptr;
    GameObject* respawn = nullptr;
    GameObject* howToPlay = nullptr;
    GameObject* mainMenu = nullptr;
    GameObject* restart = nullptr;
    GameObject* quit = nullptr;
    GameObject* question = nullptr;
    GameObject* yes = nullptr;
    GameObject* no = nullptr;
    GameObject* sheet = nullptr;
    int screen = 0;            // being shown
    int requestedScreen = 0;   // to go to; differs while the current one fades out
    int shownScreen = 0;       // whose fade-in has completed
    int selection = kPauseResume;
    int previousSelection = kPauseResume;  // while the question is up: the button being confirmed
    HowToPlaySheet sheetWriting;  // the words and keys over the sheet shown
    int sheetDevice = -1;         // whose controls the sheets show
};

extern PauseMenuRecord PauseMenu;

// After every level loaded in the Game state: the menu's objects, unpaused.
void CreatePauseMenu();
// The objects go with the layer pools; the pointers are cleared.
void ForgetPauseMenu();
// Focus loss (true) and leaving the Game state (false); ignored after a
// stage clear, outside the Game state, and (pausing) before the menu exists.
void SetGamePaused(bool paused);
// The window lost the focus: with someone playing the game (in the Game
// state) and the music pause.
void PauseOnFocusLost();
// Every frame of the Game state, after the victory banner.
void UpdatePauseMenu();
