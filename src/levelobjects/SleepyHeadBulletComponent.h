#pragma once
// SleepyHeadBullet: the SleepyHead's spit. It accelerates along the aim its
// shooter wrote into its spawner, pushes what it hits and hurts the first non-
// dodging player it touches. Uses: base, objects, physics, ai, players.

#include <cstdint>
#include <istream>
#include <ostream>

#include "Enums.h"
#include "ai/Enemy.h"
#include "base/MathTypes.h"
#include "objects/Component.h"

struct GameObject;

struct SleepyHeadBulletData {
    StateMachine machine;       // SleepyHeadBulletState
    float timer = 0.0f;         // seconds in the current state; no state reads it
    Vec2d direction;            // unit direction of acceleration
    float maxSpeed = 0.0f;      // acceleration stops at this speed, units per second
    float acceleration = 0.0f;  // units per second squared
    float knockback = 0.0f;     // push given to a hit object
    std::int32_t damage = 0;    // passed to ApplyHealthChange (negative hurts)
};

bool ConstructSleepyHeadBullet(ComponentRecord& record);
void DestroySleepyHeadBullet(ComponentRecord& record);
void CopySleepyHeadBullet(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadSleepyHeadBullet(ComponentRecord& record, std::istream& in);
void WriteSleepyHeadBullet(std::ostream& out, const SleepyHeadBulletData& data);

// One frame: the state step, then removal once off screen.
void UpdateSleepyHeadBullet(SleepyHeadBulletData& bullet, GameObject* object);
