#pragma once
// The stage clear and the victory banner: the first trigger in a level sets
// StageCleared, fades the music out and plays the clear sound; the banner
// then fades in and, 4 s later, marks the level completed, opens the world a
// win unlocks and moves on to the level end. Uses base, objects, render,
// audio, persistence and core.

struct GameObject;

// Seconds the banner shows before the level end is requested.
constexpr float kVictoryBannerSeconds = 4.0f;

extern GameObject* VictoryBanner;  // null until first needed
extern float VictoryBannerTimer;

void TriggerStageClear();
// Every frame of the Game state, before the pause menu.
void UpdateVictoryBanner();
// The Game state's init: the level is not cleared and the banner is forgotten.
void ResetVictoryBanner();
// The banner goes with the layer pools when the objects are released.
void ForgetVictoryBanner();
