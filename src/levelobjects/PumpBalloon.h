#pragma once
// The pump balloon's states: Default grows with the hits its button passes
// on, sways and slowly deflates; past its limit it goes Exploding, clears
// the stage and throws out twenty notes that keep coming back until they are
// collected. Driven by the AI component. Uses base, objects, physics, render,
// audio, ai and players; the stage clear goes through LevelObjectCalls().

#include "objects/StateMachine.h"

struct ComponentRecord;
struct GameObject;

// Calls upward, harmless no-ops until installed.
struct LevelObjectCallTable {
    void (*triggerStageClear)();
};
LevelObjectCallTable& LevelObjectCalls();
void ResetLevelObjectCalls();

const StateHandlerTable& PumpBalloonStates();
// One frame of the balloon (the AI dispatch entry).
void UpdatePumpBalloonBehaviour(ComponentRecord& behaviour, GameObject* object);
