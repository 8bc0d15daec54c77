#pragma once
// The messages of network play and their byte format: plain structs, one
// encoder and one checking decoder per message. Nothing here touches the
// network, the objects or a file, so the decoder can be fed any bytes (the
// fuzz target does). Every message starts with the magic "QF", the protocol
// version and the type byte (NetMessage); numbers are little-endian, floats
// IEEE single precision. The format is described in docs/network.md.
// Uses: base, objects (the layer count), render (the camera count).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Enums.h"
#include "render/Camera.h"

constexpr std::uint8_t NetProtocolVersion = 2;
constexpr std::uint16_t NetDefaultPort = 27415;

// Limits a decoder enforces before it stores anything.
constexpr int NetMaxDevices = 4;            // input sources one receiver brings
constexpr int NetInputHistory = 8;          // frames repeated in every input message
constexpr int NetMaxSnapshotObjects = 8192; // entries or removals in one snapshot
constexpr int NetMaxObjectId = 1 << 20;     // host object identifiers above this are refused
constexpr int NetMaxLevelName = 64;         // characters
constexpr std::size_t NetMaxMessageBytes = 1 << 20;
constexpr int NetMaxOverlays = 16;              // overlay textures of one object
constexpr int NetMaxEmitters = 8;               // particle emitters of one object
constexpr int NetMaxObjectParticles = 2048;     // live particles of one object
constexpr int NetMaxSnapshotParticles = 8192;   // live particles in one snapshot
constexpr int NetMaxEffectText = 255;           // characters of a shader effect's settings
constexpr int NetMaxSoundEvents = 32;           // sound events in one snapshot

// What one input source held, pressed and released in one frame, one bit
// per InputActions value.
struct NetDeviceInput {
    std::uint32_t held = 0;
    std::uint32_t pressed = 0;
    std::uint32_t released = 0;
};

struct NetInputFrame {
    NetDeviceInput devices[NetMaxDevices];
};

// Receiver to host, every frame, unreliable: the newest frame first and up
// to NetInputHistory - 1 older ones, so a lost datagram loses no press.
struct NetInputMessage {
    std::uint32_t newestFrame = 0;     // receiver frame number of frames[0]; counts from 1
    std::uint32_t ackedSnapshot = 0;   // newest snapshot the receiver shows; 0 none
    std::uint8_t deviceCount = 0;      // 1..NetMaxDevices
    std::uint8_t frameCount = 0;       // 1..NetInputHistory, at most newestFrame
    NetInputFrame frames[NetInputHistory];
};

// One overlay texture of an object: its own fields, placed on the object
// by the receiver's renderer as on the host.
struct NetOverlayState {
    std::uint16_t texture = 0;
    std::uint16_t frame = 0;
    float offsetX = 0, offsetY = 0, scaleAddX = 0, scaleAddY = 0, rotationAdd = 0;
    std::uint8_t color[4] = {0, 0, 0, 0};
    std::uint8_t inFront = 0;  // 0 or 1
    bool operator==(const NetOverlayState&) const = default;
};

// One live particle of one of an object's emitters, where the host drew it.
struct NetParticleState {
    std::uint8_t emitter = 0;  // 0-based among the object's emitters
    std::uint16_t texture = 0;
    std::uint16_t frame = 0;
    float x = 0, y = 0, scaleX = 0, scaleY = 0, rotation = 0;
    std::uint8_t color[4] = {0, 0, 0, 0};
    bool operator==(const NetParticleState&) const = default;
};

// One drawn object as a receiver shows it.
struct NetObjectState {
    std::int32_t id = -1;  // the host's identifier
    std::uint8_t layer = 0;
    std::uint16_t texture = 0;
    std::uint16_t frame = 0;
    float x = 0, y = 0, scaleX = 0, scaleY = 0, rotation = 0;
    std::uint8_t color[4] = {0, 0, 0, 0};
    // Its shader effect: the ComponentType value (0 none) and its settings
    // as a level file writes them (printable ASCII). The receiver runs the
    // effect itself, so an animated effect is sent when its kind changes.
    std::uint8_t effect = 0;
    std::string effectText;
    std::vector<NetOverlayState> overlays;
    // Its emitters (in instance order), which of them draw in front (bit i
    // for emitter i) and their live particles.
    std::uint8_t emitters = 0;
    std::uint8_t emittersInFront = 0;
    std::vector<NetParticleState> particles;
};

// Which groups of an object's fields an entry carries.
enum NetObjectField : std::uint16_t {
    NetFieldLook = 1,      // layer and texture
    NetFieldFrame = 2,
    NetFieldPosition = 4,
    NetFieldScale = 8,
    NetFieldRotation = 16,
    NetFieldColor = 32,
    NetFieldEffect = 64,
    NetFieldOverlays = 128,
    NetFieldParticles = 256,  // emitters, which draw in front, and the particles
    NetFieldAll = 511,
};

struct NetObjectEntry {
    NetObjectState state;
    std::uint16_t fields = NetFieldAll;
};

struct NetCameraState {
    float x = 0, y = 0, zoomX = 0.1f, zoomY = 0.1f, rotation = 0;
};

// What the host's players hear, as events the receiver plays itself.
enum class NetSoundKind : std::uint8_t {
    EffectStarted,     // a one-shot sound effect on an object
    SustainedStarted,  // an effect that holds until it is stopped
    EffectStopped,     // a sustained effect on an object ended
    DialogueStarted,  // the narration
    DialogueStopped,
    Count,
};
struct NetSoundEvent {
    std::uint32_t serial = 0;  // counts from 1 over the host's session
    NetSoundKind kind = NetSoundKind::EffectStarted;
    std::uint16_t index = 0;   // soundFX value, or dialog value
    std::int32_t object = -1;  // host identifier of the noisy object, -1 none
    std::uint8_t layer = 0;    // where it happened, for the receiver's panning
    float x = 0, y = 0;
    bool operator==(const NetSoundEvent&) const = default;
};

// Host to receiver, every frame, unreliable: the difference between the
// host's drawn objects now and the snapshot `baseline` the receiver last
// confirmed (0: from nothing).
struct NetSnapshot {
    std::uint32_t sequence = 0;  // counts from 1
    std::uint32_t baseline = 0;  // older than sequence, or 0
    NetCameraState cameras[CameraCount];
    std::vector<std::int32_t> removed;   // identifiers gone since the baseline
    std::vector<NetObjectEntry> entries; // objects new or changed since the baseline
    // Audio: the tune the host's music channel plays (music value, 0 none)
    // and the sound events of the last frames (each repeated in the
    // snapshots that follow it for a few frames, against loss).
    std::uint16_t music = 0;
    std::vector<NetSoundEvent> sounds;
};

// The reliable messages.
struct NetHello {
    std::uint8_t deviceCount = 1;  // 1..NetMaxDevices
};
struct NetWelcome {
    std::uint8_t receiverNumber = 0;  // 1..3, shown to the receiver
};
struct NetStateChange {
    GameState state = GameState::MainMenu;
    std::string levelName;  // printable ASCII, at most NetMaxLevelName
    bool paused = false;    // the host's game is paused (its pause menu shows)
};
struct NetFarewellMessage {
    NetFarewell reason = NetFarewell::HostLeft;
};

// What a decoder found wrong, or Ok.
enum class NetDecodeResult {
    Ok,
    TooShort,      // fewer bytes than the message needs
    TooLong,       // bytes left over, or above NetMaxMessageBytes
    BadMagic,
    WrongVersion,
    WrongType,     // not the type the caller asked for, or unknown
    BadValue,      // a count, enumerator, identifier or float out of range
};
const char* NetDecodeResultText(NetDecodeResult result);

// The header alone: checks size, magic and version, yields the type.
NetDecodeResult DecodeNetHeader(const std::uint8_t* data, std::size_t size, NetMessage& type);

std::vector<std::uint8_t> EncodeNetHello(const NetHello& message);
std::vector<std::uint8_t> EncodeNetWelcome(const NetWelcome& message);
std::vector<std::uint8_t> EncodeNetRefused(const NetFarewellMessage& message);
std::vector<std::uint8_t> EncodeNetGoodbye(const NetFarewellMessage& message);
std::vector<std::uint8_t> EncodeNetStateChange(const NetStateChange& message);
std::vector<std::uint8_t> EncodeNetInput(const NetInputMessage& message);
std::vector<std::uint8_t> EncodeNetSnapshot(const NetSnapshot& message);

// Each decoder checks the whole message; on anything but Ok the output is
// unspecified and must not be used.
NetDecodeResult DecodeNetHello(const std::uint8_t* data, std::size_t size, NetHello& out);
NetDecodeResult DecodeNetWelcome(const std::uint8_t* data, std::size_t size, NetWelcome& out);
NetDecodeResult DecodeNetFarewell(const std::uint8_t* data, std::size_t size, NetFarewellMessage& out);
NetDecodeResult DecodeNetStateChange(const std::uint8_t* data, std::size_t size, NetStateChange& out);
NetDecodeResult DecodeNetInput(const std::uint8_t* data, std::size_t size, NetInputMessage& out);
NetDecodeResult DecodeNetSnapshot(const std::uint8_t* data, std::size_t size, NetSnapshot& out);
