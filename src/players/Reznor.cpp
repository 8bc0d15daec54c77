/*
 * Drives one playable character as a state machine. Each row of kRows holds the enter, update and
 * exit handlers of one state, and the handlers choose the next state through Request. UpdateReznor
 * steps the machine once per run, then fits the body box to the sprite that the step left behind.
 * Attack states put on a hit box when they begin, scan it against a HitRule while they last and
 * take it off on the way out. Timers, the list of targets already hit and the combo flags live in
 * ReznorData and its header, so each state resets what it uses on entry.
 */
#include "players/Reznor.h"

#include <algorithm>
#include <cmath>

#include "base/ErrorLog.h"
#include "base/MathTypes.h"
#include "base/FrameClock.h"
#include "base/GameRandom.h"
#include "objects/Object.h"
#include "physics/CollisionBoxComponent.h"
#include "physics/PhysicsComponent.h"
#include "players/Player.h"
#include "players/PlayerComponent.h"
#include "render/FramesChangerComponent.h"
#include "render/OverlayTextureComponent.h"
#include "render/ParticleEmitter.h"

namespace {

// Tuning (units per second, seconds, radians).
constexpr double kWalkAcceleration = 250.0;
constexpr double kWalkTopSpeed = 20.0;
constexpr double kJumpBoost = 400.0;           // units/s² against gravity
constexpr float kHeldBoostSeconds = 0.1f;      // a held jump boosts at most this long
constexpr float kTappedBoostSeconds = 0.035f;  // a tapped one at least this long
constexpr float kAttackCooldown = 0.2f;
constexpr double kSpinLunge = 20.0;
constexpr float kSpinChainAfter = 0.1f;
constexpr float kSpinSeconds = 0.2f;
constexpr double kBigScale = 10.0;  // the whip and the web are drawn at double size
constexpr double kNormalScale = 5.0;
constexpr float kFlurryGap = 0.2f;    // the whip ends when no press came for this long
constexpr float kWhipRehit = 0.24f;   // the whip hits again this often
constexpr float kWhipSeconds = 1.2f;
constexpr float kBeamRise = 0.2f;  // the beam's overlay climbs to its last frame, then falls back
constexpr float kBeamSeconds = 0.4f;
constexpr double kBeamFrames = 4.0;
constexpr float kAnvilWindUp = 0.2f;
constexpr float kAnvilLanding = 0.4f;
constexpr double kAnvilDive = 25.0;
constexpr float kDodgeSeconds = 0.4f;
// Over the 0.4 seconds of the dodge this turns him 7.853982 * 0.4 = 3.14 radians, half a turn.
// Changing either constant alone changes the angle at which the spin stops.
constexpr double kMeltSpin = 7.853982;
constexpr float kMeltFrameTime = 0.22f;
constexpr float kNormalFrameTime = 0.2f;
constexpr double kBalloonFall = 3.0;  // any faster rise or fall becomes this fall
constexpr double kBalloonAcceleration = 37.5;
constexpr double kBalloonTopSpeed = 15.0;
constexpr double kWebSpeedLimit = 3.0;  // per axis, for everything in the web
constexpr double kBarrierShake = 4.0;
constexpr double kBarrierShakePeriod = 0.12;
constexpr double kBarrierRepel = 6.0;
constexpr double kBarrierRehit = 0.25;
constexpr double kPaperGrowth = 20.0;
constexpr double kScissorsSpeed = 20.0;
constexpr double kRockHeight = 10.5;

// The two boxes share their lower edge, so crouching does not lift him or sink him into the floor:
// -0.177 - 4.603 / 2 and -1.929 - 1.097 / 2 both give -2.478. Keep that sum equal when changing a
// height or an offset.
constexpr Vec2d kStandingBox{2.347899913787842, 4.602729797363281};
constexpr double kStandingOffsetY = -0.17678500711917877;
constexpr Vec2d kCrouchingBox{3.434380054473877, 1.0973999500274658};
constexpr double kCrouchingOffsetY = -1.9294499158859253;

constexpr HitBox kSpinBox{0.19561399519443512, -0.3072330057621002, 4.075540065765381, 2.421410083770752};
constexpr HitBox kWhipBox{0.13519400358200073, -0.16226699948310852, 6.683239936828613, 4.202970027923584};
constexpr HitBox kBeamBox{2.8898799419403076, -0.40433600544929504, 5.013810157775879, 4.267690181732178};
constexpr HitBox kAnvilBox{0.15747100114822388, -2.428070068359375, 2.1730000972747803, 1.2402499914169312};
constexpr HitBox kWebBox{-0.16183100640773773, -0.29677000641822815, 8.265049934387207, 7.991909980773926};
constexpr HitBox kGestureBox{0.0, 0.0, 1.0, 1.0};  // refitted to the overlay every frame
constexpr HitBox kBarrierBox{0.0, -0.01892079971730709, 5.184430122375488, 5.1049299240112305};

// hx/vy players, hx/vy others, damage, zero on hit, sound on players, on
// others, stop at a player, marks a hit, random push.
constexpr HitRule kSpinHits{0.3, 6, 0.3, 6, 3, true, true, true, true, true};
constexpr HitRule kWhipHits{0.05, 1, 0.05, 1, 1, true, false, false, true, true};
constexpr HitRule kBeamHits{0.56, 44.8, 0.56, 44.8, 3, true, false, false, true, false};
constexpr HitRule kAnvilHits{0.2, 4, 0.2, 4, 6, true, true, false, true, false};
constexpr HitRule kRockHits{0.4, 32, 0.4, 32, 3, true, true, true, false, false};
constexpr HitRule kPaperHits{0.6, 12, 0.6, 12, 1, true, true, true, false, false};
constexpr HitRule kScissorsHits{1.4, 28, 1.4, 28, 3, true, false, false, false, false};
constexpr HitRule kBarrierHits{0, 0, 0, 0, 1, true, true, true, true, false, false};

constexpr const char* kModule = "src\\Reznor";

using S = ReznorState;

ReznorData& Data(void* c) { return *static_cast<ReznorData*>(c); }
void Request(ReznorData& r, ReznorState state) { RequestState(r.header, EnumValue(state)); }

void ZeroVelocity(GameObject* o) {
    if (PhysicsData* ph = CharacterPhysics(o)) ph->Velocity = {0.0, 0.0};
}

// The attacks keep no pointer to their overlay but look it up by type each time, so they count on
// having no more than one on the object.
OverlayTextureData* FirstOverlay(GameObject* o) {
    return GetComponentData<OverlayTextureData>(o, ComponentType::OverlayTexture);
}
// Returns null when the component could not be added. A caller that needs the overlay afterwards
// has to check.
OverlayTextureData* AddOverlay(GameObject* o, Texture slot, double offsetX, double offsetY) {
    ComponentRecord* r = AddComponent(o, ComponentType::OverlayTexture);
    if (r == nullptr || r->data == nullptr) return nullptr;
    auto* overlay = static_cast<OverlayTextureData*>(r->data);
    overlay->OverlayTextureSlot = slot;
    overlay->InFront = true;
    overlay->OverlayOffsetX = offsetX;
    overlay->OverlayOffsetY = offsetY;
    return overlay;
}
void RemoveFirstOverlay(GameObject* o) {
    if (FindComponent(o, ComponentType::OverlayTexture) != nullptr) RemoveComponent(o, ComponentType::OverlayTexture, 1);
}

// Also handed to shared character code as the last entry of kProfile, which lets that code silence
// the barrier without knowing its sound.
void StopBarrier(GameObject* o) { StopSustainedSound(o, soundFX::Action_Reznor_Barrier); }

void SetFrameTime(GameObject* o, float seconds) {
    if (auto* f = GetComponentData<FramesChangerData>(o, ComponentType::FramesChanger)) f->FrameTime = seconds;
}

// Both axes must be below 1 unit per second: drifting at 0.5 counts as standing, while sliding
// down a slope at 2 shows the walk sprite even with no sideways speed.
bool StandingStill(const PhysicsData& ph) { return std::fabs(ph.Velocity.x) < 1.0 && std::fabs(ph.Velocity.y) < 1.0; }

// Default ------------------------------------------------------------------

void MovementUpdate(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    PlayerData* p = CharacterPlayer(o);
    PhysicsData* ph = CharacterPhysics(o);
    if (p == nullptr || ph == nullptr) {
        ReportErrorOnceFor(o->Id, "This player object does not have all the required components.", kModule, 369);
        return;
    }
    Vec2d& v = ph->Velocity;

    // Tried before anything else so that a press which mounts a friend does not also start a jump.
    // When no ride is found, the same press goes on to the normal jump code below.
    if (PlayerHeld(o, PlayerAction::Up) && PlayerPressed(o, PlayerAction::Jump) && RequestRide(o) != nullptr) {
        return;
    }
    ph->ApplyFriction = true;

    if (p->OnGround) {
        if (!StandingStill(*ph)) {
            SetSprite(o, Texture::ReznorWalk);
        } else if (PlayerHeld(o, PlayerAction::Down)) {
            Request(r, S::Crouching);
        } else if (PlayerHeld(o, PlayerAction::Up)) {
            SetSprite(o, Texture::ReznorLookingUp);
        } else {
            // The old sprite is the only sign that he was in the air a moment ago, so it must be
            // read before SetSprite replaces it. Landing at walking speed takes the first branch
            // and gives no burst.
            if (o->TextureSlot == Texture::ReznorJumpDown || o->TextureSlot == Texture::ReznorJumpUp) LandingBurst(o);
            SetSprite(o, Texture::ReznorStill);
        }
    } else {
        // Undoes the default set above, so he keeps his sideways speed in the air and friction
        // returns by itself on the first grounded update.
        ph->ApplyFriction = false;
        SetSprite(o, v.y > 0.0 ? Texture::ReznorJumpUp : Texture::ReznorJumpDown);
        // Up needs a fresh press in the air, while Down works when merely held, so holding Down
        // through a jump goes straight into the ground pound. The web returns at once and skips
        // the walking and jumping below.
        if (PlayerPressed(o, PlayerAction::Up)) {
            Request(r, S::SpiderWeb);
            return;
        }
        if (PlayerHeld(o, PlayerAction::Down)) Request(r, S::GroundPoundBegin);
        if (PlayerPressed(o, PlayerAction::Jump)) Request(r, S::Balloon);
    }

    WalkLeftRight(o, *p, v, kWalkAcceleration, kWalkTopSpeed, false);
    ClearJumpingAtApex(o, *p, v);
    StartJumpOnPress(o, *p);
    JumpBoost(o, *p, v, kJumpBoost, kHeldBoostSeconds, kTappedBoostSeconds);
    if (p->OnGround) r.header.DodgeReady = true;

    // Counts only while this state runs, so the 0.2 seconds are measured in time spent moving
    // about and not from the end of the attack animation. SetUpReznor starts it at zero, which
    // makes the first attack wait as well.
    r.AttackTimer += FrameDelta;
    if (PlayerPressed(o, PlayerAction::Action) && r.AttackTimer > kAttackCooldown) {
        r.AttackTimer = 0.0f;
        // The looking-up sprite is set further up when he stands still on the ground with Up held,
        // so it stands in for that whole condition here.
        Request(r, o->TextureSlot == Texture::ReznorLookingUp ? S::GroundBeam : S::Punch1);
    }
}

// Spin punch, whip and the finisher ---------------------------------------------

void SpinEnter(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    SetSprite(o, Texture::ReznorSpin);
    r.header.StateTimer = 0.0f;
    ZeroVelocity(o);
    ParkGravity(r.header, o);
    AddHitBox(o, kSpinBox);
    // Has to follow ZeroVelocity, which would otherwise wipe it out. With friction off, 20 units
    // per second for 0.2 seconds carries him about 4 units if nothing is in the way.
    if (PhysicsData* ph = CharacterPhysics(o)) ph->Velocity.x = ForwardSign(o) * kSpinLunge;
    SetFriction(o, false);
    PlayCharacterSound(o, soundFX::ActionFastSwing);
    r.header.HitSomething = false;
    r.header.ComboQueued = false;
    r.header.HitList.clear();
}
void SpinUpdate(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    CharacterHeader& h = r.header;
    h.StateTimer += FrameDelta;
    ScanHits(h, o, kSpinHits);
    if (PlayerPressed(o, PlayerAction::Action)) h.ComboQueued = true;
    // The press is remembered, so it may come before or after the hit. A hit at 0.05 and a press
    // at 0.08 start the whip on the first update past 0.1, but without a hit the press leads
    // nowhere and the spin ends at 0.2.
    if (h.HitSomething && h.ComboQueued && h.StateTimer > kSpinChainAfter) Request(r, S::Whip);
    if (h.StateTimer > kSpinSeconds) Request(r, S::Default);
}
void WhipEnter(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    SetSprite(o, Texture::ReznorWhip);
    SetPlayerScale(o, kBigScale);
    r.header.StateTimer = 0.0f;
    ZeroVelocity(o);
    AddHitBox(o, kWhipBox);
    SetFriction(o, false);
    PlayCharacterSound(o, soundFX::AttackWhip);
    r.header.HitSomething = false;
    r.FlurryTimer = 0.0f;
    r.FlurrySoundTimer = 0.0f;
    r.header.ComboQueued = false;
    r.header.HitList.clear();
}
void WhipUpdate(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    CharacterHeader& h = r.header;
    const float dt = FrameDelta;
    h.StateTimer += dt;
    r.FlurryTimer += dt;
    r.FlurrySoundTimer += dt;
    ScanHits(h, o, kWhipHits);
    // The scan for this update is already done, so emptying the list here lets the press hit the
    // same targets again from the next update on.
    if (PlayerPressed(o, PlayerAction::Action)) {
        h.ComboQueued = true;
        r.FlurryTimer = 0.0f;
        h.HitList.clear();
    }
    if (r.FlurryTimer > kFlurryGap) Request(r, S::Default);
    // Targets also become hittable again on a fixed beat, together with the sound, so a slow
    // presser still lands repeated hits.
    if (r.FlurrySoundTimer > kWhipRehit) {
        r.FlurrySoundTimer = 0.0f;
        PlayCharacterSound(o, soundFX::AttackWhip);
        h.HitList.clear();
    }
    // The finisher needs the full 1.2 seconds, at least one hit and at least one press during the
    // whip; otherwise he goes back to moving.
    if (h.StateTimer > kWhipSeconds) Request(r, h.HitSomething && h.ComboQueued ? S::RockPaperScissors : S::Default);
}
// Used in place of AttackExit because WhipEnter enlarges him, and that has to be undone whichever
// way the state ends. WhipEnter does not park gravity, so there is none to restore here.
void WhipExit(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    SetPlayerScale(o, kNormalScale);
    r.header.StateTimer = 0.0f;
    RemoveHitBox(o);
    SetFriction(o, true);
}

// The gesture's hit box covers the overlay as it is drawn.
void FitGestureBox(GameObject* o) {
    const OverlayTextureData* overlay = FirstOverlay(o);
    auto* box = GetComponentData<CollisionBoxData>(o, ComponentType::CollisionBox);
    if (overlay == nullptr || box == nullptr) return;
    // Scale.x can be negative, so the size takes the absolute value of the sum: a scale of -5 with
    // -4 added gives a box 9 wide.
    box->Size = {std::fabs(overlay->ScaleAddX + o->Scale.x), std::fabs(overlay->ScaleAddY + o->Scale.y)};
    box->Offset = {overlay->OverlayOffsetX, overlay->OverlayOffsetY};
}

void GestureEnter(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    SetSprite(o, Texture::ReznorAttack2);
    r.header.StateTimer = 0.0f;
    ZeroVelocity(o);
    ParkGravity(r.header, o);
    AddHitBox(o, kGestureBox, false);
    OverlayTextureData* overlay = nullptr;
    // Each duration must match the time the gesture's motion and fade take in GestureUpdate, where
    // the same times appear as plain numbers: 1.2 + 0.4 for the rock, 0.8 for the paper and 0.3
    // for the scissors.
    switch (GameRand() % 3) {
        case 0:
            r.Gesture = ReznorGesture::Rock;
            r.GestureDuration = 1.6;
            overlay = AddOverlay(o, Texture::ReznorRock, -o->Scale.x / 1.5, -0.5);
            break;
        case 1:
            r.Gesture = ReznorGesture::Paper;
            r.GestureDuration = 0.8;
            overlay = AddOverlay(o, Texture::ReznorPaper, -0.5 * o->Scale.x, 0.0);
            break;
        default:
            r.Gesture = ReznorGesture::Scissors;
            r.GestureDuration = 0.3;
            overlay = AddOverlay(o, Texture::ReznorScissor, -0.5 * o->Scale.x, 0.0);
            PlayCharacterSound(o, soundFX::AttackScissorsCut);
            break;
    }
    // Needs both the hit box and the overlay in place. It replaces the 1 by 1 box from kGestureBox
    // before the first scan.
    FitGestureBox(o);
    SetFriction(o, false);
    r.header.HitSomething = false;
    r.header.ComboQueued = false;
    r.GestureTop = false;
    r.header.HitList.clear();
    // The rock moves relative to this height and returns to it, so it is taken before the first
    // update shifts the overlay.
    r.GestureRestY = overlay != nullptr ? overlay->OverlayOffsetY : 0.0;
}

void GestureUpdate(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    const float dt = FrameDelta;
    const double t = r.header.StateTimer += dt;
    OverlayTextureData* overlay = FirstOverlay(o);
    // Starts on the rock's rule, which is why the rock case below does not assign one.
    const HitRule* hits = &kRockHits;
    if (overlay != nullptr) {
        switch (r.Gesture) {
            case ReznorGesture::Paper:
                hits = &kPaperHits;
                // Growth takes the sign of the scale, since adding a positive amount to a negative
                // scale would shrink the paper first. At a scale of 5 it gains 20 * 0.8 = 16 and
                // ends about 21 wide.
                overlay->ScaleAddX += (o->Scale.x < 0.0 ? -kPaperGrowth : kPaperGrowth) * dt;
                // The check guards the division. The result takes the sign of Scale.y, so the
                // height grows away from zero just as the width does.
                if (o->Scale.y != 0.0) overlay->ScaleAddY += std::fabs(o->Scale.x) / o->Scale.y * kPaperGrowth * dt;
                overlay->OverlayColor.a = static_cast<float>(std::max(0.0, (0.8 - t) / 0.8));
                break;
            case ReznorGesture::Rock:
                // Rises, hangs, drops (hitting again on the way down), then fades.
                if (t < 0.4) {
                    // Starts slowly and speeds up: halfway, at 0.2 seconds, the cosine is 0.707
                    // and the rock has climbed only 10.5 * 0.293 = 3.1 units above its rest
                    // height.
                    overlay->OverlayOffsetY = kRockHeight - kRockHeight * std::cos(t / 0.4 * kPi / 2.0) + r.GestureRestY;
                } else if (t < 0.8) {
                    overlay->OverlayOffsetY = kRockHeight;
                    // GestureTop limits the clearing to once per throw. Without it the list would
                    // be emptied on every update of the hang, and a target touching the rock would
                    // be hit each time.
                    if (!r.GestureTop) {
                        r.GestureTop = true;
                        r.header.HitList.clear();
                    }
                } else if (t < 1.2) {
                    // Nearly all of the fall comes at the end: at 1.0 seconds the power is 2^-5
                    // and the rock is still at 10.17, at 1.1 it is at 8.64, and at 1.2 it reaches
                    // 0.
                    overlay->OverlayOffsetY = kRockHeight - std::pow(2.0, ((t - 0.8) / 0.4 - 1.0) * 10.0) * kRockHeight;
                } else {
                    overlay->OverlayOffsetY = r.GestureRestY;
                    overlay->OverlayColor.a = static_cast<float>(std::max(0.0, 1.0 - (t - 1.2) / 0.4));
                }
                break;
            case ReznorGesture::Scissors:
                hits = &kScissorsHits;
                overlay->OverlayOffsetX += ForwardSign(o) * kScissorsSpeed * dt;
                overlay->OverlayColor.a = static_cast<float>(std::max(0.0, (0.3 - t) / 0.3));
                break;
        }
    }
    // Runs after the overlay has been moved or scaled, so the box matches this update's picture
    // and not the last one.
    FitGestureBox(o);
    ScanHits(r.header, o, *hits);
    if (t > r.GestureDuration) Request(r, S::Default);
}

// Shared by the beam and the gestures, the two attacks that add an overlay. If it stayed on, it
// would still be drawn after the attack, and the next lookup by type could find the old one.
void OverlayAttackExit(void* c, GameObject* o) {
    AttackExit(c, o);
    RemoveFirstOverlay(o);
}

// Ground beam: Action while looking up.

void BeamEnter(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    SetSprite(o, Texture::ReznorAttack1);
    r.header.StateTimer = 0.0f;
    ZeroVelocity(o);
    ParkGravity(r.header, o);
    AddHitBox(o, kBeamBox);
    AddOverlay(o, Texture::ReznorGroundBeam, -o->Scale.x, -0.5);
    SetFriction(o, false);
    PlayCharacterSound(o, soundFX::Action_Reznor_Liquidify);
    r.header.HitList.clear();
}
void BeamUpdate(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    const float t = r.header.StateTimer += FrameDelta;
    ScanHits(r.header, o, kBeamHits);
    if (OverlayTextureData* overlay = FirstOverlay(o)) {
        // Runs up for 0.2 seconds and back down for 0.2: 0.1 gives frame 2, and so does 0.3.
        const double frame = t <= kBeamRise ? t / kBeamRise * kBeamFrames : kBeamFrames - (t - kBeamRise) / kBeamRise * kBeamFrames;
        // The last update can run past 0.4 seconds, where the formula goes negative: 0.45 gives
        // -1. Clamping before the cast keeps that from becoming a huge unsigned frame number.
        overlay->Frame = static_cast<std::uint32_t>(std::max(0, static_cast<int>(frame)));
    }
    if (t > kBeamSeconds) Request(r, S::Default);
}

// Anvil ground pound ------------------------------------------------------------

void AnvilBeginEnter(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    SetSprite(o, Texture::ReznorDodge);
    r.header.StateTimer = 0.0f;
    AddHitBox(o, kAnvilBox, false);
    ZeroVelocity(o);
    ParkGravity(r.header, o);
}
void AnvilBeginUpdate(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    r.header.StateTimer += FrameDelta;
    if (r.header.StateTimer > kAnvilWindUp) {
        Request(r, S::GroundPoundMiddle);
        o->Rotation = 0.0;
    }
}
// Leaves the hit box on, because the drop that follows scans it. Gravity has to come back here or
// he would not speed up as he falls.
void AnvilBeginExit(void* c, GameObject* o) {
    SetSprite(o, Texture::ReznorAnvil);
    RestoreGravity(Data(c).header, o);
    o->Rotation = 0.0;
}
void AnvilDropEnter(void* c, GameObject* o) {
    if (PhysicsData* ph = CharacterPhysics(o)) {
        // The dive follows the object's own gravity direction rather than a fixed downward one. It
        // is added to the speed, which the wind-up had set to zero.
        const Vec2d down = GravityDown(o);
        ph->Velocity.x += kAnvilDive * down.x;
        ph->Velocity.y += kAnvilDive * down.y;
    }
    Data(c).header.HitList.clear();
}
void AnvilDropUpdate(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    ScanHits(r.header, o, kAnvilHits);
    const PhysicsData* ph = CharacterPhysics(o);
    // Landing is read from the loss of vertical speed, not from a ground contact. The push of 25
    // given on entry keeps a normal downward drop from counting as landed at its start.
    if (ph != nullptr && std::fabs(ph->Velocity.y) < 1.0) Request(r, S::GroundPoundEnd);
}
void AnvilLandingUpdate(void* c, GameObject*) {
    ReznorData& r = Data(c);
    r.header.StateTimer += FrameDelta;
    if (r.header.StateTimer > kAnvilLanding) Request(r, S::Default);
}

// Melt dodge ----------------------------------------------------------------------

void MeltEnter(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    SetFrameTime(o, kMeltFrameTime);
    EmitParticles(o, ParticleType::Stars1, 7, 0.3f, 7, 0.01f, {0.0, 0.0}, false);
    SetSprite(o, Texture::ReznorDodge);
    r.header.StateTimer = 0.0f;
    SetFriction(o, false);
    PlayCharacterSound(o, soundFX::Action_Reznor_Transform);
    if (PlayerData* p = CharacterPlayer(o)) p->Dodging = true;
    if (PhysicsData* ph = CharacterPhysics(o)) ph->ImpulseImmune = true;
    r.header.DodgeReady = false;
}
void MeltUpdate(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    r.header.StateTimer += FrameDelta;
    // Turns toward the side he faces by changing Rotation directly, without going through physics,
    // so Moved has to be set by hand.
    o->Rotation += (FacesLeft(o) ? -kMeltSpin : kMeltSpin) * FrameDelta;
    o->Moved = true;
    if (r.header.StateTimer > kDodgeSeconds) {
        Request(r, S::Default);
        o->Rotation = 0.0;
    }
}
void MeltExit(void* c, GameObject* o) {
    if (PlayerData* p = CharacterPlayer(o)) p->Dodging = false;
    SetFrameTime(o, kNormalFrameTime);
    Data(c).header.DodgeReady = true;
    SetFriction(o, true);
    if (PhysicsData* ph = CharacterPhysics(o)) ph->ImpulseImmune = false;
    o->Rotation = 0.0;  // an interrupted spin does not leave him tilted
}

// Crouch, balloon, web and barrier ------------------------------------------------

void CrouchEnter(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    SetSprite(o, Texture::ReznorDodge);
    r.header.StateTimer = 0.0f;
    r.ReleaseTimer = 0.0;
    PlayCharacterSound(o, soundFX::Action_Reznor_Liquidify);
}
void CrouchUpdate(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    if (PlayerHeld(o, PlayerAction::Down) && !PlayerHeld(o, PlayerAction::Action)) {
        r.ReleaseTimer = 0.0;
        r.header.StateTimer += FrameDelta;
        // More than a picture: UpdateReznor takes the low body box and the protection from damage
        // from this sprite. While ReznorDodge is still showing he has neither.
        if (r.header.StateTimer > 0.0f) SetSprite(o, Texture::ReznorCrouch);
        return;
    }
    SetSprite(o, Texture::ReznorDodge);
    r.ReleaseTimer += FrameDelta;
    // Reached when Down is released or Action is held. Action wins, so letting go of Down while
    // holding Action still raises the barrier.
    Request(r, PlayerHeld(o, PlayerAction::Action) ? S::Barrier : S::Default);
}

void BalloonEnter(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    PlayCharacterSound(o, soundFX::Action_Reznor_PuffUp);
    SetSprite(o, Texture::ReznorDodge);
    r.header.StateTimer = 0.0f;
    r.ReleaseTimer = 0.0;
}
void BalloonUpdate(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    if (PlayerHeld(o, PlayerAction::Jump)) {
        r.ReleaseTimer = 0.0;
        r.header.StateTimer += FrameDelta;
        if (r.header.StateTimer > 0.0f) SetSprite(o, Texture::ReznorBalloon);
    } else {
        SetSprite(o, Texture::ReznorDodge);
        r.ReleaseTimer += FrameDelta;
        // The request does not end the update, so the fall limit and the steering below still
        // apply on the run that lets go of Jump.
        Request(r, S::Default);
    }
    PhysicsData* ph = CharacterPhysics(o);
    PlayerData* p = CharacterPlayer(o);
    if (ph == nullptr || p == nullptr) return;
    // Rising at 10 turns into falling at 3 at once, while rising at 2 is left for gravity to slow.
    // Gravity is not parked in this state, so the limit has to be applied on every update.
    if (std::fabs(ph->Velocity.y) > kBalloonFall) ph->Velocity.y = -kBalloonFall;
    WalkLeftRight(o, *p, ph->Velocity, kBalloonAcceleration, kBalloonTopSpeed, false);
}

void WebEnter(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    SetSprite(o, Texture::ReznorDodge);
    r.header.StateTimer = 0.0f;
    ParkGravity(r.header, o);
    ZeroVelocity(o);
    PlayCharacterSound(o, soundFX::Action_Reznor_Web);
    AddHitBox(o, kWebBox, false);
}
// The web lives only while Up is held. It slows what it catches but does no damage, as no hit scan
// is made here.
void WebUpdate(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    if (!PlayerHeld(o, PlayerAction::Up)) {
        Request(r, S::Default);
        return;
    }
    r.header.StateTimer += FrameDelta;
    if (r.header.StateTimer <= 0.0f) return;
    SetSprite(o, Texture::ReznorAttack6);
    SetPlayerScale(o, kBigScale);
    auto* box = GetComponentData<CollisionBoxData>(o, ComponentType::CollisionBox);
    if (box == nullptr) return;
    // Everything caught in the web moves at most 3 units/s along each axis.
    for (const ContactRecord& contact : box->Contacts) {
        // Unlike the barrier, this does not leave out players, so friends in the web are slowed as
        // well. Contacts without physics have no speed to limit and are skipped.
        auto* ph = contact.object != nullptr ? GetComponentData<PhysicsData>(contact.object, ComponentType::Physics)
                                             : nullptr;
        if (ph == nullptr) continue;
        ph->Velocity.x = std::clamp(ph->Velocity.x, -kWebSpeedLimit, kWebSpeedLimit);
        ph->Velocity.y = std::clamp(ph->Velocity.y, -kWebSpeedLimit, kWebSpeedLimit);
    }
}
// Also right when Up was released before the web opened, since setting the normal scale again
// changes nothing.
void WebExit(void* c, GameObject* o) {
    SetPlayerScale(o, kNormalScale);
    RestoreGravity(Data(c).header, o);
    RemoveHitBox(o);
}

void BarrierEnter(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    SetSprite(o, Texture::ReznorDodge);
    r.header.StateTimer = 0.0f;
    r.ShakeTimer = 0.0;
    r.RehitTimer = 0.0;
    AddHitBox(o, kBarrierBox);
    // Stopped before it is started, so that a sound still running from an earlier barrier is ended
    // first.
    StopBarrier(o);
    StartSustainedSound(o, soundFX::Action_Reznor_Barrier);
    r.header.HitList.clear();
}
void BarrierUpdate(void* c, GameObject* o) {
    ReznorData& r = Data(c);
    const float dt = FrameDelta;
    PhysicsData* ph = CharacterPhysics(o);
    r.ShakeTimer += dt;
    if (r.ShakeTimer > kBarrierShakePeriod) {
        r.ShakeTimer = 0.0;
    } else if (ph != nullptr) {
        // He shakes in place: down at 4 for the first 0.06 seconds, up at 4 for the next 0.06,
        // then over again. Writing the speed outright also keeps gravity from building up while
        // the barrier holds.
        ph->Velocity.y = r.ShakeTimer > kBarrierShakePeriod / 2.0 ? kBarrierShake : -kBarrierShake;
    }
    if (!PlayerHeld(o, PlayerAction::Action)) {
        Request(r, S::Default);
        return;
    }
    r.header.StateTimer += dt;
    if (r.header.StateTimer > 0.0f) {
        SetSprite(o, Texture::ReznorBarrier);
        ScanHits(r.header, o, kBarrierHits);
        // Every enemy and object inside is pushed straight away from him.
        if (auto* box = GetComponentData<CollisionBoxData>(o, ComponentType::CollisionBox)) {
            for (const ContactRecord& contact : box->Contacts) {
                GameObject* b = contact.object;
                // Players are left out of the push only; the scan above can still hit them.
                if (b == nullptr || FindComponent(b, ComponentType::Player) != nullptr) continue;
                auto* bph = GetComponentData<PhysicsData>(b, ComponentType::Physics);
                if (bph == nullptr) continue;
                const Vec2d away{b->Position.x - o->Position.x, b->Position.y - o->Position.y};
                const double length = std::hypot(away.x, away.y);
                // Dividing by the length gives the same push at any distance: an object at (3, 4)
                // from him has length 5 and leaves at (3.6, 4.8). One exactly on his centre has no
                // direction, so it is stopped instead of dividing by zero.
                bph->Velocity = length > 0.0 ? Vec2d{away.x / length * kBarrierRepel, away.y / length * kBarrierRepel}
                                             : Vec2d{0.0, 0.0};
            }
        }
    }
    r.RehitTimer += dt;
    // Something that stays inside can be hit again about every 0.25 seconds, when the list is
    // emptied.
    if (r.RehitTimer > kBarrierRehit) {
        r.RehitTimer = 0.0;
        r.header.HitList.clear();
    }
}
void BarrierExit(void*, GameObject* o) {
    StopBarrier(o);
    RemoveHitBox(o);
}

// Rows are found by state number, so they must stand in the order of ReznorState, with enter,
// update and exit in each.
const StateHandlerRow kRows[] = {
    /* Default */ {DoNothingHandler, MovementUpdate, DoNothingHandler},
    /* Punch1 */ {SpinEnter, SpinUpdate, AttackExit},
    /* GroundPoundBegin */ {AnvilBeginEnter, AnvilBeginUpdate, AnvilBeginExit},
    /* GroundPoundMiddle */ {AnvilDropEnter, AnvilDropUpdate, PoundLandingExit},
    /* GroundPoundEnd */ {ResetStateTimer, AnvilLandingUpdate, DoNothingHandler},
    /* Dodge */ {MeltEnter, MeltUpdate, MeltExit},
    /* Pushed */ {PushedEnter, PushedUpdate, SetDodgeReady},
    /* Spawning */ {SpawnEnter, SpawnUpdate, SpawnExit},
    /* Reviving */ {ResetStateTimer, RevivingUpdate, DoNothingHandler},
    /* KnockedOutAnimation */ {KnockOutEnter, KnockOutUpdate, KnockOutExit},
    /* DeadOnGround */ {DeadOnGroundEnter, DoNothingHandler, SetDodgeReady},
    /* InstantDeathAnimation */ {InstantDeathEnter, InstantDeathUpdate, InstantDeathExit},
    /* Crouching */ {CrouchEnter, CrouchUpdate, DoNothingHandler},
    /* Balloon */ {BalloonEnter, BalloonUpdate, DoNothingHandler},
    /* SpiderWeb */ {WebEnter, WebUpdate, WebExit},
    /* Barrier */ {BarrierEnter, BarrierUpdate, BarrierExit},
    /* Whip */ {WhipEnter, WhipUpdate, WhipExit},
    /* GroundBeam */ {BeamEnter, BeamUpdate, OverlayAttackExit},
    /* RockPaperScissors */ {GestureEnter, GestureUpdate, OverlayAttackExit},
};
// Catches a missing or extra row, but not two rows that have been swapped.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == EnumValue(S::AmountOfStates));

const StateHandlerTable kTable{kRows, EnumValue(S::AmountOfStates), kModule, 122};

// Tells the shared character code which of his states, sprites and sounds to use for events such
// as a dodge, a push or a knock-out, whose state numbers are his own.
const CharacterProfile kProfile{&kTable,
                                Texture::ReznorDamage,
                                Texture::ReznorCrouch,
                                Texture::ReznorJumpDown,
                                Texture::ReznorDodge,
                                soundFX::GetHit_Reznor,
                                0.0,
                                EnumValue(S::Dodge),
                                EnumValue(S::Pushed),
                                EnumValue(S::KnockedOutAnimation),
                                EnumValue(S::DeadOnGround),
                                EnumValue(S::InstantDeathAnimation),
                                StopBarrier};

}  // namespace

// AttackTimer is not part of the shared header, so it is reset here. He begins in Spawning and not
// in Default.
void SetUpReznor(GameObject* o) {
    auto* r = GetComponentData<ReznorData>(o, ComponentType::Reznor);
    if (r == nullptr) return;
    r->AttackTimer = 0.0f;
    SetUpCharacter(r->header, o, EnumValue(S::Spawning));
}

void UpdateReznor(GameObject* o) {
    auto* r = GetComponentData<ReznorData>(o, ComponentType::Reznor);
    PlayerData* p = CharacterPlayer(o);
    if (r == nullptr || p == nullptr) return;
    HandleSharedContacts(o, *p);
    // The states advance only when the hurt and capture step allows it. The sprite from the last
    // step then stays, and the code below still fits the body box to it.
    if (UpdateHurtAndCapture(r->header, o, *p, false)) StepCharacterStateMachine(r->header, o);

    // Melted into a puddle he cannot be hurt.
    const bool crouching = o->TextureSlot == Texture::ReznorCrouch;
    // Applies on every run that ends with the crouch sprite, whatever state set it.
    if (crouching) UndoPendingHealthChange(o);
    SetBodyBox(o, crouching ? kCrouchingBox : kStandingBox, crouching ? kCrouchingOffsetY : kStandingOffsetY);
    RequestDodgeOnPress(r->header, o);
    RefreshTransform(o, false);
}

bool ConstructReznor(ComponentRecord& record) {
    if (!ConstructRecordData<ReznorData>(record)) return false;
    // Set on construction because shared code reaches his state table and sprites through this
    // pointer. A failed construction returns before touching the record's data.
    RecordData<ReznorData>(record).header.profile = &kProfile;
    return true;
}
void DestroyReznor(ComponentRecord& record) { DestroyRecordData<ReznorData>(record); }
void CopyReznor(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<ReznorData>(target, source);
}

namespace {
void AddShaderEffect(GameObject* o) { AddComponent(o, ComponentType::ReznorShaderEffect); }
}  // namespace

// The size and offset repeat kStandingBox and kStandingOffsetY as plain numbers, so they must be
// changed together. Otherwise the box given here would differ from the one UpdateReznor sets on
// his first run.
CharacterKind ReznorCharacter() {
    return CharacterKind{Texture::ReznorWalk, true, {2.347899913787842, 4.602729797363281}, -0.17678500711917877, 0.2f,
                         ComponentType::Reznor, false, Texture::ReznorRide, {0.9, 2.5},
                         AddShaderEffect, SetUpReznor, UpdateReznor, nullptr, nullptr};
}
