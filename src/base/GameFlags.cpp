/*
 * Defines the shared game-state variables and their start-up values.
 */
#include "base/GameFlags.h"

bool GamePaused = false;
bool StageCleared = false;

GameState CurrentGameState = GameState::SplashScreen;
std::string LevelToLoad;
std::string CurrentLevelName;
std::string PreviousLevelName;
float StateTimer = 0.0f;
