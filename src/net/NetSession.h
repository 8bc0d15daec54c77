#pragma once
// Network play: one machine hosts and runs the game; up to three receivers
// send their players' input every frame and show what the host draws.
//
// Host: each receiver's input sources take free controller slots of the
// input tables, so their players join and play exactly as local pads do;
// every frame the host sends each receiver a snapshot of its drawn objects
// and cameras, as the difference from the last snapshot that receiver
// confirmed; screen and level changes go on the reliable channel.
// Receiver: sends its keyboard's and pads' actions every frame (with the
// seven frames before, against loss) and, in the RemotePlay state, shows
// each snapshot as plain objects without behaviour ("mirrors").
// The main loop calls NetBeforeFrame after the event pump and NetAfterFrame
// after the game-state step. Upward calls go through NetCalls.
// Uses: base, objects, render, audio, players, net.

#include <cstdint>
#include <string>
#include <vector>

#include "Enums.h"
#include "audio/SoundComponent.h"
#include "net/NetMessages.h"

struct GameObject;

enum class NetRole { None, Host, Receiver };

// Calls into the screens. Each defaults to doing nothing.
struct NetCallTable {
    void (*receiverAccepted)();                 // a receiver's host said welcome: show the host's game
    void (*receiverEnded)(const char* message);  // a receiver's game ended (host gone, refused, unreachable)
};
NetCallTable& NetCalls();
void ResetNetCalls();

// Opening fails (false, with an error line) when the port or address cannot
// be used; either replaces any session that runs.
bool StartHosting(std::uint16_t port);
bool StartJoining(const std::string& address, std::uint16_t port);
// Says goodbye to the other side(s) and closes; the host's network players leave.
void StopNetworkPlay();
NetRole CurrentNetRole();
// What a receiver that left its host's game is told on the menu.
constexpr const char* NetLeftMessage = "You left the host's game.";

void NetBeforeFrame();
void NetAfterFrame();

// The RemotePlay state of a receiver: its init drops every object of the
// previous screen so the host's can be shown; shutdown forgets the mirrors.
void RemotePlayInit();
void RemotePlayShutdown();

// The host passes on what its players hear: the sound module's event calls
// that record each sound for the receivers (installed at start-up).
SoundEventCallTable NetSoundEventCalls();

// What the screens and the tests read.
struct NetStatus {
    NetRole role = NetRole::None;
    // Host.
    int receivers = 0;                    // welcomed receivers
    std::uint64_t snapshotBytesSent = 0;  // all receivers together
    std::uint32_t snapshotsSent = 0;
    std::uint32_t badMessages = 0;        // messages refused by a decoder or out of order of the session
    // Receiver.
    bool welcomed = false;
    std::uint8_t receiverNumber = 0;
    std::uint32_t shownSnapshot = 0;      // sequence of the snapshot on screen
    std::uint32_t snapshotsApplied = 0;
    GameState hostState = GameState::SplashScreen;
    std::string hostLevel;
    std::uint32_t roundTripMs = 0;
    bool hostPaused = false;              // the host's pause menu shows
    std::uint32_t soundsPlayed = 0;       // the host's sound events played here
    std::uint16_t hostMusic = 0;          // the tune last started for the host's (music value)
    int devices = 0;                      // input sources this receiver sends
};
const NetStatus& CurrentNetStatus();
std::uint16_t HostingPort();
std::string HostingAddressText();  // "address:port" others join with

// The mirror showing the host's object of that identifier, or null.
GameObject* MirrorOfHostObject(int hostId);
int MirrorCount();

// The host's side of one frame, without a network: the drawn objects and
// cameras as a snapshot state, and the difference between two states. Used
// by the session and measured by the benchmark.
struct NetWorldState {
    std::vector<NetObjectState> objects;  // sorted by identifier
    NetCameraState cameras[CameraCount];
};
void CaptureWorldState(NetWorldState& out);
void DiffWorldStates(const NetWorldState* baseline, const NetWorldState& now, NetSnapshot& out);
// A receiver's side: a baseline state with a snapshot applied. False when
// the snapshot does not fit the baseline (an entry for an object the
// baseline lacks that does not carry every field).
bool ApplySnapshotToState(const NetWorldState* baseline, const NetSnapshot& snapshot, NetWorldState& out);
// A receiver's screen without a network: brings the mirrors (and the
// cameras) to the state, as each shown snapshot does in RemotePlay.
void ShowWorldState(const NetWorldState& state);
// ... and plays the snapshot's sound events it has not played yet and its tune.
void HearHostSounds(const NetSnapshot& snapshot);
