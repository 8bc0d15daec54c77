#include "enemies/Desperado.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "ai/HealthComponent.h"
#include "base/FrameClock.h"
#include "enemies/DesperadoComponent.h"
#include "enemies/EnemyActions.h"
#include "objects/Object.h"
#include "physics/Collision.h"
#include "physics/CollisionBoxComponent.h"
#include "physics/PhysicsComponent.h"
#include "physics/Quadtree.h"
#include "players/Player.h"
#include "players/PlayerComponent.h"

namespace {

using S = DesperadoState;

// Grace (s) after leaving the ground during which it still counts as grounded.
constexpr float kCoyoteSeconds = 0.1f;
constexpr double kRetargetSeconds = 1.5;
// The line to the target is probed this often (s); the way up or down while pacing, more often.
constexpr double kProbeSeconds = 1.0;
constexpr double kPacingProbeSeconds = 0.15;
constexpr double kProbeWidth = 0.25;
// A target more than this far above or below (units) is on another floor.
constexpr double kOtherFloor = 2.5;
// Running and pacing: acceleration (units/s²) up to the top speed (units/s); the nudge that starts pacing.
constexpr double kRunAcceleration = 250.0;
constexpr double kRunSpeed = 15.0;
constexpr double kPacingNudge = 0.5;
// Jump: upward acceleration (units/s²) for the boost time (s).
constexpr double kJumpAcceleration = 400.0;
constexpr float kBoostSeconds = 0.1f;
constexpr float kDamagedSeconds = 0.6f;
// Its body is its weapon: the attack box is its collision box grown by this
// factor, so a touch hurts before the two overlap.
constexpr double kAttackBoxGrowth = 1.1;
// After touching a player it springs back (units/s away and up) and leaves
// off chasing and hitting for a while (s), as the other melee enemies recover
// after an attack: the player has time to strike back or get away.
constexpr double kRecoilSpeed = 12.0;
constexpr double kRecoilHop = 15.0;
constexpr float kRecoilSeconds = 1.5f;

// Valid because UpdateDesperado hands its own DesperadoData to the state machine together with
// kTable.
DesperadoData& Data(void* component) { return *static_cast<DesperadoData*>(component); }
void Request(void* component, S state) { Data(component).header.machine.nextState = EnumValue(state); }

// Callers must have checked EnemyPhysics for null first; this dereferences it directly.
double& VelocityX(GameObject* o) { return EnemyPhysics(o)->Velocity.x; }

GameObject* Target(const DesperadoData& data) { return GetObject(data.targetId); }
// Positive when the target is higher, as y grows upwards.
double HeightAbove(const GameObject* target, const GameObject* o) { return target->Position.y - o->Position.y; }

// A stand-in box with the Desperado's shape and layer, tested against everything filed in the quadtree.
bool ProbeBlocked(GameObject* self, Vec2d centre, Vec2d size, double rotation) {
    GameObject probe;
    probe.Position = centre;
    probe.CollisionType = self->CollisionType;
    // Borrowing the layer makes the blocking test below answer as it would for the Desperado
    // itself.
    probe.CollisionLayer = self->CollisionLayer;
    probe.HasCollisionBox = true;
    probe.Collidable = true;
    probe.Ghost = false;
    probe.Scale = {0.0, 0.0};
    probe.Rotation = 0.0;
    probe.CollisionOffset = {0.0, 0.0};
    probe.CollisionSize = size;
    probe.CollisionRotation = static_cast<float>(rotation);
    // The query reads CollisionCorners, which no line here fills directly, so position, size and
    // rotation have to be set before this call.
    RefreshTransform(&probe, true);
    // Static to keep its capacity between probes; it still holds the last results, hence the
    // clear.
    static std::vector<GameObject*> found;
    found.clear();
    QuadtreeQuery(QueryStartNode(&probe), probe.CollisionCorners, probe.CollisionType, &probe, self, found, true);
    for (const GameObject* other : found) {
        // Overlap is not enough: the two layers must block each other.
        if (BlocksWith(self->CollisionLayer, other->CollisionLayer)) return true;
    }
    return false;
}

// Absolute values, because the sign of Scale.x holds the facing.
Vec2d OwnSize(const GameObject* o) {
    if (o->HasCollisionBox) return {std::fabs(o->CollisionSize.x), std::fabs(o->CollisionSize.y)};
    return {std::fabs(o->Scale.x), std::fabs(o->Scale.y)};
}

// Both axes must be slow, so the top of a running jump does not count. An object without physics
// counts as motionless.
bool NearlyMotionless(GameObject* o) {
    const PhysicsData* physics = EnemyPhysics(o);
    return physics == nullptr ||
           (std::fabs(physics->Velocity.x) < kStandingSpeed && std::fabs(physics->Velocity.y) < kStandingSpeed);
}

// UpdateDesperado has set the standing sprite before the handlers run. Setting another here would
// swap the two every frame and restart the animation each time.
void WalkOrJumpSprite(const DesperadoData& data, GameObject* o) {
    if (NearlyMotionless(o)) return;  // the standing sprite wins
    SetEnemyTexture(o, data.grounded ? Texture::DesperadoWalk : Texture::DesperadoJump);
}

// Runs at the target's x up to full speed, unless it is springing back.
void Chase(const DesperadoData& d, GameObject* o, const GameObject* target) {
    if (d.recoilTimer > 0.0f) return;
    double& vx = VelocityX(o);
    const double a = kRunAcceleration * FrameDelta;
    if (o->Position.x > target->Position.x) {
        if (vx > -kRunSpeed) vx -= a;
    } else if (vx < kRunSpeed) {
        vx += a;
    }
}

// Pacing: run one way until stopped, then the other; both ways tried starts over.
void StepRight(DesperadoData& d, GameObject* o) {
    double& vx = VelocityX(o);
    const double a = kRunAcceleration * FrameDelta;
    if (!d.blockedRight) {
        // Too little speed to the right is taken as an obstacle. Running at 15 into a wall drops
        // vx to 0: blockedRight is set and vx becomes -0.5, and the following calls accelerate
        // left until that side stops it too.
        if (vx < kStandingSpeed) {
            d.blockedRight = true;
            if (!d.blockedLeft) vx = -kPacingNudge;
        } else if (vx < kRunSpeed) {
            vx += a;
        }
    } else if (d.blockedLeft) {
        // Both sides tried: clear the flags and set off to the right again, whatever the present
        // speed.
        d.blockedRight = d.blockedLeft = false;
        vx = kPacingNudge;
    } else if (vx > -kStandingSpeed) {
        d.blockedLeft = true;
    } else if (vx > -kRunSpeed) {
        vx -= a;
    }
}
// Mirror of StepRight on the same two flags: it tries the left first, then the right, and restarts
// to the left.
void StepLeft(DesperadoData& d, GameObject* o) {
    double& vx = VelocityX(o);
    const double a = kRunAcceleration * FrameDelta;
    if (!d.blockedLeft) {
        if (vx > -kStandingSpeed) {
            d.blockedLeft = true;
            if (!d.blockedRight) vx = kPacingNudge;
        } else if (vx > -kRunSpeed) {
            vx -= a;
        }
    } else if (d.blockedRight) {
        d.blockedRight = d.blockedLeft = false;
        vx = -kPacingNudge;
    } else if (vx < kStandingSpeed) {
        d.blockedRight = true;
    } else if (vx < kRunSpeed) {
        vx += a;
    }
}

// Default and pacing share this timer and neither resets it on entry, so 0.5 s gathered in Default
// makes the first pacing probe due at once.
bool ProbeDue(DesperadoData& d, double interval) {
    d.probeTimer += FrameDelta;
    if (d.probeTimer < interval) return false;
    d.probeTimer = 0.0;
    return true;
}

void SpawnedEnter(void* c, GameObject* o) { EnterSpawnedCommon(Data(c).header, o); }
void SpawnedUpdate(void* c, GameObject*) {
    DesperadoData& d = Data(c);
    d.header.timer += FrameDelta;
    if (d.header.timer > kSpawnSeconds) Request(c, S::Default);
}

void DefaultUpdate(void* c, GameObject* o) {
    DesperadoData& d = Data(c);
    if (EnemyPhysics(o) == nullptr) return;
    WalkOrJumpSprite(d, o);
    if (std::fabs(VelocityX(o)) < kStandingSpeed) {  // stuck: jump
        d.forceJump = true;
        Request(c, S::JumpTowardsTarget);
    }
    GameObject* target = Target(d);
    if (target == nullptr) return;
    if (ProbeDue(d, kProbeSeconds)) {
        const double dx = target->Position.x - o->Position.x;
        const double dy = HeightAbove(target, o);
        const Vec2d centre{(o->Position.x + target->Position.x) * 0.5, (o->Position.y + target->Position.y) * 0.5};
        const bool blocked = ProbeBlocked(o, centre, {kProbeWidth, std::hypot(dx, dy)}, std::atan2(dx, -dy));
        if (dy > kOtherFloor) {
            if (blocked) {
                d.blockedRight = d.blockedLeft = true;
                Request(c, S::TryToGetToTargetY_Value);
            } else {
                Request(c, S::JumpTowardsTarget);
            }
        } else if (dy < -kOtherFloor) {
            if (blocked) {
                d.blockedRight = d.blockedLeft = true;
                Request(c, S::TryToGetToTargetY_Value);
            }
        } else if (blocked) {
            d.forceJump = true;
            Request(c, S::JumpTowardsTarget);
        }
    }
    Chase(d, o, target);
}

// Starts from the present height, so that only a later change of floor reopens a side.
void PacingEnter(void* c, GameObject* o) { Data(c).lastY = o->Position.y; }
void PacingUpdate(void* c, GameObject* o) {
    DesperadoData& d = Data(c);
    GameObject* target = Target(d);
    if (target == nullptr || EnemyPhysics(o) == nullptr) return;
    WalkOrJumpSprite(d, o);
    const double dy = HeightAbove(target, o);
    if (dy > kOtherFloor) {
        StepRight(d, o);
        if (!(target->Position.x > o->Position.x)) StepLeft(d, o);
    } else if (dy < -kOtherFloor) {
        // A new floor height means the sides may lead somewhere again.
        if (target->Position.x > o->Position.x) {
            // The comparison is exact: the slightest change of height reopens the side facing the
            // target.
            if (o->Position.y != d.lastY) {
                d.blockedRight = false;
                d.lastY = o->Position.y;
            }
            StepRight(d, o);
        } else {
            if (o->Position.y != d.lastY) {
                d.blockedLeft = false;
                d.lastY = o->Position.y;
            }
            StepLeft(d, o);
        }
    } else {
        Request(c, S::Default);
    }
    if (ProbeDue(d, kPacingProbeSeconds)) {
        const Vec2d size = OwnSize(o);
        // Halfway between the target's centre and the top of its own box, straight above or below
        // itself. With own y 0, height 2 and target y 5, the centre is at (5 + 0 + 1) / 2 = 3.
        const Vec2d centre{o->Position.x, (target->Position.y + o->Position.y + size.y * 0.5) * 0.5};
        // The angle is 0 or pi, which leaves the box upright. Coming last, this request replaces a
        // return to Default made above in the same frame.
        if (!ProbeBlocked(o, centre, size, std::atan2(0.0, -dy))) Request(c, S::JumpTowardsTarget);
    }
}

void JumpEnter(void* c, GameObject*) { Data(c).jumped = false; }
void JumpUpdate(void* c, GameObject* o) {
    DesperadoData& d = Data(c);
    GameObject* target = Target(d);
    PhysicsData* physics = EnemyPhysics(o);
    if (target == nullptr || physics == nullptr) return;
    WalkOrJumpSprite(d, o);
    physics->ApplyFriction = false;
    const double dy = HeightAbove(target, o);
    if (d.grounded && d.jumped) {
        Request(c, std::fabs(dy) > kOtherFloor ? S::TryToGetToTargetY_Value : S::Default);
    }
    if ((dy > kOtherFloor || d.forceJump) && d.grounded) {
        d.grounded = false;
        d.jumpBoost = true;
        d.boostTimer = 0.0f;
        d.jumped = true;
        d.forceJump = false;
    }
    Chase(d, o, target);
    if (d.jumpBoost && d.boostTimer < kBoostSeconds) {
        physics->Velocity.y += kJumpAcceleration * FrameDelta;
        d.boostTimer += FrameDelta;
    } else {
        d.jumpBoost = false;
        d.boostTimer = 0.0f;
    }
}
void JumpExit(void*, GameObject* o) {
    if (PhysicsData* physics = EnemyPhysics(o)) physics->ApplyFriction = true;
}

void DamagedEnter(void* c, GameObject* o) {
    Data(c).header.timer = 0.0f;
    SetEnemyTexture(o, Texture::DesperadoDamage);
}
void DamagedUpdate(void* c, GameObject*) {
    DesperadoData& d = Data(c);
    d.header.timer += FrameDelta;
    if (d.header.timer > kDamagedSeconds) Request(c, S::Default);
}
// Replaces the Default requested by DamagedUpdate, so a deadly hit shows the hurt sprite for its
// 0.6 s before Death begins.
void DamagedExit(void* c, GameObject* o) {
    const HealthData* health = EnemyHealth(o);
    if (health != nullptr && IsDead(*health)) Request(c, S::Death);
}

void DeathEnter(void* c, GameObject* o) { EnterDeathCommon(Data(c).header, o); }

// Rows stand in the order of the DesperadoState values, so a new state needs its row at the same
// place.
constexpr StateHandlerRow kRows[] = {
    /* Still */ {DoNothingHandler, DoNothingHandler, DoNothingHandler},
    /* Spawned */ {SpawnedEnter, SpawnedUpdate, ReleaseExit},
    /* Default */ {DoNothingHandler, DefaultUpdate, DoNothingHandler},
    /* TryToGetToTargetY_Value */ {PacingEnter, PacingUpdate, DoNothingHandler},
    /* TryToGetToTargetX_Value */ {DoNothingHandler, DoNothingHandler, DoNothingHandler},
    /* JumpTowardsTarget */ {JumpEnter, JumpUpdate, JumpExit},
    /* Damaged */ {DamagedEnter, DamagedUpdate, DamagedExit},
    /* Death */ {DeathEnter, FadeOutUpdate, DestroyOnExit},
};
// Compares the count alone; two swapped rows would still compile.
static_assert(std::size(kRows) == static_cast<std::size_t>(EnumValue(S::Last)));

constexpr StateHandlerTable kTable{kRows, EnumValue(S::Last), "src\\Desperado", 150};

// Ground contact keeps it grounded; without one the coyote grace runs out. Hazards touched on the way cost 500.
void TrackGround(DesperadoData& d, GameObject* o) {
    // A contact can only preserve the grounded flag here; setting it is left to
    // SetDesperadoGrounded.
    bool onSomething = false;
    if (auto* tracker = GetComponentData<CollisionTrackerData>(o, ComponentType::CollisionTracker)) {
        HealthData* health = EnemyHealth(o);
        for (const ContactRecord& contact : tracker->Contacts) {
            if (contact.object == nullptr) continue;
            if (BlocksWith(o->CollisionLayer, contact.object->CollisionLayer)) {
                onSomething = true;
                break;
            }
            if (health != nullptr && FindComponent(contact.object, ComponentType::InstantKill) != nullptr) {
                ChangeHealthWithoutLatch(*health, kInstantKillAmount);
            }
        }
    }
    if (onSomething) {
        d.coyoteStarted = false;
        return;
    }
    // Starts the grace once per loss of contact; restarting it each frame would keep the enemy
    // grounded in mid-air.
    if (!d.coyoteStarted) {
        d.coyoteStarted = true;
        d.coyoteTimer = kCoyoteSeconds;
    }
    d.coyoteTimer = std::max(0.0f, d.coyoteTimer - FrameDelta);
    if (d.coyoteTimer <= 0.0f) {
        d.grounded = false;
        d.coyoteStarted = false;
    }
}

// Every 1.5 s the nearest player it can chase; with none, the first slot's player.
void Retarget(DesperadoData& d, GameObject* o) {
    d.retargetTimer += FrameDelta;
    if (d.targetId != -1 && d.retargetTimer < kRetargetSeconds) return;
    d.retargetTimer = 0.0;
    GameObject* target = NearestChasablePlayer(o);
    // The fallback skips IsChasablePlayer, so the target may be a player who is knocked out or
    // captured.
    if (target == nullptr) target = SlotObject(0);
    d.targetId = target != nullptr ? target->Id : -1;
    // A snapshot from the moment of choice; the handlers steer by the target's live position.
    if (target != nullptr) d.targetPosition = target->Position;
}

bool Fighting(S state) {
    return state == S::Default || state == S::TryToGetToTargetY_Value || state == S::JumpTowardsTarget;
}

// The melee hit of the other enemies through a box over its body; a player
// it touches (hurt or still blinking) makes it spring back away from them
// and recover before it hunts again.
void FightPlayers(DesperadoData& d, GameObject* o, S state) {
    d.recoilTimer = std::max(0.0f, d.recoilTimer - FrameDelta);
    auto* box = GetComponentData<CollisionBoxData>(o, ComponentType::CollisionBox);
    if (box == nullptr) {
        const Vec2d size = OwnSize(o);
        AddEnemyBox(o, o->CollisionOffset, {size.x * kAttackBoxGrowth, size.y * kAttackBoxGrowth});
        return;  // its contacts are filled from the next frame on
    }
    if (!Fighting(state) || d.recoilTimer > 0.0f) return;
    HitPlayersInAttackBox(o);
    PhysicsData* physics = EnemyPhysics(o);
    if (physics == nullptr) return;
    for (const ContactRecord& contact : box->Contacts) {
        const PlayerData* player = PlayerOf(contact.object);
        if (player == nullptr || player->Dodging) continue;
        const bool playerOnRight = contact.object->Position.x > o->Position.x;
        physics->Velocity.x = playerOnRight ? -kRecoilSpeed : kRecoilSpeed;
        physics->Velocity.y = std::max(physics->Velocity.y, kRecoilHop);
        d.recoilTimer = kRecoilSeconds;
        return;
    }
}

}  // namespace

const StateHandlerTable& DesperadoStateTable() { return kTable; }

void UpdateDesperado(ComponentRecord& record, GameObject* object) {
    DesperadoData& d = RecordData<DesperadoData>(record);
    TrackGround(d, object);
    const S state = static_cast<S>(d.header.machine.state);
    if (HealthData* health = EnemyHealth(object)) {
        const int change = TakeLastChange(*health);
        if (IsDead(*health) && state != S::Damaged && state != S::Death) {
            Request(&d, S::Damaged);
        } else if (change < 0 && state != S::Spawned && state != S::Damaged && state != S::Death) {
            Request(&d, S::Damaged);
        }
    }
    Retarget(d, object);
    FightPlayers(d, object, state);
    // Springing back it keeps facing the player it ran into.
    PhysicsData* physics = d.recoilTimer > 0.0f ? nullptr : EnemyPhysics(object);
    if (physics != nullptr) {
        if (physics->Velocity.x > 0.0) {
            object->Scale.x = -std::fabs(object->Scale.x);
            d.header.facingRight = true;
        } else if (physics->Velocity.x < 0.0) {
            object->Scale.x = std::fabs(object->Scale.x);
            d.header.facingRight = false;
        }
    }
    if (state != S::Damaged && state != S::Death && NearlyMotionless(object)) {
        SetEnemyTexture(object, Texture::DesperadoStill);
    }
    StepStateMachine(d.header.machine, &d, object, kTable);
}
