#pragma once
// The player table: four slots binding an input device and a character to a
// player object, joining, creating and respawning player objects, reading a
// slot's input, riding on another player, and the hurt, knock-out, blink,
// health-tint and capture rules every character follows.
// Uses: base, objects, physics, render, audio, persistence, ai, players.

#include "Enums.h"
#include "base/MathTypes.h"

struct GameObject;
struct PlayerData;

constexpr int kPlayerSlotCount = 4;
constexpr int kUnassignedDevice = -5;
constexpr int kKeyboardDevice = -1;

struct PlayerSlot {
    int device = kUnassignedDevice;  // -1 keyboard, -2/-3 its left/right hand, 0..3 a controller
    CharacterID character = CharacterID::Samson;
    bool joined = false;
    bool paused = false;  // the character update is suspended
    int spare = 0;
    int object = -1;      // identifier of the slot's player object
    // Per-level item statistics, cleared when a level starts and scored at
    // its end.
    int notes[7] = {};    // small note counts, red to purple
    int eggs[3] = {};
    int token = 0;
    int mediumNotes = 0;
    int bigNotes = 0;
    int coins = 0;
    int bills = 0;
    bool respawned = false;
    // What is hitting the player this frame, and what the last hit that
    // counted came from (a short name; null before the first), with the
    // number of counted hits this level: the display flashes on a new one.
    const char* pendingHitCause = nullptr;
    const char* lastHitCause = nullptr;
    int hitsTaken = 0;
};

extern PlayerSlot PlayerSlots[kPlayerSlotCount];
extern bool KeyboardJoined;
// Respawns since the last state change; the game-state manager zeroes it.
extern int RespawnCount;

// Devices and characters back to their defaults; statistics are kept.
void ResetPlayerSlots();
void ClearPlayerStatistics();

void JoinPlayers();
// The players of a device that has gone for good (a network player who left):
// their objects are queued for destruction and their slots are free again.
void LeavePlayersOfDevice(int device);
int JoinedCount();
int FirstFreeSlot();
GameObject* CreatePlayer(int slot, double x, double y);
void SpawnPlayers();
void RespawnAt(double x, double y);
bool AllPlayersDown();

// The slot's live player object, or null.
GameObject* SlotObject(int slot);
PlayerData* PlayerOf(GameObject* object);

// A player's input: every action but Action and Dodge has two variants.
enum class PlayerAction { Left, Right, Up, Down, Jump, Run, Action, Dodge };
constexpr int kPlayerActionCount = 8;
// What the player object's device holds down, and what it pressed (or let
// go) this frame. Slot players run twice a frame; a press that one run read
// as true has been acted on, and later runs of the same frame read it as
// false, so a press is acted on once and is there for the first update that
// looks at it. ActOnPress uses a press up at once, for the rest of the frame.
bool PlayerHeld(GameObject* object, PlayerAction action);
bool PlayerPressed(GameObject* object, PlayerAction action);
bool PlayerReleased(GameObject* object, PlayerAction action);
void ActOnPress(GameObject* object, PlayerAction action);
// The start of one run of the player's update: the first run of a frame
// forgets the last frame's presses, a later run mutes what earlier ones read.
void BeginPlayerInputRun(PlayerData& player, bool firstRunOfFrame);
int DeviceOfPlayer(const PlayerData& player);
// Down reads as let go until it is pressed again.
void ConsumeDownHold(GameObject* object);

// Facing: a positive x scale faces left.
bool FacesLeft(const GameObject* object);
void FaceLeft(GameObject* object);
void FaceRight(GameObject* object);

// The ride request: mounts the top of the stack of a player overlapping
// rider. Returns the mount, or null.
GameObject* RequestRide(GameObject* rider);
// Asks a player object's character to go to state (its machine's next state).
void RequestCharacterState(GameObject* object, int state);
// A player object's character (None when it has no slot).
CharacterID CharacterOfObject(const GameObject* object);

// The first Gravity force's value, or (0, 0) without one.
Vec2d GravityOf(GameObject* object);
void SetGravity(GameObject* object, Vec2d value);

// Shared hurt handling. Reads and resets the health's last change; returns
// what the character must start.
enum class HurtOutcome { None, InstantDeath, KnockOut };
HurtOutcome ReadHurt(GameObject* object, PlayerData& player, soundFX getHitSound);
// Both death paths restore gravity and clear ExitedRide and Captured.
void EnterDeathPath(GameObject* object, PlayerData& player);
void UpdateHurtBlink(GameObject* object, PlayerData& player);
void UpdateHealthTint(GameObject* object);
// While captured: damage sprite, no gravity, mash to escape. True while still
// captured (the state machine must not run); on escape the character is sent
// to its default state (0).
bool UpdateCapture(GameObject* object, PlayerData& player, Texture damageSprite, bool keepOverlay);

// Calls into modules that build on the players, each a no-op (or false)
// until its owner installs it.
struct PlayerCallTable {
    void (*playSound)(GameObject* object, soundFX effect);
    // Starts effect again on the object's Sound component already playing
    // it, or on a new one: a repeated hit sound stays one sound.
    void (*restartSound)(GameObject* object, soundFX effect);
    void (*collect)(GameObject* collectable, int slot);
    int (*checkpointState)(GameObject* checkpoint);  // CheckPointState value
    void (*touchCheckpoint)(GameObject* checkpoint);
    void (*applyEnvironmentEffect)(GameObject* effectObject, GameObject* player);
    bool (*isJetStream)(const GameObject* object);
    // The camera node rides a keyframed path whose host is live (default:
    // its KeyframedMovement's host exists and has a KeyframedHost).
    bool (*nodeOnLiveRail)(GameObject* node);
    // The keyframed host that drives this object resumes (default: its own
    // KeyframedHost, else its path's host).
    void (*resumeKeyframedHost)(GameObject* object);
};
PlayerCallTable& PlayerCalls();
void ResetPlayerCalls();

// One character as the shared player code sees it. Each character module
// describes itself (its ...Character() function); start-up puts the rows into the
// character table, indexed by CharacterID. A row nobody filled is the test
// character's.
struct CharacterKind {
    Texture sprite;              // at creation
    bool setsCollision;          // else the collision box keeps its size
    Vec2d collisionSize;
    double collisionOffsetY;
    float frameTime;             // seconds per animation frame, 0: no FramesChanger
    ComponentType component;     // the character's own component (None: none)
    bool walksTheMap;            // heavy, no gravity, no health
    Texture rideSprite;          // sitting on another player
    Vec2d rideSeat;              // a rider's place above this character (x behind its facing)
    void (*addParts)(GameObject* object);  // components added before its own (may be null)
    void (*setUp)(GameObject* object);     // after its component is added (may be null)
    void (*update)(GameObject* object);    // the character's per-frame update
    void (*offGround)(GameObject* object); // each main update while not on the ground (may be null)
    void (*landed)(GameObject* object);    // each ground contact of the physics step (may be null)
};
struct CharacterCallTable {
    CharacterKind rows[EnumValue(CharacterID::Last)];
};
CharacterCallTable& CharacterCalls();
const CharacterKind& CharacterRow(CharacterID character);
void ResetCharacters();

// Entries for the camera, physics, object-model and game-state tables.
int CameraPlayerId(int slot);
bool CameraPlayerActive(const GameObject* object);
void ForgetPlayerObjects();
void ResetRespawnCounter();
void PhysicsSetOnGround(GameObject* object);
void PhysicsBlockMove(GameObject* object, bool right);
bool TakePlayerHitLatch(GameObject* target);
void NotePlayerHitCause(GameObject* target, const char* cause);
bool IsDodgingPlayer(GameObject* object);
bool IsPlayerObject(GameObject* object);

