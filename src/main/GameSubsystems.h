#pragma once
// Connects the subsystems to the main loop, the game-state manager and the
// object model at start-up. Each subsystem exposes its own Install... call;
// this is the one place that knows them all.

void InstallGameSubsystems();

// The enemies' behaviours for the AI dispatch and the physics step's landing
// signal for the Desperado; part of InstallGameSubsystems, and what tests of
// enemies install.
void InstallEnemyBehaviours();
