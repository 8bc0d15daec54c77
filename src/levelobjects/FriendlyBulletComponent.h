#pragma once
// Friendly_Bullet: the players' shot. It flies from its shooter in the
// direction the shooter's spawner code names, pushes and damages what it hits,
// never hurts a player, and collects items for its shooter. Uses: base,
// objects, physics, audio, ai, players, levelobjects (collectables).

#include <cstdint>
#include <istream>
#include <ostream>

#include "Enums.h"
#include "ai/Enemy.h"
#include "objects/Component.h"

struct GameObject;

struct FriendlyBulletData {
    StateMachine machine;      // FriendlyBulletState
    float timer = 0.0f;        // seconds in the current state; no state reads it
    bool movingRight = false;  // horizontal direction
    bool vertical = false;     // flies upwards
    float maxSpeed = 0.0f;     // speed limit along its direction, units per second
    float acceleration = 0.0f; // units per second squared
    float knockback = 0.0f;    // push given to a hit object
    std::int32_t damage = 0;   // passed to ApplyHealthChange (negative hurts)
};

// Shot directions a shooter writes into its spawner's code.
constexpr int kShotLeft = 0;
constexpr int kShotRight = 1;
constexpr int kShotUpFacingLeft = 3;
constexpr int kShotUpFacingRight = 4;

bool ConstructFriendlyBullet(ComponentRecord& record);
void DestroyFriendlyBullet(ComponentRecord& record);
void CopyFriendlyBullet(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadFriendlyBullet(ComponentRecord& record, std::istream& in);
void WriteFriendlyBullet(std::ostream& out, const FriendlyBulletData& data);

// One frame: the state step, then removal once off screen.
void UpdateFriendlyBullet(FriendlyBulletData& bullet, GameObject* object);
