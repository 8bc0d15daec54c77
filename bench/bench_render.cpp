// Frame work of the renderer on a real GL context at 960 x 720: N textured
// quads tiling the view, all on screen, through the full frame pass (component pass and
// default program per object, consecutive object quads merged into one draw
// (the eight tile textures share one texture array, so texture changes do
// not split it), or one draw per quad with merged:0, the scene shown on the
// window, the buffer swap). The pacing sleep of the main loop is not part of
// it. Reported as the median frame and the median per quad.
//
// Run from the game folder (it needs shaders/), e.g. under Xvfb:
//   SDL_VIDEODRIVER=x11 xvfb-run -a -s "-screen 0 1920x1080x24" ../quillfen_bench --benchmark_filter=RenderFrame

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "render/Camera.h"
#include "render/Draw.h"
#include "base/GameFlags.h"
#include "GlContext.h"
#include "objects/Object.h"
#include "objects/ObjectHooks.h"
#include "objects/Component.h"
#include "physics/PhysicsComponent.h"
#include "physics/Quadtree.h"
#include "core/System.h"
#include "render/TextureTable.h"

namespace {

// Eight tile-like slots with 1 x 1 grids.
constexpr Texture Tiles[] = {Texture::LevelElement_Block_ob,      Texture::LevelElement_Block_la,
                             Texture::LevelElement_Block_di,      Texture::LevelElement_Block_da,
                             Texture::LevelElement_MetalBlock_ob, Texture::LevelElement_MetalBlock_la,
                             Texture::LevelElement_MetalBlock_di, Texture::LevelElement_MetalBlock_da};

class QuadScene {
public:
    bool Open() {
        folder_ = std::make_unique<RenderTestFolder>();
        if (!std::filesystem::exists("shaders/Basic.vert")) return false;
        for (int i = 0; i < 8; ++i)
            folder_->WriteSolidPng(TextureTableRowOf(Tiles[i])->path, 32, 32, Rgba{40 * i, 255 - 30 * i, 128, 255});
        if (!gl_.Open(960, 720)) return false;
        StartGameRenderer(gl_, 960, 720);
        SDL_GL_SetSwapInterval(0);
        return true;
    }

    // Tiles filling the visible view (26.7 x 20 world units) once, edge to
    // edge, in rows from the top; textures change every `run` tiles in draw order.
    void Populate(int count, int run) {
        const double viewWidth = 2.0 * 10.0 * (4.0 / 3.0);
        const double viewHeight = 20.0;
        const int columns = static_cast<int>(std::ceil(std::sqrt(count * viewWidth / viewHeight)));
        const int rows = (count + columns - 1) / columns;
        const double w = viewWidth / columns;
        const double h = viewHeight / rows;
        for (int i = 0; i < count; ++i) {
            const double x = -viewWidth / 2 + w * (i % columns + 0.5);
            const double y = viewHeight / 2 - h * (i / columns + 0.5);
            CreateObject(Tiles[(i / run) % 8], Layer::NormalLayerFront, 0, CollisionType::Rectangle, false, 0,
                         CollisionLayer::Not_Specified, x, y, w, h, 1.0f, 1.0f, 1.0f, 1.0f, 0.0);
        }
    }

    void Close() {
        StopGameRenderer();
        gl_.Close();
        folder_.reset();
    }

    SDL_Window* Window() const { return gl_.Window(); }
    const std::string& Error() const { return gl_.Error(); }

private:
    GlContext gl_;
    std::unique_ptr<RenderTestFolder> folder_;
};

void BM_RenderFrame(benchmark::State& state) {
    const int quads = static_cast<int>(state.range(0));
    const int run = static_cast<int>(state.range(1));
    QuadScene scene;
    if (!scene.Open()) {
        state.SkipWithError(("no GL context or no shaders/ in the working folder: " + scene.Error()).c_str());
        return;
    }
    ObjectQuadBatching = state.range(2) != 0;
    scene.Populate(quads, run);
    UpdateAndDrawFrame();  // first frame: transforms settle
    SDL_GL_SwapWindow(scene.Window());

    std::vector<double> frameMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        UpdateAndDrawFrame();
        SDL_GL_SwapWindow(scene.Window());
        glFinish();  // llvmpipe rasterises on its own threads; their share counts too
        const auto end = std::chrono::steady_clock::now();
        frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(frameMs.begin(), frameMs.end());
    const double median = frameMs.empty() ? 0.0 : frameMs[frameMs.size() / 2];
    state.counters["median_frame_ms"] = median;
    state.counters["median_us_per_quad"] = median * 1000.0 / quads;
    scene.Close();
    ObjectQuadBatching = true;
}

// Quads: 500, 2000, 8000. Texture runs: 64 quads of one texture in a row
// (tiles of a level), and a new texture for every quad (worst case).
// Merged: consecutive object quads merged into shared draws (1) or not (0).
BENCHMARK(BM_RenderFrame)
    ->ArgsProduct({{500, 2000, 8000}, {64, 1}, {1, 0}})
    ->ArgNames({"quads", "texture_run", "merged"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A level of static tiles and moving objects, the frame as the game runs
// it: the quadtree filed (from the kept tree of the unchanged tiles), then
// the frame pass, where every mover's physics sweeps it through the tree.
// The tiles are four rows 2,000 units long behind the movers (as ground is
// in the levels), most of it off screen; the movers drift about inside the
// view. Reported: the median frame.
void BM_StaticTilesFrame(benchmark::State& state) {
    const int tiles = static_cast<int>(state.range(0));
    const int movers = static_cast<int>(state.range(1));
    QuadScene scene;
    if (!scene.Open()) {
        state.SkipWithError(("no GL context or no shaders/ in the working folder: " + scene.Error()).c_str());
        return;
    }
    for (int i = 0; i < tiles; ++i) {
        const double x = -1000.0 + 2000.0 * (i / 4) / (tiles / 4);
        const double y = -9.5 + 3.0 * (i % 4) - (i % 4 == 3 ? 40.0 : 0.0);
        CreateObject(Tiles[i % 8], Layer::NormalLayerBack, 0, CollisionType::Rectangle, false, 0,
                     CollisionLayer::Not_Specified, x, y, 0.5, 0.5, 1.0f, 1.0f, 1.0f, 1.0f, 0.0);
    }
    for (int i = 0; i < movers; ++i) {
        GameObject* o = CreateObject(Tiles[i % 8], Layer::Enemy, 0, CollisionType::Rectangle, false, 0,
                                     CollisionLayer::Not_Specified, -12.0 + 24.0 * (i % 40) / 40.0,
                                     -6.0 + 12.0 * (i / 40) / (movers / 40 + 1), 0.3, 0.3, 1.0f, 1.0f, 1.0f, 1.0f, 0.0);
        auto* physics = static_cast<PhysicsData*>(AddComponent(o, ComponentType::Physics)->data);
        physics->Velocity = {(i % 2 ? 1.0 : -1.0) * (2.0 + i % 5), (i % 3 ? 1.0 : -1.0) * (1.0 + i % 4)};
    }
    RebuildQuadtree();
    UpdateAndDrawFrame();  // first frame: transforms settle
    SDL_GL_SwapWindow(scene.Window());

    std::vector<double> frameMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        RebuildQuadtree();
        UpdateAndDrawFrame();
        SDL_GL_SwapWindow(scene.Window());
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        frameMs.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["median_frame_ms"] = frameMs.empty() ? 0.0 : frameMs[frameMs.size() / 2];
    ClearQuadtree();
    scene.Close();
}
BENCHMARK(BM_StaticTilesFrame)
    ->ArgsProduct({{1000, 16000, 64000}, {0, 1000}})
    ->ArgNames({"tiles", "movers"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
