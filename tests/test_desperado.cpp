// The Desperado hunting Samson on small levels: running at a target on its
// own floor, jumping when a wall stops it, pacing under a blocked line until
// the way up is clear, which players it will hunt, and the hit it lands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "enemies/DesperadoComponent.h"
#include "physics/SimpleCollision.h"
#include "EnemyWorld.h"

namespace {

using S = DesperadoState;
constexpr ComponentType kKind = ComponentType::Desperado;

class DesperadoTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartEnemyWorld();
        Block(0, 0, 400, 10);
    }
    void TearDown() override { StopEnemyWorld(); }

    // A 2 by 2 Desperado standing on the floor, hunting from its first frame.
    static GameObject* Desperado(double x, double y = 1.0, int health = 3) {
        return MakeEnemy(kKind, AI_ID::Desperado, x, y, 2.0, health, EnumValue(S::Still), EnumValue(S::Default));
    }
    static DesperadoData& D(GameObject* o) { return DataOf<DesperadoData>(o, kKind); }
    static S State(GameObject* o) { return static_cast<S>(EnemyState(o, kKind)); }
    // Runs until it stands on the ground in Default, after the hop it makes from rest.
    static void RunUntilRunning(GameObject* o) {
        for (int i = 0; i < 180; ++i) {
            RunFrame();
            if (State(o) == S::Default && D(o).grounded && std::fabs(PhysicsOf(o).Velocity.y) < 0.5 && i > 10) return;
        }
    }
};

TEST_F(DesperadoTest, RunsAtATargetOnItsFloorWithoutJumping) {
    GameObject* samson = JoinAndCreate(0, CharacterID::Samson, 60, 3);
    GameObject* o = Desperado(0);
    RunUntilRunning(o);
    ASSERT_EQ(D(o).targetId, samson->Id);
    int otherStates = 0;
    double topSpeed = 0.0;
    for (int i = 0; i < 90; ++i) {
        RunFrame();
        if (State(o) != S::Default) ++otherStates;
        topSpeed = std::max(topSpeed, PhysicsOf(o).Velocity.x);
    }
    EXPECT_EQ(otherStates, 0);
    EXPECT_NEAR(topSpeed, 15.0, 3.0);
    EXPECT_LT(o->Scale.x, 0.0);  // faces right, where it runs
    EXPECT_TRUE(D(o).header.facingRight);
    EXPECT_EQ(o->TextureSlot, Texture::DesperadoWalk);
}

TEST_F(DesperadoTest, JumpsAsSoonAsAWallStopsIt) {
    JoinAndCreate(0, CharacterID::Samson, 40, 3);
    Block(12, 20, 2, 20);  // a wall too high to clear, x 11..13
    GameObject* o = Desperado(0);
    RunUntilRunning(o);
    int jumpsAtTheWall = 0;
    bool wasStopped = false;
    for (int i = 0; i < 240; ++i) {
        RunFrame();
        const bool stopped = std::fabs(PhysicsOf(o).Velocity.x) < 0.05 && State(o) == S::Default;
        if (wasStopped) {  // the next frame already asks for the jump
            EXPECT_EQ(D(o).header.machine.nextState, EnumValue(S::JumpTowardsTarget));
        }
        if (State(o) == S::JumpTowardsTarget && PhysicsOf(o).Velocity.y > 5.0 && o->Position.x > 8.0) ++jumpsAtTheWall;
        wasStopped = stopped;
    }
    EXPECT_GT(jumpsAtTheWall, 0);
    EXPECT_LT(o->Position.x, 11.0);  // never through the wall
}

TEST_F(DesperadoTest, PacesUnderABlockedLineUntilTheWayUpIsClear) {
    Block(0, 6, 16, 1);  // a shelf over its head, x -8..8, y 5..6
    GameObject* samson = JoinAndCreate(0, CharacterID::Samson, 0, 9);
    ASSERT_GT(samson->Position.y, 6.0);
    GameObject* o = Desperado(0);
    bool pacedUnderTheShelf = false;
    bool jumpedBesideTheShelf = false;
    double highest = 0.0;
    for (int i = 0; i < 900; ++i) {
        RunFrame();
        if (State(o) == S::TryToGetToTargetY_Value && std::fabs(o->Position.x) < 7.0 &&
            std::fabs(PhysicsOf(o).Velocity.x) > 1.0) {
            pacedUnderTheShelf = true;
        }
        if (State(o) == S::JumpTowardsTarget && pacedUnderTheShelf && std::fabs(o->Position.x) > 8.0) {
            jumpedBesideTheShelf = true;
        }
        highest = std::max(highest, o->Position.y);
    }
    EXPECT_TRUE(pacedUnderTheShelf);
    EXPECT_TRUE(jumpedBesideTheShelf);
    EXPECT_GT(highest, 6.0);  // it got up past the shelf's edge
}

// Players it will not pick, and that a chosen target is kept until the next choice.
TEST_F(DesperadoTest, HuntsOnlyPlayersItCanReach) {
    struct Case {
        const char* name;
        bool PlayerData::*flag;
    };
    const Case cases[] = {{"knocked out", &PlayerData::KnockedOut}, {"dead", &PlayerData::Dead},
                          {"captured", &PlayerData::Captured}, {"dying", &PlayerData::Dying}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEnemyWorld();
        Block(0, 0, 400, 10);
        GameObject* nearPlayer = JoinAndCreate(0, CharacterID::Samson, 4, 3);
        GameObject* farPlayer = JoinAndCreate(1, CharacterID::Samson, -30, 3, 0);
        PlayerOf(nearPlayer)->*c.flag = true;
        GameObject* o = Desperado(0);
        RunFrame();
        EXPECT_EQ(D(o).targetId, farPlayer->Id);
    }
}

TEST_F(DesperadoTest, KeepsATargetThatCanNoLongerBeReachedUntilItChoosesAgain) {
    GameObject* nearPlayer = JoinAndCreate(0, CharacterID::Samson, 4, 3);
    GameObject* farPlayer = JoinAndCreate(1, CharacterID::Samson, -30, 3, 0);
    GameObject* o = Desperado(0);
    RunFrame();
    ASSERT_EQ(D(o).targetId, nearPlayer->Id);
    PlayerOf(nearPlayer)->Captured = true;
    int frames = 0;
    while (D(o).targetId == nearPlayer->Id && frames < 200) {
        RunFrame();
        ++frames;
    }
    EXPECT_NEAR(frames, 90, 2);  // 1.5 s
    EXPECT_EQ(D(o).targetId, farPlayer->Id);
}

// Samson stands still on its floor: it runs into him and hurts him within a
// few seconds, and each touch springs it back, so it is never found standing
// inside him for long, before or after he is knocked out.
TEST_F(DesperadoTest, HurtsAnIdlePlayerAndNeverStandsInsideOne) {
    GameObject* samson = JoinAndCreate(0, CharacterID::Samson, 20, 3);
    const HealthData& health = *GetComponentData<HealthData>(samson, ComponentType::Health);
    GameObject* o = Desperado(0);
    int firstHit = -1, inside = 0, longestInside = 0;
    for (int i = 0; i < 600; ++i) {
        RunFrame();
        if (firstHit < 0 && health.health < health.maxHealth) firstHit = i;
        const bool overlapping = RectOverlap(o->CollisionCorners, samson->CollisionCorners);
        inside = overlapping ? inside + 1 : 0;
        longestInside = std::max(longestInside, inside);
    }
    ASSERT_GE(firstHit, 0) << "never hurt him";
    EXPECT_LT(firstHit, 180);
    EXPECT_TRUE(PlayerOf(samson)->KnockedOut || PlayerOf(samson)->Dying) << "a second hit after his blink";
    EXPECT_LT(longestInside, 30) << "frames on end inside him";
}

// A dodging player slips past it untouched.
TEST_F(DesperadoTest, LeavesADodgingPlayerUnhurt) {
    GameObject* samson = JoinAndCreate(0, CharacterID::Samson, 20, 3);
    GameObject* o = Desperado(0);
    int touching = 0;
    for (int i = 0; i < 240; ++i) {
        PlayerOf(samson)->Dodging = true;
        RunFrame();
        touching += RectOverlap(o->CollisionCorners, samson->CollisionCorners);
    }
    EXPECT_GT(touching, 0);
    EXPECT_EQ(GetComponentData<HealthData>(samson, ComponentType::Health)->health, 2);
}

}  // namespace
