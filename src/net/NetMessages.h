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

constexpr std::uint8_t NetProtocolVersion = 1;
constexpr std::uint16_t NetDefaultPort = 27415;

// Limits a decoder enforces before it stores anything.
constexpr int NetMaxDevices = 4;            // input sources one receiver brings
constexpr int NetInputHistory = 8;          // frames repeated in every input message
constexpr int NetMaxSnapshotObjects = 8192; // entries or removals in one snapshot
constexpr int NetMaxObjectId = 1 << 20;     // host object identifiers above this are refused
constexpr int NetMaxLevelName = 64;         // characters
constexpr std::size_t NetMaxMessageBytes = 1 << 20;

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

// One drawn object as a receiver shows it.
struct NetObjectState {
    std::int32_t id = -1;  // the host's identifier
    std::uint8_t layer = 0;
    std::uint16_t texture = 0;
    std::uint16_t frame = 0;
    float x = 0, y = 0, scaleX = 0, scaleY = 0, rotation = 0;
    std::uint8_t color[4] = {0, 0, 0, 0};
};

// Which groups of an object's fields an entry carries.
enum NetObjectField : std::uint8_t {
    NetFieldLook = 1,      // layer and texture
    NetFieldFrame = 2,
    NetFieldPosition = 4,
    NetFieldScale = 8,
    NetFieldRotation = 16,
    NetFieldColor = 32,
    NetFieldAll = 63,
};

struct NetObjectEntry {
    NetObjectState state;
    std::uint8_t fields = NetFieldAll;
};

struct NetCameraState {
    float x = 0, y = 0, zoomX = 0.1f, zoomY = 0.1f;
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
