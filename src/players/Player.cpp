/*
 * Binds input devices and characters to player objects through PlayerSlots, and holds the rules
 * the characters share. Joining fills a slot, then SpawnPlayers and RespawnAt have CreatePlayer
 * build an object for each joined slot without a living one. From the object, PlayerData's Slot
 * leads back to the device and the character row. Input edges pass through two bit masks that
 * BeginPlayerInputRun must refresh before each update run. Hits arrive through the health's
 * lastChange and the slot's pending cause, and ReadHurt turns both into an outcome for the
 * character to act on.
 */
#include "players/Player.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "render/Camera.h"
#include "physics/Collision.h"
#include "objects/Component.h"
#include "base/ErrorLog.h"
#include "render/FramesChangerComponent.h"
#include "base/GameRandom.h"
#include "base/GameFlags.h"
#include "ai/HealthComponent.h"
#include "base/Input.h"
#include "physics/KeyFrameComponent.h"
#include "persistence/LevelInfoIO.h"
#include "base/LevelText.h"
#include "objects/Object.h"
#include "objects/ObjectHooks.h"
#include "players/Offscreen.h"
#include "render/OverlayTextureComponent.h"
#include "render/ParticleEmitter.h"
#include "physics/Physics.h"
#include "physics/PhysicsComponent.h"
#include "players/PlayerComponent.h"
#include "physics/Quadtree.h"
#include "players/CharacterCommon.h"
#include "players/DefaultPlayer.h"
#include "physics/SimpleCollision.h"
#include "audio/SoundComponent.h"
#include "base/FrameClock.h"

PlayerSlot PlayerSlots[kPlayerSlotCount];
bool KeyboardJoined = false;
int RespawnCount = 0;

namespace {

// A counted hit's flash: green and blue drop to this, and come back at
// this many units per second up to the hurt tint.
constexpr float kHitFlashShade = 0.1f;
constexpr float kHitFlashRecovery = 2.0f;
constexpr float kHurtShade = 0.5f;

constexpr const char* kModule = "src\\Player";
constexpr double kPlayerScale = 5.0;
constexpr int kDefaultHealth = 2;
constexpr float kBlinkSeconds = 2.0f;
constexpr int kMashesToEscape = 6;


void PlayOnObject(GameObject* object, soundFX effect) { PlayObjectSoundEffect(object, effect); }
void RestartOnObject(GameObject* object, soundFX effect) { RestartObjectSoundEffect(object, effect); }
void NoCollect(GameObject*, int) {}
int NoCheckpointState(GameObject*) { return 0; }
void NoObjectCall(GameObject*) {}
void NoEffect(GameObject*, GameObject*) {}
bool NotJetStream(const GameObject*) { return false; }

// The keyframed host that drives an object's path, if it is live.
KeyframedHostData* PathHostOf(GameObject* object) {
    // Two steps: the object's KeyframedMovement names a host object, and that object must still
    // exist and carry a KeyframedHost. Null when any link is absent.
    auto* movement = GetComponentData<KeyframedMovementData>(object, ComponentType::KeyframedMovement);
    if (movement == nullptr) return nullptr;
    GameObject* host = GetObject(movement->Host);
    return host != nullptr ? GetComponentData<KeyframedHostData>(host, ComponentType::KeyframedHost) : nullptr;
}
bool NodeOnLiveRail(GameObject* node) { return PathHostOf(node) != nullptr; }
void ResumeHostOf(GameObject* object) {
    KeyframedHostData* host = GetComponentData<KeyframedHostData>(object, ComponentType::KeyframedHost);
    // The object's own host wins; its path's host is tried only when it has none.
    if (host == nullptr) host = PathHostOf(object);
    if (host != nullptr) host->Paused = false;
}

// Every entry gets a function, so callers such as ReadHurt can call through the table without a
// null check.
PlayerCallTable DefaultPlayerCalls() {
    PlayerCallTable t{};
    t.playSound = PlayOnObject;
    t.restartSound = RestartOnObject;
    t.collect = NoCollect;
    t.checkpointState = NoCheckpointState;
    t.touchCheckpoint = NoObjectCall;
    t.applyEnvironmentEffect = NoEffect;
    t.isJetStream = NotJetStream;
    t.nodeOnLiveRail = NodeOnLiveRail;
    t.resumeKeyframedHost = ResumeHostOf;
    return t;
}

PlayerCallTable& Calls() {
    // Built on first use, so the table is ready whichever module asks for it first.
    static PlayerCallTable table = DefaultPlayerCalls();
    return table;
}

CharacterCallTable DefaultCharacters() {
    CharacterCallTable t{};
    // Each row starts as the test character, so a lookup of a character nobody installed still
    // yields a usable row.
    for (CharacterKind& row : t.rows) row = DefaultCharacter();
    return t;
}

bool SlotUsesDevice(int device) {
    for (const PlayerSlot& s : PlayerSlots) {
        if (s.joined && s.device == device) return true;
    }
    return false;
}

void JoinSlot(int device) {
    // The slot is filled in before SpawnPlayers, which only looks at joined slots. Outside the
    // playable states no object is made yet: the binding stays, and a later SpawnPlayers call
    // creates the player. With all slots taken nothing happens.
    const int slot = FirstFreeSlot();
    if (slot < 0) return;
    PlayerSlots[slot].device = device;
    PlayerSlots[slot].joined = true;
    SpawnPlayers();
}

bool AnyKeyboardActionPressed() {
    for (int a = 0; a < InputActionCount; ++a) {
        if (KeyboardInput.pressed[a]) return true;
    }
    return false;
}

// The two variants of each action, or one.
struct ActionPair {
    InputActions first;
    InputActions second;
};
ActionPair ActionsOf(PlayerAction action) {
    switch (action) {
        case PlayerAction::Left: return {InputActions::Left1, InputActions::Left2};
        case PlayerAction::Right: return {InputActions::Right1, InputActions::Right2};
        case PlayerAction::Up: return {InputActions::Up1, InputActions::Up2};
        case PlayerAction::Down: return {InputActions::Down1, InputActions::Down2};
        case PlayerAction::Jump: return {InputActions::Jump1, InputActions::Jump2};
        case PlayerAction::Run: return {InputActions::Run1, InputActions::Run2};
        // Actions with a single input return it twice, so callers can test both halves without a
        // special case.
        case PlayerAction::Action: return {InputActions::Action, InputActions::Action};
        case PlayerAction::Dodge: return {InputActions::Dodge, InputActions::Dodge};
    }
    return {InputActions::Action, InputActions::Action};
}

bool ValidDevice(int device) { return IsInputDevice(device); }

bool* HeldTable(int device) { return HeldTableOf(device); }
bool* ReleasedTable(int device) { return ReleasedTableOf(device); }

// The right hand's Jump key, pressed while the whole keyboard pressed
// nothing: a second player at the same keyboard.
bool RightHandAsksToJoin() {
    return KeyboardHalves[1].pressed[EnumValue(InputActions::Jump1)] && !AnyKeyboardActionPressed();
}

int SlotOfDevice(int device) {
    for (int i = 0; i < kPlayerSlotCount; ++i) {
        if (PlayerSlots[i].joined && PlayerSlots[i].device == device) return i;
    }
    return -1;
}

// Bits of PlayerData's press masks: presses first, releases after them.
std::uint16_t PressBit(PlayerAction action) { return static_cast<std::uint16_t>(1u << static_cast<int>(action)); }
// Presses take bits 0 to 7 and releases bits 8 to 15, so Jump (4) uses bit 4 for its press and bit
// 12 for its release. The eight actions fill the 16-bit mask exactly; a ninth would need a wider
// type here and in PlayerData.
std::uint16_t ReleaseBit(PlayerAction action) {
    return static_cast<std::uint16_t>(1u << (kPlayerActionCount + static_cast<int>(action)));
}

// A one-frame edge of the player's device, read once per frame as described
// in the header: muted when an earlier run read it, remembered when true.
bool ReadEdge(GameObject* object, std::uint16_t bit, bool edge) {
    PlayerData* p = PlayerOf(object);
    // PressesMuted is fixed at the start of a run, while reads are recorded in PressesRead. Asking
    // twice in one run therefore gives the same answer, and only a later run of the frame sees the
    // edge as used.
    if (p == nullptr || (p->PressesMuted & bit) != 0) return false;
    if (edge) p->PressesRead = static_cast<std::uint16_t>(p->PressesRead | bit);
    return edge;
}

}  // namespace

PlayerCallTable& PlayerCalls() { return Calls(); }
void ResetPlayerCalls() { Calls() = DefaultPlayerCalls(); }

CharacterCallTable& CharacterCalls() {
    static CharacterCallTable table = DefaultCharacters();
    return table;
}
const CharacterKind& CharacterRow(CharacterID character) {
    const int index = EnumValue(character);
    // An identifier outside the table falls back to row 0, so the returned reference is always
    // valid.
    if (index < 0 || index >= EnumValue(CharacterID::Last)) return CharacterCalls().rows[0];
    return CharacterCalls().rows[index];
}
void ResetCharacters() { CharacterCalls() = DefaultCharacters(); }

// Slot i gets character i + 1. The object id is dropped without destroying the object, so live
// players have to be dealt with elsewhere.
void ResetPlayerSlots() {
    for (int i = 0; i < kPlayerSlotCount; ++i) {
        PlayerSlot& s = PlayerSlots[i];
        s.device = kUnassignedDevice;
        s.character = static_cast<CharacterID>(i + 1);
        s.joined = false;
        s.paused = false;
        s.spare = 0;
        s.object = -1;
    }
    KeyboardJoined = false;
}

void ClearPlayerStatistics() {
    for (PlayerSlot& s : PlayerSlots) {
        for (int& n : s.notes) n = 0;
        for (int& e : s.eggs) e = 0;
        s.token = 0;
        // Without a last cause and with the count at zero, the level starts as if no hit had
        // landed yet.
        s.pendingHitCause = s.lastHitCause = nullptr;
        s.hitsTaken = 0;
        s.mediumNotes = s.bigNotes = s.coins = s.bills = 0;
    }
}

void JoinPlayers() {
    for (int c = 0; c < ControllerSlotCount; ++c) {
        if (ControllerSlotInUse(c) && !SlotUsesDevice(c)) JoinSlot(c);
    }
    // A free slot is required before KeyboardJoined is set; otherwise a press while the table is
    // full would use up the flag without anyone joining.
    if (!KeyboardJoined && (AnyKeyboardActionPressed() || RightHandAsksToJoin()) && FirstFreeSlot() >= 0) {
        KeyboardJoined = true;
        JoinSlot(kKeyboardDevice);
        // Leaving here keeps one press from doing two things: a right-hand Jump that has just
        // joined the whole keyboard must not also split it below.
        return;
    }
    // One keyboard player holds both hands' keys; a second one at the same
    // keyboard takes the right hand and leaves the first the left.
    const int whole = SlotOfDevice(kKeyboardDevice);
    // The free slot is checked before the first player is cut down to the left hand, so the
    // keyboard is split only when a second player can take the other half. After the split no slot
    // holds the whole keyboard, and this is not entered again.
    if (whole >= 0 && RightHandAsksToJoin() && FirstFreeSlot() >= 0) {
        PlayerSlots[whole].device = KeyboardLeftIndex;
        JoinSlot(KeyboardRightIndex);
    }
}

void LeavePlayersOfDevice(int device) {
    for (PlayerSlot& s : PlayerSlots) {
        if (!s.joined || s.device != device) continue;
        // Destruction is only queued, so the id is cleared at once to keep the slot from handing
        // out an object that is about to go.
        if (GameObject* o = GetObject(s.object)) QueueDestroy(o);
        s.object = -1;
        s.joined = false;
        s.device = kUnassignedDevice;
    }
}

int JoinedCount() {
    int n = 0;
    for (const PlayerSlot& s : PlayerSlots) n += s.joined ? 1 : 0;
    return n;
}

int FirstFreeSlot() {
    for (int i = 0; i < kPlayerSlotCount; ++i) {
        if (!PlayerSlots[i].joined) return i;
    }
    return -1;
}

// Builds the object from the character's row. The order matters to the row's callbacks: the Player
// component and its Slot come first, addParts runs before the character's own component, and setUp
// runs last, when the slot already points at the object. Returns null for a slot or character out
// of range.
GameObject* CreatePlayer(int slot, double x, double y) {
    if (slot < 0 || slot >= kPlayerSlotCount) return nullptr;
    const int character = EnumValue(PlayerSlots[slot].character);
    if (character < 0 || character >= EnumValue(CharacterID::Last)) {
        ReportError("Had not accounted for this type of Player.", kModule, 396);
        return nullptr;
    }
    const CharacterKind& kind = CharacterCalls().rows[character];
    const bool worldMap = kind.walksTheMap;

    GameObject* o = CreateObject(kind.sprite, Layer::Players, 0, CollisionType::Rectangle, false, 0,
                                 CollisionLayer::Only_Collide_With_Not_Specified, x, y, kPlayerScale, kPlayerScale,
                                 1.0f, 1.0f, 1.0f, 1.0f, 0.0);
    o->Ghost = false;
    o->Collidable = true;

    if (auto* p = static_cast<PlayerData*>(AddComponent(o, ComponentType::Player)->data)) p->Slot = slot;
    if (auto* ph = static_cast<PhysicsData*>(AddComponent(o, ComponentType::Physics)->data)) {
        ph->Mass = worldMap ? 10.0 : 1.0;
    }
    if (auto* f = static_cast<ForceData*>(AddComponent(o, ComponentType::Force)->data)) {
        // On the map the force is not of type Gravity, so GravityOf gives (0, 0) and SetGravity
        // changes nothing for such a player.
        f->Type = worldMap ? ForceType::None : ForceType::Gravity;
        f->Value = WorldGravity;
    }
    // Map walkers have no Health component, which makes ReadHurt and UpdateHealthTint return early
    // for them.
    if (!worldMap) {
        if (auto* h = static_cast<HealthData*>(AddComponent(o, ComponentType::Health)->data)) {
            h->maxHealth = kDefaultHealth;
            h->health = kDefaultHealth;
        }
    }
    if (kind.frameTime > 0.0f) {
        ComponentRecord* r = AddComponent(o, ComponentType::FramesChanger);
        if (r != nullptr && r->data != nullptr) static_cast<FramesChangerData*>(r->data)->FrameTime = kind.frameTime;
    }
    AddComponent(o, ComponentType::CollisionTracker);
    o->HasCollisionBox = true;
    if (kind.setsCollision) {
        o->CollisionSize = kind.collisionSize;
        o->CollisionOffset = {0.0, kind.collisionOffsetY};
    } else {
        // Only the sideways offset is cleared here; the size and the vertical offset stay as
        // creation left them.
        o->CollisionOffset.x = 0.0;
    }
    if (kind.addParts != nullptr) kind.addParts(o);
    if (kind.component != ComponentType::None) AddComponent(o, kind.component);
    // Set before setUp, so code called from there can already reach the object through its slot.
    PlayerSlots[slot].object = o->Id;
    PlayerSlots[slot].joined = true;
    if (kind.setUp != nullptr) kind.setUp(o);
    // Comes after setUp so that the transform takes in whatever the callbacks changed.
    RefreshTransform(o, false);
    return o;
}

void SpawnPlayers() {
    // Players play in the levels and run about on the main menu's stage.
    const bool playable = CurrentGameState == GameState::Game || CurrentGameState == GameState::MainMenu;
    if (!playable || JoinedCount() == 0) return;
    RespawnCount += 1;
    Vec2d spawn{0.0, 0.0};
    // Without an active checkpoint, or when its object no longer exists, players appear around the
    // origin.
    if (CurrentLevelProgress.activeCheckpointId != -1) {
        if (GameObject* checkpoint = GetObject(CurrentLevelProgress.activeCheckpointId)) spawn = checkpoint->Position;
    }
    // A draw of 0 gives offsets of -1 and 0.5, a draw of 32767 gives 1 and 2.5, so players land to
    // either side of the point and above it. Both numbers are drawn even if no slot turns out to
    // need a new object, so the count of draws does not depend on who is down.
    const double r1 = static_cast<double>(GameRand()) / 16383.5 - 1.0;
    const double r2 = static_cast<double>(GameRand()) / 16383.5 + 0.5;
    RespawnAt(spawn.x + r1, spawn.y + r2);
}

void RespawnAt(double x, double y) {
    for (int i = 0; i < kPlayerSlotCount; ++i) {
        PlayerSlot& slot = PlayerSlots[i];
        if (!slot.joined) continue;
        GameObject* old = GetObject(slot.object);
        if (old != nullptr) {
            const PlayerData* p = PlayerOf(old);
            // A living player is left where it is, which lets JoinSlot call this for a newcomer
            // without disturbing the others.
            if (p != nullptr && !p->KnockedOut && !p->Dead) continue;
            QueueDestroy(old);
        }
        slot.respawned = true;
        GameObject* fresh = CreatePlayer(i, x, y + 0.5);
        // A respawned player blinks, invulnerable, for its first moments.
        if (PlayerData* p = PlayerOf(fresh)) {
            // Hurt makes ReadHurt undo health changes until UpdateHurtBlink ends it after
            // kBlinkSeconds. An instant kill still gets through. This applies to a slot's first
            // object as well as to later ones.
            p->Hurt = true;
            p->HurtTimer = 0.0f;
        }
    }
}

// Joined slots without a live object are passed over, so the result is also true when nobody has
// joined or no player object exists.
bool AllPlayersDown() {
    for (const PlayerSlot& s : PlayerSlots) {
        if (!s.joined) continue;
        GameObject* o = GetObject(s.object);
        if (o == nullptr) continue;
        const PlayerData* p = PlayerOf(o);
        if (p != nullptr && !p->KnockedOut && !p->Dead) return false;
    }
    return true;
}

GameObject* SlotObject(int slot) {
    if (slot < 0 || slot >= kPlayerSlotCount) return nullptr;
    return GetObject(PlayerSlots[slot].object);
}

PlayerData* PlayerOf(GameObject* object) {
    if (object == nullptr) return nullptr;
    return GetComponentData<PlayerData>(object, ComponentType::Player);
}

// Holds are not edges: they skip the press masks and read the same in every run of a frame.
bool PlayerHeld(GameObject* object, PlayerAction action) {
    const PlayerData* p = PlayerOf(object);
    const int device = p != nullptr ? DeviceOfPlayer(*p) : kUnassignedDevice;
    if (!ValidDevice(device)) return false;
    const ActionPair a = ActionsOf(action);
    return IsHeld(a.first, device) || IsHeld(a.second, device);
}

bool PlayerPressed(GameObject* object, PlayerAction action) {
    const PlayerData* p = PlayerOf(object);
    const int device = p != nullptr ? DeviceOfPlayer(*p) : kUnassignedDevice;
    if (!ValidDevice(device)) return false;
    const ActionPair a = ActionsOf(action);
    // Both variants are combined before the masks are consulted, so pressing the two keys of one
    // action in the same frame counts as a single press.
    return ReadEdge(object, PressBit(action), WasPressed(a.first, device) || WasPressed(a.second, device));
}

bool PlayerReleased(GameObject* object, PlayerAction action) {
    const PlayerData* p = PlayerOf(object);
    const int device = p != nullptr ? DeviceOfPlayer(*p) : kUnassignedDevice;
    if (!ValidDevice(device)) return false;
    const ActionPair a = ActionsOf(action);
    const bool* released = ReleasedTable(device);
    return ReadEdge(object, ReleaseBit(action), released[EnumValue(a.first)] || released[EnumValue(a.second)]);
}

void ActOnPress(GameObject* object, PlayerAction action) {
    if (PlayerData* p = PlayerOf(object)) {
        p->PressesRead = static_cast<std::uint16_t>(p->PressesRead | PressBit(action));
        // Setting the muted bit too is what makes the press read as false at once. With
        // PressesRead alone it would still read as true until the next run began.
        p->PressesMuted = static_cast<std::uint16_t>(p->PressesMuted | PressBit(action));
    }
}

void BeginPlayerInputRun(PlayerData& player, bool firstRunOfFrame) {
    // Example: the first run reads Jump as true and its bit enters PressesRead. The second run
    // copies that into PressesMuted and reads false. The next frame's first run empties both
    // masks.
    if (firstRunOfFrame) player.PressesRead = 0;
    player.PressesMuted = player.PressesRead;
}

int DeviceOfPlayer(const PlayerData& player) {
    // A slot out of range yields the unassigned device, which the input readers pass through
    // ValidDevice before touching a key table.
    if (player.Slot < 0 || player.Slot >= kPlayerSlotCount) return kUnassignedDevice;
    return PlayerSlots[player.Slot].device;
}

void ConsumeDownHold(GameObject* object) {
    const PlayerData* p = PlayerOf(object);
    const int device = p != nullptr ? DeviceOfPlayer(*p) : kUnassignedDevice;
    if (!ValidDevice(device)) return;
    bool* held = HeldTable(device);
    // This changes the device's own table, not the player, so everything else that reads this
    // device's table sees Down as let go too.
    held[EnumValue(InputActions::Down1)] = false;
    held[EnumValue(InputActions::Down2)] = false;
}

bool FacesLeft(const GameObject* object) { return object->Scale.x > 0.0; }
// Only the sign changes; the size survives, so a player at scale 5.0 turns right by becoming -5.0.
void FaceLeft(GameObject* object) { object->Scale.x = std::fabs(object->Scale.x); }
void FaceRight(GameObject* object) { object->Scale.x = -std::fabs(object->Scale.x); }

CharacterID CharacterOfObject(const GameObject* object) {
    // The cast is needed because GetComponent takes a non-const object; the component is only
    // read.
    const auto* p = static_cast<const PlayerData*>(GetComponent(const_cast<GameObject*>(object), ComponentType::Player));
    if (p == nullptr || p->Slot < 0 || p->Slot >= kPlayerSlotCount) return CharacterID::None;
    return PlayerSlots[p->Slot].character;
}

void RequestCharacterState(GameObject* object, int state) {
    // Nothing switches here. The request waits in nextState for the character's machine, and a
    // later request before then replaces it.
    if (CharacterHeader* header = CharacterHeaderOf(object)) header->machine.nextState = state;
}

// Tries the joined players in slot order. An overlap with the bottom player of a stack is what
// counts; the mount is then the stack's top, even if rider does not touch it. If player 0 carries
// player 1 and player 2 overlaps player 0, player 2 mounts player 1. Overlapping only player 1
// gives nothing, since player 1 is itself riding.
GameObject* RequestRide(GameObject* rider) {
    PlayerData* self = PlayerOf(rider);
    if (self == nullptr) return nullptr;
    for (int i = 0; i < kPlayerSlotCount; ++i) {
        if (!PlayerSlots[i].joined) continue;
        GameObject* candidate = SlotObject(i);
        if (candidate == nullptr || candidate == rider) continue;
        if (!RectOverlap(candidate->CollisionCorners, rider->CollisionCorners)) continue;
        // Climb the stack of riders to its top.
        GameObject* top = candidate;
        bool reachesSelf = false;
        // The step limit ends the climb even if the rider links form a loop.
        for (int guard = 0; guard < kPlayerSlotCount + 1; ++guard) {
            PlayerData* tp = PlayerOf(top);
            if (tp == nullptr || !tp->Ridden) break;
            GameObject* next = GetObject(tp->Rider);
            if (next == nullptr) break;
            if (next == rider) {
                reachesSelf = true;
                break;
            }
            top = next;
        }
        // Rider already sits somewhere on this stack. Mounting its top would close a loop, so the
        // whole request ends instead of moving on to the next slot.
        if (reachesSelf) return nullptr;
        // A rider is reached through the player at the bottom of its stack.
        const PlayerData* base = PlayerOf(candidate);
        if (base == nullptr || base->Riding) continue;
        PlayerData* mount = PlayerOf(top);
        if (mount == nullptr || IsDown(*mount)) continue;
        // Uses up the Jump press, so nothing later in this frame can take the same press for
        // another jump.
        ActOnPress(rider, PlayerAction::Jump);
        // Both ends of the link are set together: the climb above follows Ridden and Rider, while
        // the bottom-of-stack test relies on Riding.
        self->Riding = true;
        self->Mount = top->Id;
        mount->Ridden = true;
        mount->Rider = rider->Id;
        rider->TextureSlot = CharacterRow(CharacterOfObject(rider)).rideSprite;
        rider->Moved = true;
        self->ExitedRide = false;
        // Riders are drawn one layer behind their mount.
        const int layer = EnumValue(top->Layer) + 1;
        // On the last layer there is none further back, so the rider keeps the layer it has.
        if (layer < LayerCount) {
            rider->Layer = static_cast<Layer>(layer);
            QueueRecreate(rider);
        }
        return top;
    }
    return nullptr;
}

Vec2d GravityOf(GameObject* object) {
    if (auto* g = static_cast<ForceData*>(FindForce(object, ForceType::Gravity))) return g->Value;
    return {0.0, 0.0};
}

void SetGravity(GameObject* object, Vec2d value) {
    if (auto* g = static_cast<ForceData*>(FindForce(object, ForceType::Gravity))) g->Value = value;
}

// A hit that counts flashes the character deep red; the health tint brings
// it back to its hurt shade within a fifth of a second. (A colour, not a
// particle burst: bursts draw on the random generator recorded runs rely on.)
static void FlashHit(GameObject* object) {
    object->Color.g = kHitFlashShade;
    object->Color.b = kHitFlashShade;
}

// Handles what happened to the health since the last call. A change is zeroed as soon as it is
// read, so one hit is answered once. Damage is a negative change that is already in the health
// value when this runs.
HurtOutcome ReadHurt(GameObject* object, PlayerData& player, soundFX getHitSound) {
    HealthData* h = GetComponentData<HealthData>(object, ComponentType::Health);
    if (h == nullptr) return HurtOutcome::None;
    const int change = h->lastChange;
    h->lastChange = 0;
    if (change != 0) {
        if (player.Hurt) {
            // Takes the change back during the blink. With health 2 and a hit of -1 the value is 1
            // on entry, and 1 - (-1) restores 2. The clamp keeps the result within the health's
            // limits.
            h->health -= change;
            if (h->health < h->minHealth) h->health = h->minHealth;
            if (h->health > h->maxHealth) h->health = h->maxHealth;
        } else {
            Calls().playSound(object, getHitSound);
        }
    }
    // A hit during the blink does not count unless it is an instant kill, which the blink does not
    // stop.
    const bool counts = change < 0 && (!player.Hurt || change <= kInstantKillAmount);
    if (player.Slot >= 0 && player.Slot < kPlayerSlotCount) {
        PlayerSlot& slot = PlayerSlots[player.Slot];
        if (counts) {
            slot.lastHitCause = slot.pendingHitCause != nullptr ? slot.pendingHitCause : "a hit";
            ++slot.hitsTaken;
            FlashHit(object);
        }
        // Cleared whether or not the hit counted. NotePlayerHitCause only fills an empty field, so
        // an old cause left here would be blamed for the next hit.
        slot.pendingHitCause = nullptr;
    }
    // Tested on the change rather than the health, because the blink branch may just have restored
    // the health. It also comes before the knock-out test, so a killing hit is reported as such
    // even at minimum health.
    if (change <= kInstantKillAmount) return HurtOutcome::InstantDeath;
    // This holds on every call while the health stays at its minimum, so a character can receive
    // KnockOut repeatedly.
    if (h->health <= h->minHealth) return HurtOutcome::KnockOut;
    if (change < 0 && !player.Hurt) {
        player.Hurt = true;
        player.HurtTimer = 0.0f;
    }
    return HurtOutcome::None;
}

void EnterDeathPath(GameObject* object, PlayerData& player) {
    // Capture sets gravity to zero, so a player dying while held would otherwise hang in place.
    // Clearing Captured also makes UpdateCapture return false, which lets the state machine run.
    SetGravity(object, {0.0, -100.0});
    player.ExitedRide = false;
    player.Captured = false;
}

void UpdateHurtBlink(GameObject* object, PlayerData& player) {
    if (!player.Hurt) return;
    player.HurtTimer += FrameDelta;
    // Each 0.4 second cycle starts half transparent and ends opaque: 0.1 seconds in gives alpha
    // 0.5, 0.3 seconds in gives 1.0.
    object->Color.a = std::fmod(player.HurtTimer, 0.4f) > 0.2f ? 1.0f : 0.5f;
    if (player.HurtTimer > kBlinkSeconds) {
        // The last frame may fall in the transparent half, so full opacity is set explicitly.
        object->Color.a = 1.0f;
        player.Hurt = false;
    }
}

void UpdateHealthTint(GameObject* object) {
    const HealthData* h = GetComponentData<HealthData>(object, ComponentType::Health);
    if (h == nullptr) return;
    // Half a unit per second, so fading between 1.0 and the hurt shade of 0.5 takes one second
    // either way.
    const float step = FrameDelta / 2.0f;
    float& g = object->Color.g;
    float& b = object->Color.b;
    // Must come first: the branch for low health would lift a flash of 0.1 straight to 0.5 through
    // std::max, and the flash would last one frame. Here the climb takes 0.2 seconds.
    if (g < kHurtShade || b < kHurtShade) {  // a hit's flash fading out
        g = std::min(kHurtShade, g + kHitFlashRecovery * FrameDelta);
        b = std::min(kHurtShade, b + kHitFlashRecovery * FrameDelta);
    } else if (h->health < h->maxHealth) {
        g = std::max(kHurtShade, g - step);
        b = std::max(kHurtShade, b - step);
    } else {
        g = std::min(1.0f, g + step);
        b = std::min(1.0f, b + step);
    }
}

// Runs one frame of being held. The player has to press Left and Right in turn; a press on the
// wrong side is ignored and does not lower the count.
bool UpdateCapture(GameObject* object, PlayerData& player, Texture damageSprite, bool keepOverlay) {
    if (!player.Captured) return false;
    object->TextureSlot = damageSprite;
    // Applied on every captured frame, so a gravity change made elsewhere does not last while the
    // player is held.
    SetGravity(object, {0.0, 0.0});
    if (!keepOverlay && FindComponent(object, ComponentType::OverlayTexture) != nullptr) {
        RemoveComponent(object, ComponentType::OverlayTexture, 1);
    }
    StopParticleEmitters(object);
    const PlayerAction expected = player.MashRight ? PlayerAction::Right : PlayerAction::Left;
    if (PlayerPressed(object, expected)) {
        if (player.MashRight) {
            FaceRight(object);
        } else {
            FaceLeft(object);
        }
        player.MashRight = !player.MashRight;
        player.MashCount += 1;
    }
    // Checked in the same call as the press, so the sixth one frees the player at once. State 0 is
    // requested before returning false, and the machine that now runs again finds it waiting.
    if (player.MashCount < kMashesToEscape) return true;
    player.Captured = false;
    player.MashCount = 0;
    SetGravity(object, {0.0, -100.0});
    RequestCharacterState(object, 0);
    return false;
}

int CameraPlayerId(int slot) { return slot >= 0 && slot < kPlayerSlotCount ? PlayerSlots[slot].object : -1; }
bool CameraPlayerActive(const GameObject* object) {
    const auto* p = static_cast<const PlayerData*>(GetComponent(const_cast<GameObject*>(object), ComponentType::Player));
    return p != nullptr && !p->KnockedOut && !p->Dead;
}

// Slots stay joined, so the next RespawnAt finds no object for them and creates new ones.
void ForgetPlayerObjects() {
    for (PlayerSlot& s : PlayerSlots) s.object = -1;
}
void ResetRespawnCounter() { RespawnCount = 0; }
void PhysicsSetOnGround(GameObject* object) {
    PlayerData* p = PlayerOf(object);
    if (p == nullptr) return;
    // Set before the character's landed callback, which can therefore rely on it.
    p->OnGround = true;
    const CharacterKind& character = CharacterRow(CharacterOfObject(object));
    if (character.landed != nullptr) character.landed(object);
}
void PhysicsBlockMove(GameObject* object, bool right) {
    if (PlayerData* p = PlayerOf(object)) (right ? p->CanMoveRight : p->CanMoveLeft) = false;
}

// True means the hit may go ahead. A player lets the first one in and refuses others until the
// latch is cleared; objects that are not players have no latch and always accept.
bool TakePlayerHitLatch(GameObject* target) {
    PlayerData* player = PlayerOf(target);
    if (player == nullptr) return true;
    if (player->HitLatch) return false;
    player->HitLatch = true;
    return true;
}
void NotePlayerHitCause(GameObject* target, const char* cause) {
    const PlayerData* player = PlayerOf(target);
    if (player == nullptr || player->Slot < 0 || player->Slot >= kPlayerSlotCount) return;
    PlayerSlot& slot = PlayerSlots[player->Slot];
    // The first cause of the frame is the one whose hit the latch lets in.
    if (slot.pendingHitCause == nullptr) slot.pendingHitCause = cause;
}
bool IsDodgingPlayer(GameObject* object) {
    const PlayerData* player = PlayerOf(object);
    return player != nullptr && player->Dodging;
}
bool IsPlayerObject(GameObject* object) { return PlayerOf(object) != nullptr; }
