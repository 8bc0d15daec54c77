// The Stoopid on a small level with Samson as its target: walking and
// turning at walls, the charged leap at a level player, the spinning jump at
// one above, and a hit breaking off an attack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "enemies/StoopidComponent.h"
#include "EnemyWorld.h"

namespace {

using S = StoopidState;
constexpr ComponentType kKind = ComponentType::Stoopid;

class StoopidTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartEnemyWorld();
        Block(0, 0, 400, 10);
    }
    void TearDown() override { StopEnemyWorld(); }

    // A 2 by 2 Stoopid standing on the floor, facing left, about to start walking.
    static GameObject* Stoopid(double x, double y = 1.0, int health = 3) {
        return MakeEnemy(kKind, AI_ID::Stoopid, x, y, 2.0, health, EnumValue(S::Still), EnumValue(S::Walk));
    }
    static StoopidData& D(GameObject* o) { return DataOf<StoopidData>(o, kKind); }
    static S State(GameObject* o) { return static_cast<S>(EnemyState(o, kKind)); }
    static bool Saw(const std::vector<int>& seen, S s) {
        return std::find(seen.begin(), seen.end(), EnumValue(s)) != seen.end();
    }
};

TEST_F(StoopidTest, WalksOnTheFloorAndTurnsAtAWall) {
    Block(-12, 10, 2, 10);  // wall to the left, x -13..-11
    GameObject* o = Stoopid(-4);
    int turns = 0;
    bool wasRight = false;
    for (int i = 0; i < 240; ++i) {
        RunFrame();
        if (D(o).header.facingRight != wasRight) ++turns;
        wasRight = D(o).header.facingRight;
        if (turns == 1 && PhysicsOf(o).Velocity.x > 4.0) break;
    }
    EXPECT_EQ(turns, 1);  // the floor under it never turned it
    EXPECT_TRUE(D(o).header.facingRight);
    EXPECT_LT(o->Scale.x, 0.0);
    ASSERT_NE(BoxOf(o), nullptr);
    EXPECT_FLOAT_EQ(BoxOf(o)->Offset.x, 1.69549);  // the sensor moved to the new front
    RunFrames(60);
    EXPECT_NEAR(PhysicsOf(o).Velocity.x, 5.0, 0.6);  // walking speed, now to the right
    EXPECT_EQ(State(o), S::Walk);
}

TEST_F(StoopidTest, ChargesAtALevelPlayerThenLeapsAndRolls) {
    GameObject* samson = JoinAndCreate(0, CharacterID::Samson, 0, 3);
    const int before = HealthOf(samson).health;
    GameObject* o = Stoopid(3.5);
    std::vector<int> seen = RunUntilState(o, kKind, EnumValue(S::JumpAttack1), 10);
    ASSERT_EQ(State(o), S::JumpAttack1);
    EXPECT_TRUE(HasSound(o, soundFX::Action_Enemy_Stoopid_Charge));
    EXPECT_EQ(o->TextureSlot, Texture::StoopidStill1);
    int chargeFrames = 0;
    while (State(o) == S::JumpAttack1 && chargeFrames < 200) {
        RunFrame();
        ++chargeFrames;
        if (chargeFrames == 45) {
            EXPECT_EQ(o->TextureSlot, Texture::StoopidStill2);
        }
    }
    EXPECT_NEAR(chargeFrames, 76, 2);  // 1.25 s of charge
    ASSERT_EQ(State(o), S::JumpAttack2);
    EXPECT_DOUBLE_EQ(PhysicsOf(o).Velocity.x, -15.0);
    EXPECT_FALSE(PhysicsOf(o).ApplyFriction);
    RunUntilState(o, kKind, EnumValue(S::JumpAttack3), 60);
    ASSERT_EQ(State(o), S::JumpAttack3);
    RunFrame();
    EXPECT_DOUBLE_EQ(PhysicsOf(o).Velocity.x, -7.0);  // rolls on after the leap
    RunUntilState(o, kKind, EnumValue(S::Walk), 240);
    ASSERT_EQ(State(o), S::Walk);
    EXPECT_EQ(HealthOf(samson).health, before - 1);  // the leap went through him once
    EXPECT_DOUBLE_EQ(o->Rotation, 0.0);
    EXPECT_DOUBLE_EQ(PhysicsOf(o).AngularVelocity, 0.0);
    EXPECT_TRUE(PhysicsOf(o).ApplyFriction);
}

TEST_F(StoopidTest, SpinsAtAPlayerMoreThanTwoUnitsAbove) {
    Block(-0.75, 3.5, 4.5, 1);  // a ledge for Samson, x -3..1.5
    GameObject* samson = JoinAndCreate(0, CharacterID::Samson, 0, 6);
    ASSERT_GT(samson->Position.y, 1.0 + 2.0);
    GameObject* o = Stoopid(3.5);
    const float frameTime = DataOf<FramesChangerData>(o, ComponentType::FramesChanger).FrameTime;
    std::vector<int> seen = RunUntilState(o, kKind, EnumValue(S::SpinAttack2), 20);
    EXPECT_TRUE(Saw(seen, S::SpinAttack1));
    EXPECT_FALSE(Saw(seen, S::JumpAttack1));
    ASSERT_EQ(State(o), S::SpinAttack2);
    EXPECT_EQ(GravityOf(o).y, 0.0);
    EXPECT_FLOAT_EQ(DataOf<FramesChangerData>(o, ComponentType::FramesChanger).FrameTime, 0.025f);
    const double startY = o->Position.y;
    seen = RunUntilState(o, kKind, EnumValue(S::SpinAttack3), 30);
    ASSERT_EQ(State(o), S::SpinAttack3);
    EXPECT_GT(o->Position.y, startY + 2.0);  // rose at 15 units/s for 0.2 s
    EXPECT_EQ(GravityOf(o).y, -100.0);
    EXPECT_FLOAT_EQ(DataOf<FramesChangerData>(o, ComponentType::FramesChanger).FrameTime, frameTime);
    EXPECT_EQ(BoxOf(o), nullptr);
    seen = RunUntilState(o, kKind, EnumValue(S::Walk), 40);
    EXPECT_EQ(State(o), S::Walk);
}

TEST_F(StoopidTest, AHitBreaksOffTheChargeAndItWalksAgain) {
    JoinAndCreate(0, CharacterID::Samson, 0, 3);
    GameObject* o = Stoopid(3.5);
    RunUntilState(o, kKind, EnumValue(S::JumpAttack1), 10);
    RunFrames(20);
    ASSERT_EQ(State(o), S::JumpAttack1);
    ApplyHealthChange(HealthOf(o), -1, o);
    RunFrames(2);
    EXPECT_EQ(State(o), S::Damage);
    EXPECT_EQ(o->TextureSlot, Texture::StoopidSquashed);
    EXPECT_EQ(BoxOf(o), nullptr);
    int frames = 0;
    while (State(o) == S::Damage && frames < 60) {
        RunFrame();
        ++frames;
    }
    EXPECT_NEAR(frames, 31, 2);  // 0.5 s
    EXPECT_EQ(State(o), S::Walk);
    EXPECT_EQ(HealthOf(o).health, 2);
}

}  // namespace
