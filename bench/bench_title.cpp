// The title screens in the real game (start-up, main loop, real GL under the
// display the benchmark runs on):
// - the splash screen's 19.75 s with its background texture preload: the
//   work of each frame (everything but the pacing's sleep), worst and median,
//   against the 16 ms pace;
// - the preload's single step on its own: decoding and uploading one slot,
//   for every slot the splash preloads, worst and median;
// - the main menu left alone for 15 s of wall time with the real pacing: the
//   CPU the game process used, per frame and as a share of the frame budget.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "GlContext.h"
#include "base/Platform.h"
#include "core/GameStateManager.h"
#include "core/System.h"
#include "frontend/SplashScreen.h"
#include "main/GameSubsystems.h"
#include "render/Texture.h"

namespace {

using Clock = std::chrono::steady_clock;

// Game time moves 16 ms per frame, without sleeping.
std::uint32_t gameNow = 0;
std::uint32_t GameTicks() { return gameNow; }
void GameDelay(std::uint32_t ms) { gameNow += ms; }

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

bool StartGame() {
    InstallGameSubsystems();
    return InitializeSystem();
}

void BM_SplashFrameWork(benchmark::State& state) {
    for (auto _ : state) {
        PlatformCalls().ticks = GameTicks;
        PlatformCalls().delay = GameDelay;
        gameNow = 1000;
        if (!StartGame()) {
            state.SkipWithError("the game did not start (no display?)");
            UseSdlPlatform();
            return;
        }
        SetFullscreen(false);
        std::vector<double> workMs, preloadMs, otherMs;
        while (CurrentGameState == GameState::SplashScreen && GameStates.next == GameState::SplashScreen) {
            const int slotBefore = SplashScreen.preloadIndex;
            const auto begin = Clock::now();
            UpdateSystem();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
            workMs.push_back(ms);
            (SplashScreen.preloadIndex != slotBefore ? preloadMs : otherMs).push_back(ms);
        }
        ShutdownSystem();
        UseSdlPlatform();
        std::sort(workMs.begin(), workMs.end());
        std::sort(preloadMs.begin(), preloadMs.end());
        std::sort(otherMs.begin(), otherMs.end());
        // Frames with a preload step against the frames without one.
        state.counters["preload_frames_median_ms"] = preloadMs[preloadMs.size() / 2];
        state.counters["preload_frames_worst_ms"] = preloadMs.back();
        state.counters["other_frames_median_ms"] = otherMs[otherMs.size() / 2];
        state.counters["other_frames_worst_ms"] = otherMs.back();
        state.counters["frames"] = static_cast<double>(workMs.size());
        state.counters["view_height"] = GameSettings.windowHeight;
        state.counters["worst_ms"] = workMs.back();
        state.counters["median_ms"] = workMs[workMs.size() / 2];
        state.counters["p99_ms"] = workMs[workMs.size() * 99 / 100];
        state.counters["over_16ms"] =
            static_cast<double>(std::count_if(workMs.begin(), workMs.end(), [](double ms) { return ms > 16.0; }));
    }
}
BENCHMARK(BM_SplashFrameWork)->Iterations(1)->Unit(benchmark::kSecond);


void BM_MainMenuCpu(benchmark::State& state) {
    for (auto _ : state) {
        UseSdlPlatform();
        if (!StartGame()) {
            state.SkipWithError("the game did not start (no display?)");
            return;
        }
        SetFullscreen(false);
        RequestGameState(GameState::MainMenu, 0.0f);
        while (CurrentGameState != GameState::MainMenu) UpdateSystem();
        int frames = 0;
        const double cpuBefore = ProcessCpuSeconds();
        const auto begin = Clock::now();
        while (Clock::now() - begin < std::chrono::seconds(15)) {
            UpdateSystem();
            ++frames;
        }
        const double wall = std::chrono::duration<double>(Clock::now() - begin).count();
        const double cpu = ProcessCpuSeconds() - cpuBefore;
        ShutdownSystem();
        state.counters["frames"] = frames;
        state.counters["view_height"] = GameSettings.windowHeight;
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        state.counters["cpu_ms_per_frame"] = 1000.0 * cpu / frames;
        state.counters["frame_ms"] = 1000.0 * wall / frames;
        state.counters["budget_ms"] = 16.0;
    }
}
BENCHMARK(BM_MainMenuCpu)->Iterations(1)->Unit(benchmark::kSecond);

// Last: its context comes from the offscreen video driver, after which the
// game's own start-up in this process would not find GLX again.
void BM_PreloadSlotDecode(benchmark::State& state) {
    for (auto _ : state) {
        GlContext gl;
        if (!gl.Open(320, 240)) {
            state.SkipWithError(gl.Error().c_str());
            return;
        }
        StartGameRenderer(gl, 320, 240);
        std::vector<double> loadMs;
        double worst = 0;
        int worstSlot = 0;
        for (int slot = 1; slot < EnumValue(Texture::Last); ++slot) {
            if (IsTextureLoaded(static_cast<Texture>(slot))) continue;
            const auto begin = Clock::now();
            LoadTexture(static_cast<Texture>(slot));
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
            loadMs.push_back(ms);
            if (ms > worst) worst = ms, worstSlot = slot;
        }
        StopGameRenderer();
        gl.Close();
        std::sort(loadMs.begin(), loadMs.end());
        state.counters["slots"] = static_cast<double>(loadMs.size());
        state.counters["worst_ms"] = worst;
        state.counters["worst_slot"] = worstSlot;
        state.counters["median_ms"] = loadMs[loadMs.size() / 2];
    }
}
BENCHMARK(BM_PreloadSlotDecode)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
