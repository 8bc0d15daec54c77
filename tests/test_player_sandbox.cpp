// The sandbox level as a player meets it: joining, spawning at the level's
// start, walking to the punching dummy, a controller joining, the spikes.
// Needs the built level (levels/sandbox.sav in the game folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ErrorCapture.h"
#include "render/Camera.h"
#include "ai/HealthComponent.h"
#include "levels/LevelLoad.h"
#include "main/GameSubsystems.h"
#include "players/Chromeo.h"
#include "PlayerFrame.h"

namespace {

class SandboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists("levels/sandbox.sav")) GTEST_SKIP() << "levels/sandbox.sav is not built";
        StartPlayerWorld();
        std::srand(7);  // the spawn point's scatter
        LoadLevel("sandbox", false, -1);
        // The level's own camera set-up stays, but the tests judge nothing by it.
    }
    void TearDown() override { StopPlayerWorld(); }

    static GameObject* FindDummy() {
        for (GameObject* o : LayerPools[EnumValue(Layer::Enemy)]) {
            if (o->PoolIndex != -1 && FindComponent(o, ComponentType::Health) != nullptr) return o;
        }
        return nullptr;
    }
    static GameObject* FindSpikes() {
        for (const auto& pool : LayerPools) {
            for (GameObject* o : pool) {
                if (o->PoolIndex != -1 && FindComponent(o, ComponentType::InstantKill) != nullptr) return o;
            }
        }
        return nullptr;
    }
};

TEST_F(SandboxTest, SamsonJoinsWalksToTheDummyAndPunchesIt) {
    ErrorCapture cap;
    Press(InputActions::Jump1);
    JoinPlayers();
    EndFrameInput();
    GameObject* samson = SlotObject(0);
    ASSERT_NE(samson, nullptr);
    RunFrames(120);
    EXPECT_EQ(StateOf(samson), SamsonState::Default);
    EXPECT_TRUE(PlayerOf(samson)->OnGround);
    EXPECT_NEAR(samson->Position.y + samson->CollisionOffset.y - samson->CollisionSize.y / 2.0, -8.0, 0.05);

    GameObject* dummy = FindDummy();
    ASSERT_NE(dummy, nullptr);
    const int before = GetComponentData<HealthData>(dummy, ComponentType::Health)->health;
    Hold(InputActions::Left1);
    for (int i = 0; i < 600 && samson->Position.x > dummy->Position.x + 4.5; ++i) RunFrame();
    Release(InputActions::Left1);
    RunFrames(30);  // friction brings him to rest
    EXPECT_LT(std::abs(PhysicsOf(samson).Velocity.x), 1.0);
    for (int i = 0; i < 20; ++i) {
        Press(InputActions::Action);
        RunFrames(3);
    }
    EXPECT_LT(GetComponentData<HealthData>(dummy, ComponentType::Health)->health, before);
    EXPECT_EQ(cap.errors().size(), 0u);
}

TEST_F(SandboxTest, AControllerJoinsTheSecondSlotAndSpikesKill) {
    Press(InputActions::Jump1);
    JoinPlayers();
    EndFrameInput();
    PlayerSlots[1].character = CharacterID::Samson;  // the others are not playable yet
    static int pad;
    Controllers[0].joystick = reinterpret_cast<SDL_Joystick*>(&pad);
    JoinPlayers();
    ASSERT_EQ(JoinedCount(), 2);
    EXPECT_EQ(PlayerSlots[1].device, 0);
    GameObject* second = SlotObject(1);
    ASSERT_NE(second, nullptr);
    RunFrames(60);

    GameObject* spikes = FindSpikes();
    ASSERT_NE(spikes, nullptr);
    // Put the second player on the floor between the raised block and the
    // spikes, and walk in.
    second->Position = {spikes->Position.x - spikes->Scale.x / 2.0 - 2.0, -5.0};
    RefreshTransform(second, false);
    Controllers[0].held[EnumValue(InputActions::Right1)] = true;
    for (int i = 0; i < 240 && StateOf(second) != SamsonState::InstantDeathAnimation; ++i) RunFrame();
    Controllers[0].held[EnumValue(InputActions::Right1)] = false;
    EXPECT_EQ(StateOf(second), SamsonState::InstantDeathAnimation);
    EXPECT_EQ(StateOf(SlotObject(0)), SamsonState::Default);  // the keyboard player is untouched
}

TEST_F(SandboxTest, ChromeoShootsTheTargetAcrossTheGapAndStaysACarInTheTunnel) {
    ErrorCapture cap;
    InstallEnemyBehaviours();  // his gun and its bullets
    PlayerSlots[0].character = CharacterID::Chromeo;
    Press(InputActions::Jump1);
    JoinPlayers();
    EndFrameInput();
    GameObject* chromeo = SlotObject(0);
    ASSERT_NE(chromeo, nullptr);
    RunFrames(120);
    auto* chromeoData = GetComponentData<ChromeoData>(chromeo, ComponentType::Chromeo);
    ASSERT_EQ(CurrentChromeoState(*chromeoData), ChromeoState::Default);

    GameObject* target = nullptr;
    for (GameObject* o : LayerPools[EnumValue(Layer::Enemy)]) {
        if (o->PoolIndex != -1 && o->CollisionLayer == CollisionLayer::Background) target = o;
    }
    ASSERT_NE(target, nullptr);
    // Back from the edge of the gap, then facing the target across it.
    Hold(InputActions::Left1);
    for (int i = 0; i < 120 && chromeo->Position.x > -3.0; ++i) RunFrame();
    Release(InputActions::Left1);
    RunFrames(30);
    Press(InputActions::Right1);
    RunFrame();
    Release(InputActions::Right1);
    RunFrames(30);
    HealthData& health = *GetComponentData<HealthData>(target, ComponentType::Health);
    const int before = health.health;
    Press(InputActions::Action);
    RunFrames(80);
    ReleaseNow(InputActions::Action);
    RunFrames(90);
    EXPECT_EQ(health.health, before - 14);  // a full charge

    // Folded into the car he fits under the low ceiling, where he cannot
    // stand up, and unfolds back in the open.
    Press(InputActions::Down1);
    RunFrames(2);
    Release(InputActions::Down1);
    ASSERT_EQ(CurrentChromeoState(*chromeoData), ChromeoState::CarMode);
    const Vec2d open = chromeo->Position;
    chromeo->Position.x = -14.0;  // in the middle of the tunnel
    RefreshTransform(chromeo, false);
    RunFrames(30);
    EXPECT_NEAR(chromeo->Position.x, -14.0, 0.5);
    Press(InputActions::Up1);
    RunFrames(2);
    Release(InputActions::Up1);
    EXPECT_EQ(CurrentChromeoState(*chromeoData), ChromeoState::CarMode);
    chromeo->Position = open;
    RefreshTransform(chromeo, false);
    RunFrames(30);
    Press(InputActions::Up1);
    RunFrames(2);
    Release(InputActions::Up1);
    EXPECT_EQ(CurrentChromeoState(*chromeoData), ChromeoState::Default);
    EXPECT_EQ(cap.errors().size(), 0u);
}

}  // namespace

TEST_F(SandboxTest, StyxCannotCrouchAgainstThePostAndReznorsBarrierRepelsTheDummy) {
    GameObject* dummy = FindDummy();
    ASSERT_NE(dummy, nullptr);
    GameObject* styx = JoinAndCreate(0, CharacterID::Styx, 10, -5);
    Hold(InputActions::Right1);
    RunFrames(60);  // through the target and up against the post
    Release(InputActions::Right1);
    RunFrames(30);
    EXPECT_NEAR(styx->Position.x, 14.0 - styx->CollisionSize.x / 2.0, 0.1);
    Hold(InputActions::Down1);
    RunFrames(5);
    Release(InputActions::Down1);
    EXPECT_EQ(styx->TextureSlot, Texture::StyxStill);

    GameObject* reznor = JoinAndCreate(1, CharacterID::Reznor, dummy->Position.x + 2.5, -5, 0);
    const double dummyBefore = dummy->Position.x;
    const int healthBefore = GetComponentData<HealthData>(dummy, ComponentType::Health)->health;
    Controllers[0].held[EnumValue(InputActions::Down1)] = true;
    RunFrames(5);
    Controllers[0].held[EnumValue(InputActions::Action)] = true;
    RunFrames(30);
    EXPECT_EQ(reznor->TextureSlot, Texture::ReznorBarrier);
    EXPECT_LT(GetComponentData<HealthData>(dummy, ComponentType::Health)->health, healthBefore);
    EXPECT_LT(dummy->Position.x, dummyBefore - 1.0);  // pushed away from him
    Controllers[0].held[EnumValue(InputActions::Down1)] = false;
    Controllers[0].held[EnumValue(InputActions::Action)] = false;
}
