// The levels played through their recorded winning runs in the real game
// (start-up, main loop, real GL under the display the benchmark runs on, a
// 960 x 720 window), drawn every frame: the work of each frame (update, draw
// and swap, without the pacing's sleep), median and 99th percentile, against
// the 16 ms pace; and the level's load time on its own. One benchmark per
// Samson run under tests/replays/levels (QUILLFEN_REPLAYS names another
// folder); run from the game folder. BM_ClearAndSwapFloor is the floor the
// frames are held against: the same window cleared and swapped, nothing
// drawn. QUILLFEN_BENCH_WINDOW=WxH sizes the window (960x720 unless set);
// QUILLFEN_SCENE_TEXTURE=1 draws every frame through the scene texture.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <stdlib.h>

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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
#include "levels/LevelLoad.h"
#include "main/GameSubsystems.h"
#include "render/Draw.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// The window's size in pixels: 960 x 720 unless QUILLFEN_BENCH_WINDOW says.
struct WindowSize {
    int width = 960;
    int height = 720;
};
WindowSize BenchWindow() {
    WindowSize size;
    if (const char* text = std::getenv("QUILLFEN_BENCH_WINDOW")) {
        int w = 0, h = 0;
        if (std::sscanf(text, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) size = {w, h};
    }
    return size;
}

// A save folder of the run's own under /tmp, set as XDG_DATA_HOME while it
// lives; the earlier value comes back and the folder goes afterwards.
class FreshSaveFolder {
public:
    FreshSaveFolder() {
        const char* previous = std::getenv("XDG_DATA_HOME");
        hadPrevious_ = previous != nullptr;
        if (hadPrevious_) previous_ = previous;
        char pattern[] = "/tmp/quillfen-replay-bench-XXXXXX";
        if (mkdtemp(pattern) != nullptr) path_ = pattern;
        if (!path_.empty()) setenv("XDG_DATA_HOME", path_.c_str(), 1);
    }
    ~FreshSaveFolder() {
        if (hadPrevious_)
            setenv("XDG_DATA_HOME", previous_.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    FreshSaveFolder(const FreshSaveFolder&) = delete;
    FreshSaveFolder& operator=(const FreshSaveFolder&) = delete;

private:
    std::string path_;
    std::string previous_;
    bool hadPrevious_ = false;
};

double MillisecondsSince(Clock::time_point begin) {
    return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

// The buffer swap's share of each frame's work: on software GL the swap
// waits for the rasteriser to finish the frame and copies it to the display.
std::vector<double> SwapMs;
void TimedSwap() {
    const auto begin = Clock::now();
    if (GameWindow != nullptr) SDL_GL_SwapWindow(GameWindow);
    SwapMs.push_back(MillisecondsSince(begin));
}

double Percentile(std::vector<double> values, int percent) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() * static_cast<std::size_t>(percent) / 100];
}

// Starts the real game in a window of the benchmark's size; false (the
// benchmark skipped) when there is no display.
bool StartGameInBenchWindow(benchmark::State& state) {
    InstallGameSubsystems();
    if (!InitializeSystem()) {
        state.SkipWithError("the game did not start (no display?)");
        return false;
    }
    SetFullscreen(false);
    const WindowSize window = BenchWindow();
    SDL_SetWindowSize(GameWindow, window.width, window.height);
    OnWindowResized(window.width, window.height);
    return true;
}

void BM_LevelReplay(benchmark::State& state, const std::string& path) {
    Recording recording;
    std::string error;
    if (!ReadRecording(path, &recording, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        const FreshSaveFolder saves;
        GameFrameClock.fixedDelta = kRecordedFrameSeconds;
        if (!StartGameInBenchWindow(state)) return;
        GameStateCalls().swapWindow = TimedSwap;
        DirectSceneDrawing = std::getenv("QUILLFEN_SCENE_TEXTURE") == nullptr;
        StartReplayedRun(recording);

        std::vector<double> workMs;
        std::vector<double> levelSwapMs;
        std::size_t next = 0;
        int clearedAt = -1;
        for (int frame = 0; frame < recording.frames; ++frame) {
            ApplyInputChanges(recording, frame, &next);
            // Frames before the level is up are the splash, and the frame
            // that loads the level is its load time (measured below).
            const bool levelUp = CurrentGameState == GameState::Game;
            const auto begin = Clock::now();
            SwapMs.clear();
            if (!UpdateSystem()) break;
            if (levelUp && CurrentGameState == GameState::Game) {
                workMs.push_back(MillisecondsSince(begin));
                for (double ms : SwapMs) levelSwapMs.push_back(ms);
            }
            if (StageCleared) {
                clearedAt = frame;
                break;
            }
        }
        const auto loadBegin = Clock::now();
        LoadLevel(recording.level, false, -1);
        const double loadMs = MillisecondsSince(loadBegin);
        ShutdownSystem();
        DirectSceneDrawing = true;
        GameFrameClock.fixedDelta = 0.0f;
        if (clearedAt < 0 || workMs.empty()) {
            state.SkipWithError("the run did not clear its stage");
            return;
        }
        state.counters["frames"] = static_cast<double>(workMs.size());
        state.counters["cleared_at_frame"] = clearedAt;
        state.counters["load_ms"] = loadMs;
        state.counters["median_ms"] = Percentile(workMs, 50);
        state.counters["p99_ms"] = Percentile(workMs, 99);
        state.counters["max_ms"] = *std::max_element(workMs.begin(), workMs.end());
        state.counters["swap_median_ms"] = Percentile(levelSwapMs, 50);
        state.counters["swap_p99_ms"] = Percentile(levelSwapMs, 99);
    }
}

// The same window with nothing drawn: a clear and a swap a frame.
void BM_ClearAndSwapFloor(benchmark::State& state) {
    for (auto _ : state) {
        if (!StartGameInBenchWindow(state)) return;
        std::vector<double> frameMs;
        for (int frame = 0; frame < 600; ++frame) {
            const auto begin = Clock::now();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glClear(GL_COLOR_BUFFER_BIT);
            SDL_GL_SwapWindow(GameWindow);
            frameMs.push_back(MillisecondsSince(begin));
        }
        ShutdownSystem();
        state.counters["median_ms"] = Percentile(frameMs, 50);
        state.counters["p99_ms"] = Percentile(frameMs, 99);
    }
}

bool RegisterLevelReplays() {
    benchmark::RegisterBenchmark("BM_ClearAndSwapFloor", BM_ClearAndSwapFloor)->Iterations(1)->Unit(benchmark::kSecond);
    const char* folder = std::getenv("QUILLFEN_REPLAYS");
    const fs::path replays = folder != nullptr ? fs::path(folder) : fs::path("../../tests/replays/levels");
    const char* only = std::getenv("QUILLFEN_REPLAY_LEVEL");
    const std::string prefix = only != nullptr ? only : "";
    std::error_code ignored;
    std::vector<fs::path> runs;
    for (const auto& entry : fs::directory_iterator(replays, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 11 && name.compare(name.size() - 11, 11, "-samson.rec") == 0 && name.starts_with(prefix))
            runs.push_back(entry.path());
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
