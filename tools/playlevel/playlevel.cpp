// Starts the engine in the Game state on one level, skipping the splash
// screen and the menus: for trying out levels while building them. The
// keyboard player is joined as the character named after the level (Samson
// when none is named); controllers join as they are plugged in, each slot
// with its usual character (Samson, Styx, Chromeo, Reznor). Closing the
// window quits.
//
// Recorded play (see Recording.h):
//   playlevel LEVEL [CHARACTER] --record FILE   plays by hand at a fixed 1/60 s
//                                               frame and writes the input
//   playlevel --replay FILE [--trace N] [--watch]
//                                               replays it as fast as it runs;
//                                               exit 0 once the stage is cleared
//                                               (with its frame), 1 when it is not
//                                               by the file's frame limit, 2 on a
//                                               bad command line or file
// --trace N prints the keyboard player's position every N frames; --watch
// draws the replay and plays it at the real pace (otherwise nothing is drawn);
// --volumes SOUND MUSIC (0..100 each) replaces the default volumes, e.g. to
// record the music alone. For measuring the mix, --log-music-swaps prints a
// line each time a level changes between its own tunes:
//   music-swap FRAME SECONDS FROM_TUNE FROM_MS TO_TUNE
// (SECONDS since SDL started, FROM_MS where the playing tune was), and
// --restart-music-swaps makes those changes fade out and start the other
// tune from its first bar, the fault the mix check must catch.
//   playlevel --drive FILE                      for planners: replays FILE's
//                                               changes, and after each frame
//                                               prints the player's state and
//                                               reads that frame's extra
//                                               changes as one line from stdin
//                                               ("+Right1 -Jump1", empty for
//                                               none, "quit" to stop)

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ENUM_MACRO.h"
#include "Recording.h"
#include "base/SaveFolders.h"
#include "ai/HealthComponent.h"
#include "base/FrameClock.h"
#include "base/GameFlags.h"
#include "base/Input.h"
#include "core/GameStateManager.h"
#include "core/System.h"
#include "main/GameSubsystems.h"
#include "objects/Object.h"
#include "physics/PhysicsComponent.h"
#include "players/Player.h"
#include "players/PlayerComponent.h"
#include "render/Draw.h"
#include "audio/EventAudio.h"
#include "audio/SoundComponent.h"
#include "physics/EnvironmentEffectComponent.h"

namespace {

struct Options {
    std::string level;
    CharacterID character = CharacterID::Samson;
    std::string record;
    std::string replay;
    int trace = 0;
    bool watch = false;  // a replay drawn and paced like real play
    bool drive = false;  // the replay's input continues from stdin
    int soundVolume = -1;  // 0..100 in place of the defaults, -1 to keep them
    int musicVolume = -1;
    bool logMusicSwaps = false;
    bool restartMusicSwaps = false;
};

// One of the four playable characters by its spelling, or None.
CharacterID PlayableCharacterNamed(const char* name) {
    const auto character = static_cast<CharacterID>(EnumIndexOf("CharacterID", name));
    switch (character) {
        case CharacterID::Samson:
        case CharacterID::Styx:
        case CharacterID::Chromeo:
        case CharacterID::Reznor: return character;
        default: return CharacterID::None;
    }
}

bool ParseOptions(int argc, char** argv, Options* o) {
    int positional = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--record" && hasValue) {
            o->record = argv[++i];
        } else if (a == "--replay" && hasValue) {
            o->replay = argv[++i];
        } else if (a == "--drive" && hasValue) {
            o->replay = argv[++i];
            o->drive = true;
        } else if (a == "--watch") {
            o->watch = true;
        } else if (a == "--trace" && hasValue) {
            o->trace = std::atoi(argv[++i]);
        } else if (a == "--volumes" && i + 2 < argc) {
            o->soundVolume = std::atoi(argv[++i]);
            o->musicVolume = std::atoi(argv[++i]);
            if (o->soundVolume < 0 || o->soundVolume > 100 || o->musicVolume < 0 || o->musicVolume > 100) return false;
        } else if (a == "--log-music-swaps") {
            o->logMusicSwaps = true;
        } else if (a == "--restart-music-swaps") {
            o->restartMusicSwaps = true;
        } else if (positional == 0 && a[0] != '-') {
            o->level = a;
            ++positional;
        } else if (positional == 1 && a[0] != '-') {
            o->character = PlayableCharacterNamed(a.c_str());
            if (o->character == CharacterID::None) return false;
            ++positional;
        } else {
            return false;
        }
    }
    if (!o->replay.empty()) return positional == 0 && o->record.empty();
    return !o->level.empty();
}

void PrintPlayer(int frame) {
    const GameObject* player = GetObject(PlayerSlots[0].object);
    if (player == nullptr) {
        std::printf("frame %d: no player\n", frame);
    } else {
        std::printf("frame %d: player at (%.3f, %.3f)\n", frame, player->Position.x, player->Position.y);
    }
    std::fflush(stdout);
}

// One line of the drive protocol: the frame just run, the player's position
// and velocity, whether it stands on the ground, its health, whether the
// stage is cleared, its three egg flags, its note count and its token flag.
void PrintDriveState(int frame) {
    GameObject* player = GetObject(PlayerSlots[0].object);
    if (player == nullptr) {
        std::printf("state %d none\n", frame);
    } else {
        const auto* physics = GetComponentData<PhysicsData>(player, ComponentType::Physics);
        const auto* common = GetComponentData<PlayerData>(player, ComponentType::Player);
        const auto* health = GetComponentData<HealthData>(player, ComponentType::Health);
        const PlayerSlot& slot = PlayerSlots[0];
        int notes = 0;
        for (int count : slot.notes) notes += count;
        std::printf("state %d %.4f %.4f %.4f %.4f %d %.2f %d %d%d%d %d %d\n", frame, player->Position.x,
                    player->Position.y, physics ? physics->Velocity.x : 0.0, physics ? physics->Velocity.y : 0.0,
                    common && common->OnGround ? 1 : 0, health ? static_cast<double>(health->health) : 0.0,
                    StageCleared ? 1 : 0, slot.eggs[0], slot.eggs[1], slot.eggs[2], notes, slot.token);
    }
    std::fflush(stdout);
}

// The level's own tune changes (under water and back), logged and passed on.
int ReplayFrame = 0;
void (*LevelMusicSwap)(music) = nullptr;

void LogMusicSwap(music track) {
    const SoundComponent* channel = MusicChannel();
    int fromMs = -1;
    if (channel != nullptr) AudioInstanceGetTimelinePosition(channel->instance, &fromMs);
    std::printf("music-swap %d %.3f %d %d %d\n", ReplayFrame, SDL_GetTicks() / 1000.0,
                channel != nullptr ? channel->current : -1, fromMs, EnumValue(track));
    std::fflush(stdout);
    LevelMusicSwap(track);
}

// The other tune from its first bar after a fade, as a plain level change does.
void RestartMusic(music track) {
    if (SoundComponent* channel = MusicChannel()) RequestSoundEvent(*channel, EnumValue(track));
}

void InstallMusicSwapOptions(const Options& options) {
    if (options.restartMusicSwaps) EnvironmentEffectCalls().switchMusic = RestartMusic;
    if (!options.logMusicSwaps) return;
    LevelMusicSwap = EnvironmentEffectCalls().switchMusic;
    EnvironmentEffectCalls().switchMusic = LogMusicSwap;
}

// Reads one line of changes for `frame` from stdin into `extra` (which is
// cleared first); false on "quit" or the end of the input.
bool ReadDriveChanges(int frame, Recording* extra) {
    extra->changes.clear();
    char line[512];
    if (std::fgets(line, sizeof line, stdin) == nullptr) return false;
    if (std::strncmp(line, "quit", 4) == 0) return false;
    for (char* word = std::strtok(line, " \t\r\n"); word != nullptr; word = std::strtok(nullptr, " \t\r\n")) {
        if (word[0] != '+' && word[0] != '-') continue;
        const int action = EnumIndexOf("InputActions", word + 1);
        if (action < 0) continue;
        extra->changes.push_back({frame, static_cast<InputActions>(action), word[0] == '+'});
    }
    return true;
}

int Replay(const Options& options) {
    Recording recording;
    std::string error;
    if (!ReadRecording(options.replay, &recording, &error)) {
        std::fprintf(stderr, "playlevel: %s\n", error.c_str());
        return 2;
    }
    GameFrameClock.fixedDelta = kRecordedFrameSeconds;
    InstallGameSubsystems();
    if (!InitializeSystem()) return 1;
    if (options.soundVolume >= 0) GameSettings.soundVolume = options.soundVolume;
    if (options.musicVolume >= 0) GameSettings.musicVolume = options.musicVolume;
    if (!options.watch) {
        // Every update of the frame pass runs; only the pixels are left out.
        RasterizingFrames = false;
        GameStateCalls().swapWindow = [] {};
    }
    InstallMusicSwapOptions(options);
    StartReplayedRun(recording);
    std::size_t next = 0;
    int result = 1;
    int frame = 0;
    Recording extra;
    for (; frame < recording.frames; ++frame) {
        const std::uint32_t start = SDL_GetTicks();
        ReplayFrame = frame;
        ApplyInputChanges(recording, frame, &next);
        if (options.drive) {
            if (!ReadDriveChanges(frame, &extra)) break;
            std::size_t extraNext = 0;
            ApplyInputChanges(extra, frame, &extraNext);
        }
        if (!UpdateSystem()) break;
        const std::uint32_t spent = SDL_GetTicks() - start;
        if (options.watch && spent < 16) SDL_Delay(16 - spent);
        if (options.trace > 0 && frame % options.trace == 0) PrintPlayer(frame);
        if (options.drive) PrintDriveState(frame);
        if (StageCleared) {
            std::printf("%s: stage cleared at frame %d (%.2f s)\n", recording.level.c_str(), frame,
                        frame * kRecordedFrameSeconds);
            result = 0;
            break;
        }
    }
    if (result != 0) {
        std::printf("%s: stage not cleared by frame %d\n", recording.level.c_str(), frame);
        PrintPlayer(frame);
    }
    ShutdownSystem();
    return result;
}

int Play(const Options& options) {
    const bool recordingRun = !options.record.empty();
    if (recordingRun) GameFrameClock.fixedDelta = kRecordedFrameSeconds;
    InstallGameSubsystems();
    if (!InitializeSystem()) return 1;
    Recording recording;
    recording.level = options.level;
    recording.character = options.character;
    if (recordingRun) {
        UseRecordingView();
        std::srand(recording.seed);
    }
    StartLevelWithKeyboardPlayer(options.level, options.character);
    bool held[InputActionCount] = {};
    int frame = 0;
    int clearedAt = -1;
    for (;; ++frame) {
        const std::uint32_t start = SDL_GetTicks();
        if (!UpdateSystem()) break;
        if (options.trace > 0 && frame % options.trace == 0) PrintPlayer(frame);
        if (!recordingRun) continue;
        RecordInputChanges(frame, held, &recording);
        if (StageCleared && clearedAt < 0) clearedAt = frame;
        // The fixed frame time still plays at the real pace.
        const std::uint32_t spent = SDL_GetTicks() - start;
        if (spent < 16) SDL_Delay(16 - spent);
    }
    ShutdownSystem();
    if (!recordingRun) return 0;
    // A little room past the clear for the replay; the whole run otherwise.
    recording.frames = clearedAt >= 0 ? clearedAt + 60 : frame + 1;
    if (!WriteRecording(options.record, recording)) {
        std::fprintf(stderr, "playlevel: cannot write %s\n", options.record.c_str());
        return 1;
    }
    std::printf("recorded %d frames into %s%s\n", frame, options.record.c_str(),
                clearedAt >= 0 ? " (stage cleared)" : "");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const bool parsed = ParseOptions(argc, argv, &options);
    if (parsed && !options.level.empty() && !IsPlainLevelName(options.level)) {
        std::fprintf(stderr, "playlevel: the level name '%s' must not hold path separators or '..'\n",
                     options.level.c_str());
        return 2;
    }
    if (!parsed) {
        std::fprintf(stderr,
                     "usage: playlevel LEVEL_NAME [Samson|Styx|Chromeo|Reznor] [--record FILE] [--trace N]\n"
                     "       playlevel --replay FILE [--trace N] [--watch] [--volumes SOUND MUSIC]\n"
                     "                 [--log-music-swaps] [--restart-music-swaps]\n"
                     "       playlevel --drive FILE\n"
                     "(levels/LEVEL_NAME.sav; run from the game folder)\n");
        return 2;
    }
    return options.replay.empty() ? Play(options) : Replay(options);
}
