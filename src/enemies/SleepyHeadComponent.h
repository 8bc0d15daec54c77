#pragma once
// SleepyHead component: the data of the crawling enemy that sticks to floors,
// walls and ceilings, and its per-frame entry from the AI dispatch (hazard
// scan, hit reading, turning, state step). Uses: base, objects, ai.

#include <cstdint>
#include <istream>
#include <ostream>

#include "Enums.h"
#include "ai/Enemy.h"
#include "base/MathTypes.h"
#include "objects/Component.h"

struct GameObject;

// A surface angle that names no surface.
constexpr double kNoSurface = -1000.0;

struct SleepyHeadData {
    EnemyStateHeader header;  // SleepyHeadState; timer: in Walk, how long the body has been (almost) motionless
    double surfaceAngle = kNoSurface;          // travel direction along the surface for a right-facing walker
    double previousSurfaceAngle = kNoSurface;  // the surface followed before that
    double olderSurfaceAngle = kNoSurface;     // the one before that
    float surfaceTimer = 0.0f;                 // seconds since the last surface change
    double targetRotation = 0.0;               // radians the body turns toward
    double rotationSpeed = 2.0;                // radians per second
    double shotCooldown = 0.0;                 // seconds since the last shot check
    double aimAngle = 0.0;                     // body rotation while aiming
    Vec2d savedGravity;                        // gravity kept while shooting
    Vec2d lookDirection;                       // unit vector of the head, for the shooting cone
    double aimWobble = 0.0;                    // shake added while charging a shot, radians
    double wobbleTime = 0.0;                   // phase of the shake, seconds
    std::int32_t targetId = -1;                // player being attacked; -1 none
};

bool ConstructSleepyHead(ComponentRecord& record);
void DestroySleepyHead(ComponentRecord& record);
void CopySleepyHead(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadSleepyHead(ComponentRecord& record, std::istream& in);
void WriteSleepyHead(std::ostream& out, const SleepyHeadData& data);

// The AI behaviour of AI_ID SleepyHead (the dispatch runs it only on screen).
void UpdateSleepyHeadBehaviour(ComponentRecord& record, GameObject* object);
