#pragma once
// The main menu state: the title level "MainMenu" behind a column of menu
// items, the how-to-play pages, the quit question, the options screen, the
// cutscene list and the music player, driven by the MainMenuState machine
// with five-per-second fades. Uses base, objects, render, audio,
// persistence, levels, players and core.

#include <string>
#include <vector>

#include "Enums.h"
#include "core/GameStateManager.h"
#include "frontend/ControlsPage.h"
#include "frontend/HowToPlaySheet.h"
#include "objects/StateMachine.h"
#include "frontend/NetworkScreens.h"
#include "objects/TextLabel.h"

// Everything the menu shows, each one object on the Hud2 layer.
enum class MenuItem {
    Cursor,
    Play,
    HowToPlay,
    MusicPlayer,
    Cutscenes,
    Credits,
    Options,
    Quit,
    Page1,
    Page2,
    Page3,
    Question,
    Yes,
    No,
    BackMusicPlayer,
    OptionsTitle,
    Sound,
    Music,
    Brightness,
    FullScreen,
    VerticalSync,
    GameSettingsTitle,
    Cheats,
    BackOptions,
    OnOffMark,
    BackCutscenes,
    JoinTitle,
    Subtitles,
    Count
};
constexpr int kMenuItemCount = static_cast<int>(MenuItem::Count);

// Cursor selections.
namespace MenuSelection {
constexpr int Play = 0, HowToPlay = 1, MusicPlayer = 2, Cutscenes = 3, Credits = 4, Options = 5, Quit = 6;
constexpr int TrackLine = 7, BackOptions = 8;
constexpr int Sound = 9, Music = 10, Brightness = 11, FullScreen = 12, VerticalSync = 13, Cheats = 14, Controls = 15;
constexpr int BackMusicPlayer = 16, CutsceneList = 17, BackCutscenes = 18, Yes = 19, No = 20;
constexpr int Subtitles = 21;  // between Vertical sync and Cheats
}  // namespace MenuSelection

struct MainMenuController {
    StateMachine machine;  // MainMenuState values
    MainMenuState afterLeaving = MainMenuState::EnteringBase;
    int selection = MenuSelection::Play;
    int items[kMenuItemCount] = {};  // object identifiers, -1 when missing
    float screenAlpha = 0.0f;        // alpha of the screen being shown or faded
    TextLabel noticeLines[3];
    TextLabel valueLabel;
    TextLabel trackLabel;
    bool valueLabelMade = false;
    bool trackLabelMade = false;
    float waitTimer = 0.0f;
    float spinTimer = 0.0f;
    bool levelSelectRequested = false;
    std::vector<TextLabel> cutsceneLabels;
    int cutsceneIndex = 0;
    int cutsceneTarget = 0;
    float scrollTimer = 0.0f;
    bool noticeMade = false;
    music track = music::None;  // the music player's track
    int confirmDevice = -1;  // -1 keyboard, 0..3 the controller of the last confirm
    // Play's mode, changed with Left/Right while Play is selected.
    int playMode = 0;  // PlayMode values
    AddressEntry address;  // the join screen's
    TextLabel addressLabel;
    TextLabel statusLabel;  // the join screen's hint or state, or a network game's end on the base screen
    bool addressLabelMade = false;
    bool statusLabelMade = false;
    TextLabel controlsLabel;  // the options screen's way to the Controls page
    bool controlsLabelMade = false;
    ControlsPage controls;
    HowToPlaySheet howToPlay;  // the words and keys over the how-to-play page shown
};

inline MainMenuState CurrentMenuState(const MainMenuController& m) { return static_cast<MainMenuState>(m.machine.state); }
// What Play starts: a game on this machine, a hosted one, or joining one.
namespace PlayMode {
constexpr int Local = 0, Host = 1, Join = 2, Count = 3;
}

// The running menu, or null outside the MainMenu state.
MainMenuController* ActiveMainMenu();
GameObject* MenuItemObject(MenuItem item);

// The cutscenes the list offers, in order.
const std::vector<std::string>& CutsceneNames();
// Shown values of the options screen.
int SoundVolumeShown(int volume);
int MusicVolumeShown(int volume);
int BrightnessShown(float brightness);
// The option steps.
int RaiseSoundVolume(int volume);
int LowerSoundVolume(int volume);
int RaiseMusicVolume(int volume);
int LowerMusicVolume(int volume);
float RaiseBrightness(float brightness);
float LowerBrightness(float brightness);
// The music player's order: after the last track comes None, and back.
music NextTrack(music track);
music PreviousTrack(music track);

// The controller alone, without the level: created in Waiting with every
// item invisible; stopping destroys its objects and labels.
void StartMainMenuController();
void StopMainMenuController();
// Moves the cursor to a selection (an unknown one is reported and ignored).
void SelectMenuItem(int selection);

void MainMenuInit();
void MainMenuUpdate();
void MainMenuShutdown();
// One step of the menu machine (the update handler without the player join).
void StepMainMenu();

// The main menu's handler table (init, update, shutdown).
StateHandlers MainMenuHandlers();

