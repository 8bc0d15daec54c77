// The players' display: frame work on a real GL context at 960 x 720 with
// four joined players standing in a scene of 500 tiles, with the display
// (display:1: four panels, their hearts, meters, counts and arrows,
// refreshed every frame) and without it (display:0), in the same run. The
// difference of the two is the display's cost per frame, read two ways:
// the main thread's work (the CPU column) and the wall-clock frame with
// glFinish waiting for llvmpipe's rasteriser threads (median_frame_ms, and
// p10_frame_ms, the low tenth: on a loaded machine it shows the frame's own
// work best, where the median also carries the time other programs took
// the cores away). llvmpipe's GL timer queries were tried and left out:
// they read the same with and without the display, as they do not see the
// rasterising that happens at the flush.
//
// Run from the game folder (it needs shaders/ and art/), e.g. under Xvfb:
//   SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1920x1080x24" ../quillfen_bench --benchmark_filter=PlayHud

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "GlContext.h"
#include "base/FrameClock.h"
#include "base/GameFlags.h"
#include "frontend/PlayHud.h"
#include "objects/Object.h"
#include "players/Player.h"
#include "render/Draw.h"

namespace {

constexpr int kSceneTiles = 500;

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
}

void BuildScene() {
    for (int i = 0; i < kSceneTiles; ++i) {
        CreateObject(Texture::NeonTrees_Filling, Layer::NormalLayerBack, 0, CollisionType::Rectangle, false, 0,
                     CollisionLayer::Not_Specified, -13.0 + (i % 25) * 1.1, -10.0 + (i / 25) * 1.0, 1.1, 1.0, 1, 1, 1,
                     1, 0.0);
    }
    for (int slot = 0; slot < kPlayHudSlots; ++slot) {
        PlayerSlots[slot].joined = true;
        PlayerSlots[slot].device = slot - 1;
        PlayerSlots[slot].character = static_cast<CharacterID>(slot + 1);
        // The fourth stands off the view: its arrow is drawn too.
        GameObject* player = CreateObject(Texture::SamsonStill, Layer::Players, 0, CollisionType::Rectangle, false, 0,
                                          CollisionLayer::Not_Specified, slot == 3 ? 80.0 : -6.0 + slot * 4.0, 0.0, 5.0,
                                          5.0, 1, 1, 1, 1, 0.0);
        PlayerSlots[slot].object = player->Id;
        PlayerSlots[slot].notes[slot] = 3 * slot;
    }
}

void BM_PlayHudFrame(benchmark::State& state) {
    const bool display = state.range(0) != 0;
    if (!std::filesystem::exists("shaders/Basic.vert")) {
        state.SkipWithError("run from the game folder (no shaders/ here)");
        return;
    }
    GlContext gl;
    if (!gl.Open(960, 720)) {
        state.SkipWithError(("no GL context: " + gl.Error()).c_str());
        return;
    }
    StartGameRenderer(gl, 960, 720);
    SDL_GL_SetSwapInterval(0);
    BuildScene();
    CurrentGameState = GameState::Game;
    GamePaused = StageCleared = false;
    FrameDelta = 1.0f / 60.0f;
    DrawCalls().beforeScreenFixedLayers = UpdatePlayHud;
    if (display) CreatePlayHud();
    for (int i = 0; i < 3; ++i) UpdateAndDrawFrame();  // panels built, transforms settled

    std::vector<double> frameMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        UpdateAndDrawFrame();
        SDL_GL_SwapWindow(gl.Window());
        glFinish();  // llvmpipe rasterises on its own threads; their share counts too
        const auto end = std::chrono::steady_clock::now();
        frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    state.counters["median_frame_ms"] = Quantile(frameMs, 0.5);
    state.counters["p10_frame_ms"] = Quantile(frameMs, 0.1);

    ForgetPlayHud();
    ResetDrawCalls();
    ResetPlayerSlots();
    CurrentGameState = GameState::SplashScreen;
    StopGameRenderer();
    gl.Close();
}
BENCHMARK(BM_PlayHudFrame)->ArgNames({"display"})->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
