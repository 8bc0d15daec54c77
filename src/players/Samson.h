#pragma once
// Samson, the brawler: variable-height jumps, a three-hit punch chain that
// branches into an uppercut or a rapid-punch flurry with a finisher, ground
// pound, dive kick, dodge flip, wall kicks and wall climbing. His state
// machine's layout (CharacterHeader first) is shared by the other
// characters, and so are a few of his handlers.
// Uses: base, objects, physics, render, ai, players.

#include <istream>
#include <ostream>
#include <vector>

#include "objects/Component.h"
#include "ai/Enemy.h"
#include "Enums.h"
#include "base/MathTypes.h"

struct GameObject;

// The first fields of every character's component data.
struct CharacterHeader {
    StateMachine machine;  // states of the character's own enumeration
    int Owner = -1;        // identifier of the character's object
    float StateTimer = 0.0f;
};

struct SamsonData {
    CharacterHeader header;
    float PunchTimer = 0.0f;   // since the last punch chain started
    float GroundTimer = 0.0f;  // since the last ground contact
    float AirTime = 0.0f;      // grows only while not on the ground
    bool DodgeReady = false;
    bool TouchingWall = false;  // this frame or within the grace frames
    bool WallClimbReady = false;
    bool WallJumped = false;
    bool AirPunch = false;  // the current chain started in the air
    Vec2d SavedGravity;     // parked while an attack hovers
    std::vector<GameObject*> HitList;  // already hit by the current attack
    int WallGrace = 0;
    bool WallOnLeft = false;
    int WallKicks = 0;
    bool KickRight = false;
    Vec2d SavedScale;        // parked during Spawning
    double SavedRotation = 0.0;
    bool HitSomething = false;  // the current attack hit something with health
    float FlurryTimer = 0.0f;
    float FlurrySoundTimer = 0.0f;
    bool ComboQueued = false;  // Action was pressed during the current attack
};

inline SamsonState CurrentSamsonState(const SamsonData& s) { return static_cast<SamsonState>(s.header.machine.state); }

// At player creation: owner, state Spawning entered.
void SetUpSamson(GameObject* object);
// Called by the Player main update.
void UpdateSamson(GameObject* object);
// Called by the physics ground test.
void SamsonLanded(GameObject* object);

// The character state step ("Didn't account for this state!" from src\Samson).
void StepCharacterStateMachine(CharacterHeader& header, void* component, GameObject* object,
                               const StateHandlerTable& table);

// Handlers the other characters share; their data begins with CharacterHeader.
void ResetStateTimer(void* character, GameObject* object);
void GroundPoundEndUpdate(void* character, GameObject* object);  // after 0.3 s back to state 0
void DodgeFlipUpdate(void* character, GameObject* object);       // after 0.4 s back to state 0

bool ConstructSamson(ComponentRecord& record);
void DestroySamson(ComponentRecord& record);
void CopySamson(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadSamson(ComponentRecord& record, std::istream& in);
void WriteSamson(std::ostream& out, const SamsonData& data);
