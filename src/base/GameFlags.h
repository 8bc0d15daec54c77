#pragma once
// Game-wide flags and the values of the game state that lower layers read
// (the state running, the level names, the state's timer). The pause menu
// and the victory banner set the flags; the game-state manager the rest.
// Uses: base.

#include <string>

#include "Enums.h"

extern bool GamePaused;
extern bool StageCleared;

extern GameState CurrentGameState;  // the state whose handlers run
extern std::string LevelToLoad;
extern std::string CurrentLevelName;
extern std::string PreviousLevelName;
extern float StateTimer;  // seconds in the current state
