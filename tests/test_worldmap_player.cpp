// The world-map walker: a player object of the WorldmapPlayer character
// walking between the four map nodes with held directions.

#include <gtest/gtest.h>

#include "ErrorCapture.h"
#include "WorldFixture.h"
#include "base/Input.h"
#include "objects/Component.h"
#include "objects/Object.h"
#include "players/Player.h"
#include "players/WorldmapPlayer.h"

namespace {

class Walker : public WorldFixture {
protected:
    GameObject* walker = nullptr;

    void SetUp() override {
        WorldFixture::SetUp();
        ResetKeyboardInput();
        ResetPlayerSlots();
        PlayerSlots[0].character = CharacterID::WorldmapPlayer;
        PlayerSlots[0].device = kKeyboardDevice;
        walker = CreatePlayer(0, kMapNodeA.x, kMapNodeA.y);
        ASSERT_NE(walker, nullptr);
        walker->Position = kMapNodeA;  // the player is made half a unit above the point asked for
    }
    void TearDown() override {
        ResetPlayerCalls();
        ResetPlayerSlots();
        ResetKeyboardInput();
        WorldFixture::TearDown();
    }
    const WorldmapPlayerData& Data() const {
        return *GetComponentData<WorldmapPlayerData>(walker, ComponentType::WorldmapPlayer);
    }
    void Hold(InputActions action, bool down) { KeyboardInput.held[EnumValue(action)] = down; }
    // Frames of the character update (the Player update's dispatch).
    int FramesUntilIdleAt(Vec2d node, int limit = 400) {
        for (int n = 1; n <= limit; ++n) {
            UpdateWorldmapPlayer(walker);
            if (Data().header.machine.state == 0 && walker->Position.x == node.x && walker->Position.y == node.y) {
                return n;
            }
        }
        return -1;
    }
};

TEST_F(Walker, UpFromAReachesBInAHundredStepsThenRightReachesC) {
    EXPECT_EQ(walker->TextureSlot, Texture::SamsonWalk);
    Hold(InputActions::Up1, true);
    UpdateWorldmapPlayer(walker);  // idle at A sees Up
    Hold(InputActions::Up1, false);
    UpdateWorldmapPlayer(walker);  // enters the walk to B
    EXPECT_EQ(Data().header.machine.state, 2);
    EXPECT_EQ(walker->TextureSlot, Texture::SamsonWalk);
    // 100 steps of 0.5 along y, then one frame to leave the walk.
    EXPECT_EQ(FramesUntilIdleAt(kMapNodeB), 101);
    EXPECT_EQ(walker->TextureSlot, Texture::SamsonStill);

    Hold(InputActions::Right2, true);
    UpdateWorldmapPlayer(walker);
    UpdateWorldmapPlayer(walker);
    EXPECT_EQ(Data().header.machine.state, 3);
    EXPECT_TRUE(Data().Forward);
    Hold(InputActions::Right2, false);
    EXPECT_EQ(FramesUntilIdleAt(kMapNodeC), 101);
}

TEST_F(Walker, DirectionsBetweenNodesAndWithoutAPathDoNothing) {
    // At A only Up leads anywhere.
    for (InputActions a : {InputActions::Down1, InputActions::Left1, InputActions::Right1}) {
        Hold(a, true);
        for (int i = 0; i < 3; ++i) UpdateWorldmapPlayer(walker);
        Hold(a, false);
        EXPECT_EQ(Data().header.machine.state, 0) << EnumSpellingOf("InputActions", EnumValue(a));
        EXPECT_EQ(walker->Position.y, kMapNodeA.y);
    }
    // Half-way to B, a held Down changes nothing until the walker is at B.
    Hold(InputActions::Up1, true);
    UpdateWorldmapPlayer(walker);
    Hold(InputActions::Up1, false);
    for (int i = 0; i < 50; ++i) UpdateWorldmapPlayer(walker);
    Hold(InputActions::Down1, true);
    for (int i = 0; i < 10; ++i) UpdateWorldmapPlayer(walker);
    EXPECT_EQ(Data().header.machine.state, 2);
    EXPECT_GT(walker->Position.y, 75.0);
}

TEST_F(Walker, DownFromDWalksBackToAAlongXThenY) {
    walker->Position = kMapNodeD;
    Hold(InputActions::Down1, true);
    UpdateWorldmapPlayer(walker);
    Hold(InputActions::Down1, false);
    UpdateWorldmapPlayer(walker);
    ASSERT_EQ(Data().header.machine.state, 1);
    for (int i = 0; i < 99; ++i) UpdateWorldmapPlayer(walker);
    EXPECT_EQ(walker->Position.y, 100.0);  // x first
    EXPECT_EQ(walker->Position.x, 1.0);
    // The last x step and the first y step share a frame.
    EXPECT_EQ(FramesUntilIdleAt(kMapNodeA), 101);
}

TEST_F(Walker, IdleNeedsItsPhysics) {
    RemoveComponent(walker, ComponentType::Physics, 1);
    ErrorCapture errors;
    UpdateWorldmapPlayer(walker);
    EXPECT_TRUE(errors.Has("This player object does not have all the required components.", "src\\WorldmapPlayer", 181));
}

}  // namespace
