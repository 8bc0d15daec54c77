#pragma once
// Connects the subsystems to the main loop, the game-state manager and the
// object model at start-up. Each subsystem exposes its own Install... call;
// this is the one place that knows them all.

void InstallGameSubsystems();
// The AI behaviours of the enemies and bullets and the spawners' object hook
// (also installed on their own by the tests of those kinds).
void InstallEnemyBehaviours();
