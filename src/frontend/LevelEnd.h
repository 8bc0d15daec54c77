#pragma once
// The level-end tally: a pillar per player rising with the score, counters,
// falling items, and the winner's celebration before the way back to the
// level select. Uses base, objects, physics, render, audio, persistence,
// players, levels, core and the level select.

#include <vector>

#include "Enums.h"
#include "objects/TextLabel.h"

struct GameObject;

// The texture that shows a character in a pose; -1 (as a Texture) for an
// unknown pose or character. With an object, it is first dressed for the
// character: frame times, Chromeo's wind-up overlay, Reznor's effect.
Texture GeneralSpriteTexture(PlayerGeneralSprite sprite, CharacterID character, GameObject* object = nullptr);

// From a slot's per-level statistics: 100 per note, 750 per egg, 1250 for
// the token; the item count is the sum of all eleven values.
int TallyScore(int slot);
int TallyItemCount(int slot);

struct LevelEndScreen {
    void (*enter)(LevelEndScreen&) = nullptr;
    void (*update)(LevelEndScreen&) = nullptr;
    void (*exit)(LevelEndScreen&) = nullptr;
    LevelEndState current = LevelEndState::Waiting;
    LevelEndState next = LevelEndState::Waiting;
    LevelEndState previous = LevelEndState::Waiting;
    float timer = 0.0f;  // seconds in the current state
    GameObject* pillar[4] = {};
    GameObject* portrait[4] = {};
    TextLabel* scoreLabel[4] = {};
    // Above each score, what it is made of as it counts: notes, eggs, token.
    TextLabel* partsLabel[4][3] = {};
    GameObject* winnerBanner = nullptr;
    GameObject* rocksSign = nullptr;
    GameObject* dimmer = nullptr;
    GameObject* confettiStream = nullptr;  // the winner's confetti emitter
    float wobbleTimer = 0.0f;
    float pulseTimer = 0.0f;
    std::vector<GameObject*> items[4];  // falling items, made on demand
    int itemCount[4] = {};
    int itemsReleased[4] = {};
    float bounceTimer[4] = {};
    double restY[4] = {};
    int score[4] = {};
};

// The running tally, or null outside the LevelEnd state.
const LevelEndScreen* CurrentLevelEndScreen();

void LevelEndInit();
void LevelEndUpdate();
void LevelEndShutdown();
void InstallLevelEndState();
// A release of every object takes the tally's objects and labels' glyphs.
void ForgetLevelEndObjects();
