/*
 * Gives the playable characters their common movement helpers, hit handling and state handlers. A
 * character component starts with a CharacterHeader, whose profile supplies the state table,
 * sprites and state numbers, so one handler serves several characters. SetUpCharacter installs the
 * first state, StepCharacterStateMachine runs it, and handlers ask for the next one through
 * RequestState, with 0 as the state most timed ones fall back to. Enter and exit handlers work in
 * pairs on shared fields such as DodgeReady, StateTimer, ImpulseImmune and the saved gravity,
 * scale and rotation, so whatever one sets the other has to undo.
 */
#include "players/CharacterCommon.h"

#include <algorithm>
#include <cmath>

#include "ai/HealthComponent.h"
#include "audio/SoundComponent.h"
#include "base/FrameClock.h"
#include "base/MathTypes.h"
#include "base/GameRandom.h"
#include "objects/Object.h"
#include "physics/CollisionBoxComponent.h"
#include "physics/PhysicsComponent.h"
#include "players/PlayerComponent.h"
#include "render/ParticleEmitter.h"

namespace {

// Tuning (units per second, seconds, radians).
constexpr double kDodgeBack = 4.0;
// Tied to kDodgeSeconds: 15.707964 × 0.4 = 6.2832 rad, one full turn. Change one without the other
// and the flip no longer ends upright.
constexpr double kDodgeSpin = 15.707964;
constexpr float kDodgeSeconds = 0.4f;
constexpr float kPoundLandingSeconds = 0.3f;
constexpr float kPushedSeconds = 0.5f;
constexpr float kRevivingSeconds = 1.0f;
constexpr float kKnockOutSeconds = 1.0f;
constexpr float kInstantDeathSeconds = 2.0f;
constexpr double kKnockOutDamping = 0.05;  // velocity kept per frame while knocked out
constexpr double kInstantDeathLeap = 20.0;
constexpr double kSpawnGrowth = 10.0;  // scale units per second

// Does not check for null. The handlers using it are installed from the profile's own table, so a
// profile exists by the time they run.
const CharacterProfile& Profile(void* c) { return *HeaderOf(c).profile; }

// Both the profile and its callback are optional here; a character without sustained sounds leaves
// the callback null.
void StopSustained(void* c, GameObject* o) {
    const CharacterProfile* profile = HeaderOf(c).profile;
    if (profile != nullptr && profile->stopSustainedSounds != nullptr) profile->stopSustainedSounds(o);
}

}  // namespace

// Tries each kind's component type in table order and returns the first one the object has, or
// null when it is no such character. Callers have to test the result.
CharacterHeader* CharacterHeaderOf(GameObject* o) {
    // Every character component but the world-map walker's begins with the header.
    for (const CharacterKind& kind : CharacterCalls().rows) {
        if (kind.component == ComponentType::None || kind.walksTheMap) continue;
        if (auto* header = GetComponentData<CharacterHeader>(o, kind.component)) return header;
    }
    return nullptr;
}

// Puts the machine in its first state without a transition, so the enter handler is called by hand
// at the end. The fields are reset before that call because an enter handler may fill them in.
// With no profile the header is still reset, but no handlers are installed.
void SetUpCharacter(CharacterHeader& h, GameObject* o, int spawningState) {
    h.Owner = o->Id;
    StateMachine& m = h.machine;
    m.state = m.nextState = m.previousState = spawningState;
    h.StateTimer = 0.0f;
    h.DodgeReady = false;
    h.SavedGravity = {0.0, 0.0};
    if (h.profile == nullptr) return;
    InstallStateHandlers(m, m.state, *h.profile->table);
    if (m.handlers.onEnter != nullptr) m.handlers.onEnter(&h, o);
}

void StepCharacterStateMachine(CharacterHeader& h, GameObject* o) {
    if (h.profile != nullptr) StepStateMachine(h.machine, &h, o, *h.profile->table);
}

PhysicsData* CharacterPhysics(GameObject* o) { return GetComponentData<PhysicsData>(o, ComponentType::Physics); }
PlayerData* CharacterPlayer(GameObject* o) { return GetComponentData<PlayerData>(o, ComponentType::Player); }

void SetSprite(GameObject* o, Texture t) {
    o->TextureSlot = t;
    o->Moved = true;
}
void PlayCharacterSound(GameObject* o, soundFX fx) { PlayerCalls().playSound(o, fx); }

// Returns null when the component could not be added. The sound stays on the object after it
// stops, and StopSustainedSound ends it by its effect number.
SoundComponent* StartSustainedSound(GameObject* o, soundFX fx) {
    ComponentRecord* r = AddComponent(o, ComponentType::Sound);
    if (r == nullptr || r->data == nullptr) return nullptr;
    auto* s = static_cast<SoundComponent*>(r->data);
    SetSoundParameter(*s, "Parameter 1", 0.5f);
    // The setting is a percentage: 50 becomes a volume of 0.5.
    PlaySoundEffect(*s, static_cast<float>(GameSettings.soundVolume / 100.0), fx);
    s->removeWhenStopped = false;
    SoundEventCalls().effectStarted(o, fx, true);
    return s;
}

// Flags every matching sound as finished instead of removing its component here, so the component
// list is not changed while it is being walked. HasSoundPlaying ignores flagged sounds and answers
// false at once.
void StopSustainedSound(GameObject* o, soundFX fx) {
    SoundEventCalls().effectStopped(o, fx);
    for (ComponentRecord& r : o->Components) {
        if (r.type != ComponentType::Sound || r.data == nullptr) continue;
        auto* s = static_cast<SoundComponent*>(r.data);
        if (s->type == soundType::sound && s->current == EnumValue(fx)) s->finished = true;
    }
}

bool HasSoundPlaying(GameObject* o, soundFX fx) {
    for (const ComponentRecord& r : o->Components) {
        if (r.type != ComponentType::Sound || r.data == nullptr) continue;
        const auto* s = static_cast<const SoundComponent*>(r.data);
        if (s->type == soundType::sound && s->current == EnumValue(fx) && !s->finished) return true;
    }
    return false;
}

void SetFriction(GameObject* o, bool on) {
    if (PhysicsData* ph = CharacterPhysics(o)) ph->ApplyFriction = on;
}

// Facing is kept in the sign of the x scale: size 2 gives (2, 2) facing left and (-2, 2) facing
// right.
void SetPlayerScale(GameObject* o, double size) {
    o->Scale = {FacesLeft(o) ? size : -size, size};
    o->Moved = true;
}

// Unit vector along gravity: (0, -20) gives (0, -1). Without gravity there is nothing to
// normalise, so world down is used and callers still get a usable direction instead of a division
// by zero.
Vec2d GravityDown(GameObject* o) {
    const Vec2d g = GravityOf(o);
    const double len = std::hypot(g.x, g.y);
    if (len == 0.0) return {0.0, -1.0};
    return {g.x / len, g.y / len};
}

// Pair each call with one RestoreGravity. Parking twice in a row would save the zero gravity over
// the real one.
void ParkGravity(CharacterHeader& h, GameObject* o) {
    h.SavedGravity = GravityOf(o);
    SetGravity(o, {0.0, 0.0});
}
void RestoreGravity(CharacterHeader& h, GameObject* o) { SetGravity(o, h.SavedGravity); }

// A stream loops until someone removes it; a burst removes itself when done. Note that offset and
// interval change places in the call to CreateParticleEmitter.
ParticleEmitterData* EmitParticles(GameObject* o, ParticleType type, std::uint32_t capacity, float lifetime,
                                   int burst, float interval, Vec2d offset, bool stream) {
    ParticleEmitterData* e = CreateParticleEmitter(o, type, capacity, lifetime, burst, offset, interval);
    if (e == nullptr) return nullptr;
    e->InFront = true;
    e->Looping = stream;
    e->RemoveWhenDone = !stream;
    return e;
}

// The offset sits just short of the half height: at scale 1.8 it is -0.8, against -0.9 for the
// bottom edge.
void LandingBurst(GameObject* o) {
    EmitParticles(o, ParticleType::Jump, 3, 0.3f, 3, 0.1f, {0.0, -o->Scale.y / 2.25}, false);
}

// Sets the type but leaves Value to the caller; SpawnEnter fills it in and SpawnUpdate keeps it
// current.
ForceData* AddCounterGravityForce(GameObject* o) {
    ComponentRecord* r = AddComponent(o, ComponentType::Force);
    if (r == nullptr || r->data == nullptr) return nullptr;
    auto* f = static_cast<ForceData*>(r->data);
    f->Type = ForceType::CounterGravity;
    return f;
}
ForceData* CounterGravityForce(GameObject* o) { return GetComponentData<ForceData>(o, ComponentType::Force, 2); }
// Looks before removing, so an exit handler may call it even if the force was never added.
void RemoveCounterGravityForce(GameObject* o) {
    if (FindComponent(o, ComponentType::Force, 2) != nullptr) RemoveComponent(o, ComponentType::Force, 2);
}

// With mirrored set, the x offset takes its sign from the facing at this moment. Turning round
// later does not move the box to the other side.
void AddHitBox(GameObject* o, const HitBox& box, bool mirrored) {
    ComponentRecord* r = AddComponent(o, ComponentType::CollisionBox);
    if (r == nullptr || r->data == nullptr) return;
    auto* b = static_cast<CollisionBoxData*>(r->data);
    b->Offset = {mirrored ? ForwardSign(o) * box.offsetX : box.offsetX, box.offsetY};
    b->Size = {box.width, box.height};
}
// Does nothing when there is no box, so exit handlers can call it whichever way the attack ended.
void RemoveHitBox(GameObject* o) {
    if (FindComponent(o, ComponentType::CollisionBox) != nullptr) RemoveComponent(o, ComponentType::CollisionBox, 1);
}

// Applies an attack's rule to whatever the hit box touches. HitList makes an attack count once per
// object however many frames the contact lasts; it is not emptied here, so a new attack must start
// with a cleared list.
void ScanHits(CharacterHeader& h, GameObject* o, const HitRule& rule) {
    auto* box = GetComponentData<CollisionBoxData>(o, ComponentType::CollisionBox);
    PhysicsData* ph = CharacterPhysics(o);
    if (box == nullptr || ph == nullptr) return;
    for (const ContactRecord& c : box->Contacts) {
        GameObject* b = c.object;
        if (b == nullptr || b == o) continue;
        if (std::find(h.HitList.begin(), h.HitList.end(), b) != h.HitList.end()) continue;
        // Recorded before anything is known about the object, so even one with neither player nor
        // health is skipped by later scans.
        h.HitList.push_back(b);
        PlayerData* other = GetComponentData<PlayerData>(b, ComponentType::Player);
        auto* bph = GetComponentData<PhysicsData>(b, ComponentType::Physics);
        if (rule.randomPush && bph != nullptr && !bph->ImpulseImmune) {
            // A draw of 0 gives 0.7 and a draw of 32767 gives 1.0.
            const double k = static_cast<double>(GameRand()) / 109223.33 + 0.7;
            const double hx = other != nullptr ? rule.hxPlayers : rule.hxOthers;
            const double vy = other != nullptr ? rule.vyPlayers : rule.vyOthers;
            const double mass = bph->Mass != 0.0 ? bph->Mass : 1.0;
            // The attacker's own horizontal velocity sets the direction and strength. With k =
            // 0.7, hx = 0.5, attacker speed 10 and mass 2 the object gains 1.75. The vertical part
            // does not depend on the attacker's speed.
            bph->Velocity.x += k * hx * ph->Velocity.x / mass;
            bph->Velocity.y += k * vy / mass;
        }
        if (other != nullptr) {
            // Players are pushed, never hurt, by another player's attack.
            if (other->Riding) {
                // Returning leaves the remaining contacts out of HitList, so a later scan can
                // still hit them.
                if (rule.stopAtPlayer) return;
                continue;
            }
            if (CharacterHeader* victim = CharacterHeaderOf(b); victim != nullptr && victim->profile != nullptr) {
                RequestState(*victim, victim->profile->pushedState);
            }
            if (rule.soundOnPlayers) PlayCharacterSound(b, soundFX::ActionBluntHit);
            if (rule.stopAtPlayer) return;
            continue;
        }
        if (auto* health = GetComponentData<HealthData>(b, ComponentType::Health)) {
            ApplyHealthChange(*health, -rule.damage, b);
            if (rule.soundOnOthers) PlayCharacterSound(b, soundFX::ActionBluntHit);
            if (rule.setsHitSomething) h.HitSomething = true;
            // Stops the attacker, not the object hit. Contacts later in this same loop then get no
            // horizontal push, since that is scaled by this velocity.
            if (rule.zeroOnHit) ph->Velocity = {0.0, 0.0};
        }
    }
}

// Accelerates across gravity, so walking also works when gravity is not straight down. The cap is
// tested before the step: at top speed 5, a speed of 4.9 plus a step of 1 gives 5.9, after which
// nothing more is added. Speed gained elsewhere is not cut back.
void WalkLeftRight(GameObject* o, PlayerData& p, Vec2d& v, double acceleration, double topSpeed,
                   bool consultMoveFlags) {
    const float dt = FrameDelta;
    const Vec2d right = AcrossGravity(GravityDown(o));
    // Measured once for both directions. With both keys held and both moves allowed below the cap,
    // the two steps cancel out and the character ends up facing right.
    const double across = DotProduct(v, right);
    if (PlayerHeld(o, PlayerAction::Left)) {
        FaceLeft(o);
        if ((!consultMoveFlags || p.CanMoveLeft) && -across < topSpeed) {
            v.x -= acceleration * dt * right.x;
            v.y -= acceleration * dt * right.y;
        }
    }
    if (PlayerHeld(o, PlayerAction::Right) && (!consultMoveFlags || p.CanMoveRight)) {
        FaceRight(o);
        if (across < topSpeed) {
            v.x += acceleration * dt * right.x;
            v.y += acceleration * dt * right.y;
        }
    }
}

// Compares the speed along gravity in either direction, so sideways movement does not matter. Once
// Jumping is cleared, JumpBoost adds no more lift.
void ClearJumpingAtApex(GameObject* o, PlayerData& p, const Vec2d& v) {
    constexpr double kApexSpeed = 0.05;
    if (std::fabs(DotProduct(v, GravityDown(o))) <= kApexSpeed) p.Jumping = false;
}

bool StartJumpOnPress(GameObject* o, PlayerData& p) {
    // The ground comes first: a press read in the air is left for a run
    // that lands.
    if (!p.OnGround || !PlayerPressed(o, PlayerAction::Jump)) return false;
    // Clearing this at once makes a second call in the same update fail. Jumping and the zeroed
    // timer open the boost that JumpBoost then spends.
    p.OnGround = false;
    p.Jumping = true;
    p.JumpTimer = 0.0f;
    // The press is used up: the rest of this update must not read it again
    // as a press in the air.
    ActOnPress(o, PlayerAction::Jump);
    PlayCharacterSound(o, soundFX::ActionJumpStart);
    return true;
}

// Gives a longer jump for a longer press. With limits of 0.25 s held and 0.1 s tapped, letting go
// at 0.05 s still lifts until 0.1 s, while letting go at 0.15 s ends the lift immediately.
// Pressing again in the air does not resume it, because Jumping is already false.
void JumpBoost(GameObject* o, PlayerData& p, Vec2d& v, double acceleration, float heldSeconds, float tappedSeconds) {
    if (!p.Jumping) return;
    const float dt = FrameDelta;
    const bool held = PlayerHeld(o, PlayerAction::Jump);
    if ((held && p.JumpTimer < heldSeconds) || (!held && p.JumpTimer < tappedSeconds)) {
        const Vec2d down = GravityDown(o);
        v.x -= acceleration * dt * down.x;
        v.y -= acceleration * dt * down.y;
        p.JumpTimer += dt;
    } else {
        p.Jumping = false;
        p.JumpTimer = 0.0f;
    }
}

// Handles the first matching kind only, in the order tested. False means the object is none of
// these, leaving it to the caller.
bool TouchSharedContact(GameObject* o, PlayerData& p, GameObject* b) {
    if (FindComponent(b, ComponentType::Collectables) != nullptr) {
        PlayerCalls().collect(b, p.Slot);
    } else if (FindComponent(b, ComponentType::CheckPoint) != nullptr) {
        // Read before the touch, since the test below needs the state the checkpoint had until
        // now.
        const int before = PlayerCalls().checkpointState(b);
        PlayerCalls().touchCheckpoint(b);
        // Reaching a new checkpoint revives the other players there.
        if (before != 2 && !IsDown(p)) RespawnAt(b->Position.x, b->Position.y);
    } else if (FindComponent(b, ComponentType::InstantKill) != nullptr) {
        if (auto* h = GetComponentData<HealthData>(o, ComponentType::Health)) {
            NoteHitBy(o, b);
            ChangeHealthWithoutLatch(*h, kInstantKillAmount);
        }
    } else if (FindComponent(b, ComponentType::EnvironmentEffect) != nullptr) {
        PlayerCalls().applyEnvironmentEffect(b, o);
    } else {
        return false;
    }
    return true;
}

void HandleSharedContacts(GameObject* o, PlayerData& p) {
    auto* tracker = GetComponentData<CollisionTrackerData>(o, ComponentType::CollisionTracker);
    if (tracker == nullptr) return;
    // Goes by index and rereads the size each time, because a touched object's handler might
    // change the list, which would invalidate iterators.
    for (std::size_t i = 0; i < tracker->Contacts.size(); ++i) {
        // Tested before each contact, so once one of them leaves the player down the rest are not
        // collected or triggered.
        if (IsDown(p)) break;
        GameObject* b = tracker->Contacts[i].object;
        if (b != nullptr) TouchSharedContact(o, p, b);
    }
}

// Returns whether the character may carry on with its normal update: false while UpdateCapture
// reports a capture, true without a profile.
bool UpdateHurtAndCapture(CharacterHeader& h, GameObject* o, PlayerData& p, bool keepOverlay) {
    UpdateHealthTint(o);
    const CharacterProfile* profile = h.profile;
    if (profile == nullptr) return true;
    const int state = h.machine.state;
    // A character already in a death state does not read hurt again; otherwise a further hit could
    // restart the death or switch from one kind to another.
    const bool inDeathStates = state == profile->knockOutState || state == profile->deadOnGroundState ||
                               state == profile->instantDeathState;
    if (!inDeathStates) {
        switch (ReadHurt(o, p, profile->getHitSound)) {
            case HurtOutcome::InstantDeath:
                EnterDeathPath(o, p);
                RequestState(h, profile->instantDeathState);
                break;
            case HurtOutcome::KnockOut:
                EnterDeathPath(o, p);
                RequestState(h, profile->knockOutState);
                break;
            case HurtOutcome::None: break;
        }
    }
    UpdateHurtBlink(o, p);
    return !UpdateCapture(o, p, profile->damageSprite, keepOverlay);
}

// DodgeReady is tested before the press and dropped with the request, so one press cannot ask
// twice. DodgeExit makes it ready again.
void RequestDodgeOnPress(CharacterHeader& h, GameObject* o) {
    if (h.profile == nullptr || !h.DodgeReady || !PlayerPressed(o, PlayerAction::Dodge)) return;
    RequestState(h, h.profile->dodgeState);
    h.DodgeReady = false;
}

void SetBodyBox(GameObject* o, Vec2d size, double offsetY) {
    o->CollisionSize = size;
    o->CollisionOffset.y = offsetY;
}

// Takes back the last recorded change: health 70 after a change of -30 returns to 100, within the
// limits. Zeroing lastChange makes a second call harmless.
void UndoPendingHealthChange(GameObject* o) {
    HealthData* h = GetComponentData<HealthData>(o, ComponentType::Health);
    if (h == nullptr || h->lastChange == 0) return;
    h->health = std::clamp(h->health - h->lastChange, h->minHealth, h->maxHealth);
    h->lastChange = 0;
}

// Shared handlers ---------------------------------------------------------------

void ResetStateTimer(void* c, GameObject*) { HeaderOf(c).StateTimer = 0.0f; }
void SetDodgeReady(void* c, GameObject*) { HeaderOf(c).DodgeReady = true; }

void GroundPoundEndUpdate(void* c, GameObject*) {
    CharacterHeader& h = HeaderOf(c);
    h.StateTimer += FrameDelta;
    if (h.StateTimer > kPoundLandingSeconds) RequestState(h, 0);
}

// Adds to the current velocity instead of replacing it: a push against the facing, plus a hop
// against gravity when on the ground. ImpulseImmune keeps ScanHits from adding its push during the
// dodge.
void DodgeEnter(void* c, GameObject* o) {
    CharacterHeader& h = HeaderOf(c);
    SetSprite(o, Profile(c).dodgeSprite);
    PlayerData* p = CharacterPlayer(o);
    PhysicsData* ph = CharacterPhysics(o);
    const Vec2d down = GravityDown(o);
    const Vec2d right = AcrossGravity(down);
    if (ph != nullptr) {
        if (p != nullptr && p->OnGround) {
            ph->Velocity.x -= Profile(c).dodgeHop * down.x;
            ph->Velocity.y -= Profile(c).dodgeHop * down.y;
        }
        const double back = -ForwardSign(o) * kDodgeBack;
        ph->Velocity.x += back * right.x;
        ph->Velocity.y += back * right.y;
        ph->ImpulseImmune = true;
    }
    if (p != nullptr) p->Dodging = true;
    h.DodgeReady = false;
    h.StateTimer = 0.0f;
}

void DodgeFlipUpdate(void* c, GameObject* o) {
    CharacterHeader& h = HeaderOf(c);
    h.StateTimer += FrameDelta;
    o->Rotation += (FacesLeft(o) ? -kDodgeSpin : kDodgeSpin) * FrameDelta;
    o->Moved = true;
    if (h.StateTimer > kDodgeSeconds) {
        RequestState(h, 0);
        // The last frame overshoots the 0.4 s, so the angle is set back to exactly upright.
        o->Rotation = 0.0;
    }
}

// Same timing as DodgeFlipUpdate, without the spin.
void DodgeWaitUpdate(void* c, GameObject* o) {
    CharacterHeader& h = HeaderOf(c);
    h.StateTimer += FrameDelta;
    if (h.StateTimer > kDodgeSeconds) {
        RequestState(h, 0);
        o->Rotation = 0.0;
    }
}

// Cleans up here and not in the update, so a dodge cut short by another state also loses its
// immunity and its tilt.
void DodgeExit(void* c, GameObject* o) {
    if (PlayerData* p = CharacterPlayer(o)) p->Dodging = false;
    if (PhysicsData* ph = CharacterPhysics(o)) ph->ImpulseImmune = false;
    o->Rotation = 0.0;
    HeaderOf(c).DodgeReady = true;
}

void PushedEnter(void* c, GameObject* o) {
    CharacterHeader& h = HeaderOf(c);
    StopSustained(c, o);
    SetSprite(o, Profile(c).damageSprite);
    o->Rotation = 0.0;
    h.DodgeReady = false;
    h.StateTimer = 0.0f;
}

void PushedUpdate(void* c, GameObject* o) {
    CharacterHeader& h = HeaderOf(c);
    h.StateTimer += FrameDelta;
    if (h.StateTimer <= kPushedSeconds) return;
    PlayerData* p = CharacterPlayer(o);
    // A player who was already knocked out when pushed goes back to the knock-out instead of
    // getting up.
    if (p != nullptr && p->KnockedOut) {
        EnterDeathPath(o, *p);
        RequestState(h, Profile(c).knockOutState);
    } else {
        RequestState(h, 0);
    }
}

void SpawnEnter(void* c, GameObject* o) {
    CharacterHeader& h = HeaderOf(c);
    StopSustained(c, o);
    // Cancels gravity so the character hangs in place while it grows.
    if (ForceData* f = AddCounterGravityForce(o)) {
        const Vec2d g = GravityOf(o);
        f->Value = {-g.x, -g.y};
    }
    if (PhysicsData* ph = CharacterPhysics(o)) {
        ph->Velocity = {0.0, 0.0};
        ph->ImpulseImmune = true;
    }
    h.DodgeReady = false;
    // Has to come before the scale is zeroed; SpawnUpdate grows towards this value and SpawnExit
    // restores it.
    h.SavedScale = o->Scale;
    h.SavedRotation = o->Rotation;
    o->Scale = {0.0, 0.0};
    SetSprite(o, Profile(c).spawnSprite);
    PlayCharacterSound(o, soundFX::Action_Checkpoint_Respawn);
}

void SpawnUpdate(void* c, GameObject* o) {
    CharacterHeader& h = HeaderOf(c);
    if (ForceData* f = CounterGravityForce(o)) {
        // Recomputed each frame so the force still cancels gravity if that changes during the
        // spawn.
        const Vec2d g = GravityOf(o);
        f->Value = {-g.x, -g.y};
    }
    const double b = kSpawnGrowth * FrameDelta;
    // Divided by the final height so that the whole growth makes two full turns at any size: at
    // height 2 it takes 0.2 s, b adds up to 2, and 2 × 2 × 2π / 2 = 4π. A height of zero is
    // skipped to avoid the division.
    if (h.SavedScale.y != 0.0) o->Rotation += 2.0 * b * 2.0 * kPi / h.SavedScale.y;
    // Grows towards the saved sign, so the character keeps its facing.
    o->Scale.x += h.SavedScale.x < 0.0 ? -b : b;
    o->Scale.y += b;
    o->Moved = true;
    if (o->Scale.y > h.SavedScale.y) {
        o->Scale = h.SavedScale;
        o->Rotation = 0.0;
        RequestState(h, 0);
    }
}

// Restores the saved scale and rotation even if the state ends before the growth is complete.
void SpawnExit(void* c, GameObject* o) {
    CharacterHeader& h = HeaderOf(c);
    if (PhysicsData* ph = CharacterPhysics(o)) ph->ImpulseImmune = false;
    RemoveCounterGravityForce(o);
    h.DodgeReady = true;
    o->Scale = h.SavedScale;
    o->Rotation = h.SavedRotation;
}

// Falls back to lying on the ground if nothing else has changed the state within a second. The
// timer must be zero on entry, which ResetStateTimer provides.
void RevivingUpdate(void* c, GameObject*) {
    CharacterHeader& h = HeaderOf(c);
    h.StateTimer += FrameDelta;
    if (h.StateTimer > kRevivingSeconds) RequestState(h, Profile(c).deadOnGroundState);
}

void KnockOutEnter(void* c, GameObject* o) {
    CharacterHeader& h = HeaderOf(c);
    StopSustained(c, o);
    SetSprite(o, Profile(c).damageSprite);
    h.StateTimer = 0.0f;
    if (PlayerData* p = CharacterPlayer(o)) p->Dying = true;
    h.DodgeReady = false;
}

// The damping works per frame, not per second: a speed of 20 drops to 1 and then 0.05, so the body
// stops almost at once.
void KnockOutUpdate(void* c, GameObject* o) {
    CharacterHeader& h = HeaderOf(c);
    if (PhysicsData* ph = CharacterPhysics(o)) ph->Velocity = {ph->Velocity.x * kKnockOutDamping, ph->Velocity.y * kKnockOutDamping};
    h.StateTimer += FrameDelta;
    if (h.StateTimer > kKnockOutSeconds) RequestState(h, Profile(c).deadOnGroundState);
}

// Turns Dying into KnockedOut, the flag PushedUpdate reads to keep the player down.
void KnockOutExit(void* c, GameObject* o) {
    if (PlayerData* p = CharacterPlayer(o)) {
        p->KnockedOut = true;
        p->Dying = false;
    }
    HeaderOf(c).DodgeReady = true;
}

void DeadOnGroundEnter(void* c, GameObject* o) {
    StopSustained(c, o);
    SetSprite(o, Profile(c).crouchSprite);
    // Without this, RequestDodgeOnPress would let a player on the ground dodge, as it does not
    // check for being down.
    HeaderOf(c).DodgeReady = false;
}

// Replaces the velocity with a leap along world up and cuts gravity to a third for a slower arc.
// Exit does not restore gravity or Ghost, because the object is destroyed there.
void InstantDeathEnter(void* c, GameObject* o) {
    CharacterHeader& h = HeaderOf(c);
    StopSustained(c, o);
    SetSprite(o, Profile(c).damageSprite);
    if (PhysicsData* ph = CharacterPhysics(o)) ph->Velocity = {0.0, kInstantDeathLeap};
    const Vec2d g = GravityOf(o);
    SetGravity(o, {g.x / 3.0, g.y / 3.0});
    if (PlayerData* p = CharacterPlayer(o)) p->Dying = true;
    o->Ghost = true;  // falls through the level
    h.StateTimer = 0.0f;
    h.DodgeReady = false;
}

void InstantDeathUpdate(void* c, GameObject*) {
    CharacterHeader& h = HeaderOf(c);
    h.StateTimer += FrameDelta;
    // Leaving the state is what matters here: InstantDeathExit then frees the slot and destroys
    // the object.
    if (h.StateTimer > kInstantDeathSeconds) RequestState(h, Profile(c).deadOnGroundState);
}

void InstantDeathExit(void* c, GameObject* o) {
    HeaderOf(c).DodgeReady = true;
    if (PlayerData* p = CharacterPlayer(o)) {
        p->Dead = true;
        p->Dying = false;
        // The range check guards the array access, and the id check keeps a slot that already
        // belongs to another object from being emptied.
        if (p->Slot >= 0 && p->Slot < kPlayerSlotCount && PlayerSlots[p->Slot].object == o->Id) {
            PlayerSlots[p->Slot].object = -1;
        }
    }
    QueueDestroy(o);
}

// Expects the attack to have called ParkGravity. Otherwise an older saved value, or the zero from
// SetUpCharacter, becomes the gravity.
void AttackExit(void* c, GameObject* o) {
    CharacterHeader& h = HeaderOf(c);
    h.StateTimer = 0.0f;
    RemoveHitBox(o);
    RestoreGravity(h, o);
    SetFriction(o, true);
}

// Unlike AttackExit it leaves gravity and the timer alone, so a pound that parked gravity has to
// restore it before this point.
void PoundLandingExit(void*, GameObject* o) {
    PlayCharacterSound(o, soundFX::ActionBluntHit);
    RemoveHitBox(o);
    SetFriction(o, true);
    EmitParticles(o, ParticleType::GroundPound, 25, 0.3f, 25, 0.1f, {0.0, -o->Scale.y / 2.25}, false);
    EmitParticles(o, ParticleType::GroundPoundStar, 5, 0.3f, 5, 0.1f, {0.0, -0.5 * o->Scale.y}, false);
}
