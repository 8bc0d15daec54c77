#pragma once
// The level-end tally: a pillar per player rising with the score, counters,
// falling items, and the winner's celebration before the way back to the
// level select. Uses base, objects, physics, render, audio, persistence,
// players, levels, core and the level select.

#include <vector>

#include "Enums.h"
#include "core/GameStateManager.h"
#include "objects/StateMachine.h"
#include "objects/TextLabel.h"

struct GameObject;

// The texture that shows a character in a pose; -1 (as a Texture) for an
// unknown pose or character.
Texture GeneralSpriteTexture(PlayerGeneralSprite sprite, CharacterID character);
// Dresses a portrait object for the character in that pose (its frame time,
// Chromeo's wind-up overlay, Reznor's effect, each added once) and returns
// the pose's texture.
Texture DressPortrait(GameObject* portrait, PlayerGeneralSprite sprite, CharacterID character);

// From a slot's per-level statistics: 100 per note, 750 per egg, 1250 for
// the token; the item count is the sum of all eleven values.
int TallyScore(int slot);
int TallyItemCount(int slot);

struct LevelEndScreen {
    StateMachine machine;  // LevelEndState values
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

inline LevelEndState CurrentLevelEndState(const LevelEndScreen& s) { return static_cast<LevelEndState>(s.machine.state); }

// The running tally, or null outside the LevelEnd state.
const LevelEndScreen* CurrentLevelEndScreen();

void LevelEndInit();
void LevelEndUpdate();
void LevelEndShutdown();
StateHandlers LevelEndHandlers();
// A release of every object takes the tally's objects and labels' glyphs.
void ForgetLevelEndObjects();
