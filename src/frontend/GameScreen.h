#pragma once
// The Game state's handlers: the level being played (core's GamePlayState)
// with the victory banner, the pause menu and the credits roll around it.
// Uses: base, core, frontend.

#include "core/GameStateManager.h"

StateHandlers GameScreenHandlers();
