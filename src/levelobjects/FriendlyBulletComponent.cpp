/*
 * Flies a friendly shot and settles what it meets. Spawning passes on to Moving at its first
 * update; entering Moving takes the direction from the shooter's spawner and sets the bullet at
 * the muzzle. Each Moving update speeds the bullet up and goes through its contacts until one ends
 * the flight as Hit or Miss, and both of those queue the object for destruction. The direction
 * flags in FriendlyBulletData are set once on entry and steer the later acceleration.
 * UpdateFriendlyBullet runs the state step and then the off-screen check.
 */
#include "levelobjects/FriendlyBulletComponent.h"

#include <cmath>

#include "ai/HealthComponent.h"
#include "audio/SoundComponent.h"
#include "levelobjects/Collectables.h"
#include "levelobjects/ProjectileComponent.h"
#include "levelobjects/SpawnerComponent.h"
#include "base/FrameClock.h"
#include "base/LevelText.h"
#include "objects/Object.h"
#include "physics/CollisionBoxComponent.h"
#include "physics/PhysicsComponent.h"
#include "players/PlayerComponent.h"

namespace {

constexpr const char* kModule = "src\\FriendlyBulletComponent";
constexpr int kUnknownStateLine = 127;
// The muzzle: how far from the shooter's centre a shot starts.
constexpr double kMuzzleDistance = 2.25;
// Rotation of an upward shot, radians (the art points sideways).
constexpr double kUpwardRotation = 4.71238899230957;



FriendlyBulletData& Bullet(void* component) { return *static_cast<FriendlyBulletData*>(component); }

void ToMoving(void* component, GameObject*) { Bullet(component).machine.nextState = EnumValue(FriendlyBulletState::Moving); }

// The spawner's code is read when Moving begins, so the shooter has to leave it standing until
// then; a later change does not turn a bullet in flight. Without a shooter the bullet keeps its
// position and the flags it was given.
void MovingEnter(void* component, GameObject* object) {
    FriendlyBulletData& b = Bullet(component);
    if (FindComponent(object, ComponentType::ArchType) == nullptr) return;
    GameObject* shooter = ShooterOf(object);
    if (shooter == nullptr) return;
    auto* spawner = GetComponentData<SpawnerData>(shooter, ComponentType::Spawner);
    // A shooter without a spawner fires to the left.
    const int code = spawner != nullptr ? spawner->code : kShotLeft;
    switch (code) {
        case kShotLeft:
            // Taking the absolute value first mirrors the art whatever sign the scale had; a plain
            // negation would turn an already mirrored bullet back.
            object->Scale.x = -std::abs(object->Scale.x);
            object->Position.x -= kMuzzleDistance;
            b.movingRight = false;
            break;
        case kShotRight:
            object->Position.x += kMuzzleDistance;
            b.movingRight = true;
            break;
        case kShotUpFacingLeft:
            object->Scale.x = -std::abs(object->Scale.x);
            object->Rotation = kUpwardRotation;
            object->Position.y += kMuzzleDistance;
            b.movingRight = false;
            b.vertical = true;
            break;
        case kShotUpFacingRight:
            // A turn of -270 degrees equals +90. The left-facing case has mirrored art and so
            // needs the opposite sign to point the same way.
            object->Rotation = -kUpwardRotation;
            object->Position.y += kMuzzleDistance;
            b.movingRight = true;
            b.vertical = true;
            break;
        default: break;
    }
    auto* own = GetComponentData<PhysicsData>(object, ComponentType::Physics);
    auto* theirs = GetComponentData<PhysicsData>(shooter, ComponentType::Physics);
    // The shot starts with the shooter's sideways speed, so an upward shot from a running shooter
    // drifts along with it.
    if (own != nullptr && theirs != nullptr) own->Velocity.x = theirs->Velocity.x;
}

// The limit is tested before the step, so the speed can end up to one step above it: with a limit
// of 30 and a step of 10, 25 becomes 35 and then stays. A bullet already faster than its limit is
// not slowed.
void Accelerate(FriendlyBulletData& b, PhysicsData& physics) {
    const double step = b.acceleration * FrameDelta;
    // Tested first because upward shots set movingRight too, where it must not steer.
    if (b.vertical) {
        if (physics.Velocity.y < b.maxSpeed) physics.Velocity.y += step;
    } else if (b.movingRight) {
        if (physics.Velocity.x < b.maxSpeed) physics.Velocity.x += step;
    } else if (physics.Velocity.x > -b.maxSpeed) {
        physics.Velocity.x -= step;
    }
}

bool IsRidingPlayer(GameObject* o) {
    auto* player = GetComponentData<PlayerData>(o, ComponentType::Player);
    return player != nullptr && player->Riding;
}

void MovingUpdate(void* component, GameObject* object) {
    FriendlyBulletData& b = Bullet(component);
    auto* physics = GetComponentData<PhysicsData>(object, ComponentType::Physics);
    if (physics != nullptr) Accelerate(b, *physics);
    auto* box = GetComponentData<CollisionBoxData>(object, ComponentType::CollisionBox);
    if (box == nullptr || box->Contacts.empty()) return;

    GameObject* shooter = ShooterOf(object);
    // Background is ignored only when it is the sole contact; together with something else it is
    // handled like any other object.
    const bool onlyContact = box->Contacts.size() == 1;
    const double velocityX = physics != nullptr ? physics->Velocity.x : 0.0;
    bool sawIgnorable = false;
    for (const ContactRecord& contact : box->Contacts) {
        GameObject* other = contact.object;
        if (other == nullptr) continue;
        const bool background = other->CollisionLayer == CollisionLayer::PrimeTime ||
                                other->CollisionLayer == CollisionLayer::Environment;
        if ((shooter != nullptr && other == shooter) ||
            FindComponent(other, ComponentType::Friendly_Bullet) != nullptr || IsRidingPlayer(other) ||
            (onlyContact && background)) {
            sawIgnorable = true;
            continue;
        }
        // The push comes before the kind of object is known, so players and collectables are
        // pushed as well.
        PushHitObject(other, b.knockback, velocityX);
        // Has to stand before the health test, or a player with a Health component would take the
        // damage.
        if (FindComponent(other, ComponentType::Player) != nullptr) {
            // Players are never hurt by a friendly shot; it just ends.
            b.machine.nextState = EnumValue(FriendlyBulletState::Miss);
            return;
        }
        // The first contact with health ends the flight, so one bullet damages at most one object.
        if (auto* health = GetComponentData<HealthData>(other, ComponentType::Health)) {
            ApplyHealthChange(*health, b.damage, other);
            PlayObjectSoundEffect(other, soundFX::Attack_Shoot_Hit);
            b.machine.nextState = EnumValue(FriendlyBulletState::Hit);
            return;
        }
        // The bullet flies on and can gather several items in one pass.
        if (FindComponent(other, ComponentType::Collectables) != nullptr) {
            // Collected for the shooter's player slot; a turret's shot just passes.
            if (auto* player = shooter != nullptr ? GetComponentData<PlayerData>(shooter, ComponentType::Player) : nullptr) {
                CollectObject(other, player->Slot);
            }
            sawIgnorable = true;
        }
    }
    // A single ignorable contact keeps the bullet alive: touching its shooter and a plain object
    // it flies on, touching the plain object alone it ends as a Miss.
    if (!sawIgnorable) b.machine.nextState = EnumValue(FriendlyBulletState::Miss);
}

void DestroyBullet(void*, GameObject* object) { QueueDestroy(object); }

// Hit and Miss do the same here; the sound and damage of a hit were already dealt with in
// MovingUpdate.
constexpr StateHandlerRow kRows[] = {
    /* Spawning */ {DoNothingHandler, ToMoving, DoNothingHandler},
    /* Moving   */ {MovingEnter, MovingUpdate, DoNothingHandler},
    /* Hit      */ {DoNothingHandler, DestroyBullet, DoNothingHandler},
    /* Miss     */ {DoNothingHandler, DestroyBullet, DoNothingHandler},
};
constexpr StateHandlerTable kTable = {kRows, static_cast<int>(std::size(kRows)), kModule, kUnknownStateLine};

}  // namespace

bool ConstructFriendlyBullet(ComponentRecord& record) {
    record.data = new FriendlyBulletData();
    return true;
}

// The record owns its data. Clearing the pointer makes a second call harmless, as deleting null
// does nothing.
void DestroyFriendlyBullet(ComponentRecord& record) {
    delete static_cast<FriendlyBulletData*>(record.data);
    record.data = nullptr;
}

// Copies everything, the machine's state included, into data the target must already have; if
// either side has none, nothing happens.
void CopyFriendlyBullet(ComponentRecord& target, const ComponentRecord& source, int, int) {
    if (target.data == nullptr || source.data == nullptr) return;
    *static_cast<FriendlyBulletData*>(target.data) = *static_cast<const FriendlyBulletData*>(source.data);
}

// Needs a constructed record, and takes the fields in the order WriteFriendlyBullet puts them out.
void ReadFriendlyBullet(ComponentRecord& record, std::istream& in) {
    FriendlyBulletData& b = *static_cast<FriendlyBulletData*>(record.data);
    ReadStateSpellings(in, "FriendlyBulletState", b.machine, kTable);
    ReadValue(in, b.timer);
    ReadValue(in, b.movingRight);
    ReadValue(in, b.vertical);
    ReadValue(in, b.maxSpeed);
    ReadValue(in, b.acceleration);
    ReadValue(in, b.knockback);
    ReadValue(in, b.damage);
}

void WriteFriendlyBullet(std::ostream& out, const FriendlyBulletData& b) {
    WriteStateSpellings(out, "FriendlyBulletState", b.machine);
    WriteFloat(out, b.timer);
    WriteBool(out, b.movingRight);
    WriteBool(out, b.vertical);
    WriteFloat(out, b.maxSpeed);
    WriteFloat(out, b.acceleration);
    WriteFloat(out, b.knockback);
    WriteInt(out, b.damage);
}

// The off-screen check follows the step, so on the frame Moving begins it judges the bullet at its
// muzzle position.
void UpdateFriendlyBullet(FriendlyBulletData& bullet, GameObject* object) {
    StepStateMachine(bullet.machine, &bullet, object, kTable);
    DestroyBulletOffScreen(object);
}
