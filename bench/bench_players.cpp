// Four players fighting through fifty dummy targets: four Samsons (one
// frame of the players' updates with their physics, and one whole object
// frame), and one player of each character attacking without a pause (both
// of the players' passes).

#include <benchmark/benchmark.h>

#include "PlayerFrame.h"
#include "ai/HealthComponent.h"
#include "main/GameSubsystems.h"

namespace {

// On a started player world.
void BuildArena(const CharacterID (&characters)[kPlayerSlotCount]) {
    Block(0, 0, 400, 10);
    Block(-60, 40, 4, 60);
    Block(60, 40, 4, 60);
    for (int i = 0; i < 50; ++i) {
        GameObject* d = CreateObject(Texture::BoundingBoxRectangle, Layer::Enemy, 0, CollisionType::Rectangle, false, 0,
                                     CollisionLayer::Environment, -50.0 + 2.0 * i, 2.0, 2, 4, 1, 1, 1, 1, 0);
        d->Ghost = false;
        d->Collidable = true;
        RefreshTransform(d, true);
        auto* h = static_cast<HealthData*>(AddComponent(d, ComponentType::Health)->data);
        h->maxHealth = h->health = 1000000;
        AddComponent(d, ComponentType::Physics);
        AddComponent(d, ComponentType::CollisionTracker);
    }
    for (int slot = 0; slot < 4; ++slot) {
        JoinAndCreate(slot, characters[slot], -30.0 + 20.0 * slot, 3, slot == 0 ? kKeyboardDevice : slot - 1);
    }
}

// Every player walks and punches; slot 0 also jumps now and then.
void ScriptInput(int frame) {
    Hold(InputActions::Right1, (frame / 90) % 2 == 0);
    Hold(InputActions::Left1, (frame / 90) % 2 == 1);
    if (frame % 7 == 0) Press(InputActions::Action);
    if (frame % 45 == 0) Press(InputActions::Jump1);
    for (int c = 0; c < 3; ++c) {
        Controllers[c].held[EnumValue(InputActions::Left1)] = (frame / 60) % 2 == 0;
        Controllers[c].held[EnumValue(InputActions::Right1)] = (frame / 60) % 2 == 1;
        Controllers[c].pressed[EnumValue(InputActions::Action)] = frame % 5 == c;
    }
}

constexpr CharacterID kFourSamsons[kPlayerSlotCount] = {CharacterID::Samson, CharacterID::Samson,
                                                         CharacterID::Samson, CharacterID::Samson};
constexpr CharacterID kOneOfEach[kPlayerSlotCount] = {CharacterID::Samson, CharacterID::Styx, CharacterID::Chromeo,
                                                      CharacterID::Reznor};

void BM_PlayersFrame(benchmark::State& state) {
    StartPlayerWorld();
    BuildArena(kFourSamsons);
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScriptInput(frame++);
        RebuildQuadtree();
        FrameDelta = kTestFrame;
        state.ResumeTiming();
        // The players' pass: Player and Samson updates, forces, physics, hit boxes.
        for (int slot = 0; slot < kPlayerSlotCount; ++slot) {
            if (GameObject* player = SlotObject(slot)) RunComponentPass(player, 0, nullptr);
        }
        state.PauseTiming();
        for (int slot = 0; slot < kPlayerSlotCount; ++slot) {
            if (GameObject* player = SlotObject(slot)) RunComponentPass(player, 1, nullptr);
        }
        EndFrameInput();
        ProcessDeferredObjects();
        state.ResumeTiming();
    }
    StopPlayerWorld();
}
BENCHMARK(BM_PlayersFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WholeFrame(benchmark::State& state) {
    StartPlayerWorld();
    BuildArena(kFourSamsons);
    int frame = 0;
    for (auto _ : state) {
        ScriptInput(frame++);
        RunFrame();
    }
    StopPlayerWorld();
}
BENCHMARK(BM_WholeFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Every device walks to and fro and keeps attacking: Action goes down every
// 30 frames, is held for 20 (Chromeo's charge) and pressed again every 6
// frames in between (the melee chains); slot 0 jumps now and then.
void ScriptAttacks(int frame) {
    const bool right = (frame / 90) % 2 == 0;
    const int phase = frame % 30;
    auto script = [&](bool* held, bool* pressed, bool* released, int offset) {
        held[EnumValue(InputActions::Right1)] = right;
        held[EnumValue(InputActions::Left1)] = !right;
        held[EnumValue(InputActions::Action)] = phase < 20;
        pressed[EnumValue(InputActions::Action)] = phase < 20 && (phase + offset) % 6 == 0;
        released[EnumValue(InputActions::Action)] = phase == 20;
    };
    script(KeyboardInput.held, KeyboardInput.pressed, KeyboardInput.released, 0);
    if (frame % 45 == 0) Press(InputActions::Jump1);
    for (int c = 0; c < 3; ++c) script(Controllers[c].held, Controllers[c].pressed, Controllers[c].released, c + 1);
}

void BM_FourCharactersFrame(benchmark::State& state) {
    StartPlayerWorld();
    InstallEnemyBehaviours();  // Chromeo's gun and the bullets' flight
    BuildArena(kOneOfEach);
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ScriptAttacks(frame++);
        RebuildQuadtree();
        FrameDelta = kTestFrame;
        state.ResumeTiming();
        // The players' early pass and their share of the layer pass: every
        // kind of a slot player runs in both.
        for (int slot = 0; slot < kPlayerSlotCount; ++slot) {
            if (GameObject* player = SlotObject(slot)) RunComponentPass(player, 0, nullptr);
        }
        for (int slot = 0; slot < kPlayerSlotCount; ++slot) {
            if (GameObject* player = SlotObject(slot)) RunComponentPass(player, 1, nullptr);
        }
        state.PauseTiming();
        for (GameObject* o : LayerPools[EnumValue(Layer::Enemy)]) {
            if (o->PoolIndex != -1 && FindComponent(o, ComponentType::Health) == nullptr) RunComponentPass(o, 1, nullptr);
        }
        EndFrameInput();
        ProcessDeferredObjects();
        state.ResumeTiming();
    }
    StopPlayerWorld();
}
BENCHMARK(BM_FourCharactersFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
