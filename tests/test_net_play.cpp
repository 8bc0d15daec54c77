// Network play between real game processes on this machine's loopback: a
// host and one or two receivers, each the whole game (window, main loop,
// screens) with input pushed as SDL key events. A scripted session hosts a
// short level, lets the receivers join, walks both sides' players into the
// win zone and follows the level end on every side; variants cut a
// receiver off, kill the host, throw garbage at the host's port, and run
// through a datagram relay of the test's own that delays, jitters and drops.
// Needs an X display. Each process is bounded in time; the figures of the
// relayed run (input-to-screen latency, bytes per second) are printed.

#include <gtest/gtest.h>

#include <SDL.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <queue>
#include <random>
#include <sstream>
#include <thread>

#include "ScreenDriver.h"
#include "audio/SoundComponent.h"
#include "base/GameFlags.h"
#include "base/Input.h"
#include "base/Platform.h"
#include "core/GameStateManager.h"
#include "core/System.h"
#include "core/SystemHooks.h"
#include "frontend/LevelSelect.h"
#include "frontend/MainMenu.h"
#include "frontend/NetworkScreens.h"
#include "main/GameSubsystems.h"
#include "LoopbackPort.h"
#include "net/NetMessages.h"
#include "net/NetSession.h"
#include "net/NetTransport.h"
#include "objects/Object.h"
#include "persistence/LevelInfoIO.h"
#include "players/Player.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kLevel = "netrun";
// Wall-clock bounds of one process and of waiting for the other side.
constexpr int kProcessSeconds = 300;
constexpr int kWaitSeconds = 60;

// ---- the processes ----

struct PeerScript {
    std::string name;          // result file name
    std::string dataFolder;    // XDG_DATA_HOME
    bool host = false;
    std::uint16_t port = 0;    // host: listen; receiver: connect to
    int receivers = 1;         // host: how many to wait for
    bool hostWalks = true;     // host: its own keyboard player walks too
    bool realClock = false;    // frames paced by the real clock (latency figures)
    int latencyPresses = 0;    // receiver: measured presses before walking to the goal
    bool throughMenus = false; // host and join from the main menu instead of the session script
    std::string level = kLevel;
    int busyFrames = 0;        // host: play this many frames and stop, timing the network step
    bool plugPad = false;      // receiver: a pad is plugged in once it shows the level
    bool leaveFromPause = false;  // receiver: pauses the host's game and leaves from its pause menu;
                                  // host: plays until that receiver's player has left
    int windowX = 0, windowWidth = 400, windowHeight = 300;
};

using Results = std::map<std::string, double>;

void WriteResults(const std::string& file, const Results& results) {
    std::ofstream out(file + ".tmp");
    for (const auto& [key, value] : results) out << key << ' ' << value << '\n';
    out.close();
    fs::rename(file + ".tmp", file);
}

Results ReadResults(const std::string& file) {
    Results results;
    std::ifstream in(file);
    std::string key;
    double value;
    while (in >> key >> value) results[key] = value;
    return results;
}

std::uint32_t& FakeNow() {
    static std::uint32_t now = 1000;
    return now;
}

void PushKey(SDL_Scancode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = key;
    event.key.keysym.sym = SDL_GetKeyFromScancode(key);
    SDL_PushEvent(&event);
}
SDL_Scancode KeyOf(InputActions action) { return KeyboardInput.keys[EnumValue(action)]; }

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The game in this process, small and windowed so that several fit one machine.
bool StartPeerGame(const PeerScript& script) {
    setenv("XDG_DATA_HOME", script.dataFolder.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (script.dataFolder + "/config").c_str(), 1);
    setenv("LP_NUM_THREADS", "1", 1);  // several software-drawn windows share two cores
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (!script.realClock) {
        PlatformCalls().ticks = [] { return FakeNow(); };
        PlatformCalls().delay = [](std::uint32_t ms) { FakeNow() += ms; };
    }
    InstallGameSubsystems();
    // The other processes' windows take the focus from this one on the
    // shared display; a player would see the game pause, the script would not.
    SystemCalls().focusLost = [] {};
    if (!InitializeSystem()) return false;
    SetFullscreen(false);
    SDL_SetWindowSize(GameWindow, script.windowWidth, script.windowHeight);
    SDL_SetWindowPosition(GameWindow, script.windowX, 0);
    OnWindowResized(script.windowWidth, script.windowHeight);
    return true;
}

// The wall-clock work of each frame while recording (the pacing delay is
// the fake clock's, so it costs nothing), in milliseconds.
std::vector<double>* FrameWork = nullptr;

// Runs frames while more() holds, at most for the given wall-clock seconds.
template <class More>
bool FramesWhile(More more, double seconds) {
    const Clock::time_point start = Clock::now();
    while (more()) {
        if (SecondsSince(start) > seconds) return false;
        const Clock::time_point frame = Clock::now();
        if (!UpdateSystem()) return false;
        if (FrameWork != nullptr) FrameWork->push_back(SecondsSince(frame) * 1000);
    }
    return true;
}

// Median, 99th percentile and worst of the recorded frames' work.
void FrameWorkFigures(std::vector<double> ms, Results& r) {
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    r["frameMsMedian"] = ms[ms.size() / 2];
    r["frameMsP99"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    r["frameMsMax"] = ms.back();
    r["framesOver16ms"] = static_cast<double>(std::count_if(ms.begin(), ms.end(), [](double v) { return v > 16.0; }));
    r["framesTimed"] = static_cast<double>(ms.size());
}

// The x of the first player object whose device is a network player's, or
// of the keyboard player; NaN while there is none.
double PlayerX(bool remote) {
    for (int s = 0; s < 4; ++s) {
        const PlayerSlot& slot = PlayerSlots[s];
        if (!slot.joined) continue;
        const bool isRemote = slot.device >= 0 && Controllers[slot.device].remote;
        if (isRemote != remote) continue;
        if (const GameObject* o = GetObject(slot.object)) return o->Position.x;
    }
    return std::nan("");
}

int RemotePlayerCount() {
    int n = 0;
    for (const PlayerSlot& slot : PlayerSlots) n += slot.joined && slot.device >= 0 && Controllers[slot.device].remote;
    return n;
}

// Plays frames with the network step's two calls timed; its share of the
// frame and the bytes each receiver gets go into the results.
double NetworkStepSeconds = 0;
void TimeNetworkStep(int frames, Results& r) {
    static void (*before)() = SystemCalls().networkBeforeFrame;
    static void (*after)() = SystemCalls().networkAfterFrame;
    SystemCalls().networkBeforeFrame = [] {
        const Clock::time_point start = Clock::now();
        before();
        NetworkStepSeconds += SecondsSince(start);
    };
    SystemCalls().networkAfterFrame = [] {
        const Clock::time_point start = Clock::now();
        after();
        NetworkStepSeconds += SecondsSince(start);
    };
    // Past the joining: every receiver's player is in and has been sent a whole snapshot.
    for (int i = 0; i < 120; ++i) UpdateSystem();
    const double bytesBefore = static_cast<double>(CurrentNetStatus().snapshotBytesSent);
    NetworkStepSeconds = 0;
    int objects = 0;
    std::vector<double> work;
    for (int i = 0; i < frames; ++i) {
        const Clock::time_point frame = Clock::now();
        UpdateSystem();
        work.push_back(SecondsSince(frame) * 1000);
        objects = std::max(objects, LiveObjectCount);
    }
    FrameWorkFigures(work, r);
    const double receivers = std::max(1, CurrentNetStatus().receivers);
    r["stepMicroseconds"] = NetworkStepSeconds / frames * 1e6;
    r["bytesPerReceiverFrame"] = (CurrentNetStatus().snapshotBytesSent - bytesBefore) / receivers / frames;
    r["players"] = JoinedCount();
    r["objects"] = objects;
    r["receivers"] = CurrentNetStatus().receivers;
}

int RunHost(const PeerScript& script, const std::string& folder) {
    Results r;
    if (!StartPeerGame(script) || !StartHosting(script.port)) return 2;
    std::ofstream(folder + "/host-ready").close();
    const bool joined = FramesWhile([&] { return CurrentNetStatus().receivers < script.receivers; }, kWaitSeconds);
    r["joined"] = joined;
    auto* slot = new SaveSlot;
    NewSaveSlot(*slot, 1);
    CurrentSaveSlot = slot;
    LevelToLoad = script.level;
    RequestGameState(GameState::Game, 0.0f);
    FramesWhile([&] { return !(CurrentGameState == GameState::Game && CurrentLevelName == script.level); },
                kWaitSeconds);
    if (script.hostWalks) PushKey(KeyOf(InputActions::Right1), true);
    std::ofstream(folder + "/host-playing").close();
    r["music"] = MusicChannel() != nullptr ? MusicChannel()->requested : -1;
    if (script.leaveFromPause) {
        const bool came = FramesWhile([] { return RemotePlayerCount() == 0; }, kWaitSeconds);
        const bool left = came && FramesWhile([] { return RemotePlayerCount() > 0; }, kWaitSeconds);
        for (int i = 0; i < 30; ++i) UpdateSystem();
        r["remoteLeft"] = left;
        r["receiversAfterLeave"] = CurrentNetStatus().receivers;
        r["stillPlaying"] = CurrentGameState == GameState::Game;
        r["badMessages"] = CurrentNetStatus().badMessages;
        ShutdownSystem();
        WriteResults(folder + "/" + script.name, r);
        return 0;
    }
    if (script.busyFrames > 0) {
        TimeNetworkStep(script.busyFrames, r);
        ShutdownSystem();  // says goodbye
        WriteResults(folder + "/" + script.name, r);
        return 0;
    }
    double remoteMaxX = -1e9, localMaxX = -1e9;
    int mostRemotePlayers = 0;
    Clock::time_point dropStart{};
    double dropSeconds = -1;
    const bool ended = FramesWhile(
        [&] {
            remoteMaxX = std::max(remoteMaxX, std::isnan(PlayerX(true)) ? -1e9 : PlayerX(true));
            localMaxX = std::max(localMaxX, std::isnan(PlayerX(false)) ? -1e9 : PlayerX(false));
            const int remote = RemotePlayerCount();
            if (remote > mostRemotePlayers) mostRemotePlayers = remote;
            // A receiver cut off: how long until its player left.
            if (std::ifstream(folder + "/receiver-killed").good() && dropStart == Clock::time_point{})
                dropStart = Clock::now();
            if (dropStart != Clock::time_point{} && dropSeconds < 0 && remote < mostRemotePlayers)
                dropSeconds = SecondsSince(dropStart);
            // A cut-off receiver may be noticed only after the level end.
            const bool waitingForDrop = dropStart != Clock::time_point{} && dropSeconds < 0;
            return CurrentGameState != GameState::LevelEnd || waitingForDrop;
        },
        kProcessSeconds / 2);
    r["levelEnd"] = ended && CurrentGameState == GameState::LevelEnd;
    r["remoteMaxX"] = remoteMaxX;
    r["localMaxX"] = localMaxX;
    r["mostRemotePlayers"] = mostRemotePlayers;
    r["dropSeconds"] = dropSeconds;
    r["snapshotBytes"] = static_cast<double>(CurrentNetStatus().snapshotBytesSent);
    r["snapshots"] = CurrentNetStatus().snapshotsSent;
    // The receivers leave once they have seen the level end.
    FramesWhile([] { return CurrentNetStatus().receivers > 0; }, kWaitSeconds);
    r["receiversAtEnd"] = CurrentNetStatus().receivers;
    r["badMessages"] = CurrentNetStatus().badMessages;
    ShutdownSystem();
    WriteResults(folder + "/" + script.name, r);
    return 0;
}

// The first mirror on the players' layer, as this receiver sees it.
const GameObject* MirroredPlayer() {
    for (GameObject* o : LayerPools[EnumValue(Layer::Players)]) {
        if (o != nullptr && o->PoolIndex >= 0) return o;
    }
    return nullptr;
}

// Presses Right and counts the frames and milliseconds until the mirrored
// player moves; then lets go and waits until it stands still again.
void MeasureLatency(int presses, Results& r) {
    std::vector<double> frames, ms;
    for (int p = 0; p < presses; ++p) {
        const GameObject* player = MirroredPlayer();
        if (player == nullptr) return;
        const double x0 = player->Position.x;
        PushKey(KeyOf(InputActions::Right1), true);
        const std::uint32_t t0 = PlatformCalls().ticks();
        int n = 0;
        FramesWhile(
            [&] {
                const GameObject* now = MirroredPlayer();
                if (now != nullptr && std::abs(now->Position.x - x0) > 1e-3) return false;
                ++n;
                return true;
            },
            5);
        frames.push_back(n);
        ms.push_back(PlatformCalls().ticks() - t0);
        PushKey(KeyOf(InputActions::Right1), false);
        double last = 1e9;
        int still = 0;
        FramesWhile(
            [&] {
                const GameObject* now = MirroredPlayer();
                if (now == nullptr) return false;
                still = std::abs(now->Position.x - last) < 1e-4 ? still + 1 : 0;
                last = now->Position.x;
                return still < 30;
            },
            5);
    }
    std::sort(frames.begin(), frames.end());
    std::sort(ms.begin(), ms.end());
    r["latencyFramesMedian"] = frames[frames.size() / 2];
    r["latencyFramesMax"] = frames.back();
    r["latencyMsMedian"] = ms[ms.size() / 2];
    r["latencyMsMax"] = ms.back();
}

// A press and a release, a frame each.
void Tap(InputActions action) {
    PushKey(KeyOf(action), true);
    UpdateSystem();
    PushKey(KeyOf(action), false);
    UpdateSystem();
}

int RunReceiver(const PeerScript& script, const std::string& folder) {
    Results r;
    if (!StartPeerGame(script)) return 2;
    // The game's own call goes on to the menu; the script also keeps the message.
    std::string endMessage;
    static std::string* message = &endMessage;
    NetCalls().receiverEnded = [](const char* text) {
        *message = text;
        OnReceiverGameEnded(text);
    };
    if (!StartJoining("127.0.0.1", script.port)) return 3;
    const Clock::time_point joinStart = Clock::now();
    r["shown"] = FramesWhile(
        [] { return !(CurrentGameState == GameState::RemotePlay && MirrorCount() > 0); }, kWaitSeconds);
    r["joinSeconds"] = SecondsSince(joinStart);
    FramesWhile([] { return CurrentNetStatus().hostState != GameState::Game || MirroredPlayer() == nullptr; },
                kWaitSeconds);
    if (script.leaveFromPause) {
        for (int i = 0; i < 30; ++i) UpdateSystem();
        Tap(InputActions::Pause1);  // the host's game pauses, as for any player
        r["sawPause"] = FramesWhile([] { return !CurrentNetStatus().hostPaused; }, kWaitSeconds);
        for (int i = 0; i < 5; ++i) UpdateSystem();
        r["leaveLine"] = NetworkOverlayText() == "BACK: LEAVE THE HOST'S GAME";
        Tap(InputActions::Back1);
        r["backInMenu"] = FramesWhile([] { return CurrentGameState != GameState::MainMenu; }, kWaitSeconds);
        r["leftMessage"] = endMessage == NetLeftMessage;
        ShutdownSystem();
        WriteResults(folder + "/" + script.name, r);
        return 0;
    }
    if (script.plugPad) {
        // A virtual pad, as plugging one in: it becomes a second player on the host.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 16, 1);
        r["padAttached"] = index >= 0;
        FramesWhile([] { return CurrentNetStatus().devices < 2; }, 10);
        r["devices"] = CurrentNetStatus().devices;
    }
    if (script.latencyPresses > 0) {
        for (int i = 0; i < 90; ++i) UpdateSystem();  // the player lands first
        MeasureLatency(script.latencyPresses, r);
    }
    PushKey(KeyOf(InputActions::Right1), true);
    std::vector<double> work;
    FrameWork = &work;
    double mirroredMaxX = -1e9;
    Clock::time_point lastSnapshot = Clock::now();
    std::uint32_t lastSequence = 0;
    double endSeconds = -1;
    FramesWhile(
        [&] {
            if (const GameObject* p = MirroredPlayer()) mirroredMaxX = std::max(mirroredMaxX, p->Position.x);
            if (CurrentNetStatus().shownSnapshot != lastSequence) {
                lastSequence = CurrentNetStatus().shownSnapshot;
                lastSnapshot = Clock::now();
            }
            if (!endMessage.empty()) {
                if (endSeconds < 0) endSeconds = SecondsSince(lastSnapshot);
                return CurrentGameState != GameState::MainMenu;
            }
            return CurrentNetStatus().hostState != GameState::LevelEnd;
        },
        kProcessSeconds / 2);
    FrameWork = nullptr;
    FrameWorkFigures(work, r);
    r["sawLevelEnd"] = CurrentNetStatus().hostState == GameState::LevelEnd;
    // The level-end screen itself arrives in the snapshots that follow.
    const int mirrorsBefore = MirrorCount();
    for (int i = 0; i < 120 && endMessage.empty(); ++i) UpdateSystem();
    r["levelEndMirrors"] = MirrorCount();
    r["mirrorsBefore"] = mirrorsBefore;
    r["mirroredMaxX"] = mirroredMaxX;
    r["ended"] = !endMessage.empty();
    r["endSeconds"] = endSeconds;
    r["hostLeftMessage"] = endMessage == "The host has left the game.";
    r["backInMenu"] = CurrentGameState == GameState::MainMenu;
    r["roundTripMs"] = CurrentNetStatus().roundTripMs;
    r["snapshotsApplied"] = CurrentNetStatus().snapshotsApplied;
    r["soundsPlayed"] = CurrentNetStatus().soundsPlayed;
    r["hostMusic"] = CurrentNetStatus().hostMusic;
    r["badMessages"] = CurrentNetStatus().badMessages;
    StopNetworkPlay();
    ShutdownSystem();
    WriteResults(folder + "/" + script.name, r);
    return 0;
}


bool ReachMenuBase() {
    // Keys skip the title once it allows; the menu fades in after its wait.
    return FramesWhile(
        [] {
            if (CurrentGameState == GameState::SplashScreen) Tap(InputActions::Jump1);
            const MainMenuController* menu = ActiveMainMenu();
            return menu == nullptr || CurrentMenuState(*menu) != MainMenuState::Base;
        },
        kWaitSeconds);
}

// Host from the main menu: Right on Play shows HOST GAME, confirming opens
// the port and goes on to the level select, which shows where to join.
int RunMenuHost(const PeerScript& script, const std::string& folder) {
    Results r;
    MenuNetworkPort = script.port;  // not the game's own port: other games may be hosting on this machine
    if (!StartPeerGame(script)) return 2;
    r["menu"] = ReachMenuBase();
    Tap(InputActions::Right1);
    r["hostMode"] = ActiveMainMenu() != nullptr && ActiveMainMenu()->playMode == PlayMode::Host;
    Tap(InputActions::Jump1);
    r["levelSelect"] = FramesWhile([] { return CurrentGameState != GameState::LevelSelect; }, kWaitSeconds);
    r["hosting"] = CurrentNetRole() == NetRole::Host && HostingPort() == script.port;
    std::ofstream(folder + "/host-ready").close();
    r["joined"] = FramesWhile([] { return CurrentNetStatus().receivers < 1; }, kWaitSeconds);
    for (int i = 0; i < 5; ++i) UpdateSystem();
    const std::string line = NetworkOverlayText();
    r["lineShowsPort"] = line.find(":" + std::to_string(script.port)) != std::string::npos;
    r["lineCountsReceiver"] = line.find("1 MACHINE JOINED") != std::string::npos;
    // The host picks the slot and the level; the receiver's player joins the
    // character screen as a pad's would.
    auto reach = [](LevelSelectState state) {
        return FramesWhile([&] { return CurrentLevelSelectView().state != state; }, kWaitSeconds);
    };
    reach(LevelSelectState::SaveSelect);
    Tap(InputActions::Jump1);
    reach(LevelSelectState::LevelSelect);
    Tap(InputActions::Jump1);
    r["characterScreen"] = reach(LevelSelectState::CharacterSelect);
    r["remotePlayerJoined"] = FramesWhile([] { return RemotePlayerCount() < 1; }, kWaitSeconds);
    for (int s = 0; s < 4; ++s) {
        const PlayerSlot& slot = PlayerSlots[s];
        if (slot.joined && slot.device >= 0 && Controllers[slot.device].remote) {
            r["remoteChoosing"] = CurrentLevelSelectView().choice[s] == kSelectChoosing;
        }
    }
    FramesWhile([&] { return !fs::exists(folder + "/receiver-shown"); }, kWaitSeconds);
    ShutdownSystem();  // says goodbye
    WriteResults(folder + "/" + script.name, r);
    return 0;
}

// Join from the main menu: Left on Play shows JOIN GAME; the address entry
// starts on this machine and the game's port; confirming joins.
int RunMenuReceiver(const PeerScript& script, const std::string& folder) {
    Results r;
    MenuNetworkPort = script.port;
    if (!StartPeerGame(script)) return 2;
    r["menu"] = ReachMenuBase();
    Tap(InputActions::Left1);
    r["joinMode"] = ActiveMainMenu() != nullptr && ActiveMainMenu()->playMode == PlayMode::Join;
    Tap(InputActions::Jump1);
    r["joinScreen"] = FramesWhile([] { return ActiveMainMenu() == nullptr || CurrentMenuState(*ActiveMainMenu()) != MainMenuState::Join; },
                                  kWaitSeconds);
    AddressEntry expected;
    SetAddressEntryPort(expected, script.port);
    r["defaultAddress"] = AddressEntryText(ActiveMainMenu()->address, false) == AddressEntryText(expected, false) &&
                          AddressEntryText(AddressEntry{}, false) == "127.000.000.001:27415";
    if (std::getenv("QUILLFEN_NET_SHOTS") != nullptr) {  // time to look at the join screen
        FramesWhile([] { return true; }, 2);
    }
    Tap(InputActions::Jump1);
    r["shown"] = FramesWhile([] { return !(CurrentGameState == GameState::RemotePlay && MirrorCount() > 0); },
                             kWaitSeconds);
    std::ofstream(folder + "/receiver-shown").close();
    r["backInMenu"] = FramesWhile([] { return CurrentGameState != GameState::MainMenu; }, kWaitSeconds);
    ReachMenuBase();
    const MainMenuController* menu = ActiveMainMenu();
    r["messageShown"] = menu != nullptr && menu->statusLabelMade && menu->statusLabel.text == "The host has left the game.";
    ShutdownSystem();
    WriteResults(folder + "/" + script.name, r);
    return 0;
}

pid_t StartPeer(const PeerScript& script, const std::string& folder) {
    const pid_t pid = fork();
    if (pid == 0) {
        // A crash in a peer shows where it happened in the test's output.
        signal(SIGSEGV, [](int) {
            void* frames[40];
            backtrace_symbols_fd(frames, backtrace(frames, 40), 2);
            _exit(139);
        });
        alarm(kProcessSeconds);  // a process that hangs ends
        const int code = script.throughMenus ? (script.host ? RunMenuHost(script, folder) : RunMenuReceiver(script, folder))
                                             : (script.host ? RunHost(script, folder) : RunReceiver(script, folder));
        std::fflush(nullptr);
        _exit(code);
    }
    return pid;
}

// Waits for a process to end (at most the process bound); its exit code, or
// 128 + signal.
int WaitPeer(pid_t pid) {
    int status = 0;
    const Clock::time_point start = Clock::now();
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (SecondsSince(start) > kProcessSeconds + 10) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool WaitForFile(const std::string& path, int seconds = kWaitSeconds) {
    const Clock::time_point start = Clock::now();
    while (!fs::exists(path)) {
        if (SecondsSince(start) > seconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A receiver has no save slot and no progress of the hosted level.
bool ReceiverSavesUntouched(const fs::path& dataFolder) {
    const fs::path root = dataFolder / "Veskary/Quillfen";
    if (fs::exists(root / "slots") && !fs::is_empty(root / "slots")) return false;
    if (!fs::exists(root / "saves")) return true;
    for (const auto& entry : fs::directory_iterator(root / "saves")) {
        if (entry.path().filename().string().rfind(kLevel, 0) == 0) return false;
    }
    return true;
}

// ---- a datagram relay with delay, jitter and loss ----

class Relay {
public:
    // Receivers connect to port(); datagrams go on to the host's port after
    // delayMs +- jitterMs each way, a share `loss` of them dropped.
    Relay(std::uint16_t hostPort, int delayMs, int jitterMs, double loss)
        : hostPort_(hostPort), delayMs_(delayMs), jitterMs_(jitterMs), loss_(loss) {
        front_ = Bound(0);
        back_ = Bound(0);
        thread_ = std::thread([this] { Run(); });
    }
    ~Relay() {
        stop_ = true;
        thread_.join();
        close(front_);
        close(back_);
    }
    std::uint16_t port() const { return LocalPort(front_); }
    int dropped() const { return dropped_; }

private:
    struct Pending {
        Clock::time_point due;
        bool toHost;
        std::vector<std::uint8_t> bytes;
        bool operator<(const Pending& o) const { return due > o.due; }
    };
    static int Bound(std::uint16_t port) {
        const int s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        return s;
    }
    static std::uint16_t LocalPort(int s) {
        sockaddr_in a{};
        socklen_t length = sizeof a;
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &length);
        return ntohs(a.sin_port);
    }
    void Take(int socket, bool toHost) {
        std::vector<std::uint8_t> bytes(65536);
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t n = recvfrom(socket, bytes.data(), bytes.size(), MSG_DONTWAIT,
                                   reinterpret_cast<sockaddr*>(&from), &length);
        if (n <= 0) return;
        if (toHost) receiver_ = from;
        bytes.resize(static_cast<std::size_t>(n));
        if (std::uniform_real_distribution<double>(0, 1)(random_) < loss_) {
            ++dropped_;
            return;
        }
        const int delay = delayMs_ + std::uniform_int_distribution<int>(-jitterMs_, jitterMs_)(random_);
        queue_.push(Pending{Clock::now() + std::chrono::milliseconds(delay), toHost, std::move(bytes)});
    }
    void Run() {
        sockaddr_in host{};
        host.sin_family = AF_INET;
        host.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        host.sin_port = htons(hostPort_);
        while (!stop_) {
            pollfd fds[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
            poll(fds, 2, 1);
            if (fds[0].revents & POLLIN) Take(front_, true);
            if (fds[1].revents & POLLIN) Take(back_, false);
            while (!queue_.empty() && queue_.top().due <= Clock::now()) {
                const Pending& p = queue_.top();
                if (p.toHost) {
                    sendto(back_, p.bytes.data(), p.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&host),
                           sizeof host);
                } else {
                    sendto(front_, p.bytes.data(), p.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&receiver_),
                           sizeof receiver_);
                }
                queue_.pop();
            }
        }
    }
    std::uint16_t hostPort_;
    int delayMs_, jitterMs_;
    double loss_;
    int front_ = -1, back_ = -1;
    sockaddr_in receiver_{};
    std::priority_queue<Pending> queue_;
    std::mt19937 random_{37};
    std::atomic<bool> stop_{false};
    std::atomic<int> dropped_{0};
    std::thread thread_;
};

// ---- the fixture ----

class NetPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs a display (run under xvfb-run)";
        driver_ = std::make_unique<ScreenDriver>();
        driver_->LinkContent();
        const fs::path compiler = fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools/levelc/levelc";
        const std::string command = "'" + compiler.string() + "' '" + QUILLFEN_SOURCE_DIR + "/tests/net/" + kLevel +
                                    ".lvl' 'levels/" + kLevel + ".sav'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        folder_ = driver_->Path();
        port_ = FreeLoopbackUdpPort();
    }
    void TearDown() override {
        for (pid_t pid : started_) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        driver_.reset();
    }

    PeerScript Script(const std::string& name, bool host) {
        PeerScript s;
        s.name = name;
        s.host = host;
        s.port = port_;
        s.dataFolder = folder_ + "/data-" + name;
        fs::create_directories(s.dataFolder);
        return s;
    }
    pid_t Start(const PeerScript& script) {
        const pid_t pid = StartPeer(script, folder_);
        started_.push_back(pid);
        return pid;
    }
    int Wait(pid_t pid) {
        const int code = WaitPeer(pid);
        started_.erase(std::remove(started_.begin(), started_.end(), pid), started_.end());
        return code;
    }
    Results Read(const std::string& name) { return ReadResults(folder_ + "/" + name); }

    std::unique_ptr<ScreenDriver> driver_;
    std::string folder_;
    std::uint16_t port_ = 0;
    std::vector<pid_t> started_;
};

void ExpectHostSlotWritten(const std::string& dataFolder) {
    EXPECT_TRUE(fs::exists(dataFolder + "/Veskary/Quillfen/slots/SaveSlot_1.sav"));
    std::ifstream progress(dataFolder + "/Veskary/Quillfen/saves/" + std::string(kLevel) + "-1.sav");
    ASSERT_TRUE(progress.good());
    int checkpoint = 0, completed = 0;
    char separator;
    progress >> checkpoint >> separator >> completed;
    EXPECT_EQ(completed, 1) << "the host's progress marks the level won";
}

TEST_F(NetPlayTest, TwoProcessesPlayALevelToItsEnd) {
    const PeerScript host = Script("host", true);
    PeerScript receiver = Script("receiver", false);
    receiver.plugPad = true;
    const pid_t h = Start(host);
    ASSERT_TRUE(WaitForFile(folder_ + "/host-ready"));
    const pid_t r = Start(receiver);
    EXPECT_EQ(Wait(r), 0);
    EXPECT_EQ(Wait(h), 0);
    const Results hr = Read("host"), rr = Read("receiver");
    EXPECT_EQ(hr.at("joined"), 1);
    EXPECT_EQ(hr.at("levelEnd"), 1);
    EXPECT_GT(hr.at("remoteMaxX"), 10) << "the receiver's player walked to the win zone on the host";
    EXPECT_GT(hr.at("localMaxX"), 10) << "the host's own player walked too";
    EXPECT_EQ(hr.at("receiversAtEnd"), 0);
    EXPECT_EQ(hr.at("badMessages"), 0);
    EXPECT_EQ(rr.at("shown"), 1);
    EXPECT_GT(rr.at("mirroredMaxX"), 10) << "the receiver saw a player walk there";
    EXPECT_EQ(rr.at("sawLevelEnd"), 1);
    EXPECT_GT(rr.at("levelEndMirrors"), 0);
    EXPECT_EQ(rr.at("badMessages"), 0);
    // The pad plugged in at the receiver after it joined played on the host.
    EXPECT_EQ(rr.at("padAttached"), 1);
    EXPECT_EQ(rr.at("devices"), 2);
    EXPECT_EQ(hr.at("mostRemotePlayers"), 2);
    // The receiver heard the host's game: its effects and the level's tune.
    EXPECT_GT(rr.at("soundsPlayed"), 0);
    EXPECT_EQ(hr.at("music"), EnumValue(music::Theme));
    EXPECT_EQ(rr.at("hostMusic"), EnumValue(music::Theme)) << "the level's tune, started on the receiver";
    ExpectHostSlotWritten(host.dataFolder);
    EXPECT_TRUE(ReceiverSavesUntouched(receiver.dataFolder)) << "a receiver's saves stay untouched";
}

TEST_F(NetPlayTest, AReceiverCutOffIsDroppedAndTheOtherPlaysOn) {
    PeerScript host = Script("host", true);
    host.receivers = 2;
    const pid_t h = Start(host);
    ASSERT_TRUE(WaitForFile(folder_ + "/host-ready"));
    const pid_t stays = Start(Script("stays", false));
    const pid_t cut = Start(Script("cut", false));
    ASSERT_TRUE(WaitForFile(folder_ + "/host-playing"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(cut, SIGKILL);  // no goodbye: the host only notices the silence
    std::ofstream(folder_ + "/receiver-killed").close();
    Wait(cut);
    EXPECT_EQ(Wait(stays), 0);
    EXPECT_EQ(Wait(h), 0);
    const Results hr = Read("host"), sr = Read("stays");
    EXPECT_EQ(hr.at("mostRemotePlayers"), 2);
    EXPECT_GE(hr.at("dropSeconds"), 0) << "the cut-off receiver's player left";
    // A bound against a receiver never dropped; the figure printed below is the measure.
    EXPECT_LT(hr.at("dropSeconds"), 30);
    std::printf("figure: the cut-off receiver's player left %.1f s after it went silent\n", hr.at("dropSeconds"));
    EXPECT_EQ(hr.at("levelEnd"), 1);
    EXPECT_EQ(sr.at("sawLevelEnd"), 1);
}

TEST_F(NetPlayTest, AReceiverLeavesFromThePauseMenu) {
    PeerScript host = Script("host", true);
    host.hostWalks = false;
    host.leaveFromPause = true;
    const pid_t h = Start(host);
    ASSERT_TRUE(WaitForFile(folder_ + "/host-ready"));
    PeerScript receiver = Script("receiver", false);
    receiver.leaveFromPause = true;
    const pid_t r = Start(receiver);
    EXPECT_EQ(Wait(r), 0);
    EXPECT_EQ(Wait(h), 0);
    const Results hr = Read("host"), rr = Read("receiver");
    EXPECT_EQ(rr.at("sawPause"), 1) << "the receiver's pause press paused the host's game";
    EXPECT_EQ(rr.at("leaveLine"), 1) << "the way out is shown";
    EXPECT_EQ(rr.at("backInMenu"), 1);
    EXPECT_EQ(rr.at("leftMessage"), 1);
    EXPECT_EQ(hr.at("remoteLeft"), 1) << "its player left the host's game";
    EXPECT_EQ(hr.at("receiversAfterLeave"), 0);
    EXPECT_EQ(hr.at("stillPlaying"), 1);
    EXPECT_EQ(hr.at("badMessages"), 0);
    EXPECT_TRUE(ReceiverSavesUntouched(receiver.dataFolder));
}

TEST_F(NetPlayTest, AHostThatGoesEndsTheReceiversGameWithAMessage) {
    PeerScript host = Script("host", true);
    host.hostWalks = false;  // nobody reaches the goal before the host goes
    const pid_t h = Start(host);
    ASSERT_TRUE(WaitForFile(folder_ + "/host-ready"));
    PeerScript receiver = Script("receiver", false);
    const pid_t r = Start(receiver);
    ASSERT_TRUE(WaitForFile(folder_ + "/host-playing"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(h, SIGKILL);
    Wait(h);
    EXPECT_EQ(Wait(r), 0);
    const Results rr = Read("receiver");
    EXPECT_EQ(rr.at("ended"), 1);
    EXPECT_EQ(rr.at("hostLeftMessage"), 1);
    // A bound against a game that never ends; the time itself is printed.
    EXPECT_LT(rr.at("endSeconds"), 30) << "noticed after the last snapshot";
    std::printf("figure: the receiver's game ended %.1f s after the host went\n", rr.at("endSeconds"));
    EXPECT_EQ(rr.at("backInMenu"), 1);
    EXPECT_TRUE(ReceiverSavesUntouched(receiver.dataFolder));
}

// Datagrams that are not ENet's are dropped by ENet; messages of the game
// that are damaged, of another version or out of turn arrive through a
// proper connection and are refused by the session. The game goes on.
TEST_F(NetPlayTest, GarbageAtTheHostsPortChangesNothing) {
    const PeerScript host = Script("host", true);
    const pid_t h = Start(host);
    ASSERT_TRUE(WaitForFile(folder_ + "/host-ready"));
    const pid_t r = Start(Script("receiver", false));
    ASSERT_TRUE(WaitForFile(folder_ + "/host-playing"));

    std::mt19937 random(37);
    const int raw = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port_);
    NetTransport intruder;
    ASSERT_TRUE(OpenReceiverTransport(intruder, "127.0.0.1", port_));
    bool connected = false, closedByHost = false;
    for (int i = 0; i < 3000; ++i) {
        std::vector<std::uint8_t> bytes(random() % 600);
        for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
        if (bytes.size() > 4 && i % 3 == 0) {  // a header of the game and a random body
            bytes[0] = 'Q';
            bytes[1] = 'F';
            bytes[2] = i % 9 == 0 ? NetProtocolVersion + 1 : NetProtocolVersion;
            bytes[3] = static_cast<std::uint8_t>(random() % EnumValue(NetMessage::Last));
        }
        sendto(raw, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        for (NetTransportEvent e = PollTransport(intruder); e.kind != NetTransportEventKind::None;
             e = PollTransport(intruder)) {
            connected = connected || e.kind == NetTransportEventKind::Connected;
            closedByHost = closedByHost || e.kind == NetTransportEventKind::Disconnected;
        }
        if (connected && i % 2 == 0) {
            if (i % 4 == 0) SendReliable(intruder, 0, bytes);
            else SendUnreliable(intruder, 0, bytes);
            FlushTransport(intruder);
        }
        if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    close(raw);
    // A connection that keeps sending refused messages loses its place.
    const Clock::time_point waited = Clock::now();
    while (!closedByHost && SecondsSince(waited) < 5) {
        for (NetTransportEvent e = PollTransport(intruder); e.kind != NetTransportEventKind::None;
             e = PollTransport(intruder)) {
            closedByHost = closedByHost || e.kind == NetTransportEventKind::Disconnected;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    CloseTransport(intruder);
    EXPECT_TRUE(connected);
    EXPECT_TRUE(closedByHost);
    EXPECT_EQ(Wait(r), 0);
    EXPECT_EQ(Wait(h), 0);
    const Results hr = Read("host"), rr = Read("receiver");
    EXPECT_EQ(hr.at("levelEnd"), 1);
    EXPECT_GT(hr.at("remoteMaxX"), 10);
    EXPECT_GT(hr.at("badMessages"), 0) << "the damaged messages were seen and refused";
    EXPECT_EQ(rr.at("sawLevelEnd"), 1);
    ExpectHostSlotWritten(host.dataFolder);
}

// 100 ms round trip, 20 ms jitter, 2 % loss each way. The figures are
// printed for the record; the test asserts that the session plays through.
TEST_F(NetPlayTest, ThroughDelayJitterAndLossTheSessionPlaysThrough) {
    PeerScript host = Script("host", true);
    host.realClock = true;
    host.hostWalks = false;
    const pid_t h = Start(host);
    ASSERT_TRUE(WaitForFile(folder_ + "/host-ready"));
    Relay relay(port_, 50, 10, 0.02);
    PeerScript receiver = Script("receiver", false);
    receiver.port = relay.port();
    receiver.realClock = true;
    receiver.latencyPresses = 5;
    const pid_t r = Start(receiver);
    EXPECT_EQ(Wait(r), 0);
    EXPECT_EQ(Wait(h), 0);
    const Results hr = Read("host"), rr = Read("receiver");
    EXPECT_EQ(hr.at("levelEnd"), 1);
    EXPECT_EQ(rr.at("sawLevelEnd"), 1);
    EXPECT_GT(relay.dropped(), 0);
    ASSERT_TRUE(rr.count("latencyFramesMedian"));
    std::printf("figure: relayed round trip %.0f ms (ENet's estimate), input-to-screen latency median %.0f ms "
                "(%.0f frames), worst %.0f ms (%.0f frames); snapshots %.0f bytes a frame on average\n",
                rr.at("roundTripMs"), rr.at("latencyMsMedian"), rr.at("latencyFramesMedian"), rr.at("latencyMsMax"),
                rr.at("latencyFramesMax"), hr.at("snapshotBytes") / std::max(1.0, hr.at("snapshots")));
}

// The same figures without the relay, for comparison.
TEST_F(NetPlayTest, LatencyOnTheBareLoopback) {
    PeerScript host = Script("host", true);
    host.realClock = true;
    host.hostWalks = false;
    const pid_t h = Start(host);
    ASSERT_TRUE(WaitForFile(folder_ + "/host-ready"));
    PeerScript receiver = Script("receiver", false);
    receiver.realClock = true;
    receiver.latencyPresses = 5;
    const pid_t r = Start(receiver);
    EXPECT_EQ(Wait(r), 0);
    EXPECT_EQ(Wait(h), 0);
    const Results rr = Read("receiver");
    ASSERT_TRUE(rr.count("latencyFramesMedian"));
    std::printf("figure: loopback input-to-screen latency median %.0f ms (%.0f frames), worst %.0f ms (%.0f frames)\n",
                rr.at("latencyMsMedian"), rr.at("latencyFramesMedian"), rr.at("latencyMsMax"),
                rr.at("latencyFramesMax"));
}

}  // namespace

namespace {

// The way a player takes: HOST GAME and JOIN GAME on the main menu, the
// address shown on the host's level select, the default address joined,
// and the host's leaving told on the receiver's menu.
TEST_F(NetPlayTest, HostAndJoinFromTheMainMenu) {
    PeerScript host = Script("host", true);
    host.throughMenus = true;
    PeerScript receiver = Script("receiver", false);
    receiver.throughMenus = true;
    const pid_t h = Start(host);
    ASSERT_TRUE(WaitForFile(folder_ + "/host-ready", kWaitSeconds * 2));
    const pid_t r = Start(receiver);
    EXPECT_EQ(Wait(r), 0);
    EXPECT_EQ(Wait(h), 0);
    const Results hr = Read("host"), rr = Read("receiver");
    for (const char* key : {"menu", "hostMode", "levelSelect", "hosting", "lineShowsPort", "joined",
                            "lineCountsReceiver", "characterScreen", "remotePlayerJoined", "remoteChoosing"}) {
        EXPECT_EQ(hr.at(key), 1) << "host: " << key;
    }
    for (const char* key : {"menu", "joinMode", "joinScreen", "defaultAddress", "shown", "backInMenu", "messageShown"}) {
        EXPECT_EQ(rr.at(key), 1) << "receiver: " << key;
    }
}

}  // namespace

namespace {

// Four players on four machines in the brawl level, walking into the
// enemies: the host's network step per frame and each receiver's share of
// the snapshots, printed.
TEST_F(NetPlayTest, FourPlayersInABusyLevelFigures) {
    PeerScript host = Script("host", true);
    host.receivers = 3;
    host.level = "brawl";
    if (const char* level = std::getenv("QUILLFEN_NET_BUSY_LEVEL")) host.level = level;  // another level's figures
    host.busyFrames = 600;
    // QUILLFEN_NET_BUSY_SIZE (for example 1024x768) measures at a real window size.
    int width = host.windowWidth, height = host.windowHeight;
    if (const char* size = std::getenv("QUILLFEN_NET_BUSY_SIZE")) std::sscanf(size, "%dx%d", &width, &height);
    host.windowWidth = width;
    host.windowHeight = height;
    const pid_t h = Start(host);
    ASSERT_TRUE(WaitForFile(folder_ + "/host-ready"));
    std::vector<pid_t> receivers;
    for (const char* name : {"r1", "r2", "r3"}) {
        PeerScript receiver = Script(name, false);
        receiver.windowWidth = width;
        receiver.windowHeight = height;
        receivers.push_back(Start(receiver));
    }
    for (pid_t r : receivers) EXPECT_EQ(Wait(r), 0);
    EXPECT_EQ(Wait(h), 0);
    const Results hr = Read("host");
    EXPECT_EQ(hr.at("players"), 4);
    EXPECT_EQ(hr.at("receivers"), 3);
    // Measured, not asserted: the machine's load decides them.
    std::printf("figure: frame work on the host %.1f ms median, %.1f ms at the 99th percentile, %.1f ms worst, "
                "%.0f of %.0f frames over 16 ms\n",
                hr.at("frameMsMedian"), hr.at("frameMsP99"), hr.at("frameMsMax"), hr.at("framesOver16ms"),
                hr.at("framesTimed"));
    for (const char* name : {"r1", "r2", "r3"}) {
        const Results rr = Read(name);
        if (rr.count("frameMsMedian") == 0) continue;
        std::printf("figure: frame work on receiver %s %.1f ms median, %.1f ms at the 99th percentile, %.1f ms "
                    "worst, %.0f of %.0f frames over 16 ms\n",
                    name, rr.at("frameMsMedian"), rr.at("frameMsP99"), rr.at("frameMsMax"), rr.at("framesOver16ms"),
                    rr.at("framesTimed"));
    }
    std::printf("figure: %s, %.0f players, up to %.0f objects: network step %.0f us a frame on the host with %.0f "
                "receivers; %.0f bytes a frame (%.1f KB/s at 60 frames a second) to each receiver\n",
                host.level.c_str(), hr.at("players"), hr.at("objects"), hr.at("stepMicroseconds"), hr.at("receivers"),
                hr.at("bytesPerReceiverFrame"), hr.at("bytesPerReceiverFrame") * 60 / 1024);
}

}  // namespace

namespace {

// Pictures of a session for looking at, host on the left and receiver on
// the right: only with QUILLFEN_NET_SHOTS naming a folder and
// QUILLFEN_NET_SHOT_SIZE (for example 1024x768) the size of each window, on
// a display twice that wide; QUILLFEN_NET_SHOT_LEVEL may name the level,
// QUILLFEN_NET_SHOT_MENUS takes the way through the menus instead.
// Screenshots of the whole display every 0.8 s.
TEST_F(NetPlayTest, SideBySideScreenshots) {
    const char* shots = std::getenv("QUILLFEN_NET_SHOTS");
    const char* size = std::getenv("QUILLFEN_NET_SHOT_SIZE");
    if (shots == nullptr || size == nullptr) GTEST_SKIP() << "only on request";
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(size, "%dx%d", &w, &h), 2);
    PeerScript host = Script("host", true);
    host.realClock = true;
    host.windowWidth = w;
    host.windowHeight = h;
    if (const char* level = std::getenv("QUILLFEN_NET_SHOT_LEVEL")) host.level = level;
    const bool menus = std::getenv("QUILLFEN_NET_SHOT_MENUS") != nullptr;
    host.throughMenus = menus;
    PeerScript receiver = Script("receiver", false);
    receiver.throughMenus = menus;
    receiver.realClock = true;
    receiver.windowX = w;
    receiver.windowWidth = w;
    receiver.windowHeight = h;
    const pid_t hp = Start(host);
    ASSERT_TRUE(WaitForFile(folder_ + "/host-ready"));
    const pid_t rp = Start(receiver);
    if (!menus) {
        ASSERT_TRUE(WaitForFile(folder_ + "/host-playing"));
    }
    for (int t = 0; t < (menus ? 30 : 16) && waitpid(rp, nullptr, WNOHANG) == 0; ++t) {
        const std::string command = "xwd -root -silent | convert xwd:- '" + std::string(shots) + "/net_" + size + "_" +
                                    std::to_string(t) + ".png'";
        std::system(command.c_str());
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
    }
    Wait(rp);
    Wait(hp);
}

}  // namespace

namespace {

// The join screen's address entry: digits wrap, the cursor wraps, and an
// address ENet cannot take is refused before any connection.
TEST(NetAddressEntry, DigitsBecomeAnAddressOrAreRefused) {
    AddressEntry entry;
    std::string address;
    std::uint16_t port = 0;
    ASSERT_TRUE(AddressOfEntry(entry, address, port));
    EXPECT_EQ(address, "127.0.0.1");
    EXPECT_EQ(port, NetDefaultPort);
    MoveAddressCursor(entry, -1);  // from the first digit to the port's last
    EXPECT_EQ(entry.cursor, 16);
    StepAddressDigit(entry, 1);     // 27415 -> 27416
    EXPECT_EQ(AddressEntryText(entry, true), "127.000.000.001:2741[6]");
    ASSERT_TRUE(AddressOfEntry(entry, address, port));
    EXPECT_EQ(port, 27416);
    struct Case {
        int digit, value;
        bool usable;
    };
    const Case cases[] = {
        {0, 2, true},    // 227.0.0.1
        {0, 3, false},   // 327: above 255
        {9, 3, false},   // the last number 301
        {12, 7, false},  // port 77415: above 65535
    };
    for (const Case& c : cases) {
        AddressEntry e;
        e.digits[c.digit] = c.value;
        EXPECT_EQ(AddressOfEntry(e, address, port), c.usable) << AddressEntryText(e, false);
    }
    AddressEntry zero;
    for (int i = 12; i < 17; ++i) zero.digits[i] = 0;
    EXPECT_FALSE(AddressOfEntry(zero, address, port)) << "port 0";
    StepAddressDigit(zero, -1);  // 1 -> 0 at the first digit, then wraps below 0
    StepAddressDigit(zero, -1);
    EXPECT_EQ(zero.digits[0], 9);
}

TEST(NetAddressEntry, AHostNameTypedTakesThePlaceOfTheNumbers) {
    AddressEntry entry;
    EXPECT_FALSE(TypeHostName(entry, SDL_SCANCODE_1)) << "a digit first keeps the numbers";
    EXPECT_FALSE(TypeHostName(entry, SDL_SCANCODE_BACKSPACE)) << "nothing to take off: Back leaves";
    for (SDL_Scancode key : {SDL_SCANCODE_L, SDL_SCANCODE_O, SDL_SCANCODE_C, SDL_SCANCODE_A, SDL_SCANCODE_L,
                             SDL_SCANCODE_H, SDL_SCANCODE_O, SDL_SCANCODE_S, SDL_SCANCODE_T, SDL_SCANCODE_X})
        EXPECT_TRUE(TypeHostName(entry, key));
    EXPECT_FALSE(TypeHostName(entry, SDL_SCANCODE_SPACE)) << "not a name's character";
    EXPECT_TRUE(TypeHostName(entry, SDL_SCANCODE_BACKSPACE));
    EXPECT_EQ(AddressEntryText(entry, true), "LOCALHOST:[2]7415") << "the cursor moved to the port";
    MoveAddressCursor(entry, -1);  // wraps within the port
    EXPECT_EQ(entry.cursor, 16);
    std::string address;
    std::uint16_t port = 0;
    ASSERT_TRUE(AddressOfEntry(entry, address, port));
    EXPECT_EQ(address, "LOCALHOST");
    EXPECT_EQ(port, NetDefaultPort);
    for (int i = 0; i < 80; ++i) TypeHostName(entry, SDL_SCANCODE_A);
    EXPECT_EQ(entry.hostName.size(), MaxHostNameLength);
}

// Names go through the system's resolver; this ENet speaks IPv4 only, so
// an IPv6 address is refused with a reason rather than tried.
TEST(NetTransportAddress, ANameConnectsAndIpv6IsRefusedWithAReason) {
    NetTransport host, receiver;
    const std::uint16_t port = FreeLoopbackUdpPort();
    ASSERT_TRUE(OpenHostTransport(host, port));
    ASSERT_TRUE(OpenReceiverTransport(receiver, "localhost", port));
    bool hostSaw = false, receiverSaw = false;
    for (int i = 0; i < 300 && !(hostSaw && receiverSaw); ++i) {
        // Both ends keep being served: each answers the other's handshake.
        const bool hostConnected = PollTransport(host).kind == NetTransportEventKind::Connected;
        const bool receiverConnected = PollTransport(receiver).kind == NetTransportEventKind::Connected;
        hostSaw = hostSaw || hostConnected;
        receiverSaw = receiverSaw || receiverConnected;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(hostSaw && receiverSaw) << "connected through the name";
    CloseTransport(receiver);
    CloseTransport(host);
    NetTransport v6;
    EXPECT_FALSE(OpenReceiverTransport(v6, "::1", port));
}

}  // namespace
