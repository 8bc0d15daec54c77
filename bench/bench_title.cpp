// The title screens in the real game (start-up, main loop, real GL under the
// display the benchmark runs on):
// - the splash screen's 19.75 s with its background texture preload: the
//   work of each frame (everything but the pacing's sleep), worst and median,
//   against the 16 ms pace;
// - the main menu left alone for 15 s of wall time with the real pacing: the
//   CPU the game process used, per frame and as a share of the frame budget.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "base/Platform.h"
#include "core/GameStateManager.h"
#include "core/System.h"
#include "main/GameSubsystems.h"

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
        Platform().ticks = GameTicks;
        Platform().delay = GameDelay;
        gameNow = 1000;
        if (!StartGame()) {
            state.SkipWithError("the game did not start (no display?)");
            UseSdlPlatform();
            return;
        }
        SetFullscreen(false);
        std::vector<double> workMs;
        while (CurrentGameState == GameState::SplashScreen && GameStates.next == GameState::SplashScreen) {
            const auto begin = Clock::now();
            UpdateSystem();
            workMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
        }
        ShutdownSystem();
        UseSdlPlatform();
        std::sort(workMs.begin(), workMs.end());
        state.counters["frames"] = static_cast<double>(workMs.size());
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
        state.counters["cpu_percent"] = 100.0 * cpu / wall;
        state.counters["cpu_ms_per_frame"] = 1000.0 * cpu / frames;
        state.counters["frame_ms"] = 1000.0 * wall / frames;
        state.counters["budget_ms"] = 16.0;
    }
}
BENCHMARK(BM_MainMenuCpu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
