#pragma once
// What the Stoopid, IHeartShark, FooFighter, PsychoKiller and Desperado do
// alike: sprites, one-shot and running sounds, attack boxes, choosing a player
// to chase, the shared spawn and death entries, the was-hit signal and the
// state header in level files. Uses: base, objects, physics, audio, ai,
// players.

#include <istream>
#include <ostream>

#include "ai/Enemy.h"
#include "base/MathTypes.h"
#include "Enums.h"

struct GameObject;
struct HealthData;
struct PhysicsData;
struct CollisionBoxData;

// Seconds an enemy spends growing in after a spawner released it.
inline constexpr float kSpawnSeconds = 0.4f;
// Below this speed (units/s) a velocity component counts as standing still.
inline constexpr double kStandingSpeed = 0.05;

void SetEnemyTexture(GameObject* object, Texture texture);
// A one-shot effect on the enemy at the sound volume.
void PlayEnemySound(GameObject* object, soundFX effect);
// Ends the enemy's effect of that kind if it is still playing (float and capture loops).
void StopEnemySound(GameObject* object, soundFX effect);

// Adds an attack or sensor box (Rectangle, layer Not_Specified); null if none could be added.
CollisionBoxData* AddEnemyBox(GameObject* object, Vec2d offset, Vec2d size);
PhysicsData* EnemyPhysics(GameObject* object);
HealthData* EnemyHealth(GameObject* object);

// The health's last change, which is then reset: negative means hit since the last frame.
int TakeLastChange(HealthData& health);
bool IsDead(const HealthData& health);

// A live player object that is not knocked out, dead, captured, riding or dying.
bool IsChasablePlayer(GameObject* player);
// The nearest chasable player by distance between centres (ties keep the lower slot), or null.
GameObject* NearestChasablePlayer(const GameObject* from);

// Moves value by step towards the side of target while it is inside the limit (one frame of a capped acceleration).
void AccelerateTowards(double& velocity, double own, double target, double step, double limit);

// Spawned entry: timer 0, ghost and immune to pushes while growing in, ready sound.
void EnterSpawnedCommon(EnemyStateHeader& header, GameObject* object);
// Death entry: timer 0, immune to pushes, no spin or scale change, upright.
void EnterDeathCommon(EnemyStateHeader& header, GameObject* object);

// Level file form of the header: three state spellings, timer, direction flag.
void ReadEnemyHeader(std::istream& in, const char* enumName, EnemyStateHeader& header, const StateHandlerTable& table);
void WriteEnemyHeader(std::ostream& out, const char* enumName, const EnemyStateHeader& header);
