#pragma once
// The Cutscene state: the opening story "Welcome!" played as a level behind
// a disclaimer card that holds its camera rail still for 7.5 s, a fixed
// running time, and a hold-to-skip bar (any key or button for 2.5 s). It
// returns to the menu when the menu's cutscene list started it, and goes on
// to the Game state otherwise. Uses: base, objects, physics, render,
// persistence, levels, core.

#include "core/GameStateManager.h"

struct GameObject;

// Seconds of the story after the card, the card's time, the hold that skips
// and the time the bar stays up after input stops.
constexpr float kCutsceneRunningSeconds = 160.0f;
constexpr float kDisclaimerSeconds = 7.5f;
constexpr float kSkipHoldSeconds = 2.5f;
constexpr float kSkipIdleSeconds = 1.2f;

struct CutsceneState {
    float disclaimerTimer = 0.0f;
    int disclaimerCard = -1;  // object identifiers, -1 when absent
    int skipBar = -1;
    int skipLabel = -1;
    float skipHold = 0.0f;
    float skipIdle = kSkipIdleSeconds;
    bool skipDone = false;
};
extern CutsceneState Cutscene;

void CutsceneLoad();
void CutsceneInit();
void CutsceneUpdate();
StateHandlers CutsceneHandlers();
// Release listener: the card and the skip bar go with every object.
void ForgetCutsceneObjects();
