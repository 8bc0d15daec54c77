#pragma once
// Character common: the state-machine layout and the handlers the four
// characters share (pushes, dodges, spawning, knock-out and death states,
// attack hit boxes and hits, landing bursts, jump and walk movement, contacts,
// the hurt and capture step). Uses: base, objects, physics, render, audio,
// ai, players.

#include <vector>

#include "Enums.h"
#include "objects/StateMachine.h"
#include "base/MathTypes.h"
#include "players/Player.h"

struct GameObject;
struct PhysicsData;
struct PlayerData;
struct ParticleEmitterData;
struct SoundComponent;

// What the shared handlers need to know about one character. Each character
// module keeps one, and its component constructor points the data at it.
struct CharacterProfile {
    const StateHandlerTable* table;
    Texture damageSprite;  // pushed, knocked out, dying, captured
    Texture crouchSprite;  // lying on the ground after a knock-out
    Texture spawnSprite;
    Texture dodgeSprite;
    soundFX getHitSound;
    double dodgeHop;  // units/s against gravity when dodging from the ground
    // States of the character's own enumeration; 0 is always Default.
    int dodgeState;
    int pushedState;
    int knockOutState;
    int deadOnGroundState;
    int instantDeathState;
    // Entering a push, spawning, knock-out or death ends the character's
    // sustained sounds (may be null).
    void (*stopSustainedSounds)(GameObject* object);
};

// The first fields of every character's component data.
struct CharacterHeader {
    StateMachine machine;  // states of the character's own enumeration
    int Owner = -1;        // identifier of the character's object
    float StateTimer = 0.0f;
    const CharacterProfile* profile = nullptr;
    bool DodgeReady = false;
    Vec2d SavedGravity;                 // parked while an attack hovers
    std::vector<GameObject*> HitList;   // already hit by the current attack
    Vec2d SavedScale;                   // parked during Spawning
    double SavedRotation = 0.0;
    bool HitSomething = false;  // the current attack hit something with health
    bool ComboQueued = false;   // Action was pressed during the current attack
};

inline CharacterHeader& HeaderOf(void* component) { return *static_cast<CharacterHeader*>(component); }
inline void RequestState(CharacterHeader& h, int state) { h.machine.nextState = state; }

// The header of the object's character component, or null.
CharacterHeader* CharacterHeaderOf(GameObject* object);

// Owner, Spawning current, next and previous, its handlers installed and entered.
void SetUpCharacter(CharacterHeader& header, GameObject* object, int spawningState);
// The character state step over the profile's table.
void StepCharacterStateMachine(CharacterHeader& header, GameObject* object);

// Small accessors.
PhysicsData* CharacterPhysics(GameObject* object);
PlayerData* CharacterPlayer(GameObject* object);
inline double ForwardSign(const GameObject* object) { return FacesLeft(object) ? -1.0 : 1.0; }
void SetSprite(GameObject* object, Texture sprite);
void PlayCharacterSound(GameObject* object, soundFX effect);
// A sound that stays until it is stopped ("Parameter 1" at 0.5).
SoundComponent* StartSustainedSound(GameObject* object, soundFX effect);
// Marks every Sound of the object playing effect finished.
void StopSustainedSound(GameObject* object, soundFX effect);
bool HasSoundPlaying(GameObject* object, soundFX effect);
void SetFriction(GameObject* object, bool on);
void SetPlayerScale(GameObject* object, double size);  // keeps the facing

// Gravity directions: unit vector along gravity (straight down when there is
// none) and the axis across it ("right").
Vec2d GravityDown(GameObject* object);
inline Vec2d AcrossGravity(Vec2d down) { return {-down.y, down.x}; }
inline double DotProduct(Vec2d a, Vec2d b) { return a.x * b.x + a.y * b.y; }
void ParkGravity(CharacterHeader& header, GameObject* object);
void RestoreGravity(CharacterHeader& header, GameObject* object);

// Particle effects, always drawn in front: a burst emits its capacity once
// and removes itself, a stream runs until stopped.
ParticleEmitterData* EmitParticles(GameObject* object, ParticleType type, std::uint32_t capacity, float lifetime,
                                   int burst, float interval, Vec2d offset, bool stream);
void LandingBurst(GameObject* object);

// A second Force (CounterGravity) for hovering.
struct ForceData* AddCounterGravityForce(GameObject* object);
struct ForceData* CounterGravityForce(GameObject* object);
void RemoveCounterGravityForce(GameObject* object);

// Hit boxes: the first CollisionBox of the object.
struct HitBox {
    double offsetX, offsetY, width, height;
};
// mirrored: the x offset lies on the forward side.
void AddHitBox(GameObject* object, const HitBox& box, bool mirrored = true);
void RemoveHitBox(GameObject* object);

// How an attack treats what its hit box touches (objects in HitList are
// skipped, the others added): a random push k·hx·v.x/mass, k·vy/mass with k
// in [0.7, 1]; players are pushed and never damaged; others with Health take
// damage.
struct HitRule {
    double hxPlayers, vyPlayers, hxOthers, vyOthers;
    int damage;
    bool zeroOnHit;         // the attacker stops when it damages something
    bool soundOnPlayers;    // ActionBluntHit on a pushed player
    bool soundOnOthers;     // ActionBluntHit on a damaged object
    bool stopAtPlayer;      // scanning ends at the first player (else riding players are skipped)
    bool setsHitSomething;
    bool randomPush = true;
};
void ScanHits(CharacterHeader& header, GameObject* object, const HitRule& rule);

// Movement pieces of the Default states.
// Left and Right accelerate across gravity while below topSpeed; with
// consultMoveFlags the wall flags of the Player component gate it.
void WalkLeftRight(GameObject* object, PlayerData& player, Vec2d& velocity, double acceleration, double topSpeed,
                   bool consultMoveFlags);
void ClearJumpingAtApex(GameObject* object, PlayerData& player, const Vec2d& velocity);
// Jump pressed on the ground: the jump starts (true).
bool StartJumpOnPress(GameObject* object, PlayerData& player);
// The variable boost: acceleration against gravity while the jump is held
// below heldSeconds, or released below tappedSeconds.
void JumpBoost(GameObject* object, PlayerData& player, Vec2d& velocity, double acceleration, float heldSeconds,
               float tappedSeconds);

// One contact of the character's object: collectables, checkpoints,
// InstantKill and environment effects. False when the object is none of them.
bool TouchSharedContact(GameObject* object, PlayerData& player, GameObject* other);
// Every contact of the last physics step, stopping once the player is down.
void HandleSharedContacts(GameObject* object, PlayerData& player);

// Health tint, hurt handling (not in the knock-out and death states), blink
// and capture. True when the state machine may run (not captured).
bool UpdateHurtAndCapture(CharacterHeader& header, GameObject* object, PlayerData& player, bool keepOverlay);
// Dodge pressed while ready: the dodge state is requested.
void RequestDodgeOnPress(CharacterHeader& header, GameObject* object);
void SetBodyBox(GameObject* object, Vec2d size, double offsetY);
// The Health change recorded since the last read is undone.
void UndoPendingHealthChange(GameObject* object);

// Shared state handlers; the component's data begins with CharacterHeader.
void ResetStateTimer(void* character, GameObject* object);
void SetDodgeReady(void* character, GameObject* object);
void GroundPoundEndUpdate(void* character, GameObject* object);  // after 0.3 s back to Default
void DodgeEnter(void* character, GameObject* object);            // hop, step back, immune
void DodgeFlipUpdate(void* character, GameObject* object);       // flip, after 0.4 s back to Default
void DodgeWaitUpdate(void* character, GameObject* object);       // after 0.4 s back to Default
void DodgeExit(void* character, GameObject* object);
void PushedEnter(void* character, GameObject* object);
void PushedUpdate(void* character, GameObject* object);  // after 0.5 s: knock-out or Default
void SpawnEnter(void* character, GameObject* object);
void SpawnUpdate(void* character, GameObject* object);  // grows back to the saved scale
void SpawnExit(void* character, GameObject* object);
void RevivingUpdate(void* character, GameObject* object);
void KnockOutEnter(void* character, GameObject* object);
void KnockOutUpdate(void* character, GameObject* object);
void KnockOutExit(void* character, GameObject* object);
void DeadOnGroundEnter(void* character, GameObject* object);
void InstantDeathEnter(void* character, GameObject* object);
void InstantDeathUpdate(void* character, GameObject* object);
void InstantDeathExit(void* character, GameObject* object);
// End of an attack: timer 0, hit box removed, gravity restored, friction on.
void AttackExit(void* character, GameObject* object);
// Landing of a ground pound: thud, hit box removed, dust and stars.
void PoundLandingExit(void* character, GameObject* object);
