// The levels played through their recorded winning runs in the real game
// (start-up, main loop, real GL under the display the benchmark runs on, a
// 960 x 720 window), drawn every frame: the work of each frame (update, draw
// and swap, without the pacing's sleep), median and 99th percentile, against
// the 16 ms pace; and the level's load time on its own. One benchmark per
// Samson run under tests/replays/levels (QUILLFEN_REPLAYS names another
// folder); run from the game folder.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tools/playlevel/Recording.h"
#include "base/FrameClock.h"
#include "base/GameFlags.h"
#include "base/Input.h"
#include "core/GameStateManager.h"
#include "core/System.h"
#include "core/SystemHooks.h"
#include "levels/LevelLoad.h"
#include "main/GameSubsystems.h"
#include "players/Player.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWindowWidth = 960;   // pixels
constexpr int kWindowHeight = 720;  // pixels

double MillisecondsSince(Clock::time_point begin) {
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

void BM_LevelReplay(benchmark::State& state, const std::string& path) {
    Recording recording;
    std::string error;
    if (!ReadRecording(path, &recording, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        GameFrameClock.fixedDelta = kRecordedFrameSeconds;
        InstallGameSubsystems();
        if (!InitializeSystem()) {
            state.SkipWithError("the game did not start (no display?)");
            return;
        }
        SetFullscreen(false);
        SDL_SetWindowSize(GameWindow, kWindowWidth, kWindowHeight);
        OnWindowResized(kWindowWidth, kWindowHeight);
        SystemHooks().focusLost = [] {};
        SystemHooks().focusGained = [] {};
        std::srand(recording.seed);
        ResetPlayerSlots();
        PlayerSlots[0].character = recording.character;
        PlayerSlots[0].device = kKeyboardDevice;
        PlayerSlots[0].joined = true;
        KeyboardJoined = true;
        // As the play tool does: the first level's opening cutscene counts as
        // seen, so the recorded frames meet the level itself.
        LevelToLoad = recording.level;
        CurrentLevelName = "Welcome!";
        // The clear of the run before must not end this one at its first frame.
        StageCleared = false;
        RequestGameState(GameState::Game, 0.0f);

        std::vector<double> workMs;
        std::size_t next = 0;
        int clearedAt = -1;
        for (int frame = 0; frame < recording.frames; ++frame) {
            ApplyInputChanges(recording, frame, &next);
            const auto begin = Clock::now();
            if (!UpdateSystem()) break;
            // Frames before the level is up are the splash and loading.
            if (CurrentGameState == GameState::Game) workMs.push_back(MillisecondsSince(begin));
            if (StageCleared) {
                clearedAt = frame;
                break;
            }
        }
        const auto loadBegin = Clock::now();
        LoadLevel(recording.level, false, -1);
        const double loadMs = MillisecondsSince(loadBegin);
        ShutdownSystem();
        GameFrameClock.fixedDelta = 0.0f;
        if (clearedAt < 0 || workMs.empty()) {
            state.SkipWithError("the run did not clear its stage");
            return;
        }
        std::sort(workMs.begin(), workMs.end());
        state.counters["frames"] = static_cast<double>(workMs.size());
        state.counters["cleared_at_frame"] = clearedAt;
        state.counters["median_ms"] = workMs[workMs.size() / 2];
        state.counters["p99_ms"] = workMs[workMs.size() * 99 / 100];
        state.counters["worst_ms"] = workMs.back();
        state.counters["load_ms"] = loadMs;
    }
}

bool RegisterLevelReplays() {
    const char* folder = std::getenv("QUILLFEN_REPLAYS");
    const fs::path replays = folder != nullptr ? fs::path(folder) : fs::path("../../tests/replays/levels");
    std::error_code ignored;
    std::vector<fs::path> runs;
    for (const auto& entry : fs::directory_iterator(replays, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 11 && name.compare(name.size() - 11, 11, "-samson.rec") == 0) runs.push_back(entry.path());
    }
    std::sort(runs.begin(), runs.end());
    for (const fs::path& run : runs) {
        benchmark::RegisterBenchmark(("BM_LevelReplay/" + run.stem().string()).c_str(), BM_LevelReplay,
                                     run.string())
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    }
    return true;
}

const bool registered = RegisterLevelReplays();

}  // namespace
