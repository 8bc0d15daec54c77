/*
 * Lets a shooter fire bullets whose look and strength follow a charge. A Spawner on the shooter
 * holds one bullet template; firing rewrites that template in place and raises a flag for the
 * spawner, so no bullet is created here directly. AddChargedShotSpawner must have run on the
 * shooter before FireChargedShot has an effect.
 */
#include "levelobjects/ChargedShot.h"

#include <sstream>

#include "Enums.h"
#include "ai/AIComponent.h"
#include "levelobjects/FriendlyBulletComponent.h"
#include "levelobjects/ProjectileComponent.h"
#include "levelobjects/SpawnerComponent.h"
#include "objects/Component.h"
#include "objects/Object.h"
#include "physics/CollisionBoxComponent.h"
#include "physics/KeyFrameComponent.h"
#include "render/FramesChangerComponent.h"

namespace {

constexpr unsigned kMaxBulletsAlive = 100;
constexpr Vec2d kMuzzle{0.0, -0.5};  // from the shooter's position
constexpr float kBulletFrameSeconds = 0.12f;
// The bullet as a level stores it: starting in Spawning, flying right at up
// to 30 units/s (150 units/s²), push 0.4, damage -2. Each shot reshapes it.
constexpr const char* kBulletFields =
    "Spawning , Spawning , Spawning , 0 , 1 , 0 , 30 , 150 , 0.4 , -2 , ";

Snapshot BulletTemplate(Layer layer) {
    Snapshot t = MakeSnapshot();
    t->TextureSlot = Texture::ChromeoBullet;
    t->Layer = layer;
    t->Position = kMuzzle;
    t->Scale = {2.0, 2.0};
    t->Color = {1.0f, 1.0f, 1.0f, 1.0f};
    t->Rotation = 0.0;
    t->AnimationFrame = 0;
    t->Collidable = true;
    t->Ghost = true;
    t->HasCollisionBox = false;
    t->CollisionType = CollisionType::Rectangle;
    t->CollisionLayer = CollisionLayer::Not_Specified;
    t->CollisionSize = {1.0, 1.0};
    t->CollisionOffset = {0.0, 0.0};
    t->CollisionRotation = 0.0;
    GameObject* o = t.get();
    AddComponent(o, ComponentType::CollisionBox);  // a rectangle of 1 x 1 on the bullet
    // A component that could not be added is skipped and the rest of the template is still built;
    // the same holds for those below.
    if (ComponentRecord* r = AddComponent(o, ComponentType::FramesChanger); r != nullptr && r->data != nullptr) {
        static_cast<FramesChangerData*>(r->data)->FrameTime = kBulletFrameSeconds;
    }
    AddComponent(o, ComponentType::Physics);
    if (ComponentRecord* r = AddComponent(o, ComponentType::Projectile); r != nullptr && r->data != nullptr) {
        static_cast<ProjectileData*>(r->data)->projectileType = ProjectileType::Friendly_Bullet;
    }
    if (ComponentRecord* r = AddComponent(o, ComponentType::AI); r != nullptr && r->data != nullptr) {
        static_cast<AIData*>(r->data)->aiId = AI_ID::Projectile;
    }
    if (ComponentRecord* r = AddComponent(o, ComponentType::Friendly_Bullet); r != nullptr && r->data != nullptr) {
        // The fields pass through the component's own reader, so their order in the text must
        // match what that reader expects.
        std::istringstream fields(kBulletFields);
        ReadComponent(*r, fields);
    }
    return t;
}

}  // namespace

void AddChargedShotSpawner(GameObject* shooter) {
    ComponentRecord* r = AddComponent(shooter, ComponentType::Spawner);
    if (r == nullptr || r->data == nullptr) return;
    auto* spawner = static_cast<SpawnerData*>(r->data);
    spawner->maxAlive = kMaxBulletsAlive;
    // With manual set and no interval, shots are left to the spawnNow flag that FireChargedShot
    // raises.
    spawner->manual = true;
    spawner->interval = 0.0f;
    // Bullets fly one layer behind the shooter.
    const int behind = EnumValue(shooter->Layer) + 1;
    // A shooter on the last layer has none behind it, so its bullets share its own layer.
    spawner->templates.push_back(BulletTemplate(behind < LayerCount ? static_cast<Layer>(behind) : shooter->Layer));
}

// The formulas are laid out for a charge from 0 to 1, and nothing here clamps it. Every value is
// computed afresh from the charge, so nothing of the previous shot remains in them.
void FireChargedShot(GameObject* shooter, double charge, int direction) {
    auto* spawner = GetComponentData<SpawnerData>(shooter, ComponentType::Spawner);
    if (spawner == nullptr) return;
    if (!spawner->templates.empty() && spawner->templates.front() != nullptr) {
        GameObject* t = spawner->templates.front().get();
        // Green and blue fall from 1 to 0.25 while red stays at 1, so a fuller charge looks
        // redder.
        const float fade = static_cast<float>(1.0 - 0.75 * charge);
        t->Color.g = fade;
        t->Color.b = fade;
        // Gives 2 units at no charge, 4 at half and 6 at full; the collision box keeps a quarter
        // of that, 0.5 to 1.5.
        const double size = (0.8000000715255737 * charge + 0.4) * 5.0;
        t->Scale = {size, size};
        if (auto* box = GetComponentData<CollisionBoxData>(t, ComponentType::CollisionBox)) {
            box->Size = {size * 0.25, size * 0.25};
        }
        if (auto* bullet = GetComponentData<FriendlyBulletData>(t, ComponentType::Friendly_Bullet)) {
            // A full charge doubles the top speed to 60 but cuts the acceleration to 50, so
            // reaching it from rest takes 1.2 s instead of 0.2 s.
            bullet->maxSpeed = static_cast<float>(30.0 + 30.0 * charge);
            bullet->acceleration = static_cast<float>(150.0 - 100.0 * charge);
            bullet->knockback = static_cast<float>(0.4 + 0.4 * charge);
            // Runs from -2 to -14; a charge of 0.3 gives -5.6, stored as -5.
            bullet->damage = static_cast<int>(-2.0 - 12.0 * charge);  // truncated towards zero
        }
    }
    // Set after the template is reshaped, so the spawner finds the new values.
    spawner->spawnNow = true;
    spawner->code = direction;
}
