#pragma once
// The level select: the save-slot screen, the world map with its level list
// and progress panel, and the character screen, each over a level of its
// own. Uses base, objects, render, audio, persistence, players, levels, core.

#include <string>

#include "Enums.h"
#include "core/GameStateManager.h"
#include "persistence/WorldTable.h"

struct GameObject;

// What the level end leaves for the level select: come back to the world
// map of this world instead of the save-slot screen.
struct LevelSelectResume {
    bool resume = false;
    LevelSelectState state = LevelSelectState::EnteringLevelSelect;
    int world = 0;
};
extern LevelSelectResume LevelSelectResumeRequest;

// Cursor selections.
enum LevelSelectSelection {
    kSelectSlot1 = 1,
    kSelectSlot2 = 2,
    kSelectSlot3 = 3,
    kSelectSlotBack = 4,
    kSelectLevelList = 5,
    kSelectMapBack = 6,
    kSelectNextWorld = 7,
    kSelectPreviousWorld = 8,
    kSelectChoosing = 9,
    kSelectReady = 10,
    kSelectCharacterBack = 11,
};

// Read-only view of the running screen for the game's own checks and tests.
struct LevelSelectView {
    bool running = false;
    LevelSelectState state = LevelSelectState::Waiting;
    int selection = 0;
    int world = 0;
    std::string chosenLevel;
    std::string centredLevel;
    GameObject* cursor = nullptr;  // carries the menu sounds
    int choice[4] = {};
    int character[4] = {};
    bool nextArrowShown = false;
    bool previousArrowShown = false;
    Texture stamp = Texture::BoundingBoxRectangle;
    int specialsTaken = 0;  // of the centred level's three eggs and four tokens
    std::string slotLabelText[3][2];
};
LevelSelectView CurrentLevelSelectView();

// The LevelSelect game state's handlers.
void LevelSelectInit();
void LevelSelectUpdate();
void LevelSelectShutdown();
StateHandlers LevelSelectHandlers();
// A release of every object (a level load) takes the screen's objects.
void ForgetLevelSelectObjects();

// The play time of a slot as days:hours:minutes.
std::string FormatPlayTime(float seconds);

// The music channel cross-fades to the title theme.
void SwitchMusicToTheme();
