// Broad phase and physics step costs on a level-sized scene.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "main/GameSubsystems.h"
#include "physics/Collision.h"
#include "objects/Component.h"
#include "physics/Physics.h"
#include "physics/PhysicsComponent.h"
#include "physics/Quadtree.h"
#include "physics/SimpleCollision.h"
#include "core/System.h"
#include "WorldFixture.h"

namespace {

// Measures quadtree rebuilds, probe queries, exhaustive pair testing and physics steps over a
// random field of blocks. Each benchmark resets the shared world, installs the collision hooks,
// then builds its scene, and resets the world again at the end. The two probing benchmarks use the
// same seed and build scene before probes, so their hit counts refer to the same geometry.
constexpr int kStaticCount = 5000;
constexpr int kProbeCount = 1000;
constexpr int kMoverCount = 200;

// Blocks are 1 to 12 wide and a third of such a draw high, about 0.33 to 4. Every fifth one (i =
// 0, 5, 10, ...) is tilted, 1,000 of the 5,000, and needs its transform refreshed after the
// rotation is set. Each call advances rng, so a changed draw here also moves whatever is drawn
// afterwards.
std::vector<GameObject*> BuildStaticScene(std::mt19937& rng) {
    std::uniform_real_distribution<double> position(-1450.0, 1450.0);
    std::uniform_real_distribution<double> size(1.0, 12.0);
    std::uniform_real_distribution<double> tilt(-0.5, 0.5);
    std::vector<GameObject*> scene;
    for (int i = 0; i < kStaticCount; ++i) {
        const double x = position(rng), y = position(rng), w = size(rng), h = size(rng) / 3;
        GameObject* o = MakeObject(x, y, w, h, Layer::NormalLayerBack);
        if (i % 5 == 0) {
            o->Rotation = tilt(rng);
            RefreshTransform(o, false);
        }
        scene.push_back(o);
    }
    return scene;
}

// The probes are plain values in the returned vector, not objects made through MakeObject, and
// they do not appear in the scene list. Their corners must be refreshed by hand before a query
// reads them.
std::vector<GameObject> BuildProbes(std::mt19937& rng) {
    std::uniform_real_distribution<double> position(-1450.0, 1450.0);
    std::vector<GameObject> probes(kProbeCount);
    for (GameObject& p : probes) {
        p.Position = {position(rng), position(rng)};
        p.Scale = {5.0, 5.0};  // a player
        p.Collidable = true;
        RefreshTransform(&p, true);
    }
    return probes;
}

void BM_QuadtreeRebuildAndProbe(benchmark::State& state) {
    ResetWorld();
    InstallCollisionHooks();
    std::mt19937 rng(7);
    BuildStaticScene(rng);
    std::vector<GameObject> probes = BuildProbes(rng);
    std::vector<GameObject*> found;
    std::size_t hits = 0;
    for (auto _ : state) {
        RebuildQuadtree();
        // Restarting the count makes the reported hits those of one pass over the probes, not a
        // sum that grows with the number of iterations.
        hits = 0;
        for (GameObject& p : probes) {
            found.clear();
            QuadtreeQuery(QueryStartNode(&p), p.CollisionCorners, CollisionType::Rectangle, &p, nullptr, found, true);
            hits += found.size();
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = static_cast<double>(hits);
    ResetWorld();
}
BENCHMARK(BM_QuadtreeRebuildAndProbe)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Same seed and scene as the rebuild-and-probe benchmark, so the difference between the two times
// approximates the cost of the 1,000 queries.
void BM_QuadtreeRebuildOnly(benchmark::State& state) {
    ResetWorld();
    InstallCollisionHooks();
    std::mt19937 rng(7);
    BuildStaticScene(rng);
    for (auto _ : state) RebuildQuadtree();
    ResetWorld();
}
BENCHMARK(BM_QuadtreeRebuildOnly)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The same probes tested against every object, with the same bounding-box
// reject before the shape test: what the quadtree saves.
void BM_BruteForceProbe(benchmark::State& state) {
    ResetWorld();
    InstallCollisionHooks();
    std::mt19937 rng(7);
    std::vector<GameObject*> scene = BuildStaticScene(rng);
    std::vector<GameObject> probes = BuildProbes(rng);
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (GameObject& p : probes) {
            // The probe's bounds are computed once and reused against the 5,000 objects, while the
            // object's bounds are computed again for each of the 5,000,000 pairs in an iteration.
            const CornerBounds pb = BoundsOf(p.CollisionCorners);
            for (GameObject* o : scene) {
                if (BoundsApart(pb, BoundsOf(o->CollisionCorners))) continue;
                hits += ShapeTest(p.CollisionCorners, CollisionType::Rectangle, o) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = static_cast<double>(hits);
    ResetWorld();
}
BENCHMARK(BM_BruteForceProbe)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

// One frame of PhysicsStep for 200 falling, sliding boxes over 5,000 blocks.
void BM_PhysicsStepMovers(benchmark::State& state) {
    ResetWorld();
    InstallCollisionHooks();
    // Must come before the movers are built, since their gravity force copies WorldGravity.
    ResetWorldGravity();
    std::mt19937 rng(11);
    BuildStaticScene(rng);
    std::uniform_real_distribution<double> position(-1400.0, 1400.0);
    std::uniform_real_distribution<double> speed(-30.0, 30.0);
    struct Start {
        Vec2d position;
        Vec2d velocity;
    };
    std::vector<GameObject*> movers;
    std::vector<Start> starts;
    for (int i = 0; i < kMoverCount; ++i) {
        GameObject* o = MakeObject(position(rng), position(rng), 2, 2, Layer::Players);
        auto* ph = static_cast<PhysicsData*>(AddComponent(o, ComponentType::Physics)->data);
        // The offset of -40 turns the vertical range of -30 to 30 into -70 to -10, so each box
        // starts out moving down.
        ph->Velocity = {speed(rng), speed(rng) - 40};
        AddComponent(o, ComponentType::CollisionTracker);
        auto* g = static_cast<ForceData*>(AddComponent(o, ComponentType::Force)->data);
        g->Type = ForceType::Gravity;
        g->Value = WorldGravity;
        movers.push_back(o);
        starts.push_back({o->Position, ph->Velocity});
    }
    FrameDelta = 1.0f / 60.0f;
    for (auto _ : state) {
        // Puts the movers back to their recorded start, untimed, so that each iteration steps the
        // same situation instead of boxes that have drifted on. Positions come first, then
        // transforms, and the quadtree is rebuilt last so that it reflects the restored places.
        // Old contacts are cleared so they do not pile up between iterations.
        state.PauseTiming();
        for (int i = 0; i < kMoverCount; ++i) {
            movers[i]->Position = starts[i].position;
            RefreshTransform(movers[i], false);
            GetComponentData<PhysicsData>(movers[i], ComponentType::Physics)->Velocity = starts[i].velocity;
            GetComponentData<CollisionTrackerData>(movers[i], ComponentType::CollisionTracker)->Contacts.clear();
        }
        RebuildQuadtree();
        state.ResumeTiming();
        for (GameObject* o : movers) PhysicsStep(o);
    }
    ResetWorld();
}
BENCHMARK(BM_PhysicsStepMovers)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
