#pragma once
// Enemies, bullets and spawners in the display-free player world: the frame
// runs as in the game, the enemy behaviours and the spawners' object hook
// are installed, and components are built from level-file fields through
// the game's own readers.

#include <sstream>
#include <string>
#include <vector>

#include "ai/AIComponent.h"
#include "ai/HealthComponent.h"
#include "objects/StateMachine.h"
#include "audio/SoundComponent.h"
#include "levelobjects/FriendlyBulletComponent.h"
#include "levelobjects/ProjectileComponent.h"
#include "levelobjects/SleepyHeadBulletComponent.h"
#include "enemies/SleepyHeadComponent.h"
#include "levelobjects/SpawnerComponent.h"
#include "main/GameSubsystems.h"
#include "objects/ArchTypeComponent.h"
#include "physics/CollisionBoxComponent.h"
#include "physics/KeyFrameComponent.h"
#include "render/Camera.h"
#include "render/FramesChangerComponent.h"
#include "PlayerFrame.h"

inline void StartEnemyWorld() {
    StartPlayerWorld();
    InstallEnemyBehaviours();
}
inline void StopEnemyWorld() { StopPlayerWorld(); }

class EnemyWorld : public ::testing::Test {
protected:
    void SetUp() override { StartEnemyWorld(); }
    void TearDown() override { StopEnemyWorld(); }
};

// Adds a component and reads its fields, written as a level source writes
// them (values separated by spaces).
inline ComponentRecord* AddRead(GameObject* o, ComponentType kind, const std::string& fields) {
    ComponentRecord* record = AddComponent(o, kind);
    if (record == nullptr) return nullptr;
    std::string text;
    std::istringstream words(fields);
    for (std::string w; words >> w;) text += w + " , ";
    std::istringstream in(text);
    ReadComponent(*record, in);
    EXPECT_FALSE(in.fail()) << fields;
    return record;
}

template <class T>
T& DataOf(GameObject* o, ComponentType kind, int instance = 1) {
    T* data = GetComponentData<T>(o, kind, instance);
    EXPECT_NE(data, nullptr);
    return *data;
}

inline HealthData& AddHealth(GameObject* o, int health) {
    auto& h = RecordData<HealthData>(*AddComponent(o, ComponentType::Health));
    h.maxHealth = h.health = health;
    return h;
}
inline HealthData& HealthOf(GameObject* o) { return DataOf<HealthData>(o, ComponentType::Health); }

// A solid object on the Enemy layer that takes hits.
inline GameObject* Target(double x, double y, int health, CollisionLayer layer = CollisionLayer::Not_Specified) {
    GameObject* o = MakeObject(x, y, 2, 2, Layer::Enemy);
    o->Collidable = true;
    o->CollisionLayer = layer;
    RefreshTransform(o, true);
    AddHealth(o, health);
    return o;
}

// A template as a spawner carries it: an inert object, position relative
// to the spawner.
inline Snapshot MakeTemplate(double x, double y, double width = 1.0, double height = 1.0) {
    Snapshot t = MakeSnapshot();
    t->Layer = Layer::Enemy;
    t->Position = {x, y};
    t->Scale = {width, height};
    t->CollisionSize = t->Scale;
    t->Color = {1, 1, 1, 1};
    t->Collidable = false;
    t->Ghost = true;
    return t;
}

inline SpawnerData& AddSpawner(GameObject* o, unsigned maxAlive, bool manual, float interval = 1.0f) {
    auto& s = RecordData<SpawnerData>(*AddComponent(o, ComponentType::Spawner));
    s.maxAlive = maxAlive;
    s.manual = manual;
    s.interval = interval;
    return s;
}
inline SpawnerData& SpawnerOf(GameObject* o) { return DataOf<SpawnerData>(o, ComponentType::Spawner); }

// A bullet template: AI Projectile, the kind's component read from fields,
// Physics without gravity and a 1 x 1 hit box.
inline Snapshot BulletTemplate(ProjectileType type, const std::string& kindFields, double x = 0.0, double y = 0.0) {
    Snapshot t = MakeTemplate(x, y);
    AddRead(t.get(), ComponentType::AI, "Projectile");
    AddRead(t.get(), ComponentType::Projectile, EnumSpellingOf("ProjectileType", EnumValue(type)));
    AddRead(t.get(), type == ProjectileType::Friendly_Bullet ? ComponentType::Friendly_Bullet
                                                             : ComponentType::SleepyHeadBullet,
            kindFields);
    AddComponent(t.get(), ComponentType::Physics);
    AddComponent(t.get(), ComponentType::CollisionBox);
    return t;
}
// timer, movingRight, vertical, maxSpeed, acceleration, knockback, damage.
inline Snapshot FriendlyBulletTemplate(int damage = -2) {
    return BulletTemplate(ProjectileType::Friendly_Bullet,
                          "Spawning Spawning Spawning 0 0 0 30 200 0 " + std::to_string(damage));
}
// timer, direction x y, maxSpeed, acceleration, knockback, damage.
inline Snapshot SpitTemplate(int damage = -1) {
    return BulletTemplate(ProjectileType::SleepyHead_Bullet,
                          "Spawning Spawning Spawning 0 0 0 20 200 0 " + std::to_string(damage));
}

// A 2 x 2 SleepyHead entering Walk on its first frame, with 3 health
// and a gun whose template is its spit.
inline GameObject* MakeSleepyHead(double x, double y, bool facingRight) {
    GameObject* o = CreateObject(Texture::SleepyHeadWalk, Layer::Enemy, 0, CollisionType::Rectangle, false, 0,
                                 CollisionLayer::Only_Collide_With_Not_Specified, x, y, 2, 2, 1, 1, 1, 1, 0);
    o->Collidable = true;
    // Its own box does not turn with the body.
    o->HasCollisionBox = true;
    o->CollisionSize = {1.8, 1.8};
    o->CollisionRotation = 0.0;
    RefreshTransform(o, true);
    AddRead(o, ComponentType::AI, "SleepyHead");
    AddRead(o, ComponentType::Force, "Gravity 0 -100");
    AddComponent(o, ComponentType::CollisionTracker);
    AddRead(o, ComponentType::Physics, "0 0 0 0 0 0 1 1 0 1 0 0");
    AddRead(o, ComponentType::SleepyHead, std::string("Still Walk Still 0 ") + (facingRight ? "1" : "0"));
    AddHealth(o, 3);
    AddSpawner(o, 3, true).templates.push_back(SpitTemplate());
    return o;
}

// Every live object of a layer carrying the kind.
inline std::vector<GameObject*> LiveWith(ComponentType kind, Layer layer = Layer::Enemy) {
    std::vector<GameObject*> found;
    for (GameObject* o : LayerPools[EnumValue(layer)]) {
        if (o->PoolIndex != -1 && FindComponent(o, kind) != nullptr) found.push_back(o);
    }
    return found;
}

// The main-layer camera looks at this rectangle only (for on-screen rules).
inline Vec2d& ViewCentre() {
    static Vec2d centre;
    return centre;
}
inline void LimitViewTo(double x, double y) {
    ViewCentre() = {x, y};
    auto view = [](Layer, Vec2d corners[4]) {
        const Vec2d c = ViewCentre();
        const double w = 20.0, h = 15.0;
        corners[0] = {c.x - w, c.y + h};
        corners[1] = {c.x + w, c.y + h};
        corners[2] = {c.x + w, c.y - h};
        corners[3] = {c.x - w, c.y - h};
        return true;
    };
    ObjectCalls().extendedViewCorners = view;
    ObjectCalls().viewCorners = view;
}

// The main camera looks at centre from its default distance (its view spans
// about 10 units each way), with its view corners in place: the saucers'
// hover height and their on-screen rule follow it.
inline void PlaceMainCamera(Vec2d centre) {
    MainCamera().Position = centre;
    MainCamera().Zoom = {0.1, 0.1};
    MainCamera().MatrixDirty = true;
    UpdateAllCameras();
}

// An enemy as a level places it: on the Enemy layer, colliding with the level
// but not with players, with health, physics, a tracker, an animation and the
// given gravity. The behaviour component starts in `state` with `next` pending.
inline GameObject* MakeEnemy(ComponentType kind, AI_ID ai, double x, double y, double size, int health,
                             int state, int next, Vec2d gravity = {0.0, -100.0}) {
    GameObject* o = CreateObject(Texture::BoundingBoxRectangle, Layer::Enemy, 0, CollisionType::Rectangle, false, 0,
                                 CollisionLayer::Environment, x, y, size, size, 1, 1, 1, 1, 0);
    o->Ghost = false;
    o->Collidable = true;
    RefreshTransform(o, true);
    RecordData<AIData>(*AddComponent(o, ComponentType::AI)).aiId = ai;
    auto& force = RecordData<ForceData>(*AddComponent(o, ComponentType::Force));
    force.Type = ForceType::Gravity;
    force.Value = gravity;
    AddComponent(o, ComponentType::CollisionTracker);
    AddComponent(o, ComponentType::Physics);
    AddComponent(o, ComponentType::FramesChanger);
    AddHealth(o, health);
    auto& header = *static_cast<EnemyStateHeader*>(AddComponent(o, kind)->data);
    header.machine.state = state;
    header.machine.nextState = next;
    return o;
}

inline int EnemyState(GameObject* o, ComponentType kind) {
    return DataOf<EnemyStateHeader>(o, kind).machine.state;
}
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
