// The SleepyHead: crawling round corners on any surface, the bite at a
// player in front, the drop on one below from a ceiling, the spit at the
// nearest player in sight, and being hurt and killed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "EnemyWorld.h"

namespace {

using CT = ComponentType;
using S = SleepyHeadState;

class SleepyHeadTest : public EnemyWorld {
protected:
    static GameObject* Sleepy(double x, double y, bool facingRight) { return MakeSleepyHead(x, y, facingRight); }
    static SleepyHeadData& Head(GameObject* o) { return DataOf<SleepyHeadData>(o, CT::SleepyHead); }
    static S StateOf(GameObject* o) { return static_cast<S>(Head(o).header.machine.state); }
    static double Upright(const GameObject* o) { return std::remainder(o->Rotation, 2.0 * M_PI); }
    // Runs until the state is reached; false when it never was.
    static bool RunUntil(GameObject* o, S wanted, int limit) {
        for (int i = 0; i < limit; ++i) {
            RunFrame();
            if (StateOf(o) == wanted) return true;
        }
        return false;
    }
};

TEST_F(SleepyHeadTest, WalksUpAWallAndOverItsTopEndingUprightOnTheFarSide) {
    Block(-10, 0, 40, 4);  // floor up to x 10, top at y 0
    Block(25, 6, 30, 10);  // a raised floor from x 10 on, top at y 6
    GameObject* o = Sleepy(2, 1, true);
    bool climbed = false;
    for (int i = 0; i < 60 * 6; ++i) {
        RunFrame();
        if (std::abs(o->Position.x - 9) < 0.5 && o->Position.y > 3) climbed = true;
    }
    EXPECT_TRUE(climbed);  // went up the wall's face (the inner corner)
    EXPECT_GT(o->Position.x, 12.0);  // over the top (the outer corner)
    EXPECT_NEAR(o->Position.y, 6.9, 0.1);
    EXPECT_NEAR(Upright(o), 0.0, 0.15);
    EXPECT_EQ(StateOf(o), S::Walk);
}

TEST_F(SleepyHeadTest, FlungOffItsSurfaceItFallsAndTakesUpTheNextOne) {
    Block(0, 0, 80, 4);
    GameObject* o = Sleepy(0, 1, true);
    Head(o).shotCooldown = -100.0;
    RunFrames(30);
    ASSERT_NEAR(Head(o).surfaceAngle, 0.0, 1e-6);  // the floor
    PhysicsOf(o).Velocity = {-8.0, 9.0};          // a hard knock
    RunFrames(2);
    EXPECT_EQ(Head(o).surfaceAngle, kNoSurface);
    EXPECT_FALSE(Head(o).header.facingRight);  // faces the way it flies
    EXPECT_DOUBLE_EQ(GravityOf(o).y, -100.0);
    RunFrames(90);
    EXPECT_NEAR(Head(o).surfaceAngle, 0.0, 1e-6);
    EXPECT_NEAR(o->Position.y, 0.9, 0.05);
    EXPECT_LT(PhysicsOf(o).Velocity.x, 0.0);  // walking on, now to the left
}

TEST_F(SleepyHeadTest, BitesAPlayerInFrontAndRecovers) {
    Block(0, 0, 80, 4);
    GameObject* player = JoinAndCreate(0, CharacterID::Samson, 5, 2);
    const int health = HealthOf(player).health;
    GameObject* o = Sleepy(0, 1, true);
    ASSERT_TRUE(RunUntil(o, S::BiteAttack1, 60));
    EXPECT_EQ(Head(o).targetId, player->Id);
    ASSERT_TRUE(RunUntil(o, S::BiteAttack2, 40));
    EXPECT_GT(PhysicsOf(o).Velocity.x, 0.0);  // lunges toward the player
    EXPECT_TRUE(RunUntil(o, S::BiteAttack3, 120));
    EXPECT_EQ(HealthOf(player).health, health - 1);
    EXPECT_EQ(FindComponent(o, CT::CollisionBox), nullptr);  // the attack box went with the lunge
    EXPECT_TRUE(RunUntil(o, S::Walk, 90));
}

TEST_F(SleepyHeadTest, DropsFromTheCeilingOnlyOnAPlayerDirectlyBelow) {
    Block(0, 0, 80, 4);
    Block(0, 12, 80, 2);  // ceiling, underside at y 10
    for (const double playerX : {0.5, 4.0}) {
        ResetWorld();
        Block(0, 0, 80, 4);
        Block(0, 12, 80, 2);
        GameObject* player = JoinAndCreate(0, CharacterID::Samson, playerX, 2);
        GameObject* o = Sleepy(0, 9.1, false);
        // Upside down on the ceiling, clinging and walking.
        o->Rotation = M_PI;
        Head(o).targetRotation = M_PI;
        SetGravity(o, {0.0, 100.0});
        Head(o).surfaceAngle = M_PI;
        Head(o).shotCooldown = -100.0;  // keep the spit out of this
        const bool dropped = RunUntil(o, S::DiveAttack1, 30);
        EXPECT_EQ(dropped, playerX < 1.0) << playerX;
        if (!dropped) continue;
        EXPECT_EQ(Head(o).targetId, player->Id);
        EXPECT_TRUE(RunUntil(o, S::DiveAttack2, 120));
        EXPECT_LT(o->Position.y, 5.0);
        EXPECT_TRUE(RunUntil(o, S::Walk, 200));
    }
}

TEST_F(SleepyHeadTest, SpitsOnlyAtThePlayerInRangeAndInSight) {
    struct Case {
        const char* what;
        double distance;  // to the left of the SleepyHead, centre to centre
        bool wall;
        bool spits;
    };
    const Case cases[] = {
        {"16.9 units away", 16.9, false, true},
        {"17 units away", 17.0, false, false},
        {"behind a wall", 12.0, true, false},
    };
    for (const Case& c : cases) {
        ResetWorld();
        Block(0, 0, 80, 4);
        GameObject* player = JoinAndCreate(0, CharacterID::Samson, -c.distance, 2);
        if (c.wall) Block(-6, 4, 1, 4);
        GameObject* o = Sleepy(0, 1, false);
        Head(o).shotCooldown = -100.0;
        RunFrames(30);  // lands and takes up the floor
        ASSERT_NE(Head(o).surfaceAngle, kNoSurface);
        Head(o).shotCooldown = 1.19;  // the check comes on the next frame
        const double dy = player->Position.y - o->Position.y;
        player->Position.x = o->Position.x - std::sqrt(c.distance * c.distance - dy * dy);
        RefreshTransform(player, false);
        RunFrame();
        const bool charged = StateOf(o) == S::Shooting1 || Head(o).header.machine.nextState == EnumValue(S::Shooting1);
        EXPECT_EQ(charged, c.spits) << c.what;
        EXPECT_LT(Head(o).shotCooldown, 0.1) << c.what;  // restarted whatever the outcome
        if (!charged) continue;
        ASSERT_TRUE(RunUntil(o, S::Shooting2, 60)) << c.what;
        RunFrame();
        const std::vector<GameObject*> spit = LiveWith(CT::SleepyHeadBullet);
        ASSERT_EQ(spit.size(), 1u) << c.what;
        const SpawnerData& gun = SpawnerOf(o);
        ASSERT_EQ(gun.conditions[0].values.size(), 2u);
        EXPECT_NEAR(gun.conditions[0].values[0], -1.0, 0.2) << c.what;  // aimed at the player
        EXPECT_EQ(DataOf<ArchTypeData>(spit[0], CT::ArchType).spawnerId, o->Id);
    }
}

TEST_F(SleepyHeadTest, SamsonsPunchesKillItAndItFadesAway) {
    Block(0, 0, 80, 4);
    GameObject* player = JoinAndCreate(0, CharacterID::Samson, 3, 2);
    GameObject* o = Sleepy(0.5, 1, true);
    Head(o).shotCooldown = -100.0;
    HealthOf(o).health = 1;
    bool hurt = false;
    for (int i = 0; i < 240 && !hurt; ++i) {
        Press(InputActions::Action);
        RunFrame();
        Release(InputActions::Action);
        hurt = StateOf(o) == S::Damage;
    }
    ASSERT_TRUE(hurt);
    EXPECT_EQ(HealthOf(o).health, 0);
    ASSERT_TRUE(RunUntil(o, S::Death, 120));
    const int id = o->Id;
    int frames = 0;
    while (GetObject(id) == o && o->PoolIndex != -1 && frames < 200) {
        RunFrame();
        ++frames;
    }
    EXPECT_EQ(o->PoolIndex, -1);  // removed once faded
    EXPECT_GT(frames, 50);        // fading takes about a second
    (void)player;
}

TEST_F(SleepyHeadTest, HitsDuringAnAttackDoNotInterruptItButAFatalOneAlwaysKills) {
    Block(0, 0, 80, 4);
    GameObject* o = Sleepy(0, 1, true);
    RunFrames(2);
    Head(o).header.machine.nextState = EnumValue(S::BiteAttack1);
    RunFrame();
    ApplyHealthChange(HealthOf(o), -1, o);
    RunFrame();
    EXPECT_EQ(StateOf(o), S::BiteAttack1);
    ApplyHealthChange(HealthOf(o), -5, o);
    RunFrames(2);
    EXPECT_EQ(StateOf(o), S::Damage);
    EXPECT_TRUE(RunUntil(o, S::Death, 60));
}

}  // namespace
