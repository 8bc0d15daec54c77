// Object churn and component lookup.

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "objects/Component.h"
#include "objects/Object.h"

namespace {

// Times bulk creation and destruction, replacement within a steady population, and component
// lookup on one object. Make derives layer and position from its index, so equal indices give
// equal arguments. The benchmarks share the object table, so each ends by releasing the objects
// and then resizing the table to 0.
constexpr int FirstSceneLayer = EnumValue(Layer::None);

// Cycles from Layer::None up to LayerCount - 1 for a non-negative i; i = LayerCount -
// FirstSceneLayer wraps back to Layer::None.
Layer SceneLayer(int i) { return static_cast<Layer>(FirstSceneLayer + i % (LayerCount - FirstSceneLayer)); }

GameObject* Make(int i) {
    return CreateObject(Texture::BoundingBoxRectangle, SceneLayer(i), 0, CollisionType::Rectangle, false, 0,
                        CollisionLayer::Not_Specified, i, i, 1, 1, 1, 1, 1, 1, 0);
}

// Create n objects spread over the scene layers, then destroy them all.
void BM_CreateThenDestroy(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<GameObject*> objects(n);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) objects[i] = Make(i);
        for (int i = 0; i < n; ++i) DestroyObject(objects[i]);
    }
    // An iteration is n creations plus n destructions, hence 2n. The inverted rate is in seconds
    // per operation: with n = 1000, an iteration of 100 µs gives 5e-8, or 50 ns.
    state.counters["ns_per_op"] = benchmark::Counter(2.0 * n, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
    ReleaseAllObjects();
    ResizeObjectTable(0);
}
BENCHMARK(BM_CreateThenDestroy)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// With n objects alive, destroy a random one and create a replacement.
void BM_SteadyChurn(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<GameObject*> objects(n);
    for (int i = 0; i < n; ++i) objects[i] = Make(i);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(0, n - 1);
    for (auto _ : state) {
        const int i = pick(random);
        DestroyObject(objects[i]);
        // Storing the replacement in the same entry keeps a later pick from destroying a stale
        // pointer, and reusing i keeps the spread over layers unchanged.
        objects[i] = Make(i);
    }
    state.counters["ns_per_op"] =
        benchmark::Counter(2.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    ReleaseAllObjects();
    ResizeObjectTable(0);
}
BENCHMARK(BM_SteadyChurn)->Arg(1000)->Arg(10000)->Arg(100000);

// GetComponent across the kinds and instances of an object with 8 components.
void BM_GetComponent(benchmark::State& state) {
    GameObject* o = Make(0);
    const ComponentType kinds[8] = {ComponentType::Force,      ComponentType::Force,       ComponentType::Physics,
                                    ComponentType::ArchType,   ComponentType::StaticEffect, ComponentType::Sound,
                                    ComponentType::CollisionBox, ComponentType::ArchType};
    for (ComponentType kind : kinds) AddComponent(o, kind);
    struct Query {
        ComponentType kind;
        int instance;
    };
    // Force and ArchType were added twice, so instance 2 asks for the second one; Health is not
    // among the added kinds, so its query times a miss.
    const Query queries[8] = {{ComponentType::Force, 1},    {ComponentType::Force, 2},
                              {ComponentType::Physics, 1},  {ComponentType::ArchType, 2},
                              {ComponentType::Sound, 1},    {ComponentType::StaticEffect, 1},
                              {ComponentType::ArchType, 1}, {ComponentType::Health, 1}};
    std::size_t q = 0;
    for (auto _ : state) {
        const Query& query = queries[q++ & 7];
        benchmark::DoNotOptimize(GetComponent(o, query.kind, query.instance));
    }
    state.counters["ns_per_op"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    ReleaseAllObjects();
    ResizeObjectTable(0);
}
BENCHMARK(BM_GetComponent);

}  // namespace
