/*
 * Runs one playable character as a table of states, each with an enter, update and exit handler
 * that shared player code calls. Each update first turns the physics contacts into wall flags,
 * then steps the state machine, whose handlers read those flags and ask for the next state, and
 * last fits the body box to the sprite in use. The attack states share one set of handlers and
 * differ by a row of data. Timers and flags in the character's data link the states: an air punch
 * can turn into a dive kick, and a jump off a wall is begun in the climb but gets its speed in the
 * default state. Landing clears the wall and air values, so that chain can start afresh.
 */
#include "players/Samson.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "base/ErrorLog.h"
#include "base/MathTypes.h"
#include "base/FrameClock.h"
#include "base/LevelText.h"
#include "objects/Object.h"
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
constexpr double kJumpBoost = 400.0;        // units/s² against gravity
constexpr float kHeldBoostSeconds = 0.11f;  // a held jump boosts at most this long
constexpr float kTappedBoostSeconds = 0.045f;  // a tapped one at least this long
// Counted only while the default state runs, so time spent inside a combo does not use it up.
constexpr float kPunchCooldown = 0.2f;
constexpr float kWallMinAirTime = 0.3f;
constexpr float kWallCutOff = 2.5f;  // seconds off the ground after which wall actions stop
constexpr int kWallGraceFrames = 3;
constexpr Vec2d kWallKick{22.5, 28.125};
constexpr double kDodgeHop = 25.0;
// One full turn in the 0.2 s wind-up: 31.415928 * 0.2 = 6.283 radians. Change it together with the
// time in PoundBeginUpdate.
constexpr double kPoundSpin = 31.415928;
constexpr double kPoundDive = 25.0;
constexpr double kClimbSpeed = 125.0;
constexpr double kClimbTopSpeed = 10.0;
constexpr double kClimbDamping = 0.8799999952316284;

constexpr Vec2d kStandingBox{2.434380054473877, 3.889849901199341};
constexpr double kStandingOffsetY = -0.5273439884185791;
constexpr Vec2d kCrouchingBox{2.434380054473877, 2.097399950027466};
// Keeps the feet in place when the box shrinks. Taking the offsets as box centres, crouching ends
// at -1.4236 - 2.0974 / 2 = -2.4723 and standing at -0.5273 - 3.8898 / 2 = -2.4723. A new height
// needs a new offset, or he sinks or hops when he ducks.
constexpr double kCrouchingOffsetY = -1.4235690832138062;

constexpr const char* kModule = "src\\Samson";

using S = SamsonState;

SamsonData& Data(void* c) { return *static_cast<SamsonData*>(c); }
PhysicsData* Phys(GameObject* o) { return CharacterPhysics(o); }
PlayerData* Play(GameObject* o) { return CharacterPlayer(o); }
void Request(SamsonData& s, SamsonState state) { RequestState(s.header, EnumValue(state)); }
double Forward(const GameObject* o) { return ForwardSign(o); }
void Sprite(GameObject* o, Texture t) { SetSprite(o, t); }
void Sound(GameObject* o, soundFX fx) { PlayCharacterSound(o, fx); }

void PauseAnimation(GameObject* o, bool paused) {
    if (auto* f = GetComponentData<FramesChangerData>(o, ComponentType::FramesChanger)) f->Stopped = paused;
}

// Attacks ------------------------------------------------------------------

constexpr HitBox kPunchBox{1.564039945602417, -0.5046529769897461, 1.7226500511169434, 3.6062300205230713};
constexpr HitBox kFlurryBox{2.2416601181030273, -0.6102210283279419, 3.585050106048584, 3.6062300205230713};
constexpr HitBox kFinisherBox{3.0429999828338623, -0.6102210283279419, 5.492990016937256, 3.6062300205230713};
constexpr HitBox kDiveKickBox{1.6419399976730347, -0.2582100033760071, 2.718590021133423, 3.760319948196411};
constexpr HitBox kPoundBox{0.0, -2.0542399883270264, 2.3062500953674316, 1.3335100412368774};

struct Attack {
    Texture sprite;  // BoundingBoxRectangle: unchanged
    double lunge;    // forward speed set at enter
    // Null when the state adds no box of its own, as with the pound, which goes on using the one
    // its wind-up added.
    const HitBox* box;
    HitRule hits;
    bool hovers;  // a punch: velocity zeroed and gravity parked for the state
};

// Gives the data row of an attack state and null for other states, on which the handlers return at
// once. The rows are static, so the pointers stay valid between calls.
const Attack* AttackOf(SamsonState state) {
    static const Attack punch1{Texture::SamsonPunch, 20.0, &kPunchBox, {1.4, 28, 0.4, 8, 4, true, true, true, true, true}, true};
    static const Attack punch2{Texture::SamsonPunch2, 10.0, &kPunchBox, {0.2, 4, 0.2, 4, 2, true, true, true, true, true}, true};
    static const Attack punch3{Texture::SamsonPunch, 15.0, &kPunchBox, {0.2, 4, 0.2, 4, 2, true, true, true, true, true}, true};
    static const Attack uppercut{Texture::SamsonUppercut, 2.5, &kPunchBox, {0.56, 44.8, 0.56, 44.8, 5, false, true, true, true, true}, true};
    static const Attack flurry{Texture::SamsonPunch3, 5.0, &kFlurryBox, {0.1, 2, 0.1, 2, 1, true, true, true, true, true}, true};
    static const Attack finisher{Texture::SamsonPunch, 25.0, &kFinisherBox, {1.4, 28, 1.4, 28, 7, false, true, true, true, true}, true};
    static const Attack diveKick{Texture::SamsonDiveKick, 20.0, &kDiveKickBox, {0.6, 12, 0.6, 12, 2, false, true, true, true, true}, false};
    static const Attack pound{Texture::BoundingBoxRectangle, 0.0, nullptr, {0.16, -12.8, 0.16, -12.8, 6, true, true, true, true, true}, false};
    switch (state) {
        case S::Punch1: return &punch1;
        case S::Punch2: return &punch2;
        case S::Punch3: return &punch3;
        case S::Uppercut: return &uppercut;
        case S::RapidPunch: return &flurry;
        case S::RapidPunchFinisher: return &finisher;
        case S::DiveKick: return &diveKick;
        case S::GroundPoundMiddle: return &pound;
        default: return nullptr;
    }
}

// Shared by every attack row of the table, so it asks the machine which attack has begun. That
// works only if the new state is already set when the enter handler runs.
void AttackEnter(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    const SamsonState state = CurrentSamsonState(s);
    const Attack* attack = AttackOf(state);
    PhysicsData* ph = Phys(o);
    if (attack == nullptr || ph == nullptr) return;
    if (attack->sprite != Texture::BoundingBoxRectangle) Sprite(o, attack->sprite);
    s.header.StateTimer = 0.0f;
    // Starts each attack with a clean slate: enemies struck by the previous punch can be struck
    // again, and chaining on needs a new hit and a new press.
    s.header.HitList.clear();
    s.header.HitSomething = false;
    s.header.ComboQueued = false;
    ph->ApplyFriction = false;
    if (state != S::GroundPoundMiddle) Sound(o, soundFX::ActionFastSwing);
    const double fwd = Forward(o);
    if (attack->hovers) {
        ph->Velocity = {0.0, 0.0};
        ParkGravity(s.header, o);
        // Set after the zeroing, so earlier speed does not add to the lunge. With a forward sign
        // of -1, Punch1 moves at -20, and the uppercut at -2.5 across and 40 up.
        ph->Velocity.x = fwd * attack->lunge;
        if (state == S::Uppercut) ph->Velocity.y += 40.0;
    }
    if (attack->box != nullptr) AddHitBox(o, *attack->box);
    switch (state) {
        case S::Punch1: {
            const PlayerData* p = Play(o);
            // Remembers that the combo began off the ground. AttackUpdate and MovementUpdate both
            // read it to let Down start the dive kick; without player data it counts as a ground
            // punch.
            s.AirPunch = p != nullptr && !p->OnGround;
            break;
        }
        case S::RapidPunch:
            s.FlurryTimer = 0.0f;
            s.FlurrySoundTimer = 0.0f;
            EmitParticles(o, FacesLeft(o) ? ParticleType::SamsonPunchingLeft : ParticleType::SamsonPunchingRight, 25, 0.25f, 1,
                 0.0f, {-o->Scale.x / 3.0, -0.5}, true);
            break;
        case S::RapidPunchFinisher: {
            ComponentRecord* r = AddComponent(o, ComponentType::OverlayTexture);
            if (r != nullptr && r->data != nullptr) {
                auto* overlay = static_cast<OverlayTextureData*>(r->data);
                overlay->OverlayTextureSlot = Texture::SamsonFinisher;
                overlay->InFront = true;
                // Scale.x carries a sign, so the offset swaps sides with it: a scale of 3 gives
                // -1, a scale of -3 gives 1.
                overlay->OverlayOffsetX = -o->Scale.x / 3.0;
                overlay->OverlayOffsetY = -0.5;
            }
            break;
        }
        case S::DiveKick: ph->Velocity = {fwd * attack->lunge, -5.0}; break;
        case S::GroundPoundMiddle: {
            // The dive is added along the direction of gravity instead of plain down. With a
            // direction of (0, -1), the vertical speed drops by 25.
            const Vec2d down = GravityDown(o);
            ph->Velocity.x += kPoundDive * down.x;
            ph->Velocity.y += kPoundDive * down.y;
            break;
        }
        default: break;
    }
}

// Finds the finisher's overlay by its texture, because the object may carry other overlays.
// Instances count from 1 and the search ends at the first one missing. The number found is passed
// back so that PunchExit can remove exactly that overlay.
OverlayTextureData* FinisherOverlay(GameObject* o, int* instance) {
    for (int i = 1;; ++i) {
        ComponentRecord* r = FindComponent(o, ComponentType::OverlayTexture, i);
        if (r == nullptr) return nullptr;
        auto* overlay = static_cast<OverlayTextureData*>(r->data);
        if (overlay != nullptr && overlay->OverlayTextureSlot == Texture::SamsonFinisher) {
            if (instance != nullptr) *instance = i;
            return overlay;
        }
    }
}

// Advances the clock, notes a press, scans for hits and only then picks the next state, so a hit
// or press made in this update already counts in the choice below.
void AttackUpdate(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    const SamsonState state = CurrentSamsonState(s);
    const Attack* attack = AttackOf(state);
    PhysicsData* ph = Phys(o);
    if (attack == nullptr || ph == nullptr) return;
    const float dt = FrameDelta;
    float& t = s.header.StateTimer;
    t += dt;
    if (PlayerPressed(o, PlayerAction::Action)) {
        // Stays set until the next attack begins, so a press made before the hit lands still
        // chains.
        s.header.ComboQueued = true;
        if (state == S::RapidPunch) {
            // Each press of the flurry may hit the same enemies again.
            s.FlurryTimer = 0.0f;
            s.header.HitList.clear();
        }
    }
    ScanHits(s.header, o, attack->hits);
    // A hit with a press queued chains on once the window has passed.
    const bool chain = s.header.HitSomething && s.header.ComboQueued;
    // The chain is tested before the end. For Punch1, a hit with a press at 0.15 s goes on to
    // Punch2, while without both the state lasts until just past 0.2 s and returns to Default.
    auto chainOrEnd = [&](float window, SamsonState next, float end) {
        if (chain && t > window) {
            Request(s, next);
        } else if (t > end) {
            Request(s, S::Default);
        }
    };
    switch (state) {
        case S::Punch1:
            // A chain that is ready wins over the dive kick. Otherwise Down turns an air punch
            // into the kick at once, without waiting for the 0.1 s window.
            if (!(chain && t > 0.1f) && s.AirPunch && PlayerHeld(o, PlayerAction::Down)) {
                Request(s, S::DiveKick);
            } else {
                chainOrEnd(0.1f, S::Punch2, 0.2f);
            }
            break;
        case S::Punch2: chainOrEnd(0.1f, S::Punch3, 0.2f); break;
        // Up is read at the moment of the switch, not when the button was pressed, so it can be
        // added late to get the uppercut.
        case S::Punch3: chainOrEnd(0.125f, PlayerHeld(o, PlayerAction::Up) ? S::Uppercut : S::RapidPunch, 0.25f); break;
        case S::Uppercut:
            // Ends on time alone; hits and queued presses do not extend it.
            if (t > 0.08f) Request(s, S::Default);
            break;
        case S::RapidPunch: {
            // The time before this update, used to catch the one update that crosses 0.4 s. Going
            // from 0.39 to 0.406 stops the particles; later updates skip the call.
            const float before = t - dt;
            s.FlurryTimer += dt;
            s.FlurrySoundTimer += dt;
            if (before <= 0.4f && t > 0.4f) StopParticleEmitters(o);
            if (s.FlurrySoundTimer > 0.05f) {
                s.FlurrySoundTimer = 0.0f;
                PlayerCalls().restartSound(o, soundFX::ActionBluntHit);
            }
            // The finisher needs a hit and more than 0.5 s of flurry. To last that long the player
            // must keep pressing, since a gap of over 0.2 s between presses drops him back to
            // Default.
            if (s.header.HitSomething && t > 0.5f) {
                Request(s, S::RapidPunchFinisher);
            } else if (s.FlurryTimer > 0.2f) {
                Request(s, S::Default);
            }
            break;
        }
        case S::RapidPunchFinisher:
            if (OverlayTextureData* overlay = FinisherOverlay(o, nullptr)) {
                overlay->OverlayOffsetX += Forward(o) * 5.0 * dt;
                // Growth takes the sign of Scale.x, so a mirrored overlay gets wider too instead
                // of shrinking toward zero.
                overlay->ScaleAddX += (o->Scale.x < 0 ? -1.5 : 1.5) * dt;
                overlay->ScaleAddY += 1.5 * dt;
                // Opaque until 0.2 s, then fading evenly to nothing at 0.5 s: at 0.35 s the alpha
                // is (0.3 - 0.15) / 0.3 = 0.5. The max keeps the last update, which runs past 0.5
                // s, from going negative.
                if (t > 0.2f) overlay->OverlayColor.a = std::max(0.0f, (0.3f - (t - 0.2f)) / 0.3f);
            }
            if (t > 0.5f) Request(s, S::Default);
            break;
        case S::DiveKick: {
            Vec2d& v = ph->Velocity;
            // The speed is set to 20 across and 5 down again on each update, so a part near zero,
            // or an upward one, means that something stopped or deflected him.
            if (std::fabs(v.y) < 1.0 || std::fabs(v.x) < 1.0 || v.y > 0.0) {
                Request(s, S::Default);
            } else {
                v = {Forward(o) * attack->lunge, -5.0};
            }
            break;
        }
        case S::GroundPoundMiddle:
            // The dive starts with 25 added along gravity, so a vertical speed below 1 is taken as
            // having struck something.
            if (std::fabs(ph->Velocity.y) < 1.0) Request(s, S::GroundPoundEnd);
            break;
        default: break;
    }
}

// Cleans up what AttackEnter added for the state being left, so it relies on the machine still
// holding that state while the exit handler runs. It also covers attacks cut short, whose
// particles or overlay would otherwise remain.
void PunchExit(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    AttackExit(c, o);
    switch (CurrentSamsonState(s)) {
        case S::RapidPunch: StopParticleEmitters(o); break;
        case S::RapidPunchFinisher: {
            int instance = 0;
            if (FinisherOverlay(o, &instance) != nullptr) RemoveComponent(o, ComponentType::OverlayTexture, instance);
            break;
        }
        case S::DiveKick:
            // The kick is used up: from here Down in the air starts a ground pound, until another
            // punch is begun off the ground.
            s.AirPunch = false;
            // Landing from the kick must not crouch.
            ConsumeDownHold(o);
            break;
        default: break;
    }
}

// Movement -------------------------------------------------------------------

void SwitchNow(SamsonData& s, GameObject* o, SamsonState state);

void MovementUpdate(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    PlayerData* p = Play(o);
    PhysicsData* ph = Phys(o);
    if (p == nullptr || ph == nullptr) {
        ReportErrorOnceFor(o->Id, "This player object does not have all the required components.", kModule, 402);
        return;
    }
    const float dt = FrameDelta;
    Vec2d& v = ph->Velocity;

    // Returns early when a ride is found, so that the same press does not also start a jump.
    if (PlayerHeld(o, PlayerAction::Up) && PlayerPressed(o, PlayerAction::Jump) && RequestRide(o) != nullptr) return;
    // Attacks switch friction off, so it has to come back here; the airborne branch below turns it
    // off again.
    ph->ApplyFriction = true;

    const bool still = std::fabs(v.x) < 1.0 && std::fabs(v.y) < 1.0;
    if (p->OnGround) {
        if (!still) {
            Sprite(o, Texture::SamsonWalk);
        } else if (PlayerHeld(o, PlayerAction::Down)) {
            Sprite(o, Texture::SamsonCrouch);
        } else if (PlayerHeld(o, PlayerAction::Up)) {
            Sprite(o, Texture::SamsonLookingUp);
        } else {
            // The jump sprite still showing means that he has just landed, so this test must come
            // before the sprite is changed. Landing while moving takes the walk branch and gives
            // no burst.
            if (o->TextureSlot == Texture::SamsonJump) LandingBurst(o);
            Sprite(o, Texture::SamsonStill);
        }
    } else {
        ph->ApplyFriction = false;
        Sprite(o, Texture::SamsonJump);
        if (PlayerHeld(o, PlayerAction::Down)) Request(s, s.AirPunch ? S::DiveKick : S::GroundPoundBegin);
    }

    WalkLeftRight(o, *p, v, kWalkAcceleration, kWalkTopSpeed, true);
    ClearJumpingAtApex(o, *p, v);
    StartJumpOnPress(o, *p);
    JumpBoost(o, *p, v, kJumpBoost, kHeldBoostSeconds, kTappedBoostSeconds);
    if (p->OnGround) s.header.DodgeReady = true;

    s.PunchTimer += dt;
    if (PlayerPressed(o, PlayerAction::Action) && s.PunchTimer > kPunchCooldown) {
        s.PunchTimer = 0.0f;
        Request(s, S::Punch1);
    }

    // The first grab after a landing needs Jump held; once he has jumped off a wall, the next one
    // is caught without it. The air time keeps an ordinary jump beside a wall from sticking at
    // once.
    if (s.TouchingWall && s.WallClimbReady && s.GroundTimer < kWallCutOff && s.AirTime > kWallMinAirTime &&
        (s.WallJumped || PlayerHeld(o, PlayerAction::Jump))) {
        // ClimbUpdate sets the count to 3 on a wall jump. While the wall still counts as touched,
        // each update here spends one and sets the kick speed again, at 3, 2, 1 and 0. Only a
        // count below zero allows a grab, so he isn't caught straight away by the wall he is
        // leaving.
        if (s.WallKicks < 0) {
            Sprite(o, Texture::SamsonWallClimb);
            SwitchNow(s, o, S::WallClimb);
        } else {
            s.WallKicks -= 1;
            if (s.KickRight) {
                FaceRight(o);
                v = {kWallKick.x, kWallKick.y};
            } else {
                FaceLeft(o);
                v = {-kWallKick.x, kWallKick.y};
            }
        }
    }
}

// Other states -----------------------------------------------------------------

void PoundBeginEnter(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    Sprite(o, Texture::SamsonGroundPound);
    if (PhysicsData* ph = Phys(o)) ph->Velocity = {0.0, 0.0};
    ParkGravity(s.header, o);
    // PoundBeginExit leaves this box in place, because the dive that follows adds none and still
    // has to hit.
    AddHitBox(o, kPoundBox);
    s.header.StateTimer = 0.0f;
}
void PoundBeginUpdate(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    s.header.StateTimer += FrameDelta;
    o->Rotation += kPoundSpin * FrameDelta;
    o->Moved = true;
    if (s.header.StateTimer > 0.2f) {
        // The last step overshoots the full turn a little, so the angle is set straight. The exit
        // handler does the same for a wind-up that is interrupted.
        o->Rotation = 0.0;
        Request(s, S::GroundPoundMiddle);
    }
}
void PoundBeginExit(void* c, GameObject* o) {
    RestoreGravity(Data(c).header, o);
    o->Rotation = 0.0;
}

void ClimbEnter(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    // Read before he is turned to the wall below, so the push and the starting speed follow the
    // way he faced on arrival.
    const bool facedLeft = FacesLeft(o);
    const Vec2d g = GravityOf(o);
    PhysicsData* ph = Phys(o);
    if (ForceData* f = AddCounterGravityForce(o)) {
        // A plain grab cancels gravity in full, so he hangs; after a wall jump only three
        // quarters, so he slides. With g.y at -40 the values are 40 and 30.
        f->Value.y = s.WallJumped ? -0.75 * g.y : -g.y;
        // A light push the way he faced, which helps keep the contact that the climb depends on.
        f->Value.x = facedLeft ? -1.0 : 1.0;
    }
    if (s.WallJumped) {
        Sprite(o, Texture::SamsonWallJump);
    } else {
        Sprite(o, Texture::SamsonWallClimb);
        if (ph != nullptr) ph->Velocity.y = 0.0;
    }
    if (ph != nullptr) {
        ph->ScaleVelocity = {0.0, 0.0};
        ph->AngularVelocity = 0.0;
        ph->Velocity.x = facedLeft ? -4.0 : 4.0;
    }
    if (s.WallOnLeft) {
        FaceLeft(o);
    } else {
        FaceRight(o);
    }
    s.AirPunch = false;
    // A new wall on the side the last kick went: the clock starts again.
    if (s.KickRight != s.WallOnLeft && s.WallJumped) s.GroundTimer = 0.0f;
}
void ClimbUpdate(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    PhysicsData* ph = Phys(o);
    PlayerData* p = Play(o);
    if (ph == nullptr || p == nullptr) return;
    Vec2d& v = ph->Velocity;
    const float dt = FrameDelta;
    PauseAnimation(o, std::fabs(v.y) < 1.0);
    const bool facingLeft = FacesLeft(o);
    // Holding away from the wall lets go: clearing the flag leads to the request for Default at
    // the end of this handler.
    if (PlayerHeld(o, facingLeft ? PlayerAction::Right : PlayerAction::Left)) s.TouchingWall = false;
    if (PlayerPressed(o, PlayerAction::Jump)) {
        // Only prepares the jump. Clearing TouchingWall ends the climb, and MovementUpdate then
        // gives the kick speed while contact or grace lasts. The kick goes away from the side he
        // faces.
        s.WallKicks = 3;
        s.KickRight = facingLeft;
        p->OnGround = false;
        p->JumpTimer = 0.0f;
        s.WallJumped = true;
        s.TouchingWall = false;
        Sound(o, soundFX::ActionJumpStart);
    } else if (PlayerHeld(o, PlayerAction::Up)) {
        if (v.y < kClimbTopSpeed) v.y += kClimbSpeed * dt;
    } else if (PlayerHeld(o, PlayerAction::Down)) {
        if (v.y > -kClimbTopSpeed) v.y -= kClimbSpeed * dt;
    }
    // Applied once per update whatever its length, so he slows soon after the key is let go: a
    // speed of 10 becomes 8.8, then 7.744.
    v.y *= kClimbDamping;
    if (s.GroundTimer > kWallCutOff) {
        // Hanging on too long bars further wall grabs until SamsonLanded sets the flag again.
        s.WallClimbReady = false;
        Request(s, S::Default);
    } else if (!s.TouchingWall) {
        Request(s, S::Default);
    }
}
void ClimbExit(void*, GameObject* o) {
    // The climb may have stopped the animation while he hung still; without this the next sprite
    // would stay frozen.
    PauseAnimation(o, false);
    RemoveCounterGravityForce(o);
    if (PhysicsData* ph = Phys(o)) ph->Velocity.x = FacesLeft(o) ? -1.0 : 1.0;
}

// Rows must stand in the order of SamsonState, since the state's number selects the row.
const StateHandlerRow kRows[] = {
    /* Default */ {DoNothingHandler, MovementUpdate, DoNothingHandler},
    /* Punch1 */ {AttackEnter, AttackUpdate, PunchExit},
    /* Punch2 */ {AttackEnter, AttackUpdate, PunchExit},
    /* Punch3 */ {AttackEnter, AttackUpdate, PunchExit},
    /* RapidPunch */ {AttackEnter, AttackUpdate, PunchExit},
    /* RapidPunchFinisher */ {AttackEnter, AttackUpdate, PunchExit},
    /* Uppercut */ {AttackEnter, AttackUpdate, PunchExit},
    /* GroundPoundBegin */ {PoundBeginEnter, PoundBeginUpdate, PoundBeginExit},
    /* GroundPoundMiddle */ {AttackEnter, AttackUpdate, PoundLandingExit},
    /* GroundPoundEnd */ {ResetStateTimer, GroundPoundEndUpdate, DoNothingHandler},
    /* Dodge */ {DodgeEnter, DodgeFlipUpdate, DodgeExit},
    /* Pushed */ {PushedEnter, PushedUpdate, SetDodgeReady},
    /* WallClimb */ {ClimbEnter, ClimbUpdate, ClimbExit},
    /* Spawning */ {SpawnEnter, SpawnUpdate, SpawnExit},
    /* Reviving */ {ResetStateTimer, RevivingUpdate, DoNothingHandler},
    /* KnockedOutAnimation */ {KnockOutEnter, KnockOutUpdate, KnockOutExit},
    /* DeadOnGround */ {DeadOnGroundEnter, DoNothingHandler, SetDodgeReady},
    /* InstantDeathAnimation */ {InstantDeathEnter, InstantDeathUpdate, InstantDeathExit},
    /* DiveKick */ {AttackEnter, AttackUpdate, PunchExit},
};
// Catches a state added without a row, but not two rows that changed places.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == EnumValue(S::AmountOfStates));

const StateHandlerTable kTable{kRows, EnumValue(S::AmountOfStates), kModule, 112};

const CharacterProfile kProfile{&kTable,
                                Texture::SamsonDamage,
                                Texture::SamsonCrouch,
                                Texture::SamsonJump,
                                Texture::SamsonDodge,
                                soundFX::GetHit_Samson,
                                kDodgeHop,
                                EnumValue(S::Dodge),
                                EnumValue(S::Pushed),
                                EnumValue(S::KnockedOutAnimation),
                                EnumValue(S::DeadOnGround),
                                EnumValue(S::InstantDeathAnimation),
                                nullptr};

// Takes the step at once, so the enter handler has run before this returns. It is called from
// inside an update handler, so the caller should do nothing afterwards that assumes the old state.
void SwitchNow(SamsonData& s, GameObject* o, SamsonState state) {
    Request(s, state);
    StepCharacterStateMachine(s.header, o);
}

// Step 2 of the update: what Samson touched in the last physics step.
void HandleContacts(SamsonData& s, GameObject* o, PlayerData& p) {
    auto* tracker = GetComponentData<CollisionTrackerData>(o, ComponentType::CollisionTracker);
    if (tracker == nullptr) return;
    bool wallFound = false;
    for (std::size_t i = 0; i < tracker->Contacts.size(); ++i) {
        // Tested for each contact, so that if a touch puts him down, the remaining ones are
        // skipped.
        if (IsDown(p)) break;
        // Copied, so the edge used below does not depend on the list staying unchanged while the
        // touch is handled.
        const ContactRecord c = tracker->Contacts[i];
        GameObject* b = c.object;
        if (b == nullptr) continue;
        if (TouchSharedContact(o, p, b)) continue;
        if (!wallFound && !IsOverlapOnly(c)) {
            const double a = std::atan2(c.edgeEnd.y - c.edgeStart.y, c.edgeEnd.x - c.edgeStart.x);
            // Maps the edge's angle to a distance from pi. An edge pointing down has -pi/2 and
            // gives 4.712; one pointing up has pi/2 and gives 1.571. Both ranges allow about 0.07
            // radians, or 4 degrees, of slant. Level edges give 0 or 3.142 and match neither, so
            // floors and ceilings are not walls.
            const double v = std::fabs(a - kPi);
            if (v > 4.642575740814209 && v < 4.782202243804932) {
                wallFound = true;  // edge pointing down: the wall is on the right
                s.WallOnLeft = false;
            } else if (v > 1.5009832382202148 && v < 1.6406095027923584) {
                wallFound = true;  // edge pointing up: the wall is on the left
                s.WallOnLeft = true;
            }
            if (wallFound) {
                s.TouchingWall = true;
                s.WallGrace = kWallGraceFrames;
            }
        }
    }
}

}  // namespace

void SetUpSamson(GameObject* o) {
    auto* s = GetComponentData<SamsonData>(o, ComponentType::Samson);
    if (s == nullptr) return;
    s->PunchTimer = s->GroundTimer = s->AirTime = 0.0f;
    s->WallKicks = 0;
    s->KickRight = false;
    s->WallOnLeft = true;
    SetUpCharacter(s->header, o, EnumValue(S::Spawning));
}

void UpdateSamson(GameObject* o) {
    auto* s = GetComponentData<SamsonData>(o, ComponentType::Samson);
    PlayerData* p = Play(o);
    if (s == nullptr || p == nullptr) return;
    // Unlike AirTime, this runs on the ground as well; landing, or crossing to a new wall, sets it
    // back to zero.
    s->GroundTimer += FrameDelta;
    // Worked out anew before the state machine steps, because the movement and climb handlers act
    // on it in this same update.
    s->TouchingWall = false;
    HandleContacts(*s, o, *p);
    // With no wall found, the flag is held for up to three more updates, so a brief loss of
    // contact doesn't end a climb.
    if (!s->TouchingWall && s->WallGrace > 0) {
        s->TouchingWall = true;
        s->WallGrace -= 1;
    }

    if (UpdateHurtAndCapture(s->header, o, *p, false)) StepCharacterStateMachine(s->header, o);

    // The sprite doubles as the crouch flag, so this has to follow the step that may change it.
    const bool crouching = o->TextureSlot == Texture::SamsonCrouch;
    SetBodyBox(o, crouching ? kCrouchingBox : kStandingBox, crouching ? kCrouchingOffsetY : kStandingOffsetY);
    RequestDodgeOnPress(s->header, o);
    RefreshTransform(o, false);
}

// The only place that makes wall climbing ready again. It also ends the wall-jump chain and
// forgets an air punch, so the next jump starts fresh.
void SamsonLanded(GameObject* o) {
    auto* s = GetComponentData<SamsonData>(o, ComponentType::Samson);
    if (s == nullptr) return;
    s->WallClimbReady = true;
    s->WallJumped = false;
    s->GroundTimer = 0.0f;
    s->AirTime = 0.0f;
    s->AirPunch = false;
}

bool ConstructSamson(ComponentRecord& record) {
    if (!ConstructRecordData<SamsonData>(record)) return false;
    // The shared handlers get his sprites, sounds and state numbers through this pointer, so it is
    // set as soon as the data exists.
    RecordData<SamsonData>(record).header.profile = &kProfile;
    return true;
}
void DestroySamson(ComponentRecord& record) { DestroyRecordData<SamsonData>(record); }
void CopySamson(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<SamsonData>(target, source);
}
// Only the owner is stored, so timers and wall flags don't come from the stream. It must read just
// what WriteSamson writes, or later values would be read from the wrong place.
void ReadSamson(ComponentRecord& record, std::istream& in) { ReadValue(in, RecordData<SamsonData>(record).header.Owner); }
void WriteSamson(std::ostream& out, const SamsonData& data) { WriteInt(out, data.header.Owner); }

namespace {
// Samson's air time grows in every main update off the ground, even while
// his slot is paused.
void AddAirTime(GameObject* o) {
    if (auto* s = GetComponentData<SamsonData>(o, ComponentType::Samson)) s->AirTime += FrameDelta;
}
}  // namespace

CharacterKind SamsonCharacter() {
    // The size and offset repeat kStandingBox and kStandingOffsetY; change them together, or the
    // box will jump at the first update.
    return CharacterKind{Texture::SamsonWalk, true, {2.434380054473877, 3.889849901199341}, -0.5273439884185791, 0.25f,
                         ComponentType::Samson, false, Texture::SamsonRide, {1.1, 2.3},
                         nullptr, SetUpSamson, UpdateSamson, AddAirTime, SamsonLanded};
}
