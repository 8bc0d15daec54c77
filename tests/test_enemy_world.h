#pragma once
// Enemies in the players' display-free world: builds enemy objects the way
// levels describe them, installs the behaviours the game installs at
// start-up, and reads what an enemy is doing.

#include <vector>

#include "ai/AIComponent.h"
#include "ai/HealthComponent.h"
#include "audio/SoundComponent.h"
#include "main/GameSubsystems.h"
#include "physics/CollisionBoxComponent.h"
#include "render/Camera.h"
#include "render/FramesChangerComponent.h"
#include "test_player_frame.h"

// An enemy as a level places it: on the Enemy layer, colliding with the level
// but not with players, with health, physics, a tracker and the given gravity.
// The behaviour component starts in `state` with `next` pending.
inline GameObject* MakeEnemy(ComponentType kind, AI_ID ai, double x, double y, double size, int health,
                             int state, int next, Vec2d gravity = {0.0, -100.0}) {
    GameObject* o = CreateObject(Texture::BoundingBoxRectangle, Layer::Enemy, 0, CollisionType::Rectangle, false, 0,
                                 CollisionLayer::Environment, x, y, size, size, 1, 1, 1, 1, 0);
    o->Ghost = false;
    o->Collidable = true;
    RefreshTransform(o, true);
    static_cast<AIData*>(AddComponent(o, ComponentType::AI)->data)->aiId = ai;
    auto* force = static_cast<ForceData*>(AddComponent(o, ComponentType::Force)->data);
    force->Type = ForceType::Gravity;
    force->Value = gravity;
    AddComponent(o, ComponentType::CollisionTracker);
    AddComponent(o, ComponentType::Physics);
    AddComponent(o, ComponentType::FramesChanger);
    auto* h = static_cast<HealthData*>(AddComponent(o, ComponentType::Health)->data);
    h->maxHealth = h->health = health;
    auto* header = static_cast<EnemyStateHeader*>(AddComponent(o, kind)->data);
    header->machine.state = state;
    header->machine.nextState = next;
    return o;
}

template <class T>
T& EnemyData(GameObject* o, ComponentType kind) {
    return *GetComponentData<T>(o, kind);
}
inline int EnemyState(GameObject* o, ComponentType kind) {
    return GetComponentData<EnemyStateHeader>(o, kind)->machine.state;
}
inline HealthData& HealthOf(GameObject* o) { return *GetComponentData<HealthData>(o, ComponentType::Health); }
inline CollisionBoxData* BoxOf(GameObject* o) {
    return GetComponentData<CollisionBoxData>(o, ComponentType::CollisionBox);
}
// True while the object carries a one-shot or looping effect of that kind.
inline bool HasSound(GameObject* o, soundFX fx) {
    for (int i = 1;; ++i) {
        auto* s = GetComponentData<SoundComponent>(o, ComponentType::Sound, i);
        if (s == nullptr) return false;
        if (s->type == soundType::sound && s->current == EnumValue(fx)) return true;
    }
}
inline bool IsLive(int id) { return GetObject(id) != nullptr; }

// The main camera looks at the origin from its default distance (its view
// spans about 10 units each way), with its view corners in place.
inline void StartEnemyWorld() {
    StartPlayerWorld();
    InstallEnemyBehaviours();
    MainCamera().Position = {0.0, 0.0};
    MainCamera().Zoom = {0.1, 0.1};
    MainCamera().MatrixDirty = true;
    UpdateAllCameras();
}

// Runs frames until the enemy reaches state (or the limit); the states seen, in order.
inline std::vector<int> RunUntilState(GameObject* o, ComponentType kind, int wanted, int limit) {
    std::vector<int> seen;
    const int id = o->Id;
    for (int i = 0; i < limit && IsLive(id); ++i) {
        RunFrame();
        if (!IsLive(id)) break;
        const int s = EnemyState(o, kind);
        if (seen.empty() || seen.back() != s) seen.push_back(s);
        if (s == wanted) break;
    }
    return seen;
}
