/*
 * Shared building blocks for the enemies' state handlers: sprites, sounds, attack boxes, component
 * lookups, choice of a player, capped acceleration, and common spawn, death and level file steps.
 * The functions keep no state of their own; they work on the object, component or header passed
 * in. Lookups can return null, which callers have to test.
 */
#include "enemies/EnemyActions.h"

#include <cmath>
#include <limits>

#include "ai/HealthComponent.h"
#include "audio/SoundComponent.h"
#include "base/LevelText.h"
#include "objects/Component.h"
#include "objects/Object.h"
#include "physics/CollisionBoxComponent.h"
#include "physics/PhysicsComponent.h"
#include "players/Player.h"
#include "players/PlayerComponent.h"

void SetEnemyTexture(GameObject* object, Texture texture) {
    // Handlers may ask for the same sprite every frame; without this return the animation would
    // stay at frame 0.
    if (object->TextureSlot == texture) return;
    object->TextureSlot = texture;
    object->AnimationFrame = 0;
}

void PlayEnemySound(GameObject* object, soundFX effect) { PlayObjectSoundEffect(object, effect); }

void StopEnemySound(GameObject* object, soundFX effect) {
    // Sound instances are numbered from 1, and the first missing number ends the search.
    for (int instance = 1;; ++instance) {
        auto* sound = GetComponentData<SoundComponent>(object, ComponentType::Sound, instance);
        if (sound == nullptr) return;
        if (sound->type == soundType::sound && sound->current == EnumValue(effect)) {
            RemoveComponent(object, ComponentType::Sound, instance);
            // Leave at once: the record that sound points into has just been removed.
            return;
        }
    }
}

CollisionBoxData* AddEnemyBox(GameObject* object, Vec2d offset, Vec2d size) {
    ComponentRecord* record = AddComponent(object, ComponentType::CollisionBox);
    if (record == nullptr || record->data == nullptr) return nullptr;
    auto* box = static_cast<CollisionBoxData*>(record->data);
    box->Type = CollisionType::Rectangle;
    box->Layer = CollisionLayer::Not_Specified;
    box->Offset = offset;
    box->Size = size;
    box->Rotation = 0.0f;
    return box;
}

PhysicsData* EnemyPhysics(GameObject* object) { return GetComponentData<PhysicsData>(object, ComponentType::Physics); }
HealthData* EnemyHealth(GameObject* object) { return GetComponentData<HealthData>(object, ComponentType::Health); }

// Reading clears the value, so a second call in the same frame returns 0 and misses the hit.
int TakeLastChange(HealthData& health) {
    const int change = health.lastChange;
    health.lastChange = 0;
    return change;
}

// Reaching minHealth exactly already counts as dead.
bool IsDead(const HealthData& health) { return health.health <= health.minHealth; }

bool IsChasablePlayer(GameObject* player) {
    const PlayerData* p = PlayerOf(player);
    return p != nullptr && player->PoolIndex != -1 && !p->KnockedOut && !p->Dead && !p->Captured && !p->Riding &&
           !p->Dying;
}

GameObject* NearestChasablePlayer(const GameObject* from) {
    GameObject* nearest = nullptr;
    // Infinity lets the first chasable player win whatever the distance.
    double best = std::numeric_limits<double>::infinity();
    for (int slot = 0; slot < kPlayerSlotCount; ++slot) {
        GameObject* candidate = SlotObject(slot);
        if (candidate == nullptr || !IsChasablePlayer(candidate)) continue;
        const double d = std::hypot(candidate->Position.x - from->Position.x, candidate->Position.y - from->Position.y);
        if (d < best) {
            best = d;
            nearest = candidate;
        }
    }
    return nearest;
}

void AccelerateTowards(double& velocity, double own, double target, double step, double limit) {
    // The limit is tested before the step, so the result may pass it by less than one step: 7.9
    // with limit 8 and step 0.8 gives 8.7. Speed already over the limit is not reduced, and equal
    // positions leave it unchanged.
    if (own > target && velocity > -limit) velocity -= step;
    else if (own < target && velocity < limit) velocity += step;
}

void EnterSpawnedCommon(EnemyStateHeader& header, GameObject* object) {
    header.timer = 0.0f;
    object->Ghost = true;
    if (PhysicsData* physics = EnemyPhysics(object)) physics->ImpulseImmune = true;
    PlayEnemySound(object, soundFX::Action_Enemy_Ready);
}

void EnterDeathCommon(EnemyStateHeader& header, GameObject* object) {
    header.timer = 0.0f;
    if (PhysicsData* physics = EnemyPhysics(object)) {
        physics->ImpulseImmune = true;
        physics->ScaleVelocity = {0.0, 0.0};
        physics->AngularVelocity = 0.0;
    }
    object->Rotation = 0.0;
}

void ReadEnemyHeader(std::istream& in, const char* enumName, EnemyStateHeader& header, const StateHandlerTable& table) {
    // Reads in the order WriteEnemyHeader writes; change both together.
    ReadStateSpellings(in, enumName, header.machine, table);
    ReadValue(in, header.timer);
    ReadValue(in, header.facingRight);
}

void WriteEnemyHeader(std::ostream& out, const char* enumName, const EnemyStateHeader& header) {
    WriteStateSpellings(out, enumName, header.machine);
    WriteFloat(out, header.timer);
    WriteBool(out, header.facingRight);
}
