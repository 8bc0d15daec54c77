// The arena level as a player meets it: its SleepyHeads take up their
// surfaces, the enemy block releases more of them, the turret's spit and
// the friendly turret's shots fly, and nothing reports an error. Needs the
// built level (levels/arena.sav in the game folder). Left of the start the
// walking, flying and hunting enemies and a shark gun come for Samson.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ErrorCapture.h"
#include "levels/LevelLoad.h"
#include "EnemyWorld.h"

namespace {

using CT = ComponentType;

class ArenaTest : public EnemyWorld {
protected:
    void SetUp() override {
        if (!std::filesystem::exists("levels/arena.sav")) GTEST_SKIP() << "levels/arena.sav is not built";
        EnemyWorld::SetUp();
        std::srand(7);
        LoadLevel("arena", false, -1);
    }
};

TEST_F(ArenaTest, EnemiesSettleTheBlockReleasesAndTheTurretsFire) {
    ErrorCapture errors;
    const std::vector<GameObject*> placed = LiveWith(CT::SleepyHead);
    ASSERT_EQ(placed.size(), 3u);
    int spits = 0;
    int shots = 0;
    int released = 0;
    for (int i = 0; i < 60 * 12; ++i) {
        RunFrame();
        spits = std::max(spits, static_cast<int>(LiveWith(CT::SleepyHeadBullet).size()));
        shots = std::max(shots, static_cast<int>(LiveWith(CT::Friendly_Bullet).size()));
        int fromBlock = 0;
        for (GameObject* o : LiveWith(CT::SleepyHead)) fromBlock += FindComponent(o, CT::ArchType) != nullptr ? 1 : 0;
        released = std::max(released, fromBlock);
    }
    EXPECT_GE(spits, 1);
    EXPECT_GE(shots, 1);
    EXPECT_GE(released, 1);
    EXPECT_LE(released, 2);  // the block's limit
    // The placed ones found a surface to walk on (floor, raised floor, ledge).
    for (GameObject* o : placed) {
        if (o->PoolIndex == -1) continue;  // a turret may have finished one off
        const auto& head = DataOf<SleepyHeadData>(o, CT::SleepyHead);
        EXPECT_TRUE(head.surfaceAngle != kNoSurface || head.previousSurfaceAngle != kNoSurface ||
                    head.header.machine.state != EnumValue(SleepyHeadState::Walk))
            << o->Position.x << " " << o->Position.y;
        EXPECT_GT(o->Position.y, -9.0);  // never fell through the floor
    }
    EXPECT_TRUE(errors.errors().empty()) << errors.errors()[0].message;
}

// Left of the start, with the level's camera following Samson: the gun on the
// wall shoots sharks that grow in and charge right, and the walking, flying
// and hunting enemies come for him.
TEST_F(ArenaTest, LeftSideEnemiesAndTheSharkGunComeForSamson) {
    ErrorCapture errors;
    InstallCameraObjectHooks();
    Press(InputActions::Jump1);
    JoinPlayers();
    EndFrameInput();
    GameObject* samson = SlotObject(0);
    ASSERT_NE(samson, nullptr);
    samson->Position = {-22.0, -5.0};
    bool sharkCharged = false;
    bool stoopidAttacked = false;
    bool desperadoJumped = false;
    bool saucerMoved = false;
    for (int i = 0; i < 60 * 8; ++i) {
        UpdateAllCameras();
        RunFrame();
        PlayerOf(samson)->Captured = false;  // keep him where the fight is
        for (GameObject* o : LiveWith(CT::IHeartShark)) {
            const bool charging = EnemyState(o, CT::IHeartShark) == EnumValue(IHeartSharkState::MovingForward);
            sharkCharged = sharkCharged || (charging && PhysicsOf(o).Velocity.x > 0.0);
        }
        for (GameObject* o : LiveWith(CT::Stoopid)) {
            stoopidAttacked = stoopidAttacked || EnemyState(o, CT::Stoopid) == EnumValue(StoopidState::JumpAttack2);
        }
        for (GameObject* o : LiveWith(CT::Desperado)) {
            const int s = EnemyState(o, CT::Desperado);
            desperadoJumped = desperadoJumped || s == EnumValue(DesperadoState::JumpTowardsTarget);
        }
        for (GameObject* o : LiveWith(CT::FooFighter)) {
            saucerMoved = saucerMoved || EnemyState(o, CT::FooFighter) != EnumValue(FooFighterState::Still);
        }
    }
    EXPECT_TRUE(sharkCharged);
    EXPECT_TRUE(stoopidAttacked);
    EXPECT_TRUE(desperadoJumped);
    EXPECT_TRUE(saucerMoved);
    EXPECT_TRUE(errors.errors().empty()) << errors.errors()[0].message;
}

}  // namespace
