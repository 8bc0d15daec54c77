// The IHeartShark, the FooFighter and the PsychoKiller against Samson on a
// small level: the shark growing in and charging, the saucer's grab, carry
// and struggle free, its stun, and the PsychoKiller that only appears.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/FooFighterComponent.h"
#include "enemies/IHeartSharkComponent.h"
#include "enemies/PsychoKillerComponent.h"
#include "EnemyWorld.h"

namespace {

using F = FooFighterState;
using Shark = IHeartSharkState;
constexpr ComponentType kFoo = ComponentType::FooFighter;
constexpr ComponentType kShark = ComponentType::IHeartShark;

class SmallEnemiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartEnemyWorld();
        PlaceMainCamera({0.0, 0.0});
        // Block takes the centre x, the top y, the width and the height, so this floor runs from x
        // -200 to 200 with its surface at y 0. The heights used in these tests are measured from
        // there.
        Block(0, 0, 400, 10);
    }
    void TearDown() override { StopEnemyWorld(); }

    // A floating saucer: no gravity, passing through the level, in Default at
    // once; in the test camera's view it hovers 7 to 8 units up.
    static GameObject* Saucer(double x, double y, int health = 8) {
        GameObject* o = MakeEnemy(kFoo, AI_ID::FooFighter, x, y, 2.0, health, EnumValue(F::Still),
                                  EnumValue(F::Default), {0.0, 0.0});
        PhysicsOf(o).PassThrough = true;
        return o;
    }
    static FooFighterData& Foo(GameObject* o) { return DataOf<FooFighterData>(o, kFoo); }
    static F FooState(GameObject* o) { return static_cast<F>(EnemyState(o, kFoo)); }
    // Presses the direction the captive is asked for, once per call.
    static void Mash(GameObject* captive) {
        const InputActions key = PlayerOf(captive)->MashRight ? InputActions::Right1 : InputActions::Left1;
        Press(key);
        RunFrame();
        Release(key);
        RunFrame();
    }
};

TEST_F(SmallEnemiesTest, SharkGrowsInThenChargesAndExplodesAtTheFirstHit) {
    GameObject* samson = JoinAndCreate(0, CharacterID::Samson, -12, 3);
    const int before = HealthOf(samson).health;
    GameObject* o = MakeEnemy(kShark, AI_ID::IHeartShark, 0, 2.5, 4.5, 5, EnumValue(Shark::Still),
                              EnumValue(Shark::Spawned), {0.0, 0.0});
    PhysicsOf(o).PassThrough = true;
    // Only the direction of this push matters: once the shark charges, its speed is -15, not -1.
    PhysicsOf(o).Velocity.x = -1.0;  // released flying left
    RunFrame();
    EXPECT_TRUE(HasSound(o, soundFX::Action_Enemy_Ready));
    EXPECT_TRUE(o->Ghost);
    RunFrames(12);
    EXPECT_GT(o->Scale.x, 0.5);
    EXPECT_LT(o->Scale.x, 4.5);  // still growing
    RunUntilState(o, kShark, EnumValue(Shark::MovingForward), 30);
    ASSERT_EQ(EnemyState(o, kShark), EnumValue(Shark::MovingForward));
    EXPECT_DOUBLE_EQ(o->Scale.x, 4.5);
    EXPECT_DOUBLE_EQ(o->Scale.y, 4.5);
    EXPECT_FALSE(o->Ghost);
    RunFrame();
    EXPECT_DOUBLE_EQ(PhysicsOf(o).Velocity.x, -15.0);
    ASSERT_NE(BoxOf(o), nullptr);
    // At 15 units a second, 80 frames of a sixtieth of a second cover 20 units, which takes the
    // shark from about x 0 past Samson at -12 and beyond -20.
    RunFrames(80);  // flies through Samson, who is hurt once and then blinks
    EXPECT_LT(o->Position.x, -20.0);
    EXPECT_EQ(HealthOf(samson).health, before - 1);

    // The shark was made with 5 health, so 4 points are left after this. Death must follow from
    // the loss itself and not from reaching zero.
    ApplyHealthChange(HealthOf(o), -1, o);  // one point is enough
    RunFrame();
    EXPECT_EQ(EnemyState(o, kShark), EnumValue(Shark::Death));
    EXPECT_TRUE(HasSound(o, soundFX::Action_Enemy_Sharkbullet_Explode));
    EXPECT_DOUBLE_EQ(PhysicsOf(o).Velocity.x, 0.0);
    EXPECT_EQ(BoxOf(o), nullptr);
    // The id is copied while the shark still exists, because after the fade the pointer may no
    // longer stand for it.
    const int id = o->Id;
    RunFrames(70);  // fades out over a second, then goes
    EXPECT_FALSE(IsLive(id));
}

// How sharks come into a level: a gun releases them, they grow in where it
// put them and then charge the way it faces.
TEST_F(SmallEnemiesTest, GunReleasedSharksGrowInAndChargeTheGunsWay) {
    GameObject* gun = MakeObject(10, 4, 2, 2, Layer::NormalLayerFront);  // unmirrored: faces left
    // A template's position is an offset from its spawner, so the shark is put at x 10 - 2 = 8, y
    // 4, just in front of the gun.
    Snapshot shark = MakeTemplate(-2, 0, 4.5, 4.5);
    shark->Collidable = true;
    AddRead(shark.get(), ComponentType::AI, "IHeartShark");
    AddRead(shark.get(), ComponentType::CollisionTracker, "");
    AddRead(shark.get(), ComponentType::Physics, "1 1 0 0 0 0 1 1 0 1 0 0");
    AddRead(shark.get(), ComponentType::Health, "1 1 0 0");
    AddRead(shark.get(), kShark, "Still Spawned Still 0 0");
    // A timed spawner with a half-second interval fires after about 30 frames, well inside the 60
    // the loop allows, and its limit of one live copy keeps the count at exactly 1. The template
    // is moved in, so the spawner owns it and the local snapshot must not be used afterwards.
    AddSpawner(gun, 1, false, 0.5f).templates.push_back(std::move(shark));
    std::vector<GameObject*> sharks;
    for (int i = 0; i < 60 && sharks.empty(); ++i) {
        RunFrame();
        sharks = LiveWith(kShark);
    }
    ASSERT_EQ(sharks.size(), 1u);
    GameObject* o = sharks[0];
    RunFrame();
    EXPECT_EQ(EnemyState(o, kShark), EnumValue(Shark::Spawned));
    EXPECT_TRUE(o->Ghost);
    // The sign of Scale.x gives the facing, so the size is compared without it.
    EXPECT_LT(std::fabs(o->Scale.x), 4.5);
    RunUntilState(o, kShark, EnumValue(Shark::MovingForward), 40);
    RunFrame();
    EXPECT_DOUBLE_EQ(PhysicsOf(o).Velocity.x, -15.0);
    EXPECT_DOUBLE_EQ(o->Scale.x, 4.5);
    EXPECT_FALSE(o->Ghost);
}

TEST_F(SmallEnemiesTest, SaucerCarriesAGrabbedPlayerUntilStruggledFree) {
    GameObject* samson = JoinAndCreate(0, CharacterID::Samson, 0, 3);
    GameObject* o = Saucer(4, 7.5);
    RunFrame();
    EXPECT_TRUE(HasSound(o, soundFX::Action_Foo_Fighter_Float));
    int frames = 0;
    while (FooState(o) != F::Carrying && frames < 600) {
        RunFrame();
        ++frames;
    }
    ASSERT_EQ(FooState(o), F::Carrying);
    // 3.5 s at 60 frames a second are 210 frames; asking for 200 leaves room for the frame run
    // before the count began.
    EXPECT_GE(frames, 200);  // not before its 3.5 s cooldown
    PlayerData& p = *PlayerOf(samson);
    EXPECT_TRUE(p.Captured);
    EXPECT_TRUE(PhysicsOf(samson).ImpulseImmune);
    EXPECT_EQ(Foo(o).targetId, samson->Id);
    EXPECT_FALSE(HasSound(o, soundFX::Action_Foo_Fighter_Float));
    EXPECT_TRUE(HasSound(o, soundFX::Action_Foo_Fighter_Capture));

    const double startX = samson->Position.x;
    RunFrames(60);
    ASSERT_TRUE(p.Captured);
    EXPECT_GT(std::fabs(samson->Position.x - startX), 1.0);  // carried along
    EXPECT_GT(samson->Position.y, 4.0);                       // and lifted
    EXPECT_NEAR(o->Position.x, samson->Position.x, 0.5);
    EXPECT_NEAR(o->Position.y, samson->Position.y + 0.9, 0.5);

    // Six right presses at most must be enough. The loop ends early once he is free, so no stray
    // presses move him afterwards.
    for (int i = 0; i < 6 && p.Captured; ++i) Mash(samson);
    EXPECT_FALSE(p.Captured);
    EXPECT_EQ(FooState(o), F::Default);
    // Letting go must undo the whole capture: the immunity ends, gravity is back at -100 so that
    // he falls, and the capture sound stops.
    EXPECT_FALSE(PhysicsOf(samson).ImpulseImmune);
    EXPECT_EQ(GravityOf(samson).y, -100.0);
    EXPECT_FALSE(HasSound(o, soundFX::Action_Foo_Fighter_Capture));
    // Mash can run another frame after the release, so the cooldown may already have lost a
    // sixtieth of a second; 0.05 allows for three such frames.
    EXPECT_NEAR(Foo(o).grabCooldown, 3.5, 0.05);  // no second grab straight away
    // These 120 frames are 2 s, less than the 3.5 s cooldown, so a second grab in this time would
    // mean that the cooldown was ignored.
    RunFrames(120);
    EXPECT_NE(FooState(o), F::Carrying);
}

TEST_F(SmallEnemiesTest, SaucerCannotGrabACrouchingPlayer) {
    GameObject* samson = JoinAndCreate(0, CharacterID::Samson, 0, 3);
    GameObject* o = Saucer(0, 7.5);
    Hold(InputActions::Down1);
    bool dived = false;
    // 420 frames are 7 s, twice the grab cooldown, with the saucer starting straight above him.
    for (int i = 0; i < 420; ++i) {
        RunFrame();
        // The attack state passes, so having seen it is remembered. Without this check the test
        // would also succeed with a saucer that never tried to grab.
        dived = dived || FooState(o) == F::GrabAttack;
    }
    Release(InputActions::Down1);
    // No frame has run since the key was released, so the texture still shows how he stood at the
    // end of the loop.
    EXPECT_EQ(samson->TextureSlot, Texture::SamsonCrouch);
    EXPECT_TRUE(dived);
    EXPECT_FALSE(PlayerOf(samson)->Captured);
    EXPECT_NE(FooState(o), F::Carrying);
}

TEST_F(SmallEnemiesTest, AHitStunsTheSaucerWhichDropsThenFloatsAgain) {
    JoinAndCreate(0, CharacterID::Samson, -20, 3);
    GameObject* o = Saucer(0, 7.5);
    RunFrames(5);
    ApplyHealthChange(HealthOf(o), -4, o);
    RunFrame();
    ASSERT_EQ(FooState(o), F::Damaged);
    EXPECT_DOUBLE_EQ(Foo(o).stunTime, 0.2);
    // While stunned the saucer has weight and collides with the level, so it sinks and can land.
    // Both must be switched back when it recovers, or it would stay on the ground.
    EXPECT_EQ(GravityOf(o).y, -10.0);
    EXPECT_FALSE(PhysicsOf(o).PassThrough);
    EXPECT_TRUE(HasSound(o, soundFX::Action_Foo_Fighter_Hit));
    const double y = o->Position.y;
    int frames = 0;
    while (FooState(o) == F::Damaged && frames < 60) {
        RunFrame();
        ++frames;
    }
    // 0.2 s are 12 frames at 60 a second; the range of 11 to 15 covers the frames on which the
    // states change.
    EXPECT_NEAR(frames, 13, 2);  // 0.2 s
    EXPECT_LT(o->Position.y, y);
    EXPECT_EQ(FooState(o), F::Default);
    EXPECT_EQ(GravityOf(o).y, 0.0);
    EXPECT_TRUE(PhysicsOf(o).PassThrough);
    EXPECT_EQ(HealthOf(o).health, 4);
}

TEST_F(SmallEnemiesTest, PsychoKillerAppearsAndThenStandsForGood) {
    JoinAndCreate(0, CharacterID::Samson, -6, 3);
    GameObject* o = MakeEnemy(ComponentType::PsychoKiller, AI_ID::PsychoKiller, 0, 1, 2.0, 3,
                              EnumValue(PsychoKillerState::Still), EnumValue(PsychoKillerState::Spawned));
    RunFrame();
    EXPECT_TRUE(HasSound(o, soundFX::Action_Enemy_Ready));
    EXPECT_TRUE(o->Ghost);
    RunFrames(30);
    EXPECT_EQ(EnemyState(o, ComponentType::PsychoKiller), EnumValue(PsychoKillerState::MovingForward));
    EXPECT_FALSE(o->Ghost);
    // The position is copied by value, since the object's own one would change along with any
    // movement.
    const Vec2d at = o->Position;
    RunFrames(120);
    // Two seconds in MovingForward must leave it where it was: unlike the shark's state of the
    // same name, this one gives no speed.
    EXPECT_NEAR(o->Position.x, at.x, 1e-9);
    EXPECT_EQ(FindComponent(o, ComponentType::CollisionBox), nullptr);
}

}  // namespace
