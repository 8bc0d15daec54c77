#pragma once
// Reznor, the shape-shifter: a spinning punch that chains into a whip flurry
// and a rock-paper-scissors finisher, a ground beam when attacking while
// looking up, an anvil ground pound, a balloon float, a spider web that slows
// what it touches, a crouch with a barrier that repels and damages enemies,
// and a spinning melt dodge. Uses: base, objects, physics, render, audio,
// ai, players (CharacterCommon for the shared handlers).

#include "Enums.h"
#include "objects/Component.h"
#include "players/CharacterCommon.h"

struct GameObject;

// The finisher's three gestures, drawn at random.
enum class ReznorGesture { Rock, Paper, Scissors };

struct ReznorData {
    CharacterHeader header;
    float AttackTimer = 0.0f;  // since the last attack started from Default
    float FlurryTimer = 0.0f;  // since the last press during the whip
    float FlurrySoundTimer = 0.0f;
    double ReleaseTimer = 0.0;  // since the held button was released (crouch, balloon)
    double ShakeTimer = 0.0;    // barrier vibration
    double RehitTimer = 0.0;    // barrier damage repeat
    double GestureDuration = 0.0;
    double GestureRestY = 0.0;  // resting y offset of the gesture's overlay
    bool GestureTop = false;    // the rock has reached its top
    ReznorGesture Gesture = ReznorGesture::Rock;
};

inline ReznorState CurrentReznorState(const ReznorData& r) { return static_cast<ReznorState>(r.header.machine.state); }

// At player creation: owner, state Spawning entered.
void SetUpReznor(GameObject* object);
// Called by the Player main update.
void UpdateReznor(GameObject* object);

bool ConstructReznor(ComponentRecord& record);
void DestroyReznor(ComponentRecord& record);
void CopyReznor(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);

// The character table row: how the shared player code makes and runs Reznor.
CharacterKind ReznorCharacter();
