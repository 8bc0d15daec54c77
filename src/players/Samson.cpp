#include "players/Samson.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "physics/CollisionBoxComponent.h"
#include "base/ErrorLog.h"
#include "render/FramesChangerComponent.h"
#include "base/GameRandom.h"
#include "ai/HealthComponent.h"
#include "base/LevelText.h"
#include "objects/Object.h"
#include "render/OverlayTextureComponent.h"
#include "render/ParticleEmitter.h"
#include "physics/PhysicsComponent.h"
#include "players/Player.h"
#include "players/PlayerComponent.h"
#include "base/FrameClock.h"

namespace {

// Tuning (units per second, seconds, radians).
constexpr double kWalkAcceleration = 250.0;
constexpr double kWalkTopSpeed = 20.0;
constexpr double kJumpBoost = 400.0;        // units/s² against gravity
constexpr float kHeldBoostSeconds = 0.11f;  // a held jump boosts at most this long
constexpr float kTappedBoostSeconds = 0.045f;  // a tapped one at least this long
constexpr double kApexSpeed = 0.05;
constexpr float kPunchCooldown = 0.2f;
constexpr float kWallMinAirTime = 0.3f;
constexpr float kWallCutOff = 2.5f;  // seconds off the ground after which wall actions stop
constexpr int kWallGraceFrames = 3;
constexpr Vec2d kWallKick{22.5, 28.125};
constexpr double kDodgeHop = 25.0;
constexpr double kDodgeBack = 4.0;
constexpr double kDodgeSpin = 15.707964;
constexpr double kPoundSpin = 31.415928;
constexpr double kPoundDive = 25.0;
constexpr double kClimbSpeed = 125.0;
constexpr double kClimbTopSpeed = 10.0;
constexpr double kClimbDamping = 0.8799999952316284;
constexpr double kSpawnGrowth = 10.0;
constexpr double kPi = 3.14159265358979323846;

constexpr Vec2d kStandingBox{2.434380054473877, 3.889849901199341};
constexpr double kStandingOffsetY = -0.5273439884185791;
constexpr Vec2d kCrouchingBox{2.434380054473877, 2.097399950027466};
constexpr double kCrouchingOffsetY = -1.4235690832138062;

constexpr const char* kModule = "src\\Samson";

using S = SamsonState;

SamsonData& Data(void* c) { return *static_cast<SamsonData*>(c); }
CharacterHeader& Header(void* c) { return *static_cast<CharacterHeader*>(c); }
PhysicsData* Phys(GameObject* o) { return GetComponentData<PhysicsData>(o, ComponentType::Physics); }
PlayerData* Play(GameObject* o) { return GetComponentData<PlayerData>(o, ComponentType::Player); }
int Device(GameObject* o) {
    const PlayerData* p = Play(o);
    return p != nullptr ? DeviceOfPlayer(*p) : kUnassignedDevice;
}
bool Held(GameObject* o, PlayerAction a) { return PlayerHeld(Device(o), a); }
bool Pressed(GameObject* o, PlayerAction a) { return PlayerPressed(Device(o), a); }
void Request(SamsonData& s, SamsonState state) { s.header.machine.nextState = EnumValue(state); }
double Forward(const GameObject* o) { return FacesLeft(o) ? -1.0 : 1.0; }
void Sprite(GameObject* o, Texture t) {
    o->TextureSlot = t;
    o->Moved = true;
}
void Sound(GameObject* o, soundFX fx) { PlayerCalls().playSound(o, fx); }

// Unit vector along gravity; straight down when there is none.
Vec2d Down(GameObject* o) {
    const Vec2d g = GravityOf(o);
    const double len = std::hypot(g.x, g.y);
    if (len == 0.0) return {0.0, -1.0};
    return {g.x / len, g.y / len};
}
Vec2d RightOf(Vec2d down) { return {-down.y, down.x}; }
double Dot(Vec2d a, Vec2d b) { return a.x * b.x + a.y * b.y; }

void ParkGravity(SamsonData& s, GameObject* o) {
    s.SavedGravity = GravityOf(o);
    SetGravity(o, {0.0, 0.0});
}
void RestoreGravity(SamsonData& s, GameObject* o) { SetGravity(o, s.SavedGravity); }

void SetFriction(GameObject* o, bool on) {
    if (PhysicsData* ph = Phys(o)) ph->ApplyFriction = on;
}

ParticleEmitterData* Emit(GameObject* o, ParticleType type, std::uint32_t capacity, float lifetime, int burst,
                          float interval, Vec2d offset, bool stream) {
    ParticleEmitterData* e = CreateParticleEmitter(o, type, capacity, lifetime, burst, offset, interval);
    if (e == nullptr) return nullptr;
    e->InFront = true;
    e->Looping = stream;
    e->RemoveWhenDone = !stream;
    return e;
}
void LandingBurst(GameObject* o) {
    Emit(o, ParticleType::Jump, 3, 0.3f, 3, 0.1f, {0.0, -o->Scale.y / 2.25}, false);
}

ForceData* SecondForce(GameObject* o) { return GetComponentData<ForceData>(o, ComponentType::Force, 2); }
ForceData* AddSecondForce(GameObject* o) {
    ComponentRecord* r = AddComponent(o, ComponentType::Force);
    if (r == nullptr || r->data == nullptr) return nullptr;
    auto* f = static_cast<ForceData*>(r->data);
    f->Type = ForceType::CounterGravity;
    return f;
}
void RemoveSecondForce(GameObject* o) {
    if (FindComponent(o, ComponentType::Force, 2) != nullptr) RemoveComponent(o, ComponentType::Force, 2);
}

void PauseAnimation(GameObject* o, bool paused) {
    if (auto* f = GetComponentData<FramesChangerData>(o, ComponentType::FramesChanger)) f->Stopped = paused;
}

// Attacks ------------------------------------------------------------------

struct HitBox {
    double offsetX, offsetY, width, height;
};
constexpr HitBox kPunchBox{1.564039945602417, -0.5046529769897461, 1.7226500511169434, 3.6062300205230713};
constexpr HitBox kFlurryBox{2.2416601181030273, -0.6102210283279419, 3.585050106048584, 3.6062300205230713};
constexpr HitBox kFinisherBox{3.0429999828338623, -0.6102210283279419, 5.492990016937256, 3.6062300205230713};
constexpr HitBox kDiveKickBox{1.6419399976730347, -0.2582100033760071, 2.718590021133423, 3.760319948196411};
constexpr HitBox kPoundBox{0.0, -2.0542399883270264, 2.3062500953674316, 1.3335100412368774};

struct Attack {
    Texture sprite;  // BoundingBoxRectangle: unchanged
    double lunge;    // forward speed set at enter
    const HitBox* box;
    double hxPlayers, vyPlayers, hxOthers, vyOthers;
    int damage;
    bool zeroOnHit;
    bool hovers;  // a punch: velocity zeroed and gravity parked for the state
};

const Attack* AttackOf(SamsonState state) {
    static const Attack punch1{Texture::SamsonPunch, 20.0, &kPunchBox, 1.4, 28, 0.4, 8, 4, true, true};
    static const Attack punch2{Texture::SamsonPunch2, 10.0, &kPunchBox, 0.2, 4, 0.2, 4, 2, true, true};
    static const Attack punch3{Texture::SamsonPunch, 15.0, &kPunchBox, 0.2, 4, 0.2, 4, 2, true, true};
    static const Attack uppercut{Texture::SamsonUppercut, 2.5, &kPunchBox, 0.56, 44.8, 0.56, 44.8, 5, false, true};
    static const Attack flurry{Texture::SamsonPunch3, 5.0, &kFlurryBox, 0.1, 2, 0.1, 2, 1, true, true};
    static const Attack finisher{Texture::SamsonPunch, 25.0, &kFinisherBox, 1.4, 28, 1.4, 28, 7, false, true};
    static const Attack diveKick{Texture::SamsonDiveKick, 20.0, &kDiveKickBox, 0.6, 12, 0.6, 12, 2, false, false};
    static const Attack pound{Texture::BoundingBoxRectangle, 0.0, nullptr, 0.16, -12.8, 0.16, -12.8, 6, true, false};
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

void AddHitBox(GameObject* o, const HitBox& box) {
    ComponentRecord* r = AddComponent(o, ComponentType::CollisionBox);
    if (r == nullptr || r->data == nullptr) return;
    auto* b = static_cast<CollisionBoxData*>(r->data);
    b->Offset = {Forward(o) * box.offsetX, box.offsetY};
    b->Size = {box.width, box.height};
}
void RemoveHitBox(GameObject* o) {
    if (FindComponent(o, ComponentType::CollisionBox) != nullptr) RemoveComponent(o, ComponentType::CollisionBox, 1);
}

int PushedStateOf(CharacterID c) {
    switch (c) {
        case CharacterID::Samson: return EnumValue(S::Pushed);
        case CharacterID::Styx: return 7;
        default: return 6;  // Chromeo and Reznor
    }
}

void ScanHits(SamsonData& s, GameObject* o, const Attack& attack) {
    auto* box = GetComponentData<CollisionBoxData>(o, ComponentType::CollisionBox);
    PhysicsData* ph = Phys(o);
    if (box == nullptr || ph == nullptr) return;
    for (const ContactRecord& c : box->Contacts) {
        GameObject* b = c.object;
        if (b == nullptr || b == o) continue;
        if (std::find(s.HitList.begin(), s.HitList.end(), b) != s.HitList.end()) continue;
        s.HitList.push_back(b);
        PlayerData* other = GetComponentData<PlayerData>(b, ComponentType::Player);
        auto* bph = GetComponentData<PhysicsData>(b, ComponentType::Physics);
        if (bph != nullptr && !bph->ImpulseImmune) {
            const double k = static_cast<double>(GameRand()) / 109223.33 + 0.7;
            const double hx = other != nullptr ? attack.hxPlayers : attack.hxOthers;
            const double vy = other != nullptr ? attack.vyPlayers : attack.vyOthers;
            const double mass = bph->Mass != 0.0 ? bph->Mass : 1.0;
            bph->Velocity.x += k * hx * ph->Velocity.x / mass;
            bph->Velocity.y += k * vy / mass;
        }
        if (other != nullptr) {
            // Players are pushed, never hurt, by Samson.
            if (other->Riding) return;
            RequestCharacterState(b, PushedStateOf(CharacterOfObject(b)));
            Sound(b, soundFX::ActionBluntHit);
            return;
        }
        if (auto* h = GetComponentData<HealthData>(b, ComponentType::Health)) {
            ApplyHealthChange(*h, -attack.damage, b);
            Sound(b, soundFX::ActionBluntHit);
            s.HitSomething = true;
            if (attack.zeroOnHit) ph->Velocity = {0.0, 0.0};
        }
    }
}

void AttackEnter(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    const SamsonState state = CurrentSamsonState(s);
    const Attack* attack = AttackOf(state);
    PhysicsData* ph = Phys(o);
    if (attack == nullptr || ph == nullptr) return;
    if (attack->sprite != Texture::BoundingBoxRectangle) Sprite(o, attack->sprite);
    s.header.StateTimer = 0.0f;
    s.HitList.clear();
    s.HitSomething = false;
    s.ComboQueued = false;
    ph->ApplyFriction = false;
    if (state != S::GroundPoundMiddle) Sound(o, soundFX::ActionFastSwing);
    const double fwd = Forward(o);
    if (attack->hovers) {
        ph->Velocity = {0.0, 0.0};
        ParkGravity(s, o);
        ph->Velocity.x = fwd * attack->lunge;
        if (state == S::Uppercut) ph->Velocity.y += 40.0;
    }
    if (attack->box != nullptr) AddHitBox(o, *attack->box);
    switch (state) {
        case S::Punch1: {
            const PlayerData* p = Play(o);
            s.AirPunch = p != nullptr && !p->OnGround;
            break;
        }
        case S::RapidPunch:
            s.FlurryTimer = 0.0f;
            s.FlurrySoundTimer = 0.0f;
            Emit(o, FacesLeft(o) ? ParticleType::SamsonPunchingLeft : ParticleType::SamsonPunchingRight, 25, 0.25f, 1,
                 0.0f, {-o->Scale.x / 3.0, -0.5}, true);
            break;
        case S::RapidPunchFinisher: {
            ComponentRecord* r = AddComponent(o, ComponentType::OverlayTexture);
            if (r != nullptr && r->data != nullptr) {
                auto* overlay = static_cast<OverlayTextureData*>(r->data);
                overlay->OverlayTextureSlot = Texture::SamsonFinisher;
                overlay->InFront = true;
                overlay->OverlayOffsetX = -o->Scale.x / 3.0;
                overlay->OverlayOffsetY = -0.5;
            }
            break;
        }
        case S::DiveKick: ph->Velocity = {fwd * attack->lunge, -5.0}; break;
        case S::GroundPoundMiddle: {
            const Vec2d down = Down(o);
            ph->Velocity.x += kPoundDive * down.x;
            ph->Velocity.y += kPoundDive * down.y;
            break;
        }
        default: break;
    }
}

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

void AttackUpdate(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    const SamsonState state = CurrentSamsonState(s);
    const Attack* attack = AttackOf(state);
    PhysicsData* ph = Phys(o);
    if (attack == nullptr || ph == nullptr) return;
    const float dt = FrameDelta;
    float& t = s.header.StateTimer;
    t += dt;
    if (Pressed(o, PlayerAction::Action)) {
        s.ComboQueued = true;
        if (state == S::RapidPunch) {
            // Each press of the flurry may hit the same enemies again.
            s.FlurryTimer = 0.0f;
            s.HitList.clear();
        }
    }
    ScanHits(s, o, *attack);
    // A hit with a press queued chains on once the window has passed.
    const bool chain = s.HitSomething && s.ComboQueued;
    auto chainOrEnd = [&](float window, SamsonState next, float end) {
        if (chain && t > window) {
            Request(s, next);
        } else if (t > end) {
            Request(s, S::Default);
        }
    };
    switch (state) {
        case S::Punch1:
            if (!(chain && t > 0.1f) && s.AirPunch && Held(o, PlayerAction::Down)) {
                Request(s, S::DiveKick);
            } else {
                chainOrEnd(0.1f, S::Punch2, 0.2f);
            }
            break;
        case S::Punch2: chainOrEnd(0.1f, S::Punch3, 0.2f); break;
        case S::Punch3: chainOrEnd(0.125f, Held(o, PlayerAction::Up) ? S::Uppercut : S::RapidPunch, 0.25f); break;
        case S::Uppercut:
            if (t > 0.08f) Request(s, S::Default);
            break;
        case S::RapidPunch: {
            const float before = t - dt;
            s.FlurryTimer += dt;
            s.FlurrySoundTimer += dt;
            if (before <= 0.4f && t > 0.4f) StopParticleEmitters(o);
            if (s.FlurrySoundTimer > 0.05f) {
                s.FlurrySoundTimer = 0.0f;
                PlayerCalls().restartSound(o, soundFX::ActionBluntHit);
            }
            if (s.HitSomething && t > 0.5f) {
                Request(s, S::RapidPunchFinisher);
            } else if (s.FlurryTimer > 0.2f) {
                Request(s, S::Default);
            }
            break;
        }
        case S::RapidPunchFinisher:
            if (OverlayTextureData* overlay = FinisherOverlay(o, nullptr)) {
                overlay->OverlayOffsetX += Forward(o) * 5.0 * dt;
                overlay->ScaleAddX += (o->Scale.x < 0 ? -1.5 : 1.5) * dt;
                overlay->ScaleAddY += 1.5 * dt;
                if (t > 0.2f) overlay->OverlayColor.a = std::max(0.0f, (0.3f - (t - 0.2f)) / 0.3f);
            }
            if (t > 0.5f) Request(s, S::Default);
            break;
        case S::DiveKick: {
            Vec2d& v = ph->Velocity;
            if (std::fabs(v.y) < 1.0 || std::fabs(v.x) < 1.0 || v.y > 0.0) {
                Request(s, S::Default);
            } else {
                v = {Forward(o) * attack->lunge, -5.0};
            }
            break;
        }
        case S::GroundPoundMiddle:
            if (std::fabs(ph->Velocity.y) < 1.0) Request(s, S::GroundPoundEnd);
            break;
        default: break;
    }
}

void AttackExit(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    const SamsonState state = CurrentSamsonState(s);
    s.header.StateTimer = 0.0f;
    RemoveHitBox(o);
    RestoreGravity(s, o);
    SetFriction(o, true);
    switch (state) {
        case S::RapidPunch: StopParticleEmitters(o); break;
        case S::RapidPunchFinisher: {
            int instance = 0;
            if (FinisherOverlay(o, &instance) != nullptr) RemoveComponent(o, ComponentType::OverlayTexture, instance);
            break;
        }
        case S::DiveKick:
            s.AirPunch = false;
            // Landing from the kick must not crouch.
            ConsumeDownHold(Device(o));
            break;
        default: break;
    }
}

void PoundLandingExit(void* c, GameObject* o) {
    (void)c;
    Sound(o, soundFX::ActionBluntHit);
    RemoveHitBox(o);
    SetFriction(o, true);
    Emit(o, ParticleType::GroundPound, 25, 0.3f, 25, 0.1f, {0.0, -o->Scale.y / 2.25}, false);
    Emit(o, ParticleType::GroundPoundStar, 5, 0.3f, 5, 0.1f, {0.0, -0.5 * o->Scale.y}, false);
}

// Movement -------------------------------------------------------------------

void SwitchNow(SamsonData& s, GameObject* o, SamsonState state);

void MovementUpdate(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    PlayerData* p = Play(o);
    PhysicsData* ph = Phys(o);
    if (p == nullptr || ph == nullptr) {
        ReportError("This player object does not have all the required components.", kModule, 402);
        return;
    }
    const float dt = FrameDelta;
    Vec2d& v = ph->Velocity;
    const Vec2d down = Down(o);
    const Vec2d right = RightOf(down);

    if (Held(o, PlayerAction::Up) && Pressed(o, PlayerAction::Jump) && RequestRide(o) != nullptr) return;
    ph->ApplyFriction = true;

    const bool still = std::fabs(v.x) < 1.0 && std::fabs(v.y) < 1.0;
    if (p->OnGround) {
        if (!still) {
            Sprite(o, Texture::SamsonWalk);
        } else if (Held(o, PlayerAction::Down)) {
            Sprite(o, Texture::SamsonCrouch);
        } else if (Held(o, PlayerAction::Up)) {
            Sprite(o, Texture::SamsonLookingUp);
        } else {
            if (o->TextureSlot == Texture::SamsonJump) LandingBurst(o);
            Sprite(o, Texture::SamsonStill);
        }
    } else {
        ph->ApplyFriction = false;
        Sprite(o, Texture::SamsonJump);
        if (Held(o, PlayerAction::Down)) Request(s, s.AirPunch ? S::DiveKick : S::GroundPoundBegin);
    }

    const double across = Dot(v, right);
    if (Held(o, PlayerAction::Left)) {
        FaceLeft(o);
        if (p->CanMoveLeft && -across < kWalkTopSpeed) {
            v.x -= kWalkAcceleration * dt * right.x;
            v.y -= kWalkAcceleration * dt * right.y;
        }
    }
    if (Held(o, PlayerAction::Right) && p->CanMoveRight) {
        FaceRight(o);
        if (across < kWalkTopSpeed) {
            v.x += kWalkAcceleration * dt * right.x;
            v.y += kWalkAcceleration * dt * right.y;
        }
    }

    if (std::fabs(Dot(v, down)) <= kApexSpeed) p->Jumping = false;
    if (Pressed(o, PlayerAction::Jump) && p->OnGround) {
        p->OnGround = false;
        p->Jumping = true;
        p->JumpTimer = 0.0f;
        Sound(o, soundFX::ActionJumpStart);
    }
    if (p->Jumping) {
        const bool held = Held(o, PlayerAction::Jump);
        if ((held && p->JumpTimer < kHeldBoostSeconds) || (!held && p->JumpTimer < kTappedBoostSeconds)) {
            v.x -= kJumpBoost * dt * down.x;
            v.y -= kJumpBoost * dt * down.y;
            p->JumpTimer += dt;
        } else {
            p->Jumping = false;
            p->JumpTimer = 0.0f;
        }
    }
    if (p->OnGround) s.DodgeReady = true;

    s.PunchTimer += dt;
    if (Pressed(o, PlayerAction::Action) && s.PunchTimer > kPunchCooldown) {
        s.PunchTimer = 0.0f;
        Request(s, S::Punch1);
    }

    if (s.TouchingWall && s.WallClimbReady && s.GroundTimer < kWallCutOff && s.AirTime > kWallMinAirTime &&
        (s.WallJumped || Held(o, PlayerAction::Jump))) {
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
    ParkGravity(s, o);
    AddHitBox(o, kPoundBox);
    s.header.StateTimer = 0.0f;
}
void PoundBeginUpdate(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    s.header.StateTimer += FrameDelta;
    o->Rotation += kPoundSpin * FrameDelta;
    o->Moved = true;
    if (s.header.StateTimer > 0.2f) {
        o->Rotation = 0.0;
        Request(s, S::GroundPoundMiddle);
    }
}
void PoundBeginExit(void* c, GameObject* o) {
    RestoreGravity(Data(c), o);
    o->Rotation = 0.0;
}

void DodgeEnter(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    Sprite(o, Texture::SamsonDodge);
    PlayerData* p = Play(o);
    PhysicsData* ph = Phys(o);
    const Vec2d down = Down(o);
    const Vec2d right = RightOf(down);
    if (ph != nullptr) {
        if (p != nullptr && p->OnGround) {
            ph->Velocity.x -= kDodgeHop * down.x;
            ph->Velocity.y -= kDodgeHop * down.y;
        }
        const double back = -Forward(o) * kDodgeBack;
        ph->Velocity.x += back * right.x;
        ph->Velocity.y += back * right.y;
        ph->ImpulseImmune = true;
    }
    if (p != nullptr) p->Dodging = true;
    s.DodgeReady = false;
    s.header.StateTimer = 0.0f;
}
void DodgeExit(void* c, GameObject* o) {
    if (PlayerData* p = Play(o)) p->Dodging = false;
    if (PhysicsData* ph = Phys(o)) ph->ImpulseImmune = false;
    o->Rotation = 0.0;
    Data(c).DodgeReady = true;
}

void PushedEnter(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    Sprite(o, Texture::SamsonDamage);
    o->Rotation = 0.0;
    s.DodgeReady = false;
    s.header.StateTimer = 0.0f;
}
void PushedUpdate(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    s.header.StateTimer += FrameDelta;
    if (s.header.StateTimer <= 0.5f) return;
    PlayerData* p = Play(o);
    if (p != nullptr && p->KnockedOut) {
        EnterDeathPath(o, *p);
        Request(s, S::KnockedOutAnimation);
    } else {
        Request(s, S::Default);
    }
}
void SetDodgeReady(void* c, GameObject*) { Data(c).DodgeReady = true; }

void ClimbEnter(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    const bool facedLeft = FacesLeft(o);
    const Vec2d g = GravityOf(o);
    PhysicsData* ph = Phys(o);
    if (ForceData* f = AddSecondForce(o)) {
        f->Value.y = s.WallJumped ? -0.75 * g.y : -g.y;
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
    if (Held(o, facingLeft ? PlayerAction::Right : PlayerAction::Left)) s.TouchingWall = false;
    if (Pressed(o, PlayerAction::Jump)) {
        s.WallKicks = 3;
        s.KickRight = facingLeft;
        p->OnGround = false;
        p->JumpTimer = 0.0f;
        s.WallJumped = true;
        s.TouchingWall = false;
        Sound(o, soundFX::ActionJumpStart);
    } else if (Held(o, PlayerAction::Up)) {
        if (v.y < kClimbTopSpeed) v.y += kClimbSpeed * dt;
    } else if (Held(o, PlayerAction::Down)) {
        if (v.y > -kClimbTopSpeed) v.y -= kClimbSpeed * dt;
    }
    v.y *= kClimbDamping;
    if (s.GroundTimer > kWallCutOff) {
        s.WallClimbReady = false;
        Request(s, S::Default);
    } else if (!s.TouchingWall) {
        Request(s, S::Default);
    }
}
void ClimbExit(void*, GameObject* o) {
    PauseAnimation(o, false);
    RemoveSecondForce(o);
    if (PhysicsData* ph = Phys(o)) ph->Velocity.x = FacesLeft(o) ? -1.0 : 1.0;
}

void SpawnEnter(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    if (ForceData* f = AddSecondForce(o)) {
        const Vec2d g = GravityOf(o);
        f->Value = {-g.x, -g.y};
    }
    if (PhysicsData* ph = Phys(o)) {
        ph->Velocity = {0.0, 0.0};
        ph->ImpulseImmune = true;
    }
    s.DodgeReady = false;
    s.SavedScale = o->Scale;
    s.SavedRotation = o->Rotation;
    o->Scale = {0.0, 0.0};
    Sprite(o, Texture::SamsonJump);
    Sound(o, soundFX::Action_Checkpoint_Respawn);
}
void SpawnUpdate(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    if (ForceData* f = SecondForce(o)) {
        const Vec2d g = GravityOf(o);
        f->Value = {-g.x, -g.y};
    }
    const double b = kSpawnGrowth * FrameDelta;
    if (s.SavedScale.y != 0.0) o->Rotation += 2.0 * b * 2.0 * kPi / s.SavedScale.y;
    o->Scale.x += s.SavedScale.x < 0.0 ? -b : b;
    o->Scale.y += b;
    o->Moved = true;
    if (o->Scale.y > s.SavedScale.y) {
        o->Scale = s.SavedScale;
        o->Rotation = 0.0;
        Request(s, S::Default);
    }
}
void SpawnExit(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    if (PhysicsData* ph = Phys(o)) ph->ImpulseImmune = false;
    RemoveSecondForce(o);
    s.DodgeReady = true;
    o->Scale = s.SavedScale;
    o->Rotation = s.SavedRotation;
}

void RevivingUpdate(void* c, GameObject*) {
    SamsonData& s = Data(c);
    s.header.StateTimer += FrameDelta;
    if (s.header.StateTimer > 1.0f) Request(s, S::DeadOnGround);
}

void KnockOutEnter(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    Sprite(o, Texture::SamsonDamage);
    s.header.StateTimer = 0.0f;
    if (PlayerData* p = Play(o)) p->Dying = true;
    s.DodgeReady = false;
}
void KnockOutUpdate(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    if (PhysicsData* ph = Phys(o)) ph->Velocity = {ph->Velocity.x * 0.05, ph->Velocity.y * 0.05};
    s.header.StateTimer += FrameDelta;
    if (s.header.StateTimer > 1.0f) Request(s, S::DeadOnGround);
}
void KnockOutExit(void* c, GameObject* o) {
    if (PlayerData* p = Play(o)) {
        p->KnockedOut = true;
        p->Dying = false;
    }
    Data(c).DodgeReady = true;
}

void DeadOnGroundEnter(void* c, GameObject* o) {
    Sprite(o, Texture::SamsonCrouch);
    Data(c).DodgeReady = false;
}

void InstantDeathEnter(void* c, GameObject* o) {
    SamsonData& s = Data(c);
    Sprite(o, Texture::SamsonDamage);
    if (PhysicsData* ph = Phys(o)) ph->Velocity = {0.0, 20.0};
    const Vec2d g = GravityOf(o);
    SetGravity(o, {g.x / 3.0, g.y / 3.0});
    if (PlayerData* p = Play(o)) p->Dying = true;
    o->Ghost = true;  // falls through the level
    s.header.StateTimer = 0.0f;
    s.DodgeReady = false;
}
void InstantDeathUpdate(void* c, GameObject*) {
    SamsonData& s = Data(c);
    s.header.StateTimer += FrameDelta;
    if (s.header.StateTimer > 2.0f) Request(s, S::DeadOnGround);
}
void InstantDeathExit(void* c, GameObject* o) {
    Data(c).DodgeReady = true;
    if (PlayerData* p = Play(o)) {
        p->Dead = true;
        p->Dying = false;
        if (p->Slot >= 0 && p->Slot < kPlayerSlotCount && PlayerSlots[p->Slot].object == o->Id) {
            PlayerSlots[p->Slot].object = -1;
        }
    }
    QueueDestroy(o);
}

const StateHandlerRow kRows[] = {
    /* Default */ {DoNothingHandler, MovementUpdate, DoNothingHandler},
    /* Punch1 */ {AttackEnter, AttackUpdate, AttackExit},
    /* Punch2 */ {AttackEnter, AttackUpdate, AttackExit},
    /* Punch3 */ {AttackEnter, AttackUpdate, AttackExit},
    /* RapidPunch */ {AttackEnter, AttackUpdate, AttackExit},
    /* RapidPunchFinisher */ {AttackEnter, AttackUpdate, AttackExit},
    /* Uppercut */ {AttackEnter, AttackUpdate, AttackExit},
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
    /* DiveKick */ {AttackEnter, AttackUpdate, AttackExit},
};
static_assert(sizeof(kRows) / sizeof(kRows[0]) == EnumValue(S::AmountOfStates));

const StateHandlerTable kTable{kRows, EnumValue(S::AmountOfStates), kModule, 112};

void SwitchNow(SamsonData& s, GameObject* o, SamsonState state) {
    Request(s, state);
    StepCharacterStateMachine(s.header, &s, o, kTable);
}

// Step 2 of the update: what Samson touched in the last physics step.
void HandleContacts(SamsonData& s, GameObject* o, PlayerData& p) {
    auto* tracker = GetComponentData<CollisionTrackerData>(o, ComponentType::CollisionTracker);
    if (tracker == nullptr) return;
    bool wallFound = false;
    for (std::size_t i = 0; i < tracker->Contacts.size(); ++i) {
        if (IsDown(p)) break;
        const ContactRecord c = tracker->Contacts[i];
        GameObject* b = c.object;
        if (b == nullptr) continue;
        if (FindComponent(b, ComponentType::Collectables) != nullptr) {
            PlayerCalls().collect(b, p.Slot);
        } else if (FindComponent(b, ComponentType::CheckPoint) != nullptr) {
            const int before = PlayerCalls().checkpointState(b);
            PlayerCalls().touchCheckpoint(b);
            if (before != 2 && !IsDown(p)) RespawnAt(b->Position.x, b->Position.y);
        } else if (FindComponent(b, ComponentType::InstantKill) != nullptr) {
            if (auto* h = GetComponentData<HealthData>(o, ComponentType::Health)) {
                ChangeHealthWithoutLatch(*h, kInstantKillAmount);
            }
        } else if (FindComponent(b, ComponentType::EnvironmentEffect) != nullptr) {
            PlayerCalls().applyEnvironmentEffect(b, o);
        } else if (!wallFound && !IsOverlapOnly(c)) {
            const double a = std::atan2(c.edgeEnd.y - c.edgeStart.y, c.edgeEnd.x - c.edgeStart.x);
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

bool InDeathStates(SamsonState state) {
    return state == S::KnockedOutAnimation || state == S::DeadOnGround || state == S::InstantDeathAnimation;
}

}  // namespace

void StepCharacterStateMachine(CharacterHeader& header, void* component, GameObject* object,
                               const StateHandlerTable& table) {
    StepStateMachine(header.machine, component, object, table);
}

void ResetStateTimer(void* c, GameObject*) { Header(c).StateTimer = 0.0f; }

void GroundPoundEndUpdate(void* c, GameObject*) {
    CharacterHeader& h = Header(c);
    h.StateTimer += FrameDelta;
    if (h.StateTimer > 0.3f) h.machine.nextState = 0;
}

void DodgeFlipUpdate(void* c, GameObject* o) {
    CharacterHeader& h = Header(c);
    h.StateTimer += FrameDelta;
    o->Rotation += (FacesLeft(o) ? -kDodgeSpin : kDodgeSpin) * FrameDelta;
    o->Moved = true;
    if (h.StateTimer > 0.4f) {
        h.machine.nextState = 0;
        o->Rotation = 0.0;
    }
}

void SetUpSamson(GameObject* o) {
    auto* s = GetComponentData<SamsonData>(o, ComponentType::Samson);
    if (s == nullptr) return;
    s->header.Owner = o->Id;
    StateMachine& m = s->header.machine;
    m.state = m.nextState = m.previousState = EnumValue(S::Spawning);
    s->header.StateTimer = 0.0f;
    s->PunchTimer = s->GroundTimer = s->AirTime = 0.0f;
    s->DodgeReady = false;
    s->WallKicks = 0;
    s->KickRight = false;
    s->WallOnLeft = true;
    InstallStateHandlers(m, m.state, kTable);
    m.handlers.onEnter(s, o);
}

void UpdateSamson(GameObject* o) {
    auto* s = GetComponentData<SamsonData>(o, ComponentType::Samson);
    PlayerData* p = Play(o);
    if (s == nullptr || p == nullptr) return;
    s->GroundTimer += FrameDelta;
    s->TouchingWall = false;
    HandleContacts(*s, o, *p);
    if (!s->TouchingWall && s->WallGrace > 0) {
        s->TouchingWall = true;
        s->WallGrace -= 1;
    }

    UpdateHealthTint(o);
    if (!InDeathStates(CurrentSamsonState(*s))) {
        switch (ReadHurt(o, *p, soundFX::GetHit_Samson)) {
            case HurtOutcome::InstantDeath:
                EnterDeathPath(o, *p);
                Request(*s, S::InstantDeathAnimation);
                break;
            case HurtOutcome::KnockOut:
                EnterDeathPath(o, *p);
                Request(*s, S::KnockedOutAnimation);
                break;
            case HurtOutcome::None: break;
        }
    }
    UpdateHurtBlink(o, *p);
    if (!UpdateCapture(o, *p, Texture::SamsonDamage, false)) StepCharacterStateMachine(s->header, s, o, kTable);

    const bool crouching = o->TextureSlot == Texture::SamsonCrouch;
    o->CollisionSize = crouching ? kCrouchingBox : kStandingBox;
    o->CollisionOffset.y = crouching ? kCrouchingOffsetY : kStandingOffsetY;

    if (Pressed(o, PlayerAction::Dodge) && s->DodgeReady) {
        Request(*s, S::Dodge);
        s->DodgeReady = false;
    }
    RefreshTransform(o, false);
}

void SamsonLanded(GameObject* o) {
    auto* s = GetComponentData<SamsonData>(o, ComponentType::Samson);
    if (s == nullptr) return;
    s->WallClimbReady = true;
    s->WallJumped = false;
    s->GroundTimer = 0.0f;
    s->AirTime = 0.0f;
    s->AirPunch = false;
}

bool ConstructSamson(ComponentRecord& record) { return ConstructRecordData<SamsonData>(record); }
void DestroySamson(ComponentRecord& record) { DestroyRecordData<SamsonData>(record); }
void CopySamson(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<SamsonData>(target, source);
}
void ReadSamson(ComponentRecord& record, std::istream& in) { ReadValue(in, RecordData<SamsonData>(record).header.Owner); }
void WriteSamson(std::ostream& out, const SamsonData& data) { WriteInt(out, data.header.Owner); }
