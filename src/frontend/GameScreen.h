#pragma once
// The Game state's handlers: the level being played (core's GamePlayState)
// with the victory banner, the pause menu, the in-play display and the
// credits roll around it.
// Uses: base, core, frontend.

#include "core/GameStateManager.h"

StateHandlers GameScreenHandlers();

// Made with each level of the Game state: the pause menu and the players'
// in-play display.
void CreatePlayScreens();
