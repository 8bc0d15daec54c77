/*
 * Drives an enemy that walks along floors, walls and ceilings by turning its own gravity towards
 * the surface it last ran into. WalkUpdate is the hub: it tracks surfaces, moves the body and
 * chooses between a bite when upright, a drop on a player below when upside down, and a spit at
 * one in range. These attacks run through their own chains of states and come back to Walk. The
 * handlers share SleepyHeadData, above all the surface angles, targetId and a single timer that
 * their entry handlers reset, and they ask for a new state by writing nextState.
 */
#include "enemies/SleepyHead.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "ai/HealthComponent.h"
#include "base/FrameClock.h"
#include "audio/SoundComponent.h"
#include "base/MathTypes.h"
#include "enemies/SleepyHeadComponent.h"
#include "levelobjects/SpawnerComponent.h"
#include "objects/Object.h"
#include "physics/CollisionBoxComponent.h"
#include "physics/PhysicsComponent.h"
#include "physics/Quadtree.h"
#include "players/Player.h"
#include "players/PlayerComponent.h"

namespace {

constexpr const char* kModule = "src\\SleepyHead";
constexpr int kUnknownStateLine = 199;

// Angles in single precision, as the tuning was made with them.
constexpr double kTwoPi = 6.2831854820251465;
constexpr double kHalfPi = 1.5707963705062866;

// Gravity pull, units per second squared.
constexpr double kGravity = 100.0;
// Walking: acceleration along the surface (units/s²), the speed it keeps to
// (units/s) and the speed at which it counts as flung off (units/s).
constexpr double kWalkAcceleration = 62.0;
constexpr double kWalkSpeed = 4.0;
constexpr double kFlungSpeed = 4.8;
// Below this speed (units/s, both axes) the body counts as motionless; after
// this long (s) motionless it lets go of its surfaces.
constexpr double kStillSpeed = 0.05;
constexpr float kStuckSeconds = 0.8f;
// A surface left this recently (s) is not taken again (no flip-flop at corners).
constexpr float kCornerSettleSeconds = 0.15f;
// Upright / upside down within this many radians.
constexpr double kLevelTolerance = 0.1;
// Shooting: a check every this many seconds, at players nearer than this
// (units), inside a cone of this half-angle (radians), with a probe this wide.
constexpr double kShotCheckSeconds = 1.2;
constexpr double kShotRange = 17.0;
constexpr double kShotCone = 0.8975979089736938;
constexpr double kProbeWidth = 0.25;
// Wobble while charging: amplitude (radians) and half period (s).
constexpr double kWobble = 0.15;
constexpr double kWobbleHalfPeriod = 0.05;
// Seconds in the timed states.
constexpr float kChargeSeconds = 0.6f;
constexpr float kSpitSeconds = 1.6f;
constexpr float kDiveRecoverSeconds = 1.8f;
constexpr float kBiteWindUpSeconds = 0.45f;
constexpr float kBiteRecoverSeconds = 1.0f;
constexpr float kDamageSeconds = 0.7f;
constexpr float kSquashedSeconds = 0.5f;
constexpr float kSpawnedSeconds = 0.4f;
// Turning rates, radians per second.
constexpr double kWalkTurnRate = 2.0;
constexpr double kDiveTurnRate = 4.0;
constexpr double kRecoverTurnRate = 8.0;
// The bite lunge, units per second.
constexpr double kLungeSpeed = 18.0;

struct SensorBox {
    double offsetX;  // for a positive x scale; mirrored otherwise
    double offsetY;
    double width;
    double height;
};
constexpr SensorBox kBiteSensor = {-3.33458, 1.20035, 5.99589, 4.83171};
constexpr SensorBox kAttackBox = {-0.424864, 0.227687, 2.34057, 2.91584};

SleepyHeadData& Head(void* component) { return *static_cast<SleepyHeadData*>(component); }
void Request(SleepyHeadData& s, SleepyHeadState state) { s.header.machine.nextState = EnumValue(state); }

// fmod keeps the sign, so the result lies between -2π and 2π, and one direction can appear as two
// numbers, such as -π/2 and 3π/2. TrackSurfaces can still test for equality because the angles it
// derives from edges all lie between about -2π and 0.
double Reduce(double angle) { return std::fmod(angle, kTwoPi); }

// The aiming cone's test in two dimensions: the absolute angle
// between two directions, folded into [0, π].
double AngleBetween(double a, double b) {
    const double d = std::abs(a - b);
    return std::min(d, kTwoPi - d);
}

PhysicsData* PhysicsOf(GameObject* o) { return GetComponentData<PhysicsData>(o, ComponentType::Physics); }

void DefaultGravity(GameObject* o) { SetGravity(o, {0.0, -kGravity}); }

void SetKnockbackImmune(GameObject* o, bool immune) {
    if (PhysicsData* p = PhysicsOf(o)) p->ImpulseImmune = immune;
}

// Clearing the two older angles as well lets the body take hold again of a surface it has just
// left, which TrackSurfaces would otherwise pass over.
void ForgetSurfaces(SleepyHeadData& s) {
    s.surfaceAngle = s.previousSurfaceAngle = s.olderSurfaceAngle = kNoSurface;
    s.surfaceTimer = 0.0f;
}

// The art faces left, so a right-facing body has a negative x scale.
void FaceScale(SleepyHeadData& s, GameObject* o) {
    o->Scale.x = s.header.facingRight ? -std::abs(o->Scale.x) : std::abs(o->Scale.x);
}

// The bite sensor and the attack box are the same kind of component, and SensorOf does not tell
// them apart, so a state has to remove its box on exit.
void AddSensor(GameObject* o, const SensorBox& shape) {
    ComponentRecord* record = AddComponent(o, ComponentType::CollisionBox);
    if (record == nullptr) return;
    auto& box = RecordData<CollisionBoxData>(*record);
    box.Type = CollisionType::Rectangle;
    box.Layer = CollisionLayer::Not_Specified;
    box.Offset = {o->Scale.x > 0.0 ? shape.offsetX : -shape.offsetX, shape.offsetY};
    box.Size = {shape.width, shape.height};
}
CollisionBoxData* SensorOf(GameObject* o) { return GetComponentData<CollisionBoxData>(o, ComponentType::CollisionBox); }
void RemoveSensor(GameObject* o) { RemoveComponent(o, ComponentType::CollisionBox, 1); }

void PlayEffect(GameObject* o, soundFX fx) { PlayObjectSoundEffect(o, fx); }
void StopEffect(GameObject* o, soundFX fx) {
    for (int instance = 1; const ComponentRecord* record = FindComponent(o, ComponentType::Sound, instance);) {
        const auto* sound = static_cast<const SoundComponent*>(record->data);
        if (sound != nullptr && sound->type == soundType::sound && sound->current == EnumValue(fx)) {
            RemoveComponent(o, ComponentType::Sound, instance);
        } else {
            // Move on only past a record that stays: after a removal the next one takes over the
            // same instance number, and advancing would skip it.
            ++instance;
        }
    }
}

// Advances the shared timer as well as testing it, so call it once per frame; a second call would
// make the state run out twice as fast.
bool Timed(SleepyHeadData& s, float seconds) {
    s.header.timer += FrameDelta;
    return s.header.timer > seconds;
}

// A player that can be attacked: live, neither knocked out nor dead.
PlayerData* AttackablePlayer(GameObject* o) {
    if (o == nullptr || o->PoolIndex == -1) return nullptr;
    PlayerData* p = GetComponentData<PlayerData>(o, ComponentType::Player);
    return p != nullptr && !p->KnockedOut && !p->Dead ? p : nullptr;
}

// Targets are kept as ids and looked up again at each use, so a player who leaves during an attack
// yields null instead of a stale pointer.
GameObject* LiveObject(int id) {
    GameObject* o = GetObject(id);
    return o != nullptr && o->PoolIndex != -1 ? o : nullptr;
}

void FaceTarget(SleepyHeadData& s, GameObject* o) {
    if (GameObject* target = LiveObject(s.targetId)) {
        s.header.facingRight = target->Position.x > o->Position.x;
        FaceScale(s, o);
    }
}

// Walk --------------------------------------------------------------------

void WalkEnter(void* c, GameObject* o) {
    SleepyHeadData& s = Head(c);
    o->TextureSlot = Texture::SleepyHeadWalk;
    s.header.timer = 0.0f;
    s.rotationSpeed = kWalkTurnRate;
    AddSensor(o, kBiteSensor);
}

void WalkExit(void*, GameObject* o) {
    RemoveSensor(o);
    // Undoes what WalkUpdate sets, or the body would go on without friction in the states that
    // follow.
    if (PhysicsData* p = PhysicsOf(o)) {
        p->KeepVelocityOnGround = true;
        p->ApplyFriction = true;
    }
}

void CheckStuck(SleepyHeadData& s, const PhysicsData& p) {
    if (std::abs(p.Velocity.x) < kStillSpeed && std::abs(p.Velocity.y) < kStillSpeed) {
        s.header.timer += FrameDelta;
        if (s.header.timer > kStuckSeconds) {
            // Without a surface WalkUpdate goes back to plain gravity. TrackSurfaces runs next in
            // the same frame and can take a touched surface afresh.
            ForgetSurfaces(s);
            s.header.timer = 0.0f;
        }
    } else {
        s.header.timer = 0.0f;
    }
}

// Takes up every new surface the body ran into this frame; true when it
// touched any.
bool TrackSurfaces(SleepyHeadData& s, GameObject* o, PhysicsData& p) {
    auto* tracker = GetComponentData<CollisionTrackerData>(o, ComponentType::CollisionTracker);
    if (tracker == nullptr) return false;
    bool touched = false;
    for (const ContactRecord& contact : tracker->Contacts) {
        if (contact.timeOfImpact == -1.0) continue;
        touched = true;
        // Turns the edge into the direction in which a right-facing walker moves. A floor edge
        // running towards -x has an atan2 of π and gives 0: walk towards +x. A ceiling edge
        // running towards +x gives -π: walk towards -x.
        const double a = std::atan2(contact.edgeEnd.y - contact.edgeStart.y, contact.edgeEnd.x - contact.edgeStart.x) - kPiFloat;
        const double reduced = Reduce(a);
        if (reduced == Reduce(s.surfaceAngle)) continue;
        // In an inside corner both surfaces touch at once. Going from floor to wall makes the wall
        // current and the floor previous; the floor contact is then ignored for 0.15 s, which
        // gives the body time to climb.
        if (s.surfaceTimer <= kCornerSettleSeconds && reduced == Reduce(s.previousSurfaceAngle)) continue;
        if (reduced == Reduce(s.olderSurfaceAngle)) continue;
        s.olderSurfaceAngle = s.previousSurfaceAngle;
        s.previousSurfaceAngle = s.surfaceAngle;
        s.surfaceAngle = a;
        // Speed along the old surface would point into or away from the new one and count towards
        // kFlungSpeed.
        p.Velocity = {0.0, 0.0};
        s.surfaceTimer = 0.0f;
    }
    return touched;
}

// Pulls the body against its surface and walks it along.
void FollowSurface(SleepyHeadData& s, GameObject* o, PhysicsData& p) {
    // Gravity points a quarter turn clockwise from the walking direction: for a floor at angle 0
    // that is (0, -100), for a ceiling at -π it is (0, 100).
    const Vec2d g = {std::cos(s.surfaceAngle - kHalfPi) * kGravity, std::sin(s.surfaceAngle - kHalfPi) * kGravity};
    SetGravity(o, g);
    Vec2d& v = p.Velocity;
    const double speed = std::hypot(v.x, v.y);
    // Negative when moving forward for a right-facing walker.
    const double along = std::sin(std::atan2(v.x, v.y) - std::atan2(g.x, g.y)) * speed;
    const Vec2d step = {std::cos(s.surfaceAngle) * kWalkAcceleration * FrameDelta,
                        std::sin(s.surfaceAngle) * kWalkAcceleration * FrameDelta};
    if (s.header.facingRight) {
        // The speed is tested before the push. On a floor, moving right at 3 units/s gives along =
        // -3, so a frame of 1/60 s adds about 1.03; at 4.03 the pushing stops.
        if (along > -kWalkSpeed) v = {v.x + step.x, v.y + step.y};
    } else if (along < kWalkSpeed) {
        v = {v.x - step.x, v.y - step.y};
    }
    // The whole speed counts here, including any part towards or away from the surface. The walker
    // lets go and faces the way it flies. olderSurfaceAngle is kept, so TrackSurfaces still passes
    // over that angle.
    if (std::hypot(v.x, v.y) > kFlungSpeed) {
        s.surfaceAngle = s.previousSurfaceAngle = kNoSurface;
        DefaultGravity(o);
        s.header.facingRight = v.x > 0.0;
    }
}

void AimBodyAlongVelocity(SleepyHeadData& s, GameObject* o, const PhysicsData& p) {
    // The atan2 below measures from straight down, while the art looks along x at rotation 0,
    // hence the quarter turn. Walking right at (4, 0) gives π/2 - π/2 = 0, upright; the same
    // walker on a ceiling moves at (-4, 0) and gets -π, upside down.
    const double offset = o->Scale.x > 0.0 ? kHalfPi : -kHalfPi;
    s.targetRotation = std::atan2(p.Velocity.x, -p.Velocity.y) + offset;
    // Shifts the rotation by a full turn so that the body turns the short way: with a target of
    // 3.0 and a rotation of -3.0 it becomes 3.28, leaving 0.28 to turn instead of 6.
    if (s.targetRotation - o->Rotation > kPiFloat) o->Rotation += kTwoPi;
    if (o->Rotation - s.targetRotation > kPiFloat) o->Rotation -= kTwoPi;
}

// Bites only from a level stance, at the first attackable player in the sensor's contact list, not
// the nearest. The true result tells WalkUpdate to leave the request alone.
bool TryBite(SleepyHeadData& s, GameObject* o) {
    const double r = Reduce(o->Rotation);
    if (!(r > -kLevelTolerance && r < kLevelTolerance)) return false;
    CollisionBoxData* sensor = SensorOf(o);
    if (sensor == nullptr) return false;
    for (const ContactRecord& contact : sensor->Contacts) {
        if (contact.object != nullptr && AttackablePlayer(contact.object) != nullptr) {
            s.targetId = contact.object->Id;
            Request(s, SleepyHeadState::BiteAttack1);
            return true;
        }
    }
    return false;
}

bool UpsideDown(const GameObject* o) {
    // Adding π moves upside down to a multiple of 2π, which Reduce may return as nearly 0 or
    // nearly 2π, so both ends are tested.
    const double r = std::abs(Reduce(o->Rotation + kPiFloat));
    return r < kLevelTolerance || r > kTwoPi - kLevelTolerance;
}

void DropOnPlayerBelow(SleepyHeadData& s, GameObject* o) {
    const double halfWidth = std::abs(o->Scale.x) * 0.5;
    // The loop runs on after a match, so with several players underneath the highest slot becomes
    // the target. The depth of the drop is not limited.
    for (int slot = 0; slot < kPlayerSlotCount; ++slot) {
        GameObject* player = SlotObject(slot);
        if (player == nullptr) continue;
        if (player->Position.y < o->Position.y && player->Position.x > o->Position.x - halfWidth &&
            player->Position.x < o->Position.x + halfWidth) {
            s.targetId = player->Id;
            Request(s, SleepyHeadState::DiveAttack1);
        }
    }
}

// Writes the distance only when it finds someone, so the caller must test the result before using
// the number. On a tie the lower slot wins.
GameObject* NearestAttackablePlayer(const GameObject* o, double* distance) {
    GameObject* nearest = nullptr;
    for (int slot = 0; slot < kPlayerSlotCount; ++slot) {
        GameObject* player = SlotObject(slot);
        if (AttackablePlayer(player) == nullptr) continue;
        const double d = std::hypot(player->Position.x - o->Position.x, player->Position.y - o->Position.y);
        if (nearest == nullptr || d < *distance) {
            nearest = player;
            *distance = d;
        }
    }
    return nearest;
}

// Something on a blocking layer lies on the line from the SleepyHead to the player.
bool LineBlocked(GameObject* o, const GameObject* player, double distance, double aimAngle) {
    GameObject probe;
    // The probe is a strip as long as the distance, centred halfway. Unrotated it stands upright,
    // which suits an angle measured from straight down: a player level on the right gives π/2 and
    // lays it flat.
    probe.Position = {(o->Position.x + player->Position.x) * 0.5, (o->Position.y + player->Position.y) * 0.5};
    probe.CollisionType = o->CollisionType;
    probe.CollisionLayer = o->CollisionLayer;
    probe.HasCollisionBox = true;
    probe.Collidable = true;
    probe.Scale = {0.0, 0.0};
    probe.CollisionOffset = {0.0, 0.0};
    probe.CollisionSize = {kProbeWidth, distance};
    probe.CollisionRotation = aimAngle;
    RefreshTransform(&probe, true);
    static std::vector<GameObject*> found;
    found.clear();
    QuadtreeQuery(QueryStartNode(&probe), probe.CollisionCorners, probe.CollisionType, &probe, o, found, true);
    const CollisionLayer own = o->CollisionLayer;
    for (const GameObject* other : found) {
        const CollisionLayer layer = other->CollisionLayer;
        // Not_Specified on either side blocks; otherwise a layer blocks its own kind, save for
        // Only_Collide_With_Not_Specified.
        if (own == CollisionLayer::Not_Specified || layer == CollisionLayer::Not_Specified) return true;
        if (layer == own && own != CollisionLayer::Only_Collide_With_Not_Specified) return true;
    }
    return false;
}

double DirectionTo(const GameObject* from, const GameObject* to) {
    return std::atan2(to->Position.y - from->Position.y, to->Position.x - from->Position.x);
}
double LookAngle(const SleepyHeadData& s) { return std::atan2(s.lookDirection.y, s.lookDirection.x); }

// The angle between the head's look and the player, turning the head round
// (and with it the body's facing) when the player is behind it.
double ConeAngleTurningRound(SleepyHeadData& s, const GameObject* o, const GameObject* player, bool turnOnlyInCone) {
    double d = AngleBetween(DirectionTo(o, player), LookAngle(s));
    // Reversing the look turns an angle d into π - d. With d = 2.5 that leaves 0.64, inside the
    // cone, and the body turns. With 2.0 it leaves 1.14: the look flips, but under turnOnlyInCone
    // the facing stays.
    if (d > kHalfPi) {
        s.lookDirection = {-s.lookDirection.x, -s.lookDirection.y};
        d = AngleBetween(DirectionTo(o, player), LookAngle(s));
        if (!turnOnlyInCone || d < kShotCone) s.header.facingRight = !s.header.facingRight;
    }
    return d;
}

void CheckShot(SleepyHeadData& s, GameObject* o) {
    double distance = 0.0;
    GameObject* player = NearestAttackablePlayer(o, &distance);
    // Reset before the tests, so a check that comes to nothing also costs the full 1.2 s wait.
    s.shotCooldown = 0.0;
    if (player == nullptr || distance >= kShotRange || s.surfaceAngle == kNoSurface) return;
    s.aimAngle = std::atan2(player->Position.x - o->Position.x, -(player->Position.y - o->Position.y));
    if (LineBlocked(o, player, distance, s.aimAngle)) return;
    const double sign = s.header.facingRight ? 1.0 : -1.0;
    // The look runs along the body as AimBodyAlongVelocity tilted it earlier in the frame: upright
    // and facing left it is (-1, 0).
    s.lookDirection = {std::cos(s.targetRotation) * sign, std::sin(s.targetRotation) * sign};
    if (ConeAngleTurningRound(s, o, player, true) < kShotCone) {
        s.targetId = player->Id;
        Request(s, SleepyHeadState::Shooting1);
    }
}

void WalkUpdate(void* c, GameObject* o) {
    SleepyHeadData& s = Head(c);
    PhysicsData* p = PhysicsOf(o);
    if (p == nullptr) return;
    p->KeepVelocityOnGround = true;
    p->ApplyFriction = false;
    s.surfaceTimer += FrameDelta;
    s.shotCooldown += FrameDelta;
    CheckStuck(s, *p);
    if (!TrackSurfaces(s, o, *p)) {
        // Off the end of a surface: pull round the corner along the surface
        // it came from, or fall when there is none.
        if (s.previousSurfaceAngle == kNoSurface) {
            DefaultGravity(o);
        } else {
            SetGravity(o, {std::cos(s.previousSurfaceAngle) * kGravity, std::sin(s.previousSurfaceAngle) * kGravity});
        }
    }
    if (s.surfaceAngle == kNoSurface && s.previousSurfaceAngle == kNoSurface) {
        DefaultGravity(o);
        if (p->Velocity.x > 0.01) s.header.facingRight = true;
        if (p->Velocity.x < -0.01) s.header.facingRight = false;
    }
    FaceScale(s, o);
    if (CollisionBoxData* sensor = SensorOf(o)) sensor->Offset.x = s.header.facingRight ? -kBiteSensor.offsetX : kBiteSensor.offsetX;
    if (s.surfaceAngle != kNoSurface) FollowSurface(s, o, *p);
    AimBodyAlongVelocity(s, o, *p);
    // The order sets the priority. nextState holds a single value, so returning here keeps a later
    // request from overwriting the bite.
    if (TryBite(s, o)) return;
    if (UpsideDown(o)) {
        DropOnPlayerBelow(s, o);
        // No shots from a ceiling. shotCooldown keeps counting there, so a check can come as soon
        // as the walker leaves it.
        return;
    }
    if (s.shotCooldown > kShotCheckSeconds) CheckShot(s, o);
}

// Shooting ----------------------------------------------------------------

void HoldStill(SleepyHeadData& s, GameObject* o) {
    SetKnockbackImmune(o, true);
    // LetGo must run before the next HoldStill, or the zero gravity set below would be saved as
    // the real one and the body would hang in place after the spit.
    s.savedGravity = GravityOf(o);
    SetGravity(o, {0.0, 0.0});
    s.header.timer = 0.0f;
}

void LetGo(void* c, GameObject* o) {
    SetGravity(o, Head(c).savedGravity);
    SetKnockbackImmune(o, false);
}

void ChargeEnter(void* c, GameObject* o) {
    SleepyHeadData& s = Head(c);
    HoldStill(s, o);
    if (PhysicsData* p = PhysicsOf(o)) p->Velocity = {0.0, 0.0};
    o->Rotation = s.targetRotation;
    s.aimWobble = s.wobbleTime = 0.0;
    o->TextureSlot = Texture::SleepyHeadWalk;
    PlayEffect(o, soundFX::Action_SleepyHead_SpitCharge);
}

void Wobble(SleepyHeadData& s) {
    const double t = s.wobbleTime;
    // Swings on cosines from -0.15 through 0 at 0.025 s to +0.15 at 0.05 s, then back to -0.15 at
    // 0.1 s, where the clock starts over.
    if (t < kWobbleHalfPeriod) {
        s.aimWobble = -kWobble - (std::cos(t * kPiFloat / kWobbleHalfPeriod) - 1.0) * kWobble;
    } else if (t < 2.0 * kWobbleHalfPeriod) {
        s.aimWobble = (std::cos((t - kWobbleHalfPeriod) * kPiFloat / kWobbleHalfPeriod) - 1.0) * kWobble + kWobble;
    } else {
        s.wobbleTime = 0.0;
    }
}

void ChargeUpdate(void* c, GameObject* o) {
    SleepyHeadData& s = Head(c);
    s.header.timer += FrameDelta;
    s.wobbleTime += FrameDelta;
    if (GameObject* target = LiveObject(s.targetId)) {
        const double d = ConeAngleTurningRound(s, o, target, false);
        // With the target outside the cone or gone, the last aim is kept.
        if (d < kShotCone) {
            // Turns the angle from straight down into a body tilt: a level target gives 0 for
            // either facing, as π/2 - π/2 or -π/2 + π/2.
            const double offset = s.header.facingRight ? -kHalfPi : kHalfPi;
            s.aimAngle = std::atan2(target->Position.x - o->Position.x, -(target->Position.y - o->Position.y)) + offset;
            FaceScale(s, o);
        }
        s.targetRotation = s.aimAngle;
    }
    Wobble(s);
    o->Rotation = s.aimAngle + s.aimWobble;
    if (s.header.timer > kChargeSeconds) Request(s, SleepyHeadState::Shooting2);
}

void ChargeExit(void* c, GameObject* o) {
    LetGo(c, o);
    StopEffect(o, soundFX::Action_SleepyHead_SpitCharge);
}

void SpitEnter(void* c, GameObject* o) {
    SleepyHeadData& s = Head(c);
    HoldStill(s, o);
    o->TextureSlot = Texture::SleepyHeadShoot;
    PlayEffect(o, soundFX::Action_SleepyHead_SpitAttack);
    if (auto* spawner = GetComponentData<SpawnerData>(o, ComponentType::Spawner)) {
        const double sign = s.header.facingRight ? 1.0 : -1.0;
        spawner->spawnNow = true;
        // Turns the tilt back into a direction. Facing left with the target 45 degrees up,
        // aimAngle is -π/4 and the values are about (-0.71, 0.71).
        spawner->conditions[0].values = {static_cast<float>(std::cos(s.aimAngle) * sign),
                                         static_cast<float>(std::sin(s.aimAngle) * sign)};
    }
}

void SpitUpdate(void* c, GameObject*) {
    SleepyHeadData& s = Head(c);
    if (Timed(s, kSpitSeconds)) Request(s, SleepyHeadState::Walk);
}

// Bites and the drop -------------------------------------------------------

void DiveEnter(void* c, GameObject* o) {
    SleepyHeadData& s = Head(c);
    AddSensor(o, kAttackBox);
    ForgetSurfaces(s);
    s.header.timer = 0.0f;
    DefaultGravity(o);
    // Points the head straight down for either facing, since the art is mirrored.
    s.targetRotation = s.header.facingRight ? -kHalfPi : kHalfPi;
    s.rotationSpeed = kDiveTurnRate;
    o->TextureSlot = Texture::SleepyHeadBite;
    PlayEffect(o, soundFX::Action_SleepyHead_BiteAttack);
}

bool Landed(GameObject* o) {
    const PhysicsData* p = PhysicsOf(o);
    // Judged by vertical speed, not by contacts. A body without physics counts as landed, so the
    // dive and the lunge still end.
    return p == nullptr || std::abs(p->Velocity.y) < kStillSpeed;
}

void DiveUpdate(void* c, GameObject* o) {
    HitPlayersInAttackBox(o);
    if (Landed(o)) Request(Head(c), SleepyHeadState::DiveAttack2);
}

void DiveExit(void* c, GameObject* o) {
    DropAttackBoxExit(c, o);
    PlayEffect(o, soundFX::Action_SleepyHead_Squish);
}

// Shared by the ends of the dive and the bite: the body turns upright at the fastest rate and
// looks at its target, or keeps its facing when the target is gone.
void RecoverEnter(void* c, GameObject* o) {
    SleepyHeadData& s = Head(c);
    s.rotationSpeed = kRecoverTurnRate;
    o->TextureSlot = Texture::SleepyHeadBiteFinish;
    s.targetRotation = 0.0;
    FaceTarget(s, o);
    s.header.timer = 0.0f;
}

void DiveRecoverUpdate(void* c, GameObject*) {
    if (Timed(Head(c), kDiveRecoverSeconds)) Request(Head(c), SleepyHeadState::Walk);
}
void BiteRecoverUpdate(void* c, GameObject*) {
    if (Timed(Head(c), kBiteRecoverSeconds)) Request(Head(c), SleepyHeadState::Walk);
}

void WindUpEnter(void* c, GameObject* o) {
    SleepyHeadData& s = Head(c);
    DefaultGravity(o);
    ForgetSurfaces(s);
    SetKnockbackImmune(o, false);
    s.header.timer = 0.0f;
    o->TextureSlot = Texture::SleepyHeadBiteFinish;
}

void WindUpUpdate(void* c, GameObject*) {
    if (Timed(Head(c), kBiteWindUpSeconds)) Request(Head(c), SleepyHeadState::BiteAttack2);
}

void LungeEnter(void* c, GameObject* o) {
    SleepyHeadData& s = Head(c);
    // Forward is against the x scale's sign: the art faces left.
    const double forward = o->Scale.x > 0.0 ? -1.0 : (o->Scale.x < 0.0 ? 1.0 : 0.0);
    // WindUpEnter has restored plain gravity, so with no other force the leap rises 18² / 200 =
    // 1.62 units and is back at its starting height after 0.36 s.
    if (PhysicsData* p = PhysicsOf(o)) p->Velocity = {kLungeSpeed * forward, kLungeSpeed};
    AddSensor(o, kAttackBox);
    s.header.timer = 0.0f;
    o->TextureSlot = Texture::SleepyHeadBite;
    PlayEffect(o, soundFX::Action_SleepyHead_BiteAttack);
}

void LungeUpdate(void* c, GameObject* o) {
    SleepyHeadData& s = Head(c);
    s.header.timer += FrameDelta;
    HitPlayersInAttackBox(o);
    if (Landed(o)) Request(s, SleepyHeadState::BiteAttack3);
}

// Hurt, death and birth -----------------------------------------------------

void Stagger(SleepyHeadData& s, GameObject* o, Texture texture) {
    o->TextureSlot = texture;
    ForgetSurfaces(s);
    s.header.timer = 0.0f;
    DefaultGravity(o);
}

void DamageEnter(void* c, GameObject* o) { Stagger(Head(c), o, Texture::SleepyHeadDamage); }
void DamageUpdate(void* c, GameObject*) {
    if (Timed(Head(c), kDamageSeconds)) Request(Head(c), SleepyHeadState::Walk);
}
void DamageExit(void* c, GameObject* o) {
    auto* health = GetComponentData<HealthData>(o, ComponentType::Health);
    // Overwrites the Walk request, so a fatal hit still passes through Damage before Death.
    // Without a health component this path never leads to Death.
    if (health != nullptr && health->health <= health->minHealth) Request(Head(c), SleepyHeadState::Death);
}

void SquashedEnter(void* c, GameObject* o) { Stagger(Head(c), o, Texture::SleepyHeadSquashed); }
void SquashedUpdate(void* c, GameObject*) {
    if (Timed(Head(c), kSquashedSeconds)) Request(Head(c), SleepyHeadState::Death);
}

void DeathEnter(void* c, GameObject* o) {
    SleepyHeadData& s = Head(c);
    s.header.timer = 0.0f;
    DefaultGravity(o);
    ForgetSurfaces(s);
    // Stops pushes, spin and scale change so that the upright pose holds. The velocity stays, so a
    // body that dies in the air goes on falling.
    if (PhysicsData* p = PhysicsOf(o)) {
        p->ImpulseImmune = true;
        p->ScaleVelocity = {0.0, 0.0};
        p->AngularVelocity = 0.0;
    }
    o->Rotation = 0.0;
}

void SpawnedEnter(void* c, GameObject* o) {
    SleepyHeadData& s = Head(c);
    s.header.timer = 0.0f;
    o->Ghost = true;
    SetKnockbackImmune(o, true);
    o->TextureSlot = Texture::SleepyHeadDamage;
    PlayEffect(o, soundFX::Action_Enemy_Ready);
    ForgetSurfaces(s);
}

void SpawnedUpdate(void* c, GameObject* o) {
    DefaultGravity(o);
    if (Timed(Head(c), kSpawnedSeconds)) Request(Head(c), SleepyHeadState::Walk);
}

constexpr StateHandler kNone = DoNothingHandler;
// The rows must follow the order of the state numbers. The labels are plain comments, so a row out
// of place would run another state's handlers.
constexpr StateHandlerRow kRows[] = {
    /* Still       */ {kNone, kNone, kNone},
    /* Walk        */ {WalkEnter, WalkUpdate, WalkExit},
    /* Shooting1   */ {ChargeEnter, ChargeUpdate, ChargeExit},
    /* Shooting2   */ {SpitEnter, SpitUpdate, LetGo},
    /* DiveAttack1 */ {DiveEnter, DiveUpdate, DiveExit},
    /* DiveAttack2 */ {RecoverEnter, DiveRecoverUpdate, kNone},
    /* BiteAttack1 */ {WindUpEnter, WindUpUpdate, kNone},
    /* BiteAttack2 */ {LungeEnter, LungeUpdate, DropAttackBoxExit},
    /* BiteAttack3 */ {RecoverEnter, BiteRecoverUpdate, kNone},
    /* Damage      */ {DamageEnter, DamageUpdate, DamageExit},
    /* Squashed    */ {SquashedEnter, SquashedUpdate, kNone},
    /* Death       */ {DeathEnter, FadeOutUpdate, DestroyOnExit},
    /* Spawned     */ {SpawnedEnter, SpawnedUpdate, ReleaseExit},
};
constexpr StateHandlerTable kTable = {kRows, static_cast<int>(std::size(kRows)), kModule, kUnknownStateLine};

}  // namespace

const StateHandlerTable& SleepyHeadStates() { return kTable; }
