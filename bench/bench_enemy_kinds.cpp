// 200 enemies of the walking, flying and hunting kinds (Stoopid, Desperado,
// FooFighter, IHeartShark, PsychoKiller in equal numbers) with four Samsons
// on a level of 5,000 blocks: the enemies' share of a frame, that is their
// AI, components and physics.

#include <benchmark/benchmark.h>

#include "../tests/test_enemy_world.h"

namespace {

constexpr int kBlocks = 5000;
constexpr int kEnemies = 200;
// The fight happens inside one cell of the quadtree's finest grid (whose cells
// are 187.5 units across), as it would away from a level's origin.
constexpr double kX = 235.0;
constexpr double kY = 40.0;

// Enemies stand `spacing` units apart from the players' start to the right.
void BuildLevel(std::vector<GameObject*>& enemies, double spacing) {
    StartEnemyWorld();
    PlaceMainCamera({kX, kY});
    // A floor of 2,500 tiles, and 2,500 ledges above it and rocks under it.
    for (int i = 0; i < kBlocks / 2; ++i) Block(kX - 1250.0 + i, kY, 1, 2);
    for (int i = 0; i < kBlocks / 2; ++i) {
        const double x = kX - 1240.0 + i;
        if (i % 5 == 0) Block(x, kY + 6.0 + (i % 3), 1, 1);
        else Block(x, kY - 10.0 - (i % 7), 1, 1);
    }
    for (int slot = 0; slot < 4; ++slot) {
        const int device = slot == 0 ? kKeyboardDevice : slot - 1;
        JoinAndCreate(slot, CharacterID::Samson, kX - 30.0 + 20.0 * slot, kY + 3, device);
    }
    enemies.clear();
    for (int i = 0; i < kEnemies; ++i) {
        const double x = kX - 36.0 + spacing * i;
        GameObject* o = nullptr;
        switch (i % 5) {
            case 0:
                o = MakeEnemy(ComponentType::Stoopid, AI_ID::Stoopid, x, kY + 1.5, 2.0, 1000000,
                              EnumValue(StoopidState::Still), EnumValue(StoopidState::Walk));
                break;
            case 1:
                o = MakeEnemy(ComponentType::Desperado, AI_ID::Desperado, x, kY + 1.5, 2.0, 1000000,
                              EnumValue(DesperadoState::Still), EnumValue(DesperadoState::Default));
                break;
            case 2:
                o = MakeEnemy(ComponentType::FooFighter, AI_ID::FooFighter, x, kY + 7.5, 2.0, 1000000,
                              EnumValue(FooFighterState::Still), EnumValue(FooFighterState::Default), {0.0, 0.0});
                PhysicsOf(o).PassThrough = true;
                break;
            case 3:
                o = MakeEnemy(ComponentType::IHeartShark, AI_ID::IHeartShark, x, kY + 4.0, 4.5, 1000000,
                              EnumValue(IHeartSharkState::Still), EnumValue(IHeartSharkState::Spawned), {0.0, 0.0});
                PhysicsOf(o).PassThrough = true;
                PhysicsOf(o).Velocity.x = i % 2 == 0 ? 1.0 : -1.0;
                break;
            default:
                o = MakeEnemy(ComponentType::PsychoKiller, AI_ID::PsychoKiller, x, kY + 1.5, 2.0, 1000000,
                              EnumValue(PsychoKillerState::Still), EnumValue(PsychoKillerState::Spawned));
                break;
        }
        enemies.push_back(o);
    }
}

void BM_EnemyKindsFrame(benchmark::State& state) {
    std::vector<GameObject*> enemies;
    BuildLevel(enemies, state.range(0) / 100.0);
    for (auto _ : state) {
        state.PauseTiming();
        FrameDelta = kTestFrame;
        RebuildQuadtree();
        for (int slot = 0; slot < kPlayerSlotCount; ++slot) {
            if (GameObject* player = SlotObject(slot)) RunComponentPass(player, 0, nullptr);
        }
        state.ResumeTiming();
        for (GameObject* o : enemies) {
            if (o->PoolIndex != -1) RunComponentPass(o, 1, nullptr);
        }
        state.PauseTiming();
        for (int slot = 0; slot < kPlayerSlotCount; ++slot) {
            if (GameObject* player = SlotObject(slot)) RunComponentPass(player, 1, nullptr);
        }
        EndFrameInput();
        ProcessDeferredObjects();
        state.ResumeTiming();
    }
    StopEnemyWorld();
}
// 0.36 units apart: all 200 in one crowd round the players; 6 units apart: spread over 1,200 units.
BENCHMARK(BM_EnemyKindsFrame)
    ->Arg(36)
    ->Arg(600)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
