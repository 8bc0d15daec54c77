/*
 * Runs a flying enemy through four states: it grows in, notes its direction, charges along x and
 * dies at the first hit. UpdateIHeartShark turns health changes into a death request and then
 * steps the machine, whose handlers stand in kRows. Handlers ask for a new state by writing
 * nextState. The direction comes from the velocity the shark already has, so that must be set
 * before Still runs.
 */
#include "enemies/IHeartShark.h"

#include <cmath>
#include <iterator>

#include "ai/HealthComponent.h"
#include "base/FrameClock.h"
#include "base/MathTypes.h"
#include "enemies/EnemyActions.h"
#include "enemies/IHeartSharkComponent.h"
#include "objects/Object.h"
#include "physics/CollisionBoxComponent.h"
#include "physics/PhysicsComponent.h"

namespace {

using S = IHeartSharkState;

// Growing in: full size (scale units) reached after kSpawnSeconds with two turns on the way.
constexpr double kFullScale = 4.5;
// Charge speed, units/s.
constexpr double kChargeSpeed = 15.0;
// Hit box at full size, in proportion to the scale.
constexpr double kHitBoxOffsetX = 0.0105577;
constexpr double kHitBoxOffsetY = -0.0858166;
constexpr double kHitBoxWidth = 2.76297428571428;
constexpr double kHitBoxHeight = 1.688772857142857;

IHeartSharkData& Data(void* component) { return *static_cast<IHeartSharkData*>(component); }
void Request(void* component, S state) { Data(component).header.machine.nextState = EnumValue(state); }
bool MovingRight(GameObject* object) {
    const PhysicsData* physics = EnemyPhysics(object);
    return physics != nullptr && physics->Velocity.x > 0.0;
}

// Fixes the direction while the velocity still tells it. The charge reads facingRight instead, so
// a collision that stops the shark cannot turn it. No speed or no physics counts as left.
void StillUpdate(void* c, GameObject* o) {
    Data(c).header.facingRight = MovingRight(o);
    Request(c, S::MovingForward);
}

void SpawnedEnter(void* c, GameObject* o) {
    EnterSpawnedCommon(Data(c).header, o);
    o->Scale = {0.0, 0.0};
    o->Rotation = 0.0;
}
// Grows from nothing to full size while turning twice; a shark flying right is mirrored.
void SpawnedUpdate(void* c, GameObject* o) {
    IHeartSharkData& data = Data(c);
    data.header.timer += FrameDelta;
    // k runs from 0 to -2 along a cosine. Halfway, at 0.2 s, it is -1: the scale is 2.25 and the
    // rotation 2π, one full turn. At 0.4 s they reach 4.5 and 4π.
    const double k = std::cos(data.header.timer * kPi / kSpawnSeconds) - 1.0;
    const double half = kFullScale / 2.0;
    o->Scale.y = -k * half;
    o->Scale.x = MovingRight(o) ? k * half : -k * half;
    o->Rotation = -k * 2.0 * kPi;
    o->Moved = true;
    if (data.header.timer > kSpawnSeconds) Request(c, S::Still);
}
void SpawnedExit(void* c, GameObject* o) {
    ReleaseExit(c, o);
    // The last growing frame can land past 0.4 s, where the cosine already turns back, so the
    // exact size is set here. ChargeEnter derives its box from it.
    o->Scale = {MovingRight(o) ? -kFullScale : kFullScale, kFullScale};
    o->Rotation = 0.0;
    o->Moved = true;
}

void ChargeEnter(void*, GameObject* o) {
    // The box is as large as the shark's sprite, whichever way the sprite is mirrored.
    const double offsetX = o->Scale.x > 0 ? kHitBoxOffsetX : -kHitBoxOffsetX;
    const Vec2d size{std::fabs(o->Scale.x) * kHitBoxWidth / kFullScale,
                     std::fabs(o->Scale.y) * kHitBoxHeight / kFullScale};
    AddEnemyBox(o, {offsetX, kHitBoxOffsetY}, size);
    PlayEnemySound(o, soundFX::Action_Enemy_Sharkbullet_Launch);
}
void ChargeUpdate(void* c, GameObject* o) {
    const bool right = Data(c).header.facingRight;
    o->Scale.x = right ? -std::fabs(o->Scale.x) : std::fabs(o->Scale.x);
    // Written anew in each charging frame, so a bump cannot slow the shark for long; the vertical
    // speed is left alone.
    if (PhysicsData* physics = EnemyPhysics(o)) physics->Velocity.x = right ? kChargeSpeed : -kChargeSpeed;
    if (auto* box = GetComponentData<CollisionBoxData>(o, ComponentType::CollisionBox)) {
        box->Offset.x = right ? -kHitBoxOffsetX : kHitBoxOffsetX;
    }
    HitPlayersInAttackBox(o);
}

void DeathEnter(void* c, GameObject* o) {
    EnterDeathCommon(Data(c).header, o);
    if (PhysicsData* physics = EnemyPhysics(o)) physics->Velocity = {0.0, 0.0};
    PlayEnemySound(o, soundFX::Action_Enemy_Sharkbullet_Explode);
}

constexpr StateHandlerRow kRows[] = {
    /* Still */ {DoNothingHandler, StillUpdate, DoNothingHandler},
    /* Spawned */ {SpawnedEnter, SpawnedUpdate, SpawnedExit},
    /* MovingForward */ {ChargeEnter, ChargeUpdate, DropAttackBoxExit},
    /* Death */ {DeathEnter, FadeOutUpdate, DestroyOnExit},
};
// Catches a missing or extra row, but not rows in the wrong order.
static_assert(std::size(kRows) == static_cast<std::size_t>(EnumValue(S::Last)));

constexpr StateHandlerTable kTable{kRows, EnumValue(S::Last), "src\\IHeartShark", 115};

}  // namespace

const StateHandlerTable& IHeartSharkStateTable() { return kTable; }

void UpdateIHeartShark(ComponentRecord& record, GameObject* object) {
    IHeartSharkData& data = RecordData<IHeartSharkData>(record);
    ScanInstantKillContacts(object);
    if (HealthData* health = EnemyHealth(object)) {
        // Taken in all states, so a hit during growth is used up here and sets off nothing later.
        // With its health gone the shark dies even while growing.
        const int change = TakeLastChange(*health);
        const S state = static_cast<S>(data.header.machine.state);
        // One hit of any size makes it explode.
        if ((IsDead(*health) && state != S::Death) || (change < 0 && state != S::Death && state != S::Spawned)) {
            Request(&data, S::Death);
        }
    }
    StepStateMachine(data.header.machine, &data, object, kTable);
}
