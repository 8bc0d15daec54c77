#pragma once
// Styx, the agile one: a dash tackle that chains into a kick and can be
// cancelled by a jump, a flutter that slows the fall, a drill ground pound
// that keeps drilling while Down is held, a short dodge hop and a crouch that
// needs room. Uses: base, objects, physics, render, audio, ai, players
// (CharacterCommon for the shared handlers).

#include <istream>
#include <ostream>

#include "Enums.h"
#include "objects/Component.h"
#include "players/CharacterCommon.h"

struct GameObject;

struct StyxData {
    CharacterHeader header;
    float AirTime = 0.0f;      // grows while not on the ground, reset at a jump start
    float FlutterTime = 0.0f;  // seconds fluttered since the jump started
    float AttackTimer = 0.0f;  // since the last attack started
    bool AttackReady = false;  // set on the ground: one attack per air phase
    bool FlutterSoundReady = false;
    bool JumpCancelReady = false;
    bool Fluttered = false;
};

inline StyxState CurrentStyxState(const StyxData& s) { return static_cast<StyxState>(s.header.machine.state); }

// At player creation: owner, state Spawning entered.
void SetUpStyx(GameObject* object);
// Called by the Player main update.
void UpdateStyx(GameObject* object);

bool ConstructStyx(ComponentRecord& record);
void DestroyStyx(ComponentRecord& record);
void CopyStyx(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadStyx(ComponentRecord& record, std::istream& in);
void WriteStyx(std::ostream& out, const StyxData& data);

// The character table row: how the shared player code makes and runs Styx.
CharacterKind StyxCharacter();
