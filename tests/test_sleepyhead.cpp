// The SleepyHead: crawling round corners on any surface, the bite at a
// player in front, the drop on one below from a ceiling, the spit at the
// nearest player in sight, and being hurt and killed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "test_enemy_world.h"

namespace {

using CT = ComponentType;
using S = SleepyHeadState;

class SleepyHeadTest : public EnemyWorld {
protected:
    // A 2 x 2 SleepyHead entering Walk on its first frame, with 3 health
    // and a gun whose template is its spit.
    static GameObject* Sleepy(double x, double y, bool facingRight) {
        GameObject* o = CreateObject(Texture::SleepyHeadWalk, Layer::Enemy, 0, CollisionType::Rectangle, false, 0,
                                     CollisionLayer::Only_Collide_With_Not_Specified, x, y, 2, 2, 1, 1, 1, 1, 0);
        o->Collidable = true;
        // Its own box does not turn with the body.
        o->HasCollisionBox = true;
        o->CollisionSize = {1.8, 1.8};
        o->CollisionRotation = 0.0;
        RefreshTransform(o, true);
        AddRead(o, CT::AI, "SleepyHead");
        AddRead(o, CT::Force, "Gravity 0 -100");
        AddComponent(o, CT::CollisionTracker);
        AddRead(o, CT::Physics, "0 0 0 0 0 0 1 1 0 1 0 0");
        AddRead(o, CT::SleepyHead, std::string("Still Walk Still 0 ") + (facingRight ? "1" : "0"));
        AddHealth(o, 3);
        AddSpawner(o, 3, true).templates.push_back(SpitTemplate());
        return o;
    }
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

}  // namespace
