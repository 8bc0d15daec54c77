#pragma once
// The Desperado component: the hunter's state header with its ground, jump,
// target, pacing, probe and recoil fields, its record operations for the component
// switch, and the landing signal the physics step gives it. Uses: base,
// objects, physics, ai.

#include <istream>
#include <ostream>

#include "ai/Enemy.h"
#include "base/MathTypes.h"
#include "objects/Component.h"

struct GameObject;

struct DesperadoData {
    EnemyStateHeader header;     // first, so the shared handlers can read it
    bool grounded = false;       // set on landing, cleared by the coyote timer or a jump
    bool jumpBoost = false;      // upward boost in progress
    bool coyoteStarted = false;
    float coyoteTimer = 0.0f;    // seconds of grace left before grounded clears
    int targetId = -1;           // player hunted; -1 none
    Vec2d targetPosition;        // where the target was when it was chosen
    bool blockedRight = false;   // pacing along a floor: this way has been tried
    bool blockedLeft = false;
    double lastY = 0.0;          // own y when pacing last changed its plan
    bool jumped = false;         // a jump has been made since JumpTowardsTarget began
    bool forceJump = false;      // jump even though the target is not above
    double probeTimer = 0.0;     // seconds since the last probe
    double retargetTimer = 0.0;  // seconds since the target was chosen
    float boostTimer = 0.0f;     // seconds the jump boost has lasted
    float recoilTimer = 0.0f;    // seconds left of springing back from a player it ran into
};

bool ConstructDesperado(ComponentRecord& record);
void DestroyDesperado(ComponentRecord& record);
void CopyDesperado(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadDesperado(ComponentRecord& record, std::istream& in);
void WriteDesperado(std::ostream& out, const DesperadoData& data);

// The physics step found ground under the Desperado.
void SetDesperadoGrounded(GameObject* object);
