/*
 * Runs one playable character, whose states are handler triples in a table and whose data follows
 * the shared character header. Each frame takes contacts first, then the hurt and capture step,
 * then the current state's handler, and last the glow, the shot cooldown and the dodge request.
 * Handlers change state only by writing nextState, so code placed between the hurt step and the
 * state step can still overrule a request. The current sprite doubles as state: it decides the
 * aim, the landing burst, the fold into the car, the glow and whether a push is refused, so a new
 * pose may need adding to those tests.
 */
#include "players/Chromeo.h"

#include <cmath>

#include "base/ErrorLog.h"
#include "base/FrameClock.h"
#include "base/GameRandom.h"
#include "base/LevelText.h"
#include "objects/Object.h"
#include "physics/CollisionBoxComponent.h"
#include "physics/PhysicsComponent.h"
#include "players/Player.h"
#include "players/PlayerComponent.h"
#include "render/OverlayTextureComponent.h"
#include "render/ParticleEmitter.h"

namespace {

// Tuning (units per second, seconds, radians).
constexpr double kWalkAcceleration = 250.0;
constexpr double kWalkTopSpeed = 20.0;
// Gravity aside, a jump held to the limit gains about 400 * 0.1 = 40 units/s, and the shortest tap
// about 400 * 0.035 = 14.
constexpr double kJumpBoost = 400.0;           // units/s² against gravity
constexpr float kHeldBoostSeconds = 0.1f;      // a held jump boosts at most this long
constexpr float kTappedBoostSeconds = 0.035f;  // a tapped one at least this long
constexpr double kDodgeHop = 25.0;
constexpr float kFullCharge = 1.2f;         // seconds of charge for the largest shot
constexpr float kSparksFadeCharge = 0.25f;  // shorter charges drop their sparks at once
constexpr float kShootPoseSeconds = 0.5f;   // shooting sprites kept after a release
constexpr int kShotsBeforeCooldown = 3;
constexpr float kShotCooldown = 0.5f;
// Over the 0.2 s wind-up this makes one full turn: 31.416 * 0.2 = 6.283 radians.
constexpr double kPoundSpin = 31.415928;  // radians/s while winding up
constexpr double kDiveSpin = 7.853982;    // radians/s while diving
constexpr float kPoundWindUpSeconds = 0.2f;
constexpr double kPoundDive = 25.0;       // added along gravity
constexpr double kAirControl = 20.0;      // units/s² while pounding
constexpr double kAirControlTopSpeed = 20.0;
constexpr double kCarAcceleration = 250.0;
constexpr double kCarTopSpeed = 15.0;

constexpr Vec2d kStandingBox{2.347899913787842, 4.602729797363281};
constexpr double kStandingOffsetY = -0.17678500711917877;
constexpr Vec2d kCarBox{2.347899913787842, 1.8220700025558472};
// Both bodies end at the same lower edge, -0.177 - 4.603 / 2 = -2.478 and -1.567 - 1.822 / 2 =
// -2.478, so folding lowers only the top. Change a size and its offset together, or he sinks or
// hops when he folds.
constexpr double kCarOffsetY = -1.5671148300170898;
// Wider than the body and centred near its lower edge: it spans y from -1.794 to -3.048, about
// 0.57 below the feet.
constexpr HitBox kPoundBox{0.0, -2.4209001064300537, 3.477489948272705, 1.253849983215332};
// The dive pushes players and damages the rest, without a hit sound on them;
// it ends at the first player and stops Chromeo when it damages something.
constexpr HitRule kDiveHits{0.2, 4.0, 0.2, 4.0, 8, true, true, false, true, false};

constexpr const char* kModule = "src\\Chromeo";

using S = ChromeoState;

// The shared handlers cast the same pointer to CharacterHeader, which works because header is the
// first field of ChromeoData.
ChromeoData& Data(void* c) { return *static_cast<ChromeoData*>(c); }
void Request(ChromeoData& c, S state) { RequestState(c.header, EnumValue(state)); }

bool LooksUp(Texture t) { return t == Texture::ChromeoLookingUp || t == Texture::ChromeoShootingUp; }
bool InJumpPose(Texture t) { return t == Texture::ChromeoJump || t == Texture::ChromeoJumpShoot; }
// Poses in which the wind-up glow is hidden.
bool HidesWindUp(Texture t) {
    switch (t) {
        case Texture::ChromeoDodge:
        case Texture::ChromeoCrouch:
        case Texture::ChromeoGroundPound:
        case Texture::ChromeoGroundStart:
        case Texture::ChromeoGroundPoundSolved1:
        case Texture::ChromeoGroundPoundSolved2:
        case Texture::ChromeoGroundPoundSolved3: return true;
        default: return false;
    }
}

void EndChargeSound(GameObject* o) { StopSustainedSound(o, soundFX::Action_Chromeo_LaserCharge); }
// Leaving Default ends the charge: sparks fade, the charge sound stops.
void StopCharge(void*, GameObject* o) {
    // Stops every emitter on the object, not just the charge sparks. Charge keeps its value here;
    // DefaultEnter clears it on the way back.
    StopParticleEmitters(o);
    EndChargeSound(o);
}
void RemoveEmitters(GameObject* o) {
    // Searches again after each removal until none is left, so other effects still running on the
    // object go too.
    while (FindComponent(o, ComponentType::ParticleEmitter) != nullptr) {
        RemoveComponent(o, ComponentType::ParticleEmitter, 1);
    }
}

// Needs Charge not yet reset and the sprite already chosen for this frame. A charge of 0.6 s
// passes 0.6 / 1.2 = 0.5; facing left while looking up gives direction 3.
void Fire(ChromeoData& c, GameObject* o) {
    PlayCharacterSound(o, c.FullyCharged ? soundFX::Action_Chromeo_ChargeShot : soundFX::Attack_Shoot_Start);
    c.FullyCharged = false;
    // 0 left, 1 right; 3 and 4 upwards, mirrored by the facing.
    const bool up = LooksUp(o->TextureSlot);
    const int direction = FacesLeft(o) ? (up ? 3 : 0) : (up ? 4 : 1);
    ChromeoCalls().fireChargedShot(o, c.Charge / kFullCharge, direction);
    c.ShotCount += 1;
    // Each shot restarts the full cooldown, so three shots less than 0.5 s apart use up the
    // allowance and a fourth release fires nothing. A refused release does not extend the wait.
    c.ShotCooldown = kShotCooldown;
}

// Left and Right across gravity while below topSpeed, facing the way pressed.
void Steer(GameObject* o, double acceleration, double topSpeed) {
    PlayerData* p = CharacterPlayer(o);
    PhysicsData* ph = CharacterPhysics(o);
    if (p != nullptr && ph != nullptr) WalkLeftRight(o, *p, ph->Velocity, acceleration, topSpeed, false);
}

// Default: walking, jumping and the charged shot ------------------------------------

void DefaultEnter(void* c, GameObject*) {
    // If Action is still held when he returns to Default, the charge starts over from 0 with its
    // sound, but without sparks, since those need a new press.
    Data(c).Charge = 0.0f;
    Data(c).FullyCharged = false;
}

void ChargeAndShoot(ChromeoData& c, GameObject* o) {
    const float dt = FrameDelta;
    if (PlayerPressed(o, PlayerAction::Action)) {
        EmitParticles(o, ParticleType::ChromeoTransform, 10, 0.3f, 1, 0.03f, {0.0, 0.0}, true);
    }
    if (PlayerHeld(o, PlayerAction::Action)) {
        // A charge of 0 marks the first held frame. The test must come before the time is added,
        // or the sound would not start.
        if (c.Charge <= 0.0f) StartSustainedSound(o, soundFX::Action_Chromeo_LaserCharge);
        c.Shooting = true;
        c.Charge += dt;
        if (c.Charge > kFullCharge) {
            // The cap keeps the strength passed to the shot at 1 or less, however long the button
            // is held.
            c.Charge = kFullCharge;
            if (!c.FullyCharged) {
                // The sparks die out to show a full charge.
                c.FullyCharged = true;
                StopParticleEmitters(o);
            }
        }
    }
    if (PlayerReleased(o, PlayerAction::Action)) {
        EndChargeSound(o);
        // Fires before Charge is zeroed below. A refused shot still loses its charge and sparks,
        // so charge cannot be saved up through the cooldown.
        if (c.ShotCooldown == 0.0f || c.ShotCount < kShotsBeforeCooldown) Fire(c, o);
        if (c.Charge < kSparksFadeCharge) {
            RemoveEmitters(o);
        } else {
            StopParticleEmitters(o);
        }
        c.Charge = 0.0f;
        c.ShootTimer = 0.0f;
    }
    // The pose timer runs only while Action is up, and each release restarts it, so quick shots
    // keep the shooting sprites without a break.
    if (c.Shooting && !PlayerHeld(o, PlayerAction::Action)) {
        c.ShootTimer += dt;
        if (c.ShootTimer > kShootPoseSeconds) {
            c.Shooting = false;
            c.ShootTimer = 0.0f;
        }
    }
}

void MovementUpdate(void* data, GameObject* o) {
    ChromeoData& c = Data(data);
    PlayerData* p = CharacterPlayer(o);
    PhysicsData* ph = CharacterPhysics(o);
    if (p == nullptr || ph == nullptr) {
        ReportErrorOnceFor(o->Id, "This player object does not have all the required components.", kModule, 458);
        return;
    }
    // A granted ride ends the update here, so the same Jump press does not also start a jump.
    if (PlayerHeld(o, PlayerAction::Up) && PlayerPressed(o, PlayerAction::Jump) && RequestRide(o) != nullptr) return;
    ph->ApplyFriction = true;

    Vec2d& v = ph->Velocity;
    const bool still = std::fabs(v.x) < 1.0 && std::fabs(v.y) < 1.0;
    const bool shooting = c.Shooting;
    if (!p->OnGround) {
        ph->ApplyFriction = false;
        SetSprite(o, shooting ? Texture::ChromeoJumpShoot : Texture::ChromeoJump);
        // The pound needs only Down held in the air, so holding it while leaving the ground is
        // enough.
        if (PlayerHeld(o, PlayerAction::Down)) Request(c, S::GroundPoundBegin);
    } else if (still && PlayerHeld(o, PlayerAction::Up)) {
        SetSprite(o, shooting ? Texture::ChromeoShootingUp : Texture::ChromeoLookingUp);
    } else {
        // The jump sprite left from an earlier frame is what reveals a landing; this must run
        // before SetSprite replaces it.
        if (InJumpPose(o->TextureSlot)) LandingBurst(o);
        if (still) {
            SetSprite(o, shooting ? Texture::ChromeoStillShoot : Texture::ChromeoStill);
        } else {
            SetSprite(o, shooting ? Texture::ChromeoWalkShoot : Texture::ChromeoWalk);
        }
    }

    WalkLeftRight(o, *p, v, kWalkAcceleration, kWalkTopSpeed, false);
    ClearJumpingAtApex(o, *p, v);
    StartJumpOnPress(o, *p);
    // Follows StartJumpOnPress so that the boost can act in the very frame of the press.
    JumpBoost(o, *p, v, kJumpBoost, kHeldBoostSeconds, kTappedBoostSeconds);
    if (p->OnGround) c.header.DodgeReady = true;

    // Comes after the sprite choice, because Fire reads the aim from the sprite: holding Up this
    // frame already sends the shot upwards.
    ChargeAndShoot(c, o);
    // The exact sprite test allows folding only when he stands still, neither looking up nor in a
    // shooting pose. After a shot he must wait until the pose has run out.
    if (PlayerPressed(o, PlayerAction::Down) && o->TextureSlot == Texture::ChromeoStill) Request(c, S::CarMode);
}

// Ground pound: a spinning dive that keeps its speed and can be steered ---------------

void PoundBeginEnter(void* data, GameObject* o) {
    ChromeoData& c = Data(data);
    EmitParticles(o, ParticleType::ChromeoTransform, 15, 1.0f, 15, 0.01f, {0.0, 0.0}, false);
    // The box is attached for the wind-up but nothing scans it until DiveUpdate, so the wind-up
    // itself hits nobody.
    AddHitBox(o, kPoundBox);
    EmitParticles(o, ParticleType::Stars1, 7, 0.3f, 7, 0.01f, {0.0, 0.0}, false);
    SetSprite(o, Texture::ChromeoGroundPound);
    c.header.StateTimer = 0.0f;
    PlayCharacterSound(o, soundFX::Action_Transform);
}
void PoundBeginUpdate(void* data, GameObject* o) {
    ChromeoData& c = Data(data);
    c.header.StateTimer += FrameDelta;
    o->Rotation += kPoundSpin * FrameDelta;
    o->Moved = true;
    Steer(o, kAirControl, kAirControlTopSpeed);
    if (c.header.StateTimer > kPoundWindUpSeconds) {
        // Removes the overshoot of the last frame, so the dive begins upright.
        o->Rotation = 0.0;
        Request(c, S::GroundPoundMiddle);
    }
}

// Interrupted before the dive (pushed, hurt to a knock-out), the wind-up
// takes its hit box with it; the dive keeps it.
void PoundBeginExit(void* data, GameObject* o) {
    // While an exit handler runs, nextState already names the state being entered.
    if (Data(data).header.machine.nextState != EnumValue(S::GroundPoundMiddle)) RemoveHitBox(o);
}

void DiveEnter(void* data, GameObject* o) {
    ChromeoData& c = Data(data);
    SetSprite(o, Texture::ChromeoGroundPound);
    if (PhysicsData* ph = CharacterPhysics(o)) {
        const Vec2d down = GravityDown(o);
        // Added to the present speed, not set: with down at {0, -1}, a rise of 10 becomes a fall
        // of 15, and sideways speed is kept.
        ph->Velocity = {ph->Velocity.x + kPoundDive * down.x, ph->Velocity.y + kPoundDive * down.y};
    }
    // Without this, objects hit by an earlier attack would be skipped by the dive.
    c.header.HitList.clear();
}
void DiveUpdate(void* data, GameObject* o) {
    ChromeoData& c = Data(data);
    PhysicsData* ph = CharacterPhysics(o);
    if (ph == nullptr) return;
    // Scanning comes before the speed test below: damage to an object stops him, so under vertical
    // gravity the dive ends in the same frame.
    ScanHits(c.header, o, kDiveHits);
    Steer(o, kAirControl, kAirControlTopSpeed);
    o->Rotation += kDiveSpin * FrameDelta;
    o->Moved = true;
    // The end is judged by speed along world y and not by OnGround, so anything that halts the
    // fall ends the dive.
    if (std::fabs(ph->Velocity.y) < 1.0) {
        o->Rotation = 0.0;
        Request(c, S::GroundPoundEnd);
    }
}

void PoundEndEnter(void* data, GameObject* o) {
    ChromeoData& c = Data(data);
    if (PhysicsData* ph = CharacterPhysics(o)) ph->Velocity = {0.0, 0.0};
    static constexpr Texture kLandingPoses[] = {Texture::ChromeoGroundPoundSolved1,
                                                Texture::ChromeoGroundPoundSolved2,
                                                Texture::ChromeoGroundPoundSolved3};
    // The remainder is 0 to 2, one per pose. A further pose needs a larger divisor here and an
    // entry in HidesWindUp.
    SetSprite(o, kLandingPoses[GameRand() % 3]);
    PlayCharacterSound(o, soundFX::Action_Chromeo_GroundPound);
    // GroundPoundEndUpdate counts its 0.3 s from this zero.
    c.header.StateTimer = 0.0f;
}

// Car mode: folded low, driving along world x ------------------------------------

void CarEnter(void* data, GameObject* o) {
    SetBodyBox(o, kCarBox, kCarOffsetY);
    // This sprite also makes UpdateChromeo refuse pushes while he is folded.
    SetSprite(o, Texture::ChromeoCrouch);
    PlayCharacterSound(o, soundFX::Action_Transform);
    // Blocks the dodge for as long as he is a car; CarExit gives it back.
    Data(data).header.DodgeReady = false;
}

// Whether anything Chromeo blocks against stands where his standing body would be.
bool StandingRoomBlocked(GameObject* o) {
    // A temporary box that is never attached to the object. It borrows his type, layer and x
    // offset and is tested at once, so the answer fits his present position.
    CollisionBoxData probe;
    probe.Type = o->CollisionType;
    probe.Layer = o->CollisionLayer;
    probe.Offset = {o->CollisionOffset.x, kStandingOffsetY};
    probe.Size = kStandingBox;
    RefreshCollisionBoxContacts(o, probe);
    for (const ContactRecord& c : probe.Contacts) {
        // Contacts on layers he does not block against are ignored, so they cannot keep him
        // folded.
        if (c.object != nullptr && BlocksWith(o->CollisionLayer, c.object->CollisionLayer)) return true;
    }
    return false;
}

void CarUpdate(void* data, GameObject* o) {
    PhysicsData* ph = CharacterPhysics(o);
    if (ph == nullptr) return;
    const double step = kCarAcceleration * FrameDelta;
    if (PlayerHeld(o, PlayerAction::Right)) {
        FaceRight(o);
        // The limit is tested before the step, so speed can pass it by up to one step: at 60
        // frames per second a step is 4.17, and 14 becomes 18.17. With both keys held from rest
        // the steps cancel and he faces left.
        if (ph->Velocity.x < kCarTopSpeed) ph->Velocity.x += step;
    }
    if (PlayerHeld(o, PlayerAction::Left)) {
        FaceLeft(o);
        if (ph->Velocity.x > -kCarTopSpeed) ph->Velocity.x -= step;
    }
    // With no room the press is lost and he stays folded until a new press finds space.
    if ((PlayerPressed(o, PlayerAction::Up) || PlayerPressed(o, PlayerAction::Jump)) && !StandingRoomBlocked(o)) {
        Request(Data(data), S::Default);
    }
}
void CarExit(void* data, GameObject* o) {
    // Runs whatever state follows, so a knock-out also gives him back his full body.
    SetBodyBox(o, kStandingBox, kStandingOffsetY);
    PlayCharacterSound(o, soundFX::Action_Transform);
    Data(data).header.DodgeReady = true;
}

// Rows are found by the state's number, so their order must be that of ChromeoState.
const StateHandlerRow kRows[] = {
    /* Default */ {DefaultEnter, MovementUpdate, StopCharge},
    /* Punch1 */ {nullptr, nullptr, nullptr},  // no behaviour: installing it reports
    /* GroundPoundBegin */ {PoundBeginEnter, PoundBeginUpdate, PoundBeginExit},
    /* GroundPoundMiddle */ {DiveEnter, DiveUpdate, PoundLandingExit},
    /* GroundPoundEnd */ {PoundEndEnter, GroundPoundEndUpdate, DoNothingHandler},
    /* Dodge */ {DodgeEnter, DodgeFlipUpdate, DodgeExit},
    /* Pushed */ {PushedEnter, PushedUpdate, SetDodgeReady},
    /* CarMode */ {CarEnter, CarUpdate, CarExit},
    /* Spawning */ {SpawnEnter, SpawnUpdate, SpawnExit},
    /* Reviving */ {ResetStateTimer, RevivingUpdate, DoNothingHandler},
    /* KnockedOutAnimation */ {KnockOutEnter, KnockOutUpdate, KnockOutExit},
    /* DeadOnGround */ {DeadOnGroundEnter, DoNothingHandler, SetDodgeReady},
    /* InstantDeathAnimation */ {InstantDeathEnter, InstantDeathUpdate, InstantDeathExit},
};
// Catches a missing or extra row, but not two rows in the wrong order.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == EnumValue(S::AmountOfStates));

const StateHandlerTable kTable{kRows, EnumValue(S::AmountOfStates), kModule, 192};

// Filled by position: the textures and the state numbers each share a type, so swapped entries
// would compile unnoticed.
const CharacterProfile kProfile{&kTable,
                                Texture::ChromeoDamage,
                                Texture::ChromeoCrouch,
                                Texture::ChromeoJump,
                                Texture::ChromeoDodge,
                                soundFX::GetHit_Chromeo,
                                kDodgeHop,
                                EnumValue(S::Dodge),
                                EnumValue(S::Pushed),
                                EnumValue(S::KnockedOutAnimation),
                                EnumValue(S::DeadOnGround),
                                EnumValue(S::InstantDeathAnimation),
                                EndChargeSound};

// The wind-up glow (the first overlay) shows except in the hiding poses.
void ShowWindUp(GameObject* o) {
    if (auto* overlay = GetComponentData<OverlayTextureData>(o, ComponentType::OverlayTexture)) {
        overlay->OverlayColor.a = HidesWindUp(o->TextureSlot) ? 0.0f : 1.0f;
    }
}

}  // namespace

void SetUpChromeo(GameObject* o) {
    auto* c = GetComponentData<ChromeoData>(o, ComponentType::Chromeo);
    if (c == nullptr) return;
    c->Charge = 0.0f;
    c->ShotCount = 0;
    c->ShotCooldown = 0.0f;
    c->ShootTimer = 0.0f;
    c->Shooting = false;
    c->FullyCharged = false;
    // Comes last because it enters Spawning, by which time the fields above are already reset.
    SetUpCharacter(c->header, o, EnumValue(S::Spawning));
}

void UpdateChromeo(GameObject* o) {
    auto* c = GetComponentData<ChromeoData>(o, ComponentType::Chromeo);
    PlayerData* p = CharacterPlayer(o);
    if (c == nullptr || p == nullptr) return;
    HandleSharedContacts(o, *p);

    // Read before the hurt step, which may end the capture; the two values together single out the
    // frame of release.
    const bool wasCaptured = p->Captured;
    const bool free = UpdateHurtAndCapture(c->header, o, *p, true);
    // Freed from a capture while folded, he stays a car.
    if (wasCaptured && !p->Captured && CurrentChromeoState(*c) == S::CarMode) {
        RequestState(c->header, EnumValue(S::CarMode));
    }
    // The car and a body lying on the ground cannot be pushed.
    if (o->TextureSlot == Texture::ChromeoCrouch && c->header.machine.nextState == EnumValue(S::Pushed)) {
        // Asking for the current state cancels the push. This must stay after the hurt step and
        // before the state step.
        RequestState(c->header, c->header.machine.state);
    }
    // While he is captured the states stand still, but the cooldown and the dodge request below
    // carry on.
    if (free) StepCharacterStateMachine(c->header, o);

    ShowWindUp(o);
    if (c->ShotCooldown != 0.0f) {
        c->ShotCooldown -= FrameDelta;
        if (c->ShotCooldown < 0.0f) {
            // Set to exactly 0 because the release test compares with 0: with 0.010 s left, a
            // 0.016 s frame gives -0.006, which becomes 0 and frees three shots again.
            c->ShotCooldown = 0.0f;
            c->ShotCount = 0;
        }
    }
    // Placed after the state step, so a dodge pressed now starts with the next step.
    RequestDodgeOnPress(c->header, o);
    RefreshTransform(o, false);
}

bool ConstructChromeo(ComponentRecord& record) {
    if (!ConstructRecordData<ChromeoData>(record)) return false;
    // The shared handlers reach his sprites, sounds and state numbers through this pointer. All
    // instances point at the one constant profile, and none owns it.
    RecordData<ChromeoData>(record).header.profile = &kProfile;
    return true;
}
void DestroyChromeo(ComponentRecord& record) { DestroyRecordData<ChromeoData>(record); }
void CopyChromeo(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<ChromeoData>(target, source);
}
// Owner is the one stored value, so reading and writing must change together; charge, counters and
// state are not kept.
void ReadChromeo(ComponentRecord& record, std::istream& in) {
    ReadValue(in, RecordData<ChromeoData>(record).header.Owner);
}
void WriteChromeo(std::ostream& out, const ChromeoData& data) { WriteInt(out, data.header.Owner); }

OverlayTextureData* AddWindUpOverlay(GameObject* o) {
    ComponentRecord* r = AddComponent(o, ComponentType::OverlayTexture);
    if (r == nullptr || r->data == nullptr) return nullptr;
    // The wind-up glow lies over his arm cannon.
    auto* glow = static_cast<OverlayTextureData*>(r->data);
    glow->OverlayTextureSlot = Texture::ChromeoWindUp;
    glow->InFront = true;
    return glow;
}

namespace {
void AddGunAndWindUp(GameObject* o) {
    ChromeoCalls().addShotSpawner(o);
    // ShowWindUp acts on the first overlay of the object, so an overlay added before this one
    // would take its place.
    AddWindUpOverlay(o);
}
}  // namespace

CharacterKind ChromeoCharacter() {
    // The size and offset repeat kStandingBox and kStandingOffsetY. If they differ, his body
    // changes after the first time he unfolds.
    return CharacterKind{Texture::ChromeoWalk, true, {2.347899913787842, 4.602729797363281}, -0.17678500711917877, 0.25f,
                         ComponentType::Chromeo, false, Texture::ChromeoRide, {0.8, 1.8},
                         AddGunAndWindUp, SetUpChromeo, UpdateChromeo, nullptr, nullptr};
}

namespace {
void NoSpawner(GameObject*) {}
void NoShot(GameObject*, double, int) {}
}  // namespace

ChromeoCallTable& ChromeoCalls() {
    // Created on the first call, so it can be filled during start-up in whatever order. The empty
    // functions let callers skip a null check.
    static ChromeoCallTable table{NoSpawner, NoShot};
    return table;
}
void ResetChromeoCalls() { ChromeoCalls() = ChromeoCallTable{NoSpawner, NoShot}; }
