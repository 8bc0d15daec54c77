// A long level crowded with level objects: 2,000 pick-ups, 200 breakable
// blocks and 20 environment zones, with four Samsons walking through them.
// One frame of the level objects' components plus the players' pass, whose
// contact step collects, touches and applies what they overlap.

#include <benchmark/benchmark.h>

#include "PlayerFrame.h"
#include "ai/HealthComponent.h"
#include "levelobjects/BreakableComponent.h"
#include "levelobjects/Collectables.h"
#include "main/GameSubsystems.h"
#include "physics/EnvironmentEffectComponent.h"
#include "render/OverlayTextureComponent.h"

namespace {

constexpr int kPickUps = 2000;
constexpr int kBlocks = 200;
constexpr int kZones = 20;

// Component data is stored untyped, so T must be the data struct that belongs to kind; the cast is
// unchecked. The reference lets the caller fill in the new component in place.
template <class T>
T& Add(GameObject* object, ComponentType kind) {
    return *static_cast<T*>(AddComponent(object, kind)->data);
}

GameObject* LevelObject(Texture texture, double x, double y, double w, double h, CollisionLayer layer) {
    GameObject* o = CreateObject(texture, Layer::NormalLayerFront, 0, CollisionType::Rectangle, false, 0, layer, x, y,
                                 w, h, 1, 1, 1, 1, 0);
    RefreshTransform(o, true);
    return o;
}

// The pick-ups, breakable blocks and zones in creation order, which is the order the timed loop
// runs them in. The floor, walls and players are left out.
std::vector<GameObject*> LevelObjects;

void BuildCrowdedLevel() {
    StartPlayerWorld();
    InstallLevelObjectCalls();
    // The library may call the benchmark function several times, and each call builds a new level,
    // so the list must start empty.
    LevelObjects.clear();
    Block(0, 0, 1000, 10);
    Block(-210, 40, 4, 80);
    Block(210, 40, 4, 80);
    // The players first: their spawning runs whole frames, which would draw.
    for (int slot = 0; slot < 4; ++slot) {
        // Slot 0 plays on the keyboard and slots 1 to 3 on controllers 0 to 2, the pairing
        // ScriptWalking relies on.
        JoinAndCreate(slot, CharacterID::Samson, -150.0 + 80.0 * slot, 3, slot == 0 ? kKeyboardDevice : slot - 1);
    }
    // Pick-ups in rows over the walkway; the ones at player height are
    // heart stamps and medium notes, which stay where they are when touched.
    for (int i = 0; i < kPickUps; ++i) {
        // The remainder picks the column and the quotient the row, giving ten rows of 200. For i =
        // 405 that is column 5, row 2: x = -190, y = 5.5. The first three rows (1.5, 3.5 and 5.5)
        // count as reachable; the fourth, at 7.5, does not.
        const double x = -200.0 + (i % 200) * 2.0;
        const double y = 1.5 + (i / 200) * 2.0;
        const bool reachable = y < 6.0;
        GameObject* o = LevelObject(reachable ? Texture::LevelElement_OneUp : Texture::Collectable_Note1_Red, x, y, 1,
                                    1, CollisionLayer::Collectables);
        auto& c = Add<CollectablesData>(o, ComponentType::Collectables);
        c.collectableType = reachable ? (i % 2 ? CollectableTypes::HeartStamp : CollectableTypes::NoteMedium)
                                      : CollectableTypes::NoteSmall;
        LevelObjects.push_back(o);
    }
    for (int i = 0; i < kBlocks; ++i) {
        // Blocks 2 wide at a spacing of 2 form an unbroken row, well above the highest pick-ups at
        // y = 19.5.
        GameObject* o = LevelObject(Texture::LevelElement_MetalBlock_la, -199.0 + i * 2.0, 30.0, 2, 2,
                                    CollisionLayer::Not_Specified);
        auto& h = Add<HealthData>(o, ComponentType::Health);
        h.maxHealth = h.health = 6;
        Add<BreakableData>(o, ComponentType::Breakable).material = MaterialType::Metal;
        Add<OverlayTextureData>(o, ComponentType::OverlayTexture).OverlayColor.a = 0.0f;
        LevelObjects.push_back(o);
    }
    for (int i = 0; i < kZones; ++i) {
        // Centres are 20 apart and zones 10 wide, so walking players keep entering and leaving the
        // wind.
        GameObject* o = LevelObject(Texture::BoundingBoxRectangle, -190.0 + i * 20.0, 4.0, 10, 8,
                                    CollisionLayer::Environment);
        Add<EnvironmentEffectData>(o, ComponentType::EnvironmentEffect) = {EnvironmentEffectType::Wind, 20.0f, 5.0f};
        LevelObjects.push_back(o);
    }
}

// Walks all four players right for 240 frames, then left for 240, and so on. Both directions are
// written every frame so that the old one is released at the turn.
void ScriptWalking(int frame) {
    const bool right = (frame / 240) % 2 == 0;
    Hold(InputActions::Right1, right);
    Hold(InputActions::Left1, !right);
    for (int c = 0; c < 3; ++c) {
        Controllers[c].held[EnumValue(InputActions::Right1)] = right;
        Controllers[c].held[EnumValue(InputActions::Left1)] = !right;
    }
}

void BM_LevelObjectsFrame(benchmark::State& state) {
    BuildCrowdedLevel();
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScriptWalking(frame++);
        RebuildQuadtree();
        FrameDelta = kTestFrame;
        state.ResumeTiming();
        // Only this pass and the level objects' pass are timed; the players' second pass and the
        // end-of-frame work run with the clock paused.
        for (int slot = 0; slot < kPlayerSlotCount; ++slot) {
            if (GameObject* player = SlotObject(slot)) RunComponentPass(player, 0, nullptr);
        }
        for (GameObject* o : LevelObjects) RunComponentPass(o, 0, nullptr);
        state.PauseTiming();
        for (int slot = 0; slot < kPlayerSlotCount; ++slot) {
            if (GameObject* player = SlotObject(slot)) RunComponentPass(player, 1, nullptr);
        }
        EndFrameInput();
        ProcessDeferredObjects();
        state.ResumeTiming();
    }
    LevelObjects.clear();
    StopPlayerWorld();
}
BENCHMARK(BM_LevelObjectsFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
