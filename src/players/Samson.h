#pragma once
// Samson, the brawler: variable-height jumps, a three-hit punch chain that
// branches into an uppercut or a rapid-punch flurry with a finisher, ground
// pound, dive kick, dodge flip, wall kicks and wall climbing. His state
// machine's layout (CharacterHeader first) and many handlers live in
// CharacterCommon, shared with the other characters.
// Uses: base, objects, physics, render, ai, players.

#include <istream>
#include <ostream>

#include "Enums.h"
#include "objects/Component.h"
#include "players/CharacterCommon.h"

struct GameObject;

struct SamsonData {
    CharacterHeader header;
    float PunchTimer = 0.0f;   // since the last punch chain started
    float GroundTimer = 0.0f;  // since the last ground contact
    float AirTime = 0.0f;      // grows only while not on the ground
    bool TouchingWall = false;  // this frame or within the grace frames
    bool WallClimbReady = false;
    bool WallJumped = false;
    bool AirPunch = false;  // the current chain started in the air
    int WallGrace = 0;
    bool WallOnLeft = false;
    int WallKicks = 0;
    bool KickRight = false;
    float FlurryTimer = 0.0f;
    float FlurrySoundTimer = 0.0f;
};

inline SamsonState CurrentSamsonState(const SamsonData& s) { return static_cast<SamsonState>(s.header.machine.state); }

// At player creation: owner, state Spawning entered.
void SetUpSamson(GameObject* object);
// Called by the Player main update.
void UpdateSamson(GameObject* object);
// His landing reset, on every ground contact of the physics step.
void SamsonLanded(GameObject* object);

bool ConstructSamson(ComponentRecord& record);
void DestroySamson(ComponentRecord& record);
void CopySamson(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadSamson(ComponentRecord& record, std::istream& in);
void WriteSamson(std::ostream& out, const SamsonData& data);

// The character table row: how the shared player code makes and runs Samson.
CharacterKind SamsonCharacter();
