/*
 * Checks the switch from a chase tune to its fast version, and the reset of the checkpoint when
 * the game state shuts down. The fixture lays out what the switch works from: a camera tied to a
 * node, a node naming a host by id, the host's clock, a music channel on ScreenQuad and the level
 * name. ScreenQuad, the camera and the name outlive a single test, so the teardown puts them back
 * by hand before the base fixture's own.
 */
#include <gtest/gtest.h>

#include "render/Camera.h"
#include "objects/Component.h"
#include "render/Draw.h"
#include "core/GamePlayState.h"
#include "core/GameStateManager.h"
#include "physics/KeyFrameComponent.h"
#include "persistence/LevelInfoIO.h"
#include "audio/SoundComponent.h"
#include "WorldFixture.h"

namespace {

class ChaseMusic : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        GameObject* hostObject = MakeObject(0, 0);
        host = static_cast<KeyframedHostData*>(AddComponent(hostObject, ComponentType::KeyframedHost)->data);
        GameObject* node = MakeObject(0, 0, 1, 1, Layer::NormalLayerFront, Texture::DebugCamera);
        static_cast<KeyframedMovementData*>(AddComponent(node, ComponentType::KeyframedMovement)->data)->Host =
            hostObject->Id;
        MainCamera().NodeId = node->Id;
        channel = static_cast<SoundComponent*>(AddComponent(&ScreenQuad, ComponentType::Sound)->data);
        channel->type = soundType::music;
        channel->current = channel->requested = EnumValue(music::Shiftin_Sands);
        CurrentLevelName = "Beat The Heat";
    }
    void TearDown() override {
        RemoveComponent(&ScreenQuad, ComponentType::Sound, 1);
        MainCamera().NodeId = -1;
        CurrentLevelName.clear();
        WorldFixture::TearDown();
    }
    KeyframedHostData* host = nullptr;
    SoundComponent* channel = nullptr;
};

TEST_F(ChaseMusic, SwitchesToTheFastTuneOnlyPastTheMarkInItsLevel) {
    // At 140.0 the tune stays even in the right level, and at 141.0 it changes, so the mark lies
    // from 140 up to, but not including, 141.
    host->CurrentTime = 140.0;  // not yet past
    SpeedUpChaseMusic();
    EXPECT_EQ(channel->current, EnumValue(music::Shiftin_Sands));

    CurrentLevelName = "A Nice Start";
    // The time is now late enough and only the level is wrong, so a switch here would mean the
    // name was not looked at.
    host->CurrentTime = 141.0;
    SpeedUpChaseMusic();
    EXPECT_EQ(channel->current, EnumValue(music::Shiftin_Sands));

    CurrentLevelName = "Beat The Heat";
    SpeedUpChaseMusic();
    EXPECT_EQ(channel->current, EnumValue(music::FShiftin_Sands));
    EXPECT_FALSE(channel->fadingOut);
}

TEST_F(ChaseMusic, OtherTunesAreLeftAlone) {
    channel->current = channel->requested = EnumValue(music::Theme);
    host->CurrentTime = 200.0;
    SpeedUpChaseMusic();
    EXPECT_EQ(channel->current, EnumValue(music::Theme));
}

TEST(GamePlayState, LeavingTheLevelForgetsItsCheckpoint) {
    CurrentLevelProgress.activeCheckpointId = 7;
    GamePlayShutdown();
    EXPECT_EQ(CurrentLevelProgress.activeCheckpointId, -1);
}

}  // namespace
