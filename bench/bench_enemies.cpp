// Two hundred enemies of mixed kinds fighting four Samsons on a level of
// 5,000 blocks: the enemies' share of a frame (their AI, components and
// physics), every enemy on screen.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "EnemyWorld.h"

namespace {

constexpr int kPlatformRows = 50;
constexpr int kPlatformColumns = 100;  // 5,000 blocks in all
constexpr double kColumnSpacing = 8.0;
constexpr double kRowSpacing = 10.0;
constexpr int kEnemyCount = 200;

// One builder per enemy kind, placing the enemy standing on a platform top
// at (x, top). The enemies are dealt round this table in turn.
using EnemyBuilder = GameObject* (*)(double x, double top, bool facingRight);
GameObject* SleepyHeadOn(double x, double top, bool facingRight) { return MakeSleepyHead(x, top + 1.0, facingRight); }
// The walkers face the way they were dealt (a mirrored sprite faces right).
GameObject* Facing(GameObject* o, ComponentType kind, bool facingRight) {
    DataOf<EnemyStateHeader>(o, kind).facingRight = facingRight;
    if (facingRight) o->Scale.x = -o->Scale.x;
    return o;
}
GameObject* StoopidOn(double x, double top, bool facingRight) {
    return Facing(MakeEnemy(ComponentType::Stoopid, AI_ID::Stoopid, x, top + 1.0, 2.0, 3,
                            EnumValue(StoopidState::Still), EnumValue(StoopidState::Walk)),
                  ComponentType::Stoopid, facingRight);
}
GameObject* DesperadoOn(double x, double top, bool) {
    return MakeEnemy(ComponentType::Desperado, AI_ID::Desperado, x, top + 1.0, 2.0, 3,
                     EnumValue(DesperadoState::Still), EnumValue(DesperadoState::Default));
}
// Saucers float 7 above the platform, passing through the level.
GameObject* FooFighterOn(double x, double top, bool) {
    GameObject* o = MakeEnemy(ComponentType::FooFighter, AI_ID::FooFighter, x, top + 7.0, 2.0, 3,
                              EnumValue(FooFighterState::Still), EnumValue(FooFighterState::Default), {0.0, 0.0});
    PhysicsOf(o).PassThrough = true;
    return o;
}
// Sharks as a gun releases them: growing in, then charging the way they move.
GameObject* IHeartSharkOn(double x, double top, bool facingRight) {
    GameObject* o = MakeEnemy(ComponentType::IHeartShark, AI_ID::IHeartShark, x, top + 3.0, 4.5, 1,
                              EnumValue(IHeartSharkState::Still), EnumValue(IHeartSharkState::Spawned), {0.0, 0.0});
    PhysicsOf(o).PassThrough = true;
    PhysicsOf(o).Velocity.x = facingRight ? 1.0 : -1.0;
    return o;
}
GameObject* PsychoKillerOn(double x, double top, bool) {
    return MakeEnemy(ComponentType::PsychoKiller, AI_ID::PsychoKiller, x, top + 1.0, 2.0, 3,
                     EnumValue(PsychoKillerState::Still), EnumValue(PsychoKillerState::Spawned));
}
constexpr EnemyBuilder kEnemyKinds[] = {SleepyHeadOn, StoopidOn,     DesperadoOn,
                                        FooFighterOn, IHeartSharkOn, PsychoKillerOn};

void BuildEnemyLevel() {
    StartEnemyWorld();
    for (int row = 0; row < kPlatformRows; ++row) {
        for (int column = 0; column < kPlatformColumns; ++column) {
            Block(column * kColumnSpacing, row * kRowSpacing, 6.0, 1.0);
        }
    }
    // The players first: joining runs frames, which the enemies would slow.
    for (int slot = 0; slot < 4; ++slot) {
        JoinAndCreate(slot, CharacterID::Samson, 8.0 * (slot + 1), 2.0, slot == 0 ? kKeyboardDevice : slot - 1);
    }
    // Enemies in pairs on platforms spread over the level.
    for (int i = 0; i < kEnemyCount; ++i) {
        const int platform = (i / 2) * 47 % (kPlatformRows * kPlatformColumns);
        const double x = (platform % kPlatformColumns) * kColumnSpacing + (i % 2 == 0 ? -1.5 : 1.5);
        const double top = (platform / kPlatformColumns) * kRowSpacing;
        kEnemyKinds[static_cast<std::size_t>(i) % std::size(kEnemyKinds)](x, top, i % 2 == 0);
    }
    RunFrames(30);  // the enemies land and take up their surfaces
}

void BM_EnemiesFrame(benchmark::State& state) {
    BuildEnemyLevel();
    std::vector<GameObject*>& enemies = LayerPools[EnumValue(Layer::Enemy)];
    for (auto _ : state) {
        state.PauseTiming();
        RebuildQuadtree();
        FrameDelta = kTestFrame;
        for (int slot = 0; slot < kPlayerSlotCount; ++slot) {
            if (GameObject* player = SlotObject(slot)) RunComponentPass(player, 0, nullptr);
        }
        state.ResumeTiming();
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            if (enemies[i]->PoolIndex != -1) RunComponentPass(enemies[i], 1, nullptr);
        }
        state.PauseTiming();
        EndFrameInput();
        ProcessDeferredObjects();
        state.ResumeTiming();
    }
    state.counters["enemies"] = static_cast<double>(LiveWith(ComponentType::AI).size());
    StopEnemyWorld();
}
BENCHMARK(BM_EnemiesFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
