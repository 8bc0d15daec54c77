// The arena level as a player meets it: its SleepyHeads take up their
// surfaces, the enemy block releases more of them, the turret's spit and
// the friendly turret's shots fly, and nothing reports an error. Needs the
// built level (levels/arena.sav in the game folder).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ErrorCapture.h"
#include "levels/LevelLoad.h"
#include "test_enemy_world.h"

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

}  // namespace
