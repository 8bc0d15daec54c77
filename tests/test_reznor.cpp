// Reznor played through the keyboard tables on a small level with a fixed
// frame time: the punch chain into the finisher, the ground beam, the spider
// web, the barrier, the balloon and the crouch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ErrorCapture.h"
#include "ai/HealthComponent.h"
#include "players/CharacterCommon.h"
#include "players/Reznor.h"
#include "render/FramesChangerComponent.h"
#include "render/OverlayTextureComponent.h"
#include "PlayerFrame.h"

namespace {

using R = ReznorState;

// The component pointer is dereferenced without a check, so o must be an object that carries a
// Reznor component.
ReznorData& ReznorOf(GameObject* o) { return *GetComponentData<ReznorData>(o, ComponentType::Reznor); }
R ReznorStateOf(GameObject* o) { return CurrentReznorState(ReznorOf(o)); }

class ReznorTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartPlayerWorld();
        Block(0, 0, 400, 10);
    }
    void TearDown() override { StopPlayerWorld(); }

    // He joins in player slot 0 and starts at height 3 above the test floor.
    static GameObject* Reznor(double x = 0.0) { return JoinAndCreate(0, CharacterID::Reznor, x, 3); }
    // Tests that read or set the target's velocity, such as the web and the barrier, need
    // withPhysics left true.
    static GameObject* Dummy(double x, double y, int health = 100, bool withPhysics = true) {
        return TargetDummy(x, y, health, withPhysics);
    }
    static HealthData& H(GameObject* o) { return *GetComponentData<HealthData>(o, ComponentType::Health); }
    static PlayerData& P(GameObject* o) { return *PlayerOf(o); }
    static void Place(GameObject* o, double x, double y) {
        o->Position = {x, y};
        RefreshTransform(o, false);
    }
    // Running out of frames is not reported here, so callers check the state afterwards before
    // relying on it.
    static std::vector<R> RunUntil(GameObject* o, R wanted, int limit, bool mashAction = false) {
        return RunUntilState(o, wanted, limit, mashAction);
    }
    static bool Saw(const std::vector<R>& seen, R state) {
        return std::find(seen.begin(), seen.end(), state) != seen.end();
    }
    // The button is released before returning, so a test can press Jump again in the air as a new
    // press.
    static void Jump(int heldFrames) {
        Press(InputActions::Jump1);
        RunFrames(heldFrames);
        Release(InputActions::Jump1);
    }
};

TEST_F(ReznorTest, SpinPunchWhipAndFinisherChainOnHitsAndPresses) {
    GameObject* o = Reznor();
    GameObject* dummy = Dummy(o->Position.x - 2.5, 2.5, 1000, false);
    // Stopping on the frame that first shows the whip keeps its later hits out of the count: 1000
    // - 3 = 997.
    std::vector<R> seen = RunUntil(o, R::Whip, 40, true);
    ASSERT_EQ(ReznorStateOf(o), R::Whip);
    EXPECT_EQ(H(dummy).health, 997);  // the spin deals 3
    EXPECT_DOUBLE_EQ(o->Scale.y, 10.0);
    seen = RunUntil(o, R::RockPaperScissors, 200, true);
    ASSERT_EQ(ReznorStateOf(o), R::RockPaperScissors);
    // The bound is 994, so the whip has to take at least 4 after the spin's 3.
    EXPECT_LT(H(dummy).health, 997 - 3);  // the whip hit again and again
    // The whip doubles his height scale from 5 to 10, and the finisher must start with it
    // restored.
    EXPECT_DOUBLE_EQ(o->Scale.y, 5.0);
    EXPECT_GE(Sounds().Count(soundFX::AttackWhip), 4);
    const auto* overlay = GetComponentData<OverlayTextureData>(o, ComponentType::OverlayTexture);
    ASSERT_NE(overlay, nullptr);
    const Texture gesture = overlay->OverlayTextureSlot;
    EXPECT_TRUE(gesture == Texture::ReznorRock || gesture == Texture::ReznorPaper || gesture == Texture::ReznorScissor);
    seen = RunUntil(o, R::Default, 200);
    EXPECT_EQ(ReznorStateOf(o), R::Default);
    EXPECT_EQ(FindComponent(o, ComponentType::OverlayTexture), nullptr);
    EXPECT_EQ(FindComponent(o, ComponentType::CollisionBox), nullptr);
    EXPECT_DOUBLE_EQ(static_cast<ForceData*>(FindForce(o, ForceType::Gravity))->Value.y, -100.0);

    // Without a hit the spin just ends.
    RunFrames(30);
    Place(dummy, 60, 60);
    RunUntil(o, R::Punch1, 5, true);
    ASSERT_EQ(ReznorStateOf(o), R::Punch1);
    // Action is still pressed every frame, so the missing hit is what keeps the whip from
    // following.
    seen = RunUntil(o, R::Default, 60, true);
    EXPECT_EQ(ReznorStateOf(o), R::Default);
    EXPECT_FALSE(Saw(seen, R::Whip));
}

TEST_F(ReznorTest, ActionWhileLookingUpFiresTheGroundBeam) {
    GameObject* o = Reznor();
    Hold(InputActions::Up1);
    RunFrames(2);
    ASSERT_EQ(o->TextureSlot, Texture::ReznorLookingUp);
    // Up has already put him in the looking-up pose, and the Action press from there starts the
    // beam.
    RunUntil(o, R::GroundBeam, 3, true);
    Release(InputActions::Up1);
    ASSERT_EQ(ReznorStateOf(o), R::GroundBeam);
    std::uint32_t highest = 0;
    // The overlay is checked before each frame runs. The frame that leaves the state also removes
    // the overlay, so checking afterwards would fail on the last pass.
    while (ReznorStateOf(o) == R::GroundBeam) {
        const auto* overlay = GetComponentData<OverlayTextureData>(o, ComponentType::OverlayTexture);
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->OverlayTextureSlot, Texture::ReznorGroundBeam);
        highest = std::max(highest, overlay->Frame);
        RunFrame();
    }
    // Frame numbers start at 0, so the overlay must get as far as its fifth frame before the beam
    // ends. A beam cut short would leave a lower maximum.
    EXPECT_EQ(highest, 4u);
    EXPECT_EQ(FindComponent(o, ComponentType::OverlayTexture), nullptr);
}

TEST_F(ReznorTest, TheSpiderWebSlowsEnemiesAndPlayersAndHurtsNobody) {
    GameObject* o = Reznor();
    GameObject* other = JoinAndCreate(1, CharacterID::Samson, o->Position.x + 2, 3, 0);
    RunFrames(60);
    Jump(4);
    RunFrames(4);
    // In the air Up opens the web, while on the ground it makes him look up.
    Press(InputActions::Up1);  // held from here on
    RunUntil(o, R::SpiderWeb, 4);
    ASSERT_EQ(ReznorStateOf(o), R::SpiderWeb);
    GameObject* enemy = Dummy(o->Position.x - 2, o->Position.y);
    // The speeds are set again before every frame, so one early slowdown is not enough: the web
    // must bring 25, 30 and 40 down to 3 or less in the very last frame too.
    for (int i = 0; i < 20; ++i) {
        PhysicsOf(enemy).Velocity = {-25.0, 30.0};
        PhysicsOf(other).Velocity.x = 40.0;
        RunFrame();
    }
    EXPECT_DOUBLE_EQ(o->Scale.y, 10.0);
    EXPECT_LE(std::fabs(PhysicsOf(enemy).Velocity.x), 3.0);
    EXPECT_LE(std::fabs(PhysicsOf(enemy).Velocity.y), 3.0);
    EXPECT_LE(std::fabs(PhysicsOf(other).Velocity.x), 3.0);
    EXPECT_EQ(H(enemy).health, 100);
    EXPECT_EQ(H(other).health, 2);
    // The other player is slowed without being knocked into another state.
    EXPECT_EQ(StateOf(other), SamsonState::Default);
    const double hover = o->Position.y;
    RunFrames(5);
    // The heights are compared exactly, so even one step of gravity in these five frames would
    // fail the test.
    EXPECT_DOUBLE_EQ(o->Position.y, hover);  // the web holds him up

    Release(InputActions::Up1);
    RunUntil(o, R::Default, 3);
    EXPECT_EQ(ReznorStateOf(o), R::Default);
    EXPECT_DOUBLE_EQ(o->Scale.y, 5.0);
    EXPECT_DOUBLE_EQ(static_cast<ForceData*>(FindForce(o, ForceType::Gravity))->Value.y, -100.0);
}

TEST_F(ReznorTest, TheBarrierPushesEnemiesAwayAndHurtsThemEveryQuarterSecond) {
    GameObject* o = Reznor();
    Hold(InputActions::Down1);
    RunUntil(o, R::Crouching, 4);
    RunFrames(2);
    ASSERT_EQ(o->TextureSlot, Texture::ReznorCrouch);
    // This is the float 1.0974 widened to double. Writing 1.0974 here would be off by about 5e-8,
    // far more than EXPECT_DOUBLE_EQ accepts.
    EXPECT_DOUBLE_EQ(o->CollisionSize.y, 1.0973999500274658);
    Hold(InputActions::Action);
    RunUntil(o, R::Barrier, 4);
    ASSERT_EQ(ReznorStateOf(o), R::Barrier);
    EXPECT_TRUE(HasSoundPlaying(o, soundFX::Action_Reznor_Barrier));
    GameObject* enemy = Dummy(o->Position.x + 2, o->Position.y);
    // The enemy keeps walking back into the barrier for a second.
    double furthest = 0.0;
    for (int i = 0; i < 60; ++i) {
        // Without this the push would carry the enemy out of reach and the repeated hits could not
        // be counted.
        Place(enemy, o->Position.x + 2, o->Position.y);
        RunFrame();
        furthest = std::max(furthest, PhysicsOf(enemy).Velocity.x);
    }
    // The maximum over 60 frames is still 6, which shows that repeated pushes do not add up.
    EXPECT_NEAR(furthest, 6.0, 1e-6);  // straight away from him
    // Sixty frames of 1/60 s give time for about four hits, so the loss must lie between 4 and 9.
    // Damage on every frame would take at least 60.
    EXPECT_LE(H(enemy).health, 100 - 4);
    EXPECT_GE(H(enemy).health, 100 - 9);
    Release(InputActions::Action);
    Release(InputActions::Down1);
    RunUntil(o, R::Default, 4);
    EXPECT_EQ(ReznorStateOf(o), R::Default);
    // The barrier's sound and hit box must both end with the state.
    EXPECT_FALSE(HasSoundPlaying(o, soundFX::Action_Reznor_Barrier));
    EXPECT_EQ(FindComponent(o, ComponentType::CollisionBox), nullptr);
}

TEST_F(ReznorTest, TheBalloonFloatsDownWhileJumpIsHeldEvenAfterLanding) {
    GameObject* o = Reznor();
    Jump(6);
    Press(InputActions::Jump1);  // pressed again in the air, then held
    RunUntil(o, R::Balloon, 4);
    ASSERT_EQ(ReznorStateOf(o), R::Balloon);
    RunFrames(6);
    EXPECT_EQ(o->TextureSlot, Texture::ReznorBalloon);
    // About 3 units/s down: the float resets the speed every update, and
    // one physics step of gravity comes on top.
    for (int i = 0; i < 15; ++i) {
        RunFrame();
        EXPECT_LE(PhysicsOf(o).Velocity.y, -3.0);
        // With 1/60 s frames one gravity step is 100 / 60, about 1.67, so the speed may lie
        // between -4.67 and -3. Gravity building up over several frames would soon pass the lower
        // bound.
        EXPECT_GE(PhysicsOf(o).Velocity.y, -3.0 - 100.0 * kTestFrame - 1e-9);
    }
    // The slow descent gets up to 600 frames, ten seconds, and the check below tells a landing
    // from running out of time.
    for (int i = 0; i < 600 && !P(o).OnGround; ++i) RunFrame();
    ASSERT_TRUE(P(o).OnGround);
    RunFrames(10);
    EXPECT_EQ(ReznorStateOf(o), R::Balloon);
    // Landing did not end the balloon, so letting go of Jump is what brings him back to Default.
    Release(InputActions::Jump1);
    RunUntil(o, R::Default, 4);
    EXPECT_EQ(ReznorStateOf(o), R::Default);
}

TEST_F(ReznorTest, TheMeltDodgeSpinsAndIsImmune) {
    GameObject* o = Reznor();
    EXPECT_NE(FindComponent(o, ComponentType::ReznorShaderEffect), nullptr);  // given at creation
    Press(InputActions::Dodge);
    RunUntil(o, R::Dodge, 3);
    ASSERT_EQ(ReznorStateOf(o), R::Dodge);
    RunFrame();
    EXPECT_TRUE(P(o).Dodging);
    EXPECT_TRUE(PhysicsOf(o).ImpulseImmune);
    EXPECT_NE(o->Rotation, 0.0);
    RunUntil(o, R::Default, 60);
    // The rotation must be exactly 0 again, since any remainder of the spin would leave him
    // standing tilted.
    EXPECT_EQ(o->Rotation, 0.0);
    EXPECT_FALSE(P(o).Dodging);
    EXPECT_FLOAT_EQ(GetComponentData<FramesChangerData>(o, ComponentType::FramesChanger)->FrameTime, 0.2f);
}

TEST_F(ReznorTest, UnknownStateReportsAndKeepsHisHandlers) {
    GameObject* o = Reznor();
    ErrorCapture cap;
    // 40 is written straight into the state machine as a state it does not know, and the next
    // frame tries to enter it.
    ReznorOf(o).header.machine.nextState = 40;
    RunFrame();
    EXPECT_TRUE(cap.Has("Didn't account for this state!", "src\\Reznor", 122));
    // Nothing is checked after this frame; the test passes if it runs without crashing.
    RunFrame();  // the Default handlers still run
}

}  // namespace
