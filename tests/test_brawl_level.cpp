// The brawl level as a player meets it, with the level's own camera
// following Samson: enemies wait until they come into view, then each group
// takes him on in turn. Needs the built level (levels/brawl.sav in the game
// folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "ErrorCapture.h"
#include "ai/HealthComponent.h"
#include "levels/LevelLoad.h"
#include "EnemyWorld.h"

namespace {

class BrawlLevelTest : public EnemyWorld {
protected:
    void SetUp() override {
        if (!std::filesystem::exists("levels/brawl.sav")) GTEST_SKIP() << "levels/brawl.sav is not built";
        EnemyWorld::SetUp();
        InstallCameraObjectHooks();
        std::srand(7);
        LoadLevel("brawl", false, -1);
    }
    static void Frame() {
        UpdateAllCameras();
        RunFrame();
    }
    // Every live enemy of the kind.
    static std::vector<GameObject*> All(ComponentType kind) { return LiveWith(kind); }
};

TEST_F(BrawlLevelTest, EnemiesWaitOutOfViewThenFightSamsonGroupByGroup) {
    ErrorCapture errors;
    Press(InputActions::Jump1);
    JoinPlayers();
    EndFrameInput();
    GameObject* samson = SlotObject(0);
    ASSERT_NE(samson, nullptr);
    const std::vector<GameObject*> sharks = All(ComponentType::IHeartShark);
    ASSERT_EQ(sharks.size(), 2u);
    ASSERT_EQ(All(ComponentType::Stoopid).size(), 2u);
    ASSERT_EQ(All(ComponentType::Desperado).size(), 1u);
    ASSERT_EQ(All(ComponentType::FooFighter).size(), 2u);
    ASSERT_EQ(All(ComponentType::PsychoKiller).size(), 1u);
    const int sharkId = sharks[0]->Id;
    const Vec2d sharkAt = sharks[0]->Position;
    for (int i = 0; i < 120; ++i) Frame();
    ASSERT_TRUE(IsLive(sharkId));
    EXPECT_EQ(GetObject(sharkId)->Position.x, sharkAt.x);  // far out of view, it waits

    // Up on the ledge over the pen, a Stoopid below spin-jumps at him.
    std::set<int> stoopidStates;
    samson->Position = {27.0, 5.0};
    for (int i = 0; i < 600 && !stoopidStates.count(EnumValue(StoopidState::SpinAttack2)); ++i) {
        Frame();
        for (GameObject* s : All(ComponentType::Stoopid)) stoopidStates.insert(EnemyState(s, ComponentType::Stoopid));
    }
    EXPECT_TRUE(stoopidStates.count(EnumValue(StoopidState::SpinAttack2)));

    // On the shelf over the Desperado: it paces below, then comes up. From
    // here on the fights would knock him out before the last groups, so he
    // no longer takes damage.
    GetComponentData<HealthData>(samson, ComponentType::Health)->invulnerable = true;
    std::set<int> desperadoStates;
    GameObject* desperado = All(ComponentType::Desperado)[0];
    samson->Position = {68.0, 8.0};
    for (int i = 0; i < 600; ++i) {
        Frame();
        desperadoStates.insert(EnemyState(desperado, ComponentType::Desperado));
    }
    EXPECT_TRUE(desperadoStates.count(EnumValue(DesperadoState::TryToGetToTargetY_Value)));
    EXPECT_TRUE(desperadoStates.count(EnumValue(DesperadoState::JumpTowardsTarget)));

    // Among the saucers, one dives for him.
    std::set<int> saucerStates;
    samson->Position = {108.0, 1.0};
    for (int i = 0; i < 600 && !saucerStates.count(EnumValue(FooFighterState::GrabAttack)); ++i) {
        Frame();
        for (GameObject* f : All(ComponentType::FooFighter)) {
            saucerStates.insert(EnemyState(f, ComponentType::FooFighter));
        }
    }
    EXPECT_TRUE(saucerStates.count(EnumValue(FooFighterState::GrabAttack)));

    // Near the end the sharks come into view, charge and leave.
    samson->Position = {150.0, 1.0};
    for (int i = 0; i < 600 && IsLive(sharkId); ++i) {
        Frame();
        PlayerOf(samson)->Captured = false;  // the saucers that followed him let go
    }
    EXPECT_FALSE(IsLive(sharkId));
    EXPECT_TRUE(errors.errors().empty()) << errors.errors()[0].message;
}

}  // namespace
