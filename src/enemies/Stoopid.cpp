/*
 * Drives a walking enemy that patrols until a player touches its front sensor box, then answers
 * with a charged leap and roll, or with a spinning jump when the player is well above. The
 * handlers in the state table share one StoopidData: they count its timer and write the next
 * state, and UpdateStoopid steps the table before it turns lost health into Damage. Boxes are
 * added on entry and dropped on exit, so the collision box is a sensor in Walk and the charge but
 * an attack box in the leap and spin. The spin also swaps gravity and frame time, and restores
 * both on exit.
 */
#include "enemies/Stoopid.h"

#include <cmath>
#include <iterator>

#include "ai/HealthComponent.h"
#include "base/FrameClock.h"
#include "base/MathTypes.h"
#include "enemies/EnemyActions.h"
#include "enemies/StoopidComponent.h"
#include "objects/Object.h"
#include "physics/CollisionBoxComponent.h"
#include "physics/PhysicsComponent.h"
#include "players/Player.h"
#include "players/PlayerComponent.h"
#include "render/FramesChangerComponent.h"

namespace {

using S = StoopidState;

// Walking: acceleration (units/s²) along the floor up to the walking speed (units/s).
constexpr double kWalkAcceleration = 62.0;
constexpr double kWalkSpeed = 5.0;
// A player this far above the Stoopid (units) gets the spinning jump rather than the leap.
constexpr double kSpinHeight = 2.0;
// Sensor box in front: x offset (sign from the facing), y offset, size.
constexpr double kSensorOffsetX = 1.69549;
constexpr double kSensorOffsetY = 1.95433;
constexpr Vec2d kSensorSize{3.14387, 7.35591};
constexpr Vec2d kLeapBoxOffset{0.0, -0.301135};
constexpr Vec2d kLeapBoxSize{2.42029, 2.07808};
constexpr Vec2d kSpinBoxOffset{0.0, -0.82374};
constexpr Vec2d kSpinBoxSize{3.44808, 1.76452};
// Charge (s) before the leap, and the sprite change halfway through it.
constexpr float kChargeSeconds = 1.25f;
constexpr float kChargeSpriteSeconds = 0.625f;
// Leap launch velocity (units/s) and spin (rad/s); the roll after it.
constexpr double kLeapSpeedX = 15.0;
constexpr double kLeapSpeedY = 20.0;
constexpr double kLeapSpin = 8.0;
constexpr double kRollSpeed = 7.0;
constexpr double kRollSpin = 12.0;
constexpr double kRollTurns = 12.566370964050293;  // two full turns, radians
// Spinning jump: wind-up sprite times (s), launch speed (units/s), spin time (s), rest after it (s).
constexpr float kSpinSpriteSeconds = 0.025f;
constexpr float kSpinWindUpSeconds = 0.05f;
constexpr double kSpinLaunchSpeed = 15.0;
constexpr float kSpinFrameTime = 0.025f;
constexpr float kSpinSeconds = 0.2f;
constexpr float kSpinRestSeconds = 0.5f;
constexpr float kDamageSeconds = 0.5f;
constexpr float kSquashedSeconds = 0.5f;
// Edges steeper than this (radians from level) are walls; the second bound keeps near-flat edges out.
constexpr double kWallAngle = 0.5235987901687622;
// These bounds lie 0.01 either side of pi. An edge that rises by a hair folds to just under pi in
// TurnAtWall, not to 0: an angle of 0.005 gives 3.1366, which must not pass for a wall.
constexpr double kFlatUpper = 3.15159273147583;
constexpr double kFlatLower = 3.1315927505493164;

// The handlers' void pointer is the StoopidData itself, as UpdateStoopid passes it to the step,
// and not the ComponentRecord.
StoopidData& Data(void* component) { return *static_cast<StoopidData*>(component); }
// Only writes nextState, so the last request made before the machine reads it wins.
void Request(void* component, S state) { Data(component).header.machine.nextState = EnumValue(state); }
bool FacingRight(void* component) { return Data(component).header.facingRight; }

double SensorOffsetFor(bool facingRight) { return facingRight ? kSensorOffsetX : -kSensorOffsetX; }

void ClearImpulseImmune(GameObject* object) {
    if (PhysicsData* physics = EnemyPhysics(object)) physics->ImpulseImmune = false;
}

// The sensor sits in front of the Stoopid: on the left while its sprite is unmirrored.
void AddSensor(GameObject* object) {
    // Scale.x is negative while facing right, as TurnAtWall sets it, so this picks the same side
    // as SensorOffsetFor.
    const double x = object->Scale.x > 0 ? -kSensorOffsetX : kSensorOffsetX;
    AddEnemyBox(object, {x, kSensorOffsetY}, kSensorSize);
}

CollisionBoxData* Box(GameObject* object) {
    return GetComponentData<CollisionBoxData>(object, ComponentType::CollisionBox);
}

// The first swept contact against a wall (not a floor or ceiling) turns the walker round.
void TurnAtWall(StoopidData& data, GameObject* object) {
    auto* tracker = GetComponentData<CollisionTrackerData>(object, ComponentType::CollisionTracker);
    if (tracker == nullptr) return;
    for (const ContactRecord& contact : tracker->Contacts) {
        if (contact.timeOfImpact == -1.0) continue;
        const double angle =
            std::atan2(contact.edgeEnd.y - contact.edgeStart.y, contact.edgeEnd.x - contact.edgeStart.x);
        // Folds the edge direction into the range from 0 to pi, so a level edge gives 0 whether it
        // runs left or right. An upright edge gives 1.571 either way, which is over the 0.524
        // limit and counts as a wall.
        const double b = std::fmod(std::fabs(angle - kPi), kPi);
        if (b > kWallAngle && (b > kFlatUpper || b < kFlatLower)) {
            // Facing, sprite and sensor have to flip together, or the box would look behind the
            // walker. Returning after the first wall matters too: a second wall contact in the
            // same frame would turn it straight back.
            data.header.facingRight = !data.header.facingRight;
            object->Scale.x = data.header.facingRight ? -std::fabs(object->Scale.x) : std::fabs(object->Scale.x);
            if (CollisionBoxData* sensor = Box(object)) sensor->Offset.x = SensorOffsetFor(data.header.facingRight);
            return;
        }
    }
}

// Accelerates along the floor, whichever way gravity points, up to the walking speed.
void Walk(StoopidData& data, GameObject* object) {
    PhysicsData* physics = EnemyPhysics(object);
    if (physics == nullptr) return;
    const Vec2d g = GravityOf(object);
    Vec2d& v = physics->Velocity;
    // Measures the speed across gravity. With gravity (0, -g), down is pi and along comes out as
    // -v.x, so moving right at 3 gives -3. That is why the right-facing case compares with
    // -kWalkSpeed and subtracts a dx that is itself negative.
    const double down = std::atan2(g.x, g.y);
    const double along = std::sin(std::atan2(v.x, v.y) - down) * std::hypot(v.x, v.y);
    const double dx = std::cos(down) * kWalkAcceleration * FrameDelta;
    const double dy = std::sin(-down) * kWalkAcceleration * FrameDelta;
    // Past the limit it merely stops pushing and does not brake; at 1/60 s a step adds about 1.03
    // units/s, so the speed can end slightly above 5.
    if (data.header.facingRight && along > -kWalkSpeed) {
        v.x -= dx;
        v.y -= dy;
    } else if (!data.header.facingRight && along < kWalkSpeed) {
        v.x += dx;
        v.y += dy;
    }
}


void WalkEnter(void* c, GameObject* o) {
    SetEnemyTexture(o, Texture::StoopidWalk);
    Data(c).header.timer = 0.0f;
    AddSensor(o);
}
void WalkUpdate(void* c, GameObject* o) {
    StoopidData& data = Data(c);
    TurnAtWall(data, o);
    Walk(data, o);
    CollisionBoxData* sensor = Box(o);
    if (sensor == nullptr) return;
    for (const ContactRecord& contact : sensor->Contacts) {
        if (contact.object == nullptr || PlayerOf(contact.object) == nullptr) continue;
        // The first player in the sensor decides. With the Stoopid at y 10, a player at 12.5
        // brings the spin and one at 11, or at exactly 12, the charge.
        Request(c, o->Position.y + kSpinHeight < contact.object->Position.y ? S::SpinAttack1 : S::JumpAttack1);
        return;
    }
}

void ChargeEnter(void* c, GameObject* o) {
    // Leaving Walk dropped the sensor, so the charge adds its own to keep watching for players
    // overhead.
    AddSensor(o);
    ClearImpulseImmune(o);
    Data(c).header.timer = 0.0f;
    SetEnemyTexture(o, Texture::StoopidStill1);
    PlayEnemySound(o, soundFX::Action_Enemy_Stoopid_Charge);
}
void ChargeUpdate(void* c, GameObject* o) {
    StoopidData& data = Data(c);
    if (CollisionBoxData* sensor = Box(o)) {
        for (const ContactRecord& contact : sensor->Contacts) {
            const PlayerData* player = PlayerOf(contact.object);
            if (player == nullptr || player->Dodging) continue;
            // A player who gets overhead during the charge turns it into the spin at once, before
            // the timer advances; dodging players are passed over.
            if (contact.object->Position.y > o->Position.y + kSpinHeight) {
                Request(c, S::SpinAttack1);
                return;
            }
        }
    }
    data.header.timer += FrameDelta;
    if (data.header.timer >= kChargeSpriteSeconds) SetEnemyTexture(o, Texture::StoopidStill2);
    if (data.header.timer > kChargeSeconds) Request(c, S::JumpAttack2);
}

// Facing right spins with a negative angular velocity, the same sign RollUpdate tests. Friction
// goes off here and stays off into the roll, until RollExit turns it on again.
void LeapEnter(void* c, GameObject* o) {
    const bool right = FacingRight(c);
    if (PhysicsData* physics = EnemyPhysics(o)) {
        physics->Velocity = {right ? kLeapSpeedX : -kLeapSpeedX, kLeapSpeedY};
        physics->AngularVelocity = right ? -kLeapSpin : kLeapSpin;
        physics->ApplyFriction = false;
    }
    AddEnemyBox(o, kLeapBoxOffset, kLeapBoxSize);
    PlayEnemySound(o, soundFX::Action_Enemy_Stoopid_Attack);
    SetEnemyTexture(o, Texture::StoopidAttack_Jump);
}
void LeapUpdate(void* c, GameObject* o) {
    HitPlayersInAttackBox(o);
    const PhysicsData* physics = EnemyPhysics(o);
    // The launch gives 20 units/s upward, so the vertical speed drops below 1 near the top of the
    // arc, or when something stops the body. The roll can therefore begin in the air.
    if (physics != nullptr && std::fabs(physics->Velocity.y) < 1.0) Request(c, S::JumpAttack3);
}
void LeapExit(void* c, GameObject* o) {
    ClearImpulseImmune(o);
    DropAttackBoxExit(c, o);
}

void RollEnter(void* c, GameObject*) { Data(c).header.timer = 0.0f; }
// Rotation is not reset between leap and roll, so the turn already made in the leap counts toward
// the two full turns. After 4 radians in the air, about 8.57 remain, or 0.71 s at 12 rad/s.
// Velocity is set afresh each frame, which holds the roll at a steady speed.
void RollUpdate(void* c, GameObject* o) {
    StoopidData& data = Data(c);
    data.header.timer += FrameDelta;
    PhysicsData* physics = EnemyPhysics(o);
    if (physics == nullptr) return;
    if (data.header.facingRight) {
        physics->Velocity.x = kRollSpeed;
        physics->AngularVelocity = -kRollSpin;
        if (o->Rotation < -kRollTurns) Request(c, S::Walk);
    } else {
        physics->Velocity.x = -kRollSpeed;
        physics->AngularVelocity = kRollSpin;
        if (o->Rotation > kRollTurns) Request(c, S::Walk);
    }
}
void RollExit(void*, GameObject* o) {
    // Puts the body upright for walking. Without this the next roll would start with two turns
    // already counted and end at once.
    o->Rotation = 0.0;
    if (PhysicsData* physics = EnemyPhysics(o)) {
        physics->AngularVelocity = 0.0;
        physics->ApplyFriction = true;
    }
}

void SpinWindUpEnter(void* c, GameObject* o) {
    ClearImpulseImmune(o);
    Data(c).header.timer = 0.0f;
    SetEnemyTexture(o, Texture::StoopidStill2);
}
// Shows the two charge sprites in reverse order, Still2 and then Still1, before the launch.
void SpinWindUpUpdate(void* c, GameObject* o) {
    StoopidData& data = Data(c);
    data.header.timer += FrameDelta;
    if (data.header.timer > kSpinSpriteSeconds) SetEnemyTexture(o, Texture::StoopidStill1);
    if (data.header.timer > kSpinWindUpSeconds) Request(c, S::SpinAttack2);
}

void SpinEnter(void* c, GameObject* o) {
    StoopidData& data = Data(c);
    // Gravity must be saved before it is zeroed, since SpinExit restores from this copy. Without
    // gravity the body rises at a steady 15 units/s, about 3 units in the 0.2 s spin, which is
    // more than the 2 units that select this attack.
    data.savedGravity = GravityOf(o);
    SetGravity(o, {0.0, 0.0});
    if (PhysicsData* physics = EnemyPhysics(o)) physics->Velocity.y = kSpinLaunchSpeed;
    if (auto* frames = GetComponentData<FramesChangerData>(o, ComponentType::FramesChanger)) {
        data.savedFrameTime = frames->FrameTime;
        frames->FrameTime = kSpinFrameTime;
    }
    AddEnemyBox(o, kSpinBoxOffset, kSpinBoxSize);
    data.header.timer = 0.0f;
    SetEnemyTexture(o, Texture::StoopidAttack_Spin);
    PlayEnemySound(o, soundFX::Action_Enemy_Stoopid_Attack);
}
void SpinUpdate(void* c, GameObject* o) {
    StoopidData& data = Data(c);
    data.header.timer += FrameDelta;
    HitPlayersInAttackBox(o);
    if (data.header.timer > kSpinSeconds) Request(c, S::SpinAttack3);
}
// Undoes what SpinEnter swapped. The upward velocity is left alone, so the body enters the rest
// state still rising and the restored gravity slows it.
void SpinExit(void* c, GameObject* o) {
    StoopidData& data = Data(c);
    ClearImpulseImmune(o);
    SetGravity(o, data.savedGravity);
    if (auto* frames = GetComponentData<FramesChangerData>(o, ComponentType::FramesChanger)) {
        frames->FrameTime = data.savedFrameTime;
    }
    DropAttackBoxExit(c, o);
}

void TimerEnter(void* c, GameObject*) { Data(c).header.timer = 0.0f; }
void SpinRestUpdate(void* c, GameObject*) {
    StoopidData& data = Data(c);
    data.header.timer += FrameDelta;
    if (data.header.timer > kSpinRestSeconds) Request(c, S::Walk);
}

// A hit can land in mid-leap or mid-roll, so the body is set upright and its spin stopped before
// the squashed sprite shows.
void DamageEnter(void* c, GameObject* o) {
    SetEnemyTexture(o, Texture::StoopidSquashed);
    Data(c).header.timer = 0.0f;
    o->Rotation = 0.0;
    if (PhysicsData* physics = EnemyPhysics(o)) physics->AngularVelocity = 0.0;
}
void DamageUpdate(void* c, GameObject*) {
    StoopidData& data = Data(c);
    data.header.timer += FrameDelta;
    if (data.header.timer > kDamageSeconds) Request(c, S::Walk);
}
// DamageUpdate asks for Walk whatever the health is; this check on the way out replaces that with
// Death when no health is left. The damage sprite is thus shown before dying as well.
void DamageExit(void* c, GameObject* o) {
    const HealthData* health = EnemyHealth(o);
    if (health != nullptr && IsDead(*health)) Request(c, S::Death);
}

void SquashedEnter(void* c, GameObject* o) {
    SetEnemyTexture(o, Texture::StoopidSquashed);
    Data(c).header.timer = 0.0f;
}
// Leads to Death without looking at health, unlike Damage, which can return to Walk.
void SquashedUpdate(void* c, GameObject*) {
    StoopidData& data = Data(c);
    data.header.timer += FrameDelta;
    if (data.header.timer > kSquashedSeconds) Request(c, S::Death);
}

void DeathEnter(void* c, GameObject* o) {
    EnterDeathCommon(Data(c).header, o);
    SetEnemyTexture(o, Texture::StoopidDefeated);
}

void SpawnedEnter(void* c, GameObject* o) {
    EnterSpawnedCommon(Data(c).header, o);
    SetEnemyTexture(o, Texture::StoopidDamage);
}
void SpawnedUpdate(void* c, GameObject*) {
    StoopidData& data = Data(c);
    data.header.timer += FrameDelta;
    if (data.header.timer > kSpawnSeconds) Request(c, S::Walk);
}

// Rows are looked up by state value, so their order must follow StoopidState. The assertion below
// checks the number of rows but would not notice two that are swapped.
constexpr StateHandlerRow kRows[] = {
    /* Still */ {DoNothingHandler, DoNothingHandler, DoNothingHandler},
    /* Walk */ {WalkEnter, WalkUpdate, DropAttackBoxExit},
    /* JumpAttack1 */ {ChargeEnter, ChargeUpdate, DropAttackBoxExit},
    /* JumpAttack2 */ {LeapEnter, LeapUpdate, LeapExit},
    /* JumpAttack3 */ {RollEnter, RollUpdate, RollExit},
    /* SpinAttack1 */ {SpinWindUpEnter, SpinWindUpUpdate, DoNothingHandler},
    /* SpinAttack2 */ {SpinEnter, SpinUpdate, SpinExit},
    /* SpinAttack3 */ {TimerEnter, SpinRestUpdate, DoNothingHandler},
    /* Damage */ {DamageEnter, DamageUpdate, DamageExit},
    /* Squashed */ {SquashedEnter, SquashedUpdate, DoNothingHandler},
    /* Death */ {DeathEnter, FadeOutUpdate, DestroyOnExit},
    /* Spawned */ {SpawnedEnter, SpawnedUpdate, ReleaseExit},
};
static_assert(std::size(kRows) == static_cast<std::size_t>(EnumValue(S::Last)));

constexpr StateHandlerTable kTable{kRows, EnumValue(S::Last), "src\\Stoopid", 135};

}  // namespace

const StateHandlerTable& StoopidStateTable() { return kTable; }

void UpdateStoopid(ComponentRecord& record, GameObject* object) {
    // Adding and removing boxes moves the component records, so keep the data itself.
    StoopidData& data = RecordData<StoopidData>(record);
    // The step comes before the health check, so a Damage request made below overwrites any state
    // the handler has just asked for and waits for the next frame's step.
    StepStateMachine(data.header.machine, &data, object, kTable);
    ScanInstantKillContacts(object);
    HealthData* health = EnemyHealth(object);
    if (health == nullptr) return;
    const int change = TakeLastChange(*health);
    const S state = static_cast<S>(data.header.machine.state);
    // Damage and Death are left out so that a dead Stoopid does not restart them each frame.
    // Spawned is spared from ordinary hits only: running out of health there still asks for
    // Damage.
    if (IsDead(*health) && state != S::Damage && state != S::Death) {
        Request(&data, S::Damage);
    } else if (change < 0 && state != S::Damage && state != S::Death && state != S::Spawned) {
        Request(&data, S::Damage);
    }
}
