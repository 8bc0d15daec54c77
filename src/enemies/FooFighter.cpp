/*
 * Drives a flying enemy that hovers high in the view over the nearest chasable player, dives to
 * grab, and carries its captive to and fro. UpdateFooFighter first turns health changes into state
 * requests, then leans and faces the object, and steps the state machine last; the handlers in
 * kRows steer by changing velocities. A capture is held in two places, targetId here and Captured
 * on the player: GrabUpdate sets both, CarryUpdate gives up once Captured is cleared, and
 * CarryExit frees the captive. The float sound spans several states, so entry and exit handlers
 * look at the neighbouring state before starting or stopping it.
 */
#include "enemies/FooFighter.h"

#include <cmath>
#include <iterator>

#include "ai/HealthComponent.h"
#include "base/FrameClock.h"
#include "base/GameRandom.h"
#include "enemies/EnemyActions.h"
#include "enemies/FooFighterComponent.h"
#include "objects/Object.h"
#include "physics/CollisionBoxComponent.h"
#include "physics/PhysicsComponent.h"
#include "players/Player.h"
#include "players/PlayerComponent.h"
#include "render/Camera.h"

namespace {

using S = FooFighterState;

// Lean while flying sideways (radians) and the dead zone within which it snaps (radians).
constexpr double kTilt = 0.39269909262657166;
// Without the dead zone the lean would step back and forth across its target.
constexpr double kTiltSnap = 0.1;
// Hover: height in the view is 0.7 + [0, 0.1] of the camera's half height.
constexpr double kHoverBase = 0.7;
constexpr double kHoverSpread = 327670.0;  // random 0..32767 divided by this gives [0, 0.1]
// Following: acceleration per frame (units/s per second) and speed limits (units/s).
constexpr double kFollowAcceleration = 50.0;
constexpr double kFollowLimitY = 8.0;
constexpr double kFollowLimitX = 14.0;
// It grabs when within this distance (units) of the target across and of its hover height.
constexpr double kGrabReach = 0.8;
constexpr double kGrabCooldown = 3.5;  // seconds after Default starts
// Grab dive: box, sideways speed (units/s, acceleration units/s²), dive speed and acceleration.
constexpr Vec2d kGrabBoxOffset{0.0, -0.766577};
constexpr Vec2d kGrabBoxSize{2.47122, 1.37271};
constexpr double kDiveSpeedX = 4.0;
constexpr double kDiveAccelerationX = 20.0;
constexpr double kDiveSpeedY = 20.0;
constexpr double kDiveAccelerationY = 230.0;
// Carrying: the saucer sits this far above the captive (units) and patrols this far each way (units).
constexpr double kCarryLift = 0.9;
constexpr double kPatrolReach = 8.0;
// Below this sideways speed (units/s) the captive counts as held up, and the patrol turns round.
constexpr double kStalledSpeed = 0.05;
// A hit stuns it for this many seconds per point of damage, falling under light gravity.
constexpr double kStunPerPoint = 0.05;
constexpr Vec2d kStunGravity{0.0, -10.0};
// Given to the captive on release.
constexpr Vec2d kCaptiveGravity{0.0, -100.0};

// Sprites during which a player cannot be grabbed: crouching, ground pounds, hurt and Reznor's guards.
constexpr Texture kUngrabbable[] = {
    Texture::SamsonCrouch,  Texture::SamsonGroundPound,  Texture::SamsonDamage,  Texture::StyxCrouch,
    Texture::StyxGroundPound, Texture::StyxDamage,       Texture::ChromeoCrouch, Texture::ChromeoGroundPound,
    Texture::ChromeoDamage, Texture::ReznorAnvil,        Texture::ReznorBarrier, Texture::ReznorDamage,
    Texture::ReznorCrouch,  Texture::ReznorAttack6,      Texture::ReznorWhip,
};

FooFighterData& Data(void* component) { return *static_cast<FooFighterData*>(component); }
S StateOf(int value) { return static_cast<S>(value); }
// Leaves the switch to StepStateMachine; the last request made before it acts is the one that
// counts.
void Request(void* component, S state) { Data(component).header.machine.nextState = EnumValue(state); }

// The float sound runs through Default, GrabAttack and Damaged without a restart.
bool Floats(int state) {
    const S s = StateOf(state);
    return s == S::Default || s == S::GrabAttack || s == S::Damaged;
}
// On entry previousState names the state just left: from GrabAttack to Default the sound is
// already running, from Carrying it has to start.
void StartFloatUnlessFloating(void* c, GameObject* o) {
    if (!Floats(Data(c).header.machine.previousState)) PlayEnemySound(o, soundFX::Action_Foo_Fighter_Float);
}
// Exit counterpart, judged by nextState, so any request made during an exit has to come before
// this call.
void StopFloatUnlessFloating(void* c, GameObject* o) {
    if (!Floats(Data(c).header.machine.nextState)) StopEnemySound(o, soundFX::Action_Foo_Fighter_Float);
}

// The factor is a share of half the view height, which is 1 / Zoom.y: with zoom 0.1 and factor
// 0.75 it hovers 7.5 units above the camera's centre.
double HoverHeightFor(const FooFighterData& data) {
    const Camera& camera = MainCamera();
    return camera.Position.y + data.hoverFactor / camera.Zoom.y;
}

// Asked at the moment of contact, and separate from IsChasablePlayer: here the sprite shown stands
// for what the player is doing.
bool Grabbable(GameObject* player) {
    const PlayerData* p = PlayerOf(player);
    if (p == nullptr || p->Dodging || p->Captured) return false;
    for (Texture t : kUngrabbable) {
        if (player->TextureSlot == t) return false;
    }
    return true;
}

void StillUpdate(void* c, GameObject*) { Request(c, S::Default); }

void SpawnedEnter(void* c, GameObject* o) { EnterSpawnedCommon(Data(c).header, o); }
void SpawnedUpdate(void* c, GameObject*) {
    FooFighterData& data = Data(c);
    data.header.timer += FrameDelta;
    if (data.header.timer > kSpawnSeconds) Request(c, S::Default);
}

void DefaultEnter(void* c, GameObject* o) {
    FooFighterData& data = Data(c);
    data.tiltTarget = 0.0;
    SetEnemyTexture(o, Texture::FooFighterMovement);
    // Drawn anew on each entry, so the height varies between visits: a random value of 16384 gives
    // about 0.7 + 0.05 = 0.75.
    data.hoverFactor = kHoverBase + GameRand() / kHoverSpread;
    // Coming back from a failed dive also restarts the wait, so dives are at least 3.5 s apart.
    data.grabCooldown = kGrabCooldown;
    StartFloatUnlessFloating(c, o);
}
void DefaultUpdate(void* c, GameObject* o) {
    FooFighterData& data = Data(c);
    data.grabCooldown -= FrameDelta;
    PhysicsData* physics = EnemyPhysics(o);
    if (physics == nullptr) return;
    GameObject* target = NearestChasablePlayer(o);
    // Recomputed every frame because the camera may move or zoom.
    data.hoverHeight = HoverHeightFor(data);
    const double step = kFollowAcceleration * FrameDelta;
    AccelerateTowards(physics->Velocity.y, o->Position.y, data.hoverHeight, step, kFollowLimitY);
    // With nobody to chase it stops dead, which also discards the vertical step made just above.
    if (target == nullptr) {
        physics->Velocity = {0.0, 0.0};
        physics->ScaleVelocity = {0.0, 0.0};
        physics->AngularVelocity = 0.0;
        return;
    }
    // Remembered for GrabUpdate, which dives at this player without choosing again.
    data.targetId = target->Id;
    AccelerateTowards(physics->Velocity.x, o->Position.x, target->Position.x, step, kFollowLimitX);
    // Height is measured against the hover height and not the player, so a dive starts from its
    // proper altitude.
    if (std::fabs(o->Position.x - target->Position.x) < kGrabReach &&
        std::fabs(o->Position.y - data.hoverHeight) < kGrabReach && data.grabCooldown < 0.0) {
        Request(c, S::GrabAttack);
    }
}

void GrabEnter(void* c, GameObject* o) {
    // The box exists for the dive alone; GrabUpdate reads its contacts and GrabExit drops it.
    AddEnemyBox(o, kGrabBoxOffset, kGrabBoxSize);
    if (PhysicsData* physics = EnemyPhysics(o)) {
        // Starts at full sideways dive speed in the direction of flight; from a standstill it goes
        // right.
        physics->Velocity.x = physics->Velocity.x < 0.0 ? -kDiveSpeedX : kDiveSpeedX;
    }
    StartFloatUnlessFloating(c, o);
}
void GrabUpdate(void* c, GameObject* o) {
    FooFighterData& data = Data(c);
    GameObject* target = GetObject(data.targetId);
    PhysicsData* physics = EnemyPhysics(o);
    // Checked again each frame, since the target may be knocked out or captured by another during
    // the dive.
    if (target == nullptr || !IsChasablePlayer(target) || physics == nullptr) {
        Request(c, S::Default);
        return;
    }
    AccelerateTowards(physics->Velocity.x, o->Position.x, target->Position.x, kDiveAccelerationX * FrameDelta,
                      kDiveSpeedX);
    data.hoverHeight = target->Position.y;
    // Once the target is higher than the saucer the dive has missed, so it climbs back through
    // Default.
    if (target->Position.y > o->Position.y) {
        Request(c, S::Default);
        return;
    }
    AccelerateTowards(physics->Velocity.y, o->Position.y, target->Position.y, kDiveAccelerationY * FrameDelta,
                      kDiveSpeedY);
    auto* box = GetComponentData<CollisionBoxData>(o, ComponentType::CollisionBox);
    if (box == nullptr) return;
    for (const ContactRecord& contact : box->Contacts) {
        GameObject* player = contact.object;
        // Any grabbable player touching the box will do, not just the one dived at, which is why
        // targetId is rewritten below.
        if (player == nullptr || !Grabbable(player)) continue;
        PlayerData* p = PlayerOf(player);
        data.targetId = player->Id;
        p->MashCount = 0;
        p->Captured = true;
        p->MashRight = (GameRand() & 1) != 0;
        // Keeps pushes off the captive while carried; CarryExit takes this back.
        if (PhysicsData* captivePhysics = EnemyPhysics(player)) captivePhysics->ImpulseImmune = true;
        Request(c, S::Carrying);
        // Stops at the first catch, as targetId can hold one captive.
        return;
    }
}
void GrabExit(void* c, GameObject* o) {
    DropAttackBoxExit(c, o);
    StopFloatUnlessFloating(c, o);
}

void CarryEnter(void* c, GameObject* o) {
    FooFighterData& data = Data(c);
    // Saucer and captive both start from rest, so neither the dive nor the player's own run
    // carries over.
    if (PhysicsData* physics = EnemyPhysics(o)) physics->Velocity = {0.0, 0.0};
    if (GameObject* captive = GetObject(data.targetId)) {
        if (PhysicsData* captivePhysics = EnemyPhysics(captive)) captivePhysics->Velocity = {0.0, 0.0};
    }
    // Fixed for the whole carry; unlike in Default, later camera movement does not change it.
    data.hoverHeight = HoverHeightFor(data);
    data.patrolStart = o->Position.x;
    // Patrols around the point of capture: from x = 12 the ends are 20 and 4, and chance picks the
    // first one.
    data.patrolTarget = data.patrolStart + ((GameRand() & 1) != 0 ? kPatrolReach : -kPatrolReach);
    PlayEnemySound(o, soundFX::Action_Foo_Fighter_CaptureAttack);
    PlayEnemySound(o, soundFX::Action_Foo_Fighter_Capture);
}
// The saucer rides on its captive and steers the captive's velocity: up to the hover height and to and fro.
void CarryUpdate(void* c, GameObject* o) {
    FooFighterData& data = Data(c);
    GameObject* captive = GetObject(data.targetId);
    const PlayerData* p = PlayerOf(captive);
    // This is how an escape ends the carry: Captured cleared elsewhere sends the saucer back to
    // Default.
    if (p == nullptr || !p->Captured) {
        Request(c, S::Default);
        return;
    }
    o->Position = {captive->Position.x, captive->Position.y + kCarryLift};
    o->Moved = true;
    PhysicsData* captivePhysics = EnemyPhysics(captive);
    if (captivePhysics == nullptr) return;
    Vec2d& v = captivePhysics->Velocity;
    const double step = kFollowAcceleration * FrameDelta;
    AccelerateTowards(v.y, captive->Position.y, data.hoverHeight, step, kFollowLimitY);
    const double rightEnd = data.patrolStart + kPatrolReach;
    const double leftEnd = data.patrolStart - kPatrolReach;
    const bool stalled = std::fabs(v.x) < kStalledSpeed;
    // Exact comparison works because CarryEnter and this function build the ends from the same
    // start and reach. Computing them differently in one place would break it.
    if (data.patrolTarget == rightEnd) {
        // Turns after passing the end, or earlier when something such as a wall has stopped the
        // captive.
        if (o->Position.x > data.patrolTarget || stalled) data.patrolTarget = leftEnd;
    } else if (o->Position.x < data.patrolTarget || stalled) {
        data.patrolTarget = rightEnd;
    }
    AccelerateTowards(v.x, o->Position.x, data.patrolTarget, step, kFollowLimitX);
}
// Runs however the carry ends, through escape, a hit or death, so the captive is not left marked
// as captured.
void CarryExit(void* c, GameObject* o) {
    FooFighterData& data = Data(c);
    GameObject* captive = GetObject(data.targetId);
    if (PlayerData* p = PlayerOf(captive)) {  // only a player is ever let go
        p->Captured = false;
        if (PhysicsData* captivePhysics = EnemyPhysics(captive)) captivePhysics->ImpulseImmune = false;
        SetGravity(captive, kCaptiveGravity);
    }
    StopEnemySound(o, soundFX::Action_Foo_Fighter_Capture);
}

void DamagedEnter(void* c, GameObject* o) {
    FooFighterData& data = Data(c);
    // A stunned saucer falls as a solid body: PassThrough goes off and gravity on. DamagedExit
    // reverses both unless the hit was deadly.
    if (PhysicsData* physics = EnemyPhysics(o)) physics->PassThrough = false;
    SetEnemyTexture(o, Texture::FooFighterDamage);
    data.header.timer = 0.0f;
    SetGravity(o, kStunGravity);
    StartFloatUnlessFloating(c, o);
    PlayEnemySound(o, soundFX::Action_Foo_Fighter_Hit);
}
void DamagedUpdate(void* c, GameObject*) {
    FooFighterData& data = Data(c);
    data.header.timer += FrameDelta;
    // The length belongs to the hit: UpdateFooFighter sets stunTime when it requests this state.
    if (data.header.timer > data.stunTime) Request(c, S::Default);
}
void DamagedExit(void* c, GameObject* o) {
    FooFighterData& data = Data(c);
    const HealthData* health = EnemyHealth(o);
    if (health != nullptr && IsDead(*health)) {
        // Has to precede StopFloatUnlessFloating below, which reads nextState; with Default still
        // standing there the float sound would run on into Death.
        Request(c, S::Death);
    } else {
        if (PhysicsData* physics = EnemyPhysics(o)) physics->PassThrough = true;
        SetGravity(o, {0.0, 0.0});
    }
    data.stunTime = 0.0;
    StopFloatUnlessFloating(c, o);
}

void DeathEnter(void* c, GameObject* o) {
    EnterDeathCommon(Data(c).header, o);
    // Needed because Death can be requested from any other state, without passing through Damaged
    // and its sprite.
    SetEnemyTexture(o, Texture::FooFighterDamage);
}

// Rows follow the order of the FooFighterState values. Still leaves by itself on its first update.
constexpr StateHandlerRow kRows[] = {
    /* Still */ {DoNothingHandler, StillUpdate, DoNothingHandler},
    /* Spawned */ {SpawnedEnter, SpawnedUpdate, ReleaseExit},
    /* Default */ {DefaultEnter, DefaultUpdate, StopFloatUnlessFloating},
    /* GrabAttack */ {GrabEnter, GrabUpdate, GrabExit},
    /* Carrying */ {CarryEnter, CarryUpdate, CarryExit},
    /* Damaged */ {DamagedEnter, DamagedUpdate, DamagedExit},
    /* Death */ {DeathEnter, FadeOutUpdate, DestroyOnExit},
};
static_assert(std::size(kRows) == static_cast<std::size_t>(EnumValue(S::Last)));

constexpr StateHandlerTable kTable{kRows, EnumValue(S::Last), "src\\FooFighter", 131};

// Leans towards its tilt target at tiltSpeed, snapping once close.
void Tilt(FooFighterData& data, GameObject* object) {
    // From upright to a target of 0.39 it turns at tiltSpeed until less than 0.1 remains, then
    // jumps the rest.
    const double d = data.tiltTarget - object->Rotation;
    if (d > kTiltSnap) object->Rotation += FrameDelta * data.tiltSpeed;
    else if (d < -kTiltSnap) object->Rotation -= FrameDelta * data.tiltSpeed;
    else object->Rotation = data.tiltTarget;
}

// Faces and leans the way it flies.
void FaceTravel(FooFighterData& data, GameObject* object) {
    // Without physics or sideways speed it straightens up and keeps its last facing.
    const PhysicsData* physics = EnemyPhysics(object);
    const double vx = physics != nullptr ? physics->Velocity.x : 0.0;
    if (vx > 0.0) {
        object->Scale.x = -std::fabs(object->Scale.x);
        data.header.facingRight = true;
        data.tiltTarget = -kTilt;
    } else if (vx < 0.0) {
        object->Scale.x = std::fabs(object->Scale.x);
        data.header.facingRight = false;
        data.tiltTarget = kTilt;
    } else {
        data.tiltTarget = 0.0;
    }
}

}  // namespace

const StateHandlerTable& FooFighterStateTable() { return kTable; }

void UpdateFooFighter(ComponentRecord& record, GameObject* object) {
    FooFighterData& data = RecordData<FooFighterData>(record);
    // Done before health is read, so damage from this scan counts in the same frame.
    ScanInstantKillContacts(object);
    if (HealthData* health = EnemyHealth(object)) {
        const int change = TakeLastChange(*health);
        const S state = StateOf(data.header.machine.state);
        // Death takes precedence over a stun, and also cuts short one in progress.
        if (IsDead(*health) && state != S::Death) {
            Request(&data, S::Death);
        } else if (change < 0 && state != S::Spawned && state != S::Damaged && state != S::Death) {
            Request(&data, S::Damaged);
            // The change is negative here, so the sign is turned: losing 20 points stuns for 20 *
            // 0.05 = 1 second. Hits during the stun are taken and dropped, and do not lengthen it.
            data.stunTime = -change * kStunPerPoint;
        }
    }
    // Uses the tilt target FaceTravel left on the previous frame, so the lean follows a turn one
    // frame late.
    Tilt(data, object);
    FaceTravel(data, object);
    StepStateMachine(data.header.machine, &data, object, kTable);
}
