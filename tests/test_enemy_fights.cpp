// Samson fights each enemy kind by punching it: every kind takes damage, and
// every kind but the PsychoKiller dies of it, passing through its death state
// (its sprite or sound, the fade) before it is removed from the level.
#include <gtest/gtest.h>

#include <algorithm>

#include "EnemyWorld.h"

namespace {

// One row of the fight table. States are plain ints because each enemy kind has its own state
// enumeration, and a single test body has to handle them all.
struct FightCase {
    const char* name;
    ComponentType kind;
    AI_ID ai;
    int firstState;
    int nextState;
    int deathState;
    Vec2d gravity;
    bool passThrough;
    bool dies;
};

const FightCase kFights[] = {
    {"Stoopid", ComponentType::Stoopid, AI_ID::Stoopid, EnumValue(StoopidState::Still),
     EnumValue(StoopidState::Walk), EnumValue(StoopidState::Death), {0.0, -100.0}, false, true},
    {"Desperado", ComponentType::Desperado, AI_ID::Desperado, EnumValue(DesperadoState::Still),
     EnumValue(DesperadoState::Default), EnumValue(DesperadoState::Death), {0.0, -100.0}, false, true},
    {"FooFighter", ComponentType::FooFighter, AI_ID::FooFighter, EnumValue(FooFighterState::Still),
     EnumValue(FooFighterState::Default), EnumValue(FooFighterState::Death), {0.0, 0.0}, true, true},
    // The shark charges left into a wall and is punched there.
    {"IHeartShark", ComponentType::IHeartShark, AI_ID::IHeartShark, EnumValue(IHeartSharkState::Still),
     EnumValue(IHeartSharkState::Still), EnumValue(IHeartSharkState::Death), {0.0, 0.0}, false, true},
    {"PsychoKiller", ComponentType::PsychoKiller, AI_ID::PsychoKiller, EnumValue(PsychoKillerState::Still),
     EnumValue(PsychoKillerState::MovingForward), EnumValue(PsychoKillerState::Death), {0.0, -100.0}, false, false},
};

class EnemyFightTest : public ::testing::TestWithParam<FightCase> {
protected:
    void SetUp() override {
        StartEnemyWorld();
        PlaceMainCamera({0.0, 0.0});
    }
    void TearDown() override { StopEnemyWorld(); }
};

// Works in two phases: punch until the health is gone, then watch the death play out. A kind that
// does not die leaves after the first phase with checks of its own.
TEST_P(EnemyFightTest, SamsonsPunchesHurtAndKill) {
    const FightCase& c = GetParam();
    Block(0, 0, 400, 10);
    Block(-5, 8, 2, 8);  // a wall behind the enemy, x -6..-4
    GameObject* samson = JoinAndCreate(0, CharacterID::Samson, 0, 3);
    ASSERT_TRUE(FacesLeft(samson));
    GameObject* o = MakeEnemy(c.kind, c.ai, -2.5, 1.5, 2.0, 6, c.firstState, c.nextState, c.gravity);
    PhysicsOf(o).PassThrough = c.passThrough;
    // The object can be removed during a frame, after which o must not be used. The id is kept so
    // that IsLive can look the object up first.
    const int id = o->Id;

    bool hurt = false;
    // Pressing and releasing around each frame makes every round a new press. The enemy starts
    // with 6 health, so any lower value counts as a hit.
    for (int i = 0; i < 120 && HealthOf(o).health > 0; ++i) {
        Press(InputActions::Action);
        RunFrame();
        Release(InputActions::Action);
        hurt = hurt || HealthOf(o).health < 6;
    }
    EXPECT_TRUE(hurt);
    if (!c.dies) {
        // Gives a late death two more seconds' worth of chances at 60 frames per second. The enemy
        // must then still exist, be out of its death state and be fully opaque.
        RunFrames(120);
        ASSERT_TRUE(IsLive(id));
        EXPECT_NE(EnemyState(o, c.kind), c.deathState);
        EXPECT_FLOAT_EQ(o->Color.a, 1.0f);
        return;
    }
    ASSERT_EQ(HealthOf(o).health, 0);
    bool sawDeath = false;
    float lowestAlpha = 1.0f;
    for (int i = 0; i < 180 && IsLive(id); ++i) {
        RunFrame();
        // The frame just run may have removed the enemy, so this check has to come before its
        // state and colour are read.
        if (!IsLive(id)) break;
        sawDeath = sawDeath || EnemyState(o, c.kind) == c.deathState;
        lowestAlpha = std::min(lowestAlpha, o->Color.a);
    }
    EXPECT_TRUE(sawDeath);
    EXPECT_LT(lowestAlpha, 0.5f);  // faded out
    EXPECT_FALSE(IsLive(id));
}

// GoogleTest needs unique names of letters, digits and underscores here, so each row's name must
// keep to that.
INSTANTIATE_TEST_SUITE_P(EveryKind, EnemyFightTest, ::testing::ValuesIn(kFights),
                         [](const ::testing::TestParamInfo<FightCase>& info) { return std::string(info.param.name); });

}  // namespace
