#pragma once
// Connects the subsystems to the main loop, the game-state manager and the
// object model at start-up. Each subsystem exposes its own Install... call;
// this is the one place that knows them all.

void InstallGameSubsystems();
// The level objects', environment effects', pause menu's and victory
// banner's entries in the call tables of the layers below them.
void InstallLevelObjectCalls();
