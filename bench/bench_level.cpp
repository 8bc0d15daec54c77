// Loading a large level: 10,000 objects, each with the components a typical
// level object carries (collision box, physics, overlay, sound, where those
// kinds can be written). Reports the load time and objects per second.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "core/GameStateManager.h"
#include "persistence/LevelInfoIO.h"
#include "levels/LevelLoad.h"
#include "levels/LevelWrite.h"
#include "objects/Object.h"
#include "base/SaveFolders.h"

namespace fs = std::filesystem;

namespace {

// Writes a synthetic level with the game's own level writer, saves it in a temporary folder and
// times repeated loads of that one file. Generation goes through the global object pools and
// object table, so both are emptied before it and the objects are released again after. The
// working folder and the save location must point at the temporary folder before the first load.
constexpr int kObjectCount = 10000;

// Kinds a kind module can write so far; the others are left out of the level.
bool Writable(ComponentType kind) {
    GameObject probe;
    ComponentRecord* record = AddComponent(&probe, kind);
    std::ostringstream out;
    const bool ok = record && WriteComponent(out, *record);
    // The probe lives on the stack, so the components attached to it are released by hand.
    DestroyAllComponents(&probe);
    return ok;
}

std::string GenerateLevel() {
    ReleaseAllObjects();
    ResizeObjectTable(0);
    std::vector<ComponentType> kinds;
    for (ComponentType kind : {ComponentType::CollisionTracker, ComponentType::Physics, ComponentType::CollisionBox,
                               ComponentType::OverlayTexture, ComponentType::Sound}) {
        if (Writable(kind)) kinds.push_back(kind);
    }
    for (int i = 0; i < kObjectCount; ++i) {
        const Layer layer = i % 3 == 0 ? Layer::Enemy : Layer::NormalLayerBack;
        // Position and height vary with the index: object 21 goes to the enemy layer at x 52.5, y
        // 5.0, with height 1.1.
        GameObject* o = CreateObject(Texture::DebugGround, layer, i % 4, CollisionType::Rectangle, true, i,
                                     CollisionLayer::Environment, i * 2.5, (i % 17) * 1.25, 2.0, 1.0 + (i % 5) * 0.1,
                                     1.0f, 0.8f, 0.6f, 1.0f, 0.0);
        for (ComponentType kind : kinds) AddComponent(o, kind);
    }
    std::ostringstream text;
    WriteLevel(text, LevelHeader{music::Theme, CameraType::PlayerScreenStretch, OffscreenHandlingType::None, true});
    ReleaseAllObjects();
    return text.str();
}

void BM_LoadLevel10k(benchmark::State& state) {
    char pattern[] = "/tmp/quillfen-bench-XXXXXX";
    const fs::path root = mkdtemp(pattern);
    fs::create_directories(root / "levels");
    const fs::path previous = fs::current_path();
    fs::current_path(root);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    EnsureSaveFolders();
    const std::string level = GenerateLevel();
    // The unnamed stream closes at the end of this statement, so the whole text is on disk before
    // the first load.
    std::ofstream(root / "levels/bench.sav") << level;
    CurrentLevelName.clear();

    // A null buffer makes cout drop its output; putting the old buffer back also clears the error
    // state.
    std::streambuf* out = std::cout.rdbuf(nullptr);  // "Loading: bench" each time
    for (auto _ : state) LoadLevel("bench", false, -1);
    std::cout.rdbuf(out);

    state.counters["objects"] = LiveObjectCount;
    // The rate counts 10,000 objects per iteration: a 20 ms load reports 500,000 per second.
    state.counters["objects_per_second"] =
        benchmark::Counter(kObjectCount, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["file_kib"] = static_cast<double>(level.size()) / 1024.0;
    ReleaseAllObjects();
    CurrentLevelName.clear();
    // Step out of the temporary folder before deleting it.
    fs::current_path(previous);
    fs::remove_all(root);
}

BENCHMARK(BM_LoadLevel10k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
