/*
 * Flies a bullet from its shooter until it hits a player, strikes something solid or leaves the
 * screen. Spawning lasts for one update, then Moving takes its aim and sideways speed from the
 * shooter, accelerates, and inspects the contacts of the collision box. A contact leads to Hit, to
 * Miss or to no change, and both end states queue the object for destruction.
 * UpdateSleepyHeadBullet steps this machine and afterwards applies the shared off-screen check,
 * whatever the state.
 */
#include "levelobjects/SleepyHeadBulletComponent.h"

#include <cmath>

#include "ai/HealthComponent.h"
#include "levelobjects/ProjectileComponent.h"
#include "levelobjects/SpawnerComponent.h"
#include "base/FrameClock.h"
#include "base/LevelText.h"
#include "objects/Object.h"
#include "physics/CollisionBoxComponent.h"
#include "physics/PhysicsComponent.h"
#include "players/PlayerComponent.h"

namespace {

constexpr const char* kModule = "src\\SleepyHeadBulletComponent";
constexpr int kUnknownStateLine = 125;

SleepyHeadBulletData& Bullet(void* component) { return *static_cast<SleepyHeadBulletData*>(component); }

void ToMoving(void* component, GameObject*) {
    Bullet(component).machine.nextState = EnumValue(SleepyHeadBulletState::Moving);
}

// The aim is what the shooter wrote into its spawner's first condition.
void MovingEnter(void* component, GameObject* object) {
    SleepyHeadBulletData& b = Bullet(component);
    GameObject* shooter = ShooterOf(object);
    // If the shooter is already gone, the bullet keeps the direction and velocity it has.
    if (shooter == nullptr) return;
    if (auto* spawner = GetComponentData<SpawnerData>(shooter, ComponentType::Spawner)) {
        const std::vector<float>& aim = spawner->conditions[0].values;
        // With fewer than two values the stored direction stays in use.
        if (aim.size() >= 2) b.direction = {aim[0], aim[1]};
    }
    auto* own = GetComponentData<PhysicsData>(object, ComponentType::Physics);
    auto* theirs = GetComponentData<PhysicsData>(shooter, ComponentType::Physics);
    // Only the horizontal speed is taken over, so a jumping or falling shooter does not alter the
    // bullet's vertical speed.
    if (own != nullptr && theirs != nullptr) own->Velocity.x = theirs->Velocity.x;
}

// Tells which contacts the bullet passes through: its shooter, its own kind, three collision
// layers and a dodging player. These are neither pushed nor hurt.
bool IsIgnorable(GameObject* other, GameObject* shooter) {
    if (shooter != nullptr && other == shooter) return true;
    if (FindComponent(other, ComponentType::SleepyHeadBullet) != nullptr) return true;
    const CollisionLayer layer = other->CollisionLayer;
    if (layer == CollisionLayer::Collectables || layer == CollisionLayer::PrimeTime ||
        layer == CollisionLayer::Environment) {
        return true;
    }
    auto* player = GetComponentData<PlayerData>(other, ComponentType::Player);
    return player != nullptr && player->Dodging;
}

void MovingUpdate(void* component, GameObject* object) {
    SleepyHeadBulletData& b = Bullet(component);
    auto* physics = GetComponentData<PhysicsData>(object, ComponentType::Physics);
    // The limit is tested before the step, so the speed can end slightly above it. With maxSpeed
    // 10, acceleration 60, a frame of 1/60 s and a direction of length 1, a bullet at 9.5 goes to
    // 10.5 and then gains no more. Nothing here slows a bullet that is already faster.
    if (physics != nullptr && std::hypot(physics->Velocity.x, physics->Velocity.y) < b.maxSpeed) {
        physics->Velocity.x += b.direction.x * b.acceleration * FrameDelta;
        physics->Velocity.y += b.direction.y * b.acceleration * FrameDelta;
    }
    auto* box = GetComponentData<CollisionBoxData>(object, ComponentType::CollisionBox);
    if (box == nullptr || box->Contacts.empty()) return;

    GameObject* shooter = ShooterOf(object);
    // Taken after this frame's acceleration; a bullet without Physics pushes with 0 sideways.
    const double velocityX = physics != nullptr ? physics->Velocity.x : 0.0;
    bool sawIgnorable = false;
    for (const ContactRecord& contact : box->Contacts) {
        GameObject* other = contact.object;
        // Sets no flag, so a bullet whose contacts all lack an object still goes to Miss.
        if (other == nullptr) continue;
        if (IsIgnorable(other, shooter)) {
            sawIgnorable = true;
            continue;
        }
        // Comes before the player test, so anything solid with Physics is pushed, whether or not
        // it can be hurt.
        PushHitObject(other, b.knockback, velocityX);
        auto* health = GetComponentData<HealthData>(other, ComponentType::Health);
        // Only players lose health here; an enemy or a crate is pushed and then treated like a
        // wall.
        if (health != nullptr && FindComponent(other, ComponentType::Player) != nullptr) {
            NoteHitBy(other, object);
            ApplyHealthChange(*health, b.damage, other);
            b.machine.nextState = EnumValue(SleepyHeadBulletState::Hit);
            // The first player ends the search, so one bullet harms at most one player and the
            // remaining contacts are not pushed.
            return;
        }
    }
    // Walls and floors end the spit; overlapping its shooter or another
    // bullet as well lets it fly on.
    if (!sawIgnorable) b.machine.nextState = EnumValue(SleepyHeadBulletState::Miss);
}

// Shared by Hit and Miss, which differ only in name from here on.
void DestroyBullet(void*, GameObject* object) { QueueDestroy(object); }

constexpr StateHandlerRow kRows[] = {
    /* Spawning */ {DoNothingHandler, ToMoving, DoNothingHandler},
    /* Moving   */ {MovingEnter, MovingUpdate, DoNothingHandler},
    /* Hit      */ {DoNothingHandler, DestroyBullet, DoNothingHandler},
    /* Miss     */ {DoNothingHandler, DestroyBullet, DoNothingHandler},
};
constexpr StateHandlerTable kTable = {kRows, static_cast<int>(std::size(kRows)), kModule, kUnknownStateLine};

}  // namespace

bool ConstructSleepyHeadBullet(ComponentRecord& record) {
    record.data = new SleepyHeadBulletData();
    return true;
}

void DestroySleepyHeadBullet(ComponentRecord& record) {
    delete static_cast<SleepyHeadBulletData*>(record.data);
    record.data = nullptr;
}

void CopySleepyHeadBullet(ComponentRecord& target, const ComponentRecord& source, int, int) {
    if (target.data == nullptr || source.data == nullptr) return;
    *static_cast<SleepyHeadBulletData*>(target.data) = *static_cast<const SleepyHeadBulletData*>(source.data);
}

void ReadSleepyHeadBullet(ComponentRecord& record, std::istream& in) {
    SleepyHeadBulletData& b = *static_cast<SleepyHeadBulletData*>(record.data);
    // The state names come first and the numbers follow in the order WriteSleepyHeadBullet uses; a
    // change to one function needs the same change in the other.
    ReadStateSpellings(in, "SleepyHeadBulletState", b.machine, kTable);
    ReadValue(in, b.timer);
    ReadValue(in, b.direction.x);
    ReadValue(in, b.direction.y);
    ReadValue(in, b.maxSpeed);
    ReadValue(in, b.acceleration);
    ReadValue(in, b.knockback);
    ReadValue(in, b.damage);
}

void WriteSleepyHeadBullet(std::ostream& out, const SleepyHeadBulletData& b) {
    WriteStateSpellings(out, "SleepyHeadBulletState", b.machine);
    WriteFloat(out, b.timer);
    WriteDouble(out, b.direction.x);
    WriteDouble(out, b.direction.y);
    WriteFloat(out, b.maxSpeed);
    WriteFloat(out, b.acceleration);
    WriteFloat(out, b.knockback);
    WriteInt(out, b.damage);
}

void UpdateSleepyHeadBullet(SleepyHeadBulletData& bullet, GameObject* object) {
    // Stepping comes first, so a bullet that hits a player in the frame it leaves the view still
    // deals its damage before it is queued for destruction.
    StepStateMachine(bullet.machine, &bullet, object, kTable);
    DestroyBulletOffScreen(object);
}
