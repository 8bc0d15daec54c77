// Frame work of a particle-heavy scene on a real GL context: 100 emitters of
// 50 live particles each, all on screen, run through the full frame pass
// (component passes, particle updates, the particle draws, the scene shown
// on the window). Reported per frame and per particle. Consecutive particles
// of an emitter go out as one draw; the _OneDrawEach cases draw every
// particle on its own for comparison.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "render/Camera.h"
#include "render/Draw.h"
#include "render/EffectDraw.h"
#include "base/GameFlags.h"
#include "GlContext.h"
#include "objects/Object.h"
#include "objects/ObjectHooks.h"
#include "render/ParticleEmitter.h"
#include "physics/Physics.h"
#include "core/System.h"
#include "render/TextureTable.h"

namespace {

constexpr int EmitterCount = 100;
constexpr int ParticlesPerEmitter = 50;

class ParticleScene {
public:
    bool Open() {
        folder_ = std::make_unique<RenderTestFolder>();
        if (!std::filesystem::exists("shaders/Basic.vert")) return false;
        for (Texture slot : {Texture::DebugGround, Texture::Particle_Confetti1, Texture::Particle_Confetti2})
            folder_->WriteSolidPng(TextureTableRowOf(slot)->path, 8, 8, Rgba{255, 255, 255, 255});
        if (!gl_.Open(960, 720)) return false;
        StartGameRenderer(gl_, 960, 720);
        ResetWorldGravity();
        return true;
    }

    // A 10 x 10 grid of sources across the view; each keeps 50 particles alive.
    void Populate(ParticleType type, float lifetime) {
        for (int i = 0; i < EmitterCount; ++i) {
            const double x = -11.0 + 2.4 * (i % 10);
            const double y = -8.0 + 1.8 * (i / 10);
            GameObject* source =
                CreateObject(Texture::DebugGround, Layer::NormalLayerFront, 0, CollisionType::Rectangle, false, 0,
                             CollisionLayer::Not_Specified, x, y, 1.0, 1.0, 1.0f, 1.0f, 1.0f, 0.0f, 0.0);
            ParticleEmitterData* e =
                CreateParticleEmitter(source, type, ParticlesPerEmitter, lifetime, ParticlesPerEmitter, {0, 0}, 0.0f);
            e->InFront = (i % 2) == 0;
        }
        UpdateAndDrawFrame();  // the first bursts
    }

    int LiveParticles() const {
        int live = 0;
        for (int layer = 0; layer < LayerCount; ++layer)
            for (GameObject* object : LayerPools[layer])
                for (const ComponentRecord& r : object->Components)
                    if (r.type == ComponentType::ParticleEmitter)
                        live += static_cast<const ParticleEmitterData*>(r.data)->LiveCount;
        return live;
    }

    void Close() {
        StopGameRenderer();
        gl_.Close();
        folder_.reset();
    }

private:
    GlContext gl_;
    std::unique_ptr<RenderTestFolder> folder_;
};

void RunScene(benchmark::State& state, ParticleType type, float lifetime, bool drawParticles = true,
              bool mergeDraws = true) {
    ParticleScene scene;
    if (!scene.Open()) {
        state.SkipWithError("no GL context or no shaders/ in the working folder");
        return;
    }
    scene.Populate(type, lifetime);
    if (!drawParticles) {
        ParticleGpuCalls().selectDefaultProgram = [](Layer) {};
        ParticleGpuCalls().drawParticleQuad = [](Particle&) {};
    }
    ParticleBatching = mergeDraws;
    long long particlesDrawn = 0;
    for (auto _ : state) {
        UpdateAndDrawFrame();
        glFinish();  // the GPU's share of the frame counts too
        particlesDrawn += scene.LiveParticles();
    }
    state.counters["live_particles"] = static_cast<double>(scene.LiveParticles());
    state.counters["time_per_particle"] = benchmark::Counter(static_cast<double>(particlesDrawn),
                                                             benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    ResetParticleGpuCalls();
    ParticleBatching = true;
    scene.Close();
}

// Still quads: the cost of the emitter walk and the particle draws.
void BM_ParticleFrame_StillQuads(benchmark::State& state) { RunScene(state, ParticleType::None, 1000.0f); }
// Confetti: a force and a physics step per particle, respawning every second.
void BM_ParticleFrame_Confetti(benchmark::State& state) { RunScene(state, ParticleType::Confetti1, 1.0f); }
void BM_ParticleFrame_StillQuads_OneDrawEach(benchmark::State& state) {
    RunScene(state, ParticleType::None, 1000.0f, true, false);
}
void BM_ParticleFrame_Confetti_OneDrawEach(benchmark::State& state) {
    RunScene(state, ParticleType::Confetti1, 1.0f, true, false);
}

// The same confetti scene with the particles' GL calls left out: the game's
// own share of the frame (emitter walk, templates, components, vertices).
void BM_ParticleFrame_Confetti_NoParticleGl(benchmark::State& state) {
    RunScene(state, ParticleType::Confetti1, 1.0f, false);
}

// Repetitions come from --benchmark_repetitions.
BENCHMARK(BM_ParticleFrame_StillQuads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParticleFrame_Confetti)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParticleFrame_StillQuads_OneDrawEach)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParticleFrame_Confetti_OneDrawEach)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParticleFrame_Confetti_NoParticleGl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
