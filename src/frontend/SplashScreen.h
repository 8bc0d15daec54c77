#pragma once
// The splash screen state: the title level "SplashScreen" with its sound
// track of timed one-shots, the background texture preload, players joining
// and the move on to the main menu. Uses base, objects, render, audio,
// levels, players and core.

#include "core/GameStateManager.h"

struct SoundComponent;

constexpr int kSplashCueCount = 6;  // five timed cues and the items falling

struct SplashScreenData {
    int preloadIndex = 0;        // last texture slot the preload handled
    float preloadTimer = 0.0f;   // seconds since the last preload step
    SoundComponent* humSound = nullptr;  // on the ScreenQuad; null once stopped
    bool cuePlayed[kSplashCueCount] = {};
    float itemsTimer = 0.0f;     // seconds accumulated inside the items window
};

extern SplashScreenData SplashScreen;

void SplashScreenLoad();
void SplashScreenInit();
void SplashScreenUpdate();

// The splash screen's handler table (load, init, update; no shutdown).
StateHandlers SplashScreenHandlers();
