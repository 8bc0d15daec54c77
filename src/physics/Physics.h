#pragma once
// Swept movement with collision response. A step sweeps the object's
// rectangle through the quadtree, slides along the first blocking edge it
// touches (up to three sweeps), detects ground against the gravity
// direction, and backs off or cancels a move that would end inside a
// blocking object.
// Uses: base, objects, physics.

#include <vector>

#include "base/MathTypes.h"

struct GameObject;

// World gravity; the game-state manager resets it on every state change.
extern Vec2d WorldGravity;
void ResetWorldGravity();  // (0, -100)

// Calls into the characters that a ground or wall contact informs. Each
// defaults to doing nothing until start-up (main/GameSubsystems) fills it
// with the players' and the Desperado's functions.
struct PhysicsCallTable {
    void (*setPlayerOnGround)(GameObject* object);  // and the character's own landing
    void (*setDesperadoGrounded)(GameObject* object);
    void (*blockPlayerMove)(GameObject* object, bool right);  // clears CanMoveRight or CanMoveLeft
};
PhysicsCallTable& PhysicsCalls();
void ResetPhysicsCalls();

// The first blocking contact of a sweep.
struct SweepContact {
    GameObject* object = nullptr;
    Vec2d point;
    Vec2d edgeStart;
    Vec2d edgeEnd;
    int edges = 0;
    double toi = 0.0;  // fraction of d, 0.01 short of the touch; may be slightly negative
};

void PhysicsStep(GameObject* object);
void MoveWithCollision(GameObject* object);
// False when no blocking object lies on the way of displacement d.
bool Sweep(GameObject* object, Vec2d d, SweepContact* contact);

// Scale moves towards zero but never changes sign, so facing is kept.
void AdvanceScale(Vec2d* scale, Vec2d rate, float dt);

// Every object the sweeps of the last step gathered.
const std::vector<GameObject*>& LastStepNearby();
