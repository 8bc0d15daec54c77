// The level-end tally through the game-state manager: pillar heights and
// counter colours by score, ties, the items that rain down, the winner's
// banner and sounds, and the press that leads back to the level select.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenDriver.h"
#include "audio/SoundComponent.h"
#include "base/GameFlags.h"
#include "base/Input.h"
#include "core/GameStateManager.h"
#include "frontend/LevelEnd.h"
#include "frontend/LevelSelect.h"
#include "levels/LevelLoad.h"
#include "main/GameSubsystems.h"
#include "objects/Component.h"
#include "objects/Object.h"
#include "persistence/LevelInfoIO.h"
#include "players/Player.h"
#include "render/FramesChangerComponent.h"

namespace {

using LS = LevelEndState;

// Dereferences the current screen without a check, so it may be used only while the level-end
// screen exists, which Open confirms. The screen is looked up again on each call and no reference
// is kept.
const LevelEndScreen& Tally() { return *CurrentLevelEndScreen(); }

// Looks through each Sound component of the object, since it may have several, and compares the
// effect it currently holds. A sound that was since replaced by another in the same component is
// not found.
bool Played(const GameObject* object, soundFX effect) {
    for (const ComponentRecord& record : object->Components) {
        if (record.type != ComponentType::Sound || record.data == nullptr) continue;
        if (static_cast<const SoundComponent*>(record.data)->current == EnumValue(effect)) return true;
    }
    return false;
}

// Exact equality, alpha included, suits colours that are set outright but not ones caught in the
// middle of a fade.
bool SameColor(const Color4f& a, const Color4f& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
// The checks expect green on a best score's counter, blue on a beaten one that has finished, and
// white while it still counts.
const Color4f kGreen{0.0f, 1.0f, 0.0f, 1.0f};
const Color4f kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// Drives the real state manager frame by frame. A test first fills the player slots with Join,
// then calls Open, and then steps to a state or a timer value before looking at the screen. Join
// has to come before Open, because slots that have not joined get no objects.
class LevelEndTally : public testing::Test {
protected:
    ScreenDriver driver;

    void SetUp() override {
        ReleaseAllObjects();
        ResetGameStateCalls();
        // Installed after the calls have been reset, so that the reset cannot undo it. The manager
        // itself is started last, once its calls and the level-end handlers are in place.
        InstallLevelCalls();
        ResetPlayerSlots();
        ClearPlayerStatistics();
        ResetKeyboardInput();
        // The fixture owns whatever save slot is current, so a test must allocate one with new.
        // Deleting null does nothing, and clearing the pointer afterwards keeps a second pass from
        // deleting it twice.
        delete CurrentSaveSlot;
        CurrentSaveSlot = nullptr;
        // Cleared because one test reads this request to learn where the level select should
        // resume.
        LevelSelectResumeRequest = LevelSelectResume{};
        SetStateHandlers(GameState::LevelEnd, LevelEndHandlers());
        StartGameStateManager();
    }
    void TearDown() override {
        // The screen is shut down while its objects still exist; ReleaseAllObjects comes last.
        LevelEndShutdown();
        SetStateHandlers(GameState::LevelEnd, NoStateHandlers());
        delete CurrentSaveSlot;
        CurrentSaveSlot = nullptr;
        ClearPlayerStatistics();
        ReleaseAllObjects();
    }
    void Join(int slot, CharacterID character, int redNotes, int eggs = 0, int token = 0) {
        PlayerSlots[slot].joined = true;
        // Slot 0 plays on the keyboard and the others on controllers numbered from 0, so slot 1
        // has device 0.
        PlayerSlots[slot].device = slot == 0 ? kKeyboardDevice : slot - 1;
        PlayerSlots[slot].character = character;
        // A red note is worth 100 points: the tests expect 500 for five and 1000 for ten.
        PlayerSlots[slot].notes[0] = redNotes;
        // Marks the first eggs in order, so a count of 1 means egg 0 alone.
        for (int e = 0; e < eggs; ++e) PlayerSlots[slot].eggs[e] = 1;
        PlayerSlots[slot].token = token;
    }
    void Open() {
        RequestGameState(GameState::LevelEnd, 0.0f);
        // A fatal check here leaves only this helper; the calling test goes on, and its next use
        // of Tally relies on the screen being there.
        ASSERT_TRUE(driver.FramesUntilState(GameState::LevelEnd));
        ASSERT_NE(CurrentLevelEndScreen(), nullptr);
        EXPECT_EQ(CurrentLevelName, "CharacterSelect");
    }
    // Stops at the first frame that shows the state and returns false if the limit runs out first.
    // The default of 1200 frames is 20 seconds at 60 frames a second.
    bool UntilState(LS state, int limit = 1200) {
        return driver.FramesUntil([state] { return CurrentLevelEndState(Tally()) == state; }, limit);
    }
    // Frames until the current state's timer reaches seconds.
    void UntilTimer(float seconds) {
        // Reports nothing, so a wait that falls short shows only in the checks after it. The timer
        // may overshoot by a part of a frame, which is why these checks leave some room.
        driver.FramesUntil([seconds] { return Tally().timer >= seconds; });
    }
};

TEST_F(LevelEndTally, PillarsRiseInProportionAndCountersTakeTheirColours) {
    Join(0, CharacterID::Samson, 5);   // 500
    Join(1, CharacterID::Styx, 10);    // 1000
    Open();
    EXPECT_EQ(Tally().score[0], 500);
    EXPECT_EQ(Tally().score[1], 1000);
    EXPECT_EQ(Tally().pillar[2], nullptr);  // not joined: no objects
    ASSERT_TRUE(UntilState(LS::RaisePlayers));
    // The pillars rose 0.1 and the characters stand on them.
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(Tally().pillar[i]->Position.y, -1.4, 1e-6);
        EXPECT_NEAR(Tally().portrait[i]->Position.y, -1.4 + 0.5 + 0.25 - 0.02, 1e-6);
    }

    UntilTimer(1.5f);
    // The parts count up with the score: half way through the first
    // player's count, about half the notes.
    EXPECT_EQ(Tally().partsLabel[0][0]->text, "2 NOTES");
    EXPECT_EQ(Tally().partsLabel[0][1]->text, "0 EGGS");
    UntilTimer(3.1f);
    EXPECT_EQ(Tally().scoreLabel[0]->text, "500");
    EXPECT_EQ(Tally().partsLabel[0][0]->text, "5 NOTES");
    EXPECT_EQ(Tally().partsLabel[0][2]->text, "0 TOKENS");
    // The three lines stand above the score, clear of it and of each other.
    EXPECT_GT(Tally().partsLabel[0][2]->position.y - Tally().scoreLabel[0]->position.y,
              (Tally().scoreLabel[0]->glyphSize.y + Tally().partsLabel[0][2]->glyphSize.y) / 2);
    EXPECT_GT(Tally().partsLabel[0][0]->position.y, Tally().partsLabel[0][1]->position.y);
    EXPECT_TRUE(SameColor(Tally().scoreLabel[0]->color, kBlue));
    // The best score raises its pillar by 0.89 and the others in proportion: 500 of 1000 gives
    // 0.445.
    EXPECT_NEAR(Tally().pillar[0]->Position.y, -1.4 + 0.445, 0.005);
    // The leader is still on its way at this time, short of 0.6 of its full 0.89, so the lower
    // score finishes first.
    EXPECT_LT(Tally().pillar[1]->Position.y, -1.4 + 0.6);
    EXPECT_TRUE(SameColor(Tally().scoreLabel[1]->color, {1.0f, 1.0f, 1.0f, 1.0f}));  // still counting
    // A beaten player's portrait changes to the damage picture as soon as its own count ends,
    // while the leader is still counting.
    EXPECT_EQ(Tally().portrait[0]->TextureSlot, Texture::SamsonDamage);

    ASSERT_TRUE(UntilState(LS::CelebrateWinner));
    EXPECT_EQ(Tally().scoreLabel[1]->text, "1000");
    EXPECT_TRUE(SameColor(Tally().scoreLabel[1]->color, kGreen));
    EXPECT_NEAR(Tally().pillar[1]->Position.y, -1.4 + 0.89, 0.005);
    EXPECT_TRUE(Played(Tally().portrait[1], soundFX::Action_Checkpoint_Get));
}

TEST_F(LevelEndTally, TiedWinnersBothCelebrate) {
    Join(0, CharacterID::Samson, 10);
    Join(1, CharacterID::Chromeo, 10);
    Open();
    ASSERT_TRUE(UntilState(LS::CelebrateWinner));
    // UntilState stops on the frame where the state first appears; one more frame lets that state
    // act before the poses are checked.
    driver.Frame();
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(SameColor(Tally().scoreLabel[i]->color, kGreen)) << i;
    EXPECT_EQ(Tally().portrait[0]->TextureSlot, Texture::SamsonJump);
    EXPECT_EQ(Tally().portrait[1]->TextureSlot, Texture::ChromeoJump);
    // The confetti streams up from the first best slot.
    ASSERT_NE(Tally().confettiStream, nullptr);
    EXPECT_FLOAT_EQ(static_cast<float>(Tally().confettiStream->Position.x), -0.8f);

    ASSERT_TRUE(UntilState(LS::PressAnyKeyToContinue));
    // With a tie the banner goes to the last of the best slots, here slot 1, whereas the confetti
    // above used the first.
    EXPECT_EQ(Tally().winnerBanner->TextureSlot, Texture::HUD_character_chromeo_desperado);
    EXPECT_TRUE(Played(Tally().portrait[0], soundFX::Action_Samson_Victory));
    EXPECT_TRUE(Played(Tally().portrait[1], soundFX::Action_Chromeo_Victory));
    EXPECT_NEAR(Tally().dimmer->Color.a, 0.4f, 1e-6);
}

TEST_F(LevelEndTally, CollectedItemsRainInOrderWithNotesHeardOnlyForTheBest) {
    struct Case {
        int rivalTokens;  // a second player who beats the first with a token
        bool notesHeard;
    };
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.rivalTokens);
        // Each case needs a fresh screen, but the framework sets the fixture up only once per
        // test. Both functions must therefore stand being called again, and the framework still
        // runs TearDown once more at the end.
        TearDown();
        SetUp();
        Join(0, CharacterID::Styx, 3, 1);  // 3 red notes and egg 1: 1050
        // The one number serves as both red notes and tokens: 0 leaves the rival without points, 1
        // gives a note and a token, enough to beat the first player.
        Join(1, CharacterID::Reznor, c.rivalTokens, 0, c.rivalTokens);
        Open();
        ASSERT_TRUE(UntilState(LS::RaisePlayers));
        // Each frame, the items made this frame are the ones at the top.
        std::vector<Texture> dropped;
        std::vector<bool> heard;
        driver.FramesUntil([&] {
            for (GameObject* item : Tally().items[0]) {
                // Items start at height 1.5 and fall 2.5 units a second, so one frame at 60 a
                // second takes them to about 1.458. Anything lower was made in an earlier frame
                // and has been recorded already. The tiny margin absorbs rounding, and unused or
                // invisible items are skipped.
                if (item == nullptr || item->Color.a == 0.0f || item->Position.y < 1.5 - 2.5 / 60 - 1e-6) continue;
                dropped.push_back(item->TextureSlot);
                heard.push_back(Played(item, soundFX::Red_Note_Get));
            }
            return CurrentLevelEndState(Tally()) == LS::CelebrateWinner;
        });
        const std::vector<Texture> expected = {Texture::Collectable_Note1_Red, Texture::Collectable_Note1_Red,
                                               Texture::Collectable_Note1_Red, Texture::Collectable_Faberge1};
        EXPECT_EQ(dropped, expected);
        // (The egg may reuse a note's object, which still carries that note's sound.)
        for (std::size_t k = 0; k < 3 && k < heard.size(); ++k) EXPECT_EQ(heard[k], c.notesHeard) << k;
        EXPECT_EQ(Tally().itemsReleased[0], 5);  // one past the count: all are out
    }
}

TEST_F(LevelEndTally, PressCountsOnlyAfterTheSignHasGrown) {
    // Allocated with new and handed to CurrentSaveSlot, which the fixture deletes in TearDown.
    auto* slot = new SaveSlot;
    NewSaveSlot(*slot, 2);
    slot->worldOpen[1] = true;
    CurrentSaveSlot = slot;
    Join(0, CharacterID::Samson, 1);
    Open();
    ASSERT_TRUE(UntilState(LS::PressAnyKeyToContinue));
    UntilTimer(2.0f);
    // At 2.0 seconds the press is ignored and no other state is requested; by 2.25 seconds one is
    // accepted.
    driver.Press(InputActions::Jump1);
    EXPECT_EQ(GameStates.next, GameState::LevelEnd);
    UntilTimer(2.25f);
    EXPECT_GE(Tally().rocksSign->Scale.x, 2.75);  // fully grown, pulsing by a quarter
    // Set directly, not through the driver, on a controller that no joined player holds: the only
    // player is on the keyboard.
    Controllers[1].pressed[EnumValue(InputActions::Action)] = true;  // any button of any controller
    driver.Frame();
    EXPECT_EQ(GameStates.next, GameState::LevelSelect);
    EXPECT_TRUE(LevelSelectResumeRequest.resume);
    EXPECT_EQ(LevelSelectResumeRequest.state, LevelSelectState::EnteringLevelSelect);
    // The world opened above, at index 1, is where the level select resumes.
    EXPECT_EQ(LevelSelectResumeRequest.world, 1);
}

TEST_F(LevelEndTally, NobodyScoredSkipsTheCelebrationAndEveryoneIsBest) {
    Join(0, CharacterID::Samson, 0);
    Join(1, CharacterID::Reznor, 0);
    Open();
    ASSERT_TRUE(UntilState(LS::RaisePlayers));
    // With a best score of zero the state moves on within a single frame, so neither the counting
    // nor the celebration is entered, and the dimmer is never made.
    driver.Frame();
    EXPECT_EQ(CurrentLevelEndState(Tally()), LS::PressAnyKeyToContinue);
    EXPECT_EQ(Tally().dimmer, nullptr);
    // Both players equal the best score of zero, so this is a tie like any other: the last slot
    // gets the banner and both victory sounds play.
    EXPECT_EQ(Tally().winnerBanner->TextureSlot, Texture::HUD_character_reznor_bawitdaba);
    EXPECT_TRUE(Played(Tally().portrait[0], soundFX::Action_Samson_Victory));
    EXPECT_TRUE(Played(Tally().portrait[1], soundFX::Action_Reznor_Victory));
    EXPECT_DOUBLE_EQ(Tally().restY[1], Tally().portrait[1]->Position.y);
}

TEST(GeneralSprite, MapsPosesAndDressesTheObject) {
    struct Case {
        PlayerGeneralSprite pose;
        CharacterID who;
        Texture texture;
    };
    // The last two rows expect -1, which stands for no picture: the world map player has none for
    // this pose, and Last has none for Samson.
    const Case cases[] = {
        {PlayerGeneralSprite::Jump, CharacterID::Reznor, Texture::ReznorJumpUp},
        {PlayerGeneralSprite::GroundPound, CharacterID::Chromeo, Texture::ChromeoGroundPoundSolved1},
        {PlayerGeneralSprite::Punch, CharacterID::Styx, Texture::StyxTackle},
        {PlayerGeneralSprite::NameText, CharacterID::Samson, Texture::HUD_character_samson_hearth},
        {PlayerGeneralSprite::Still, CharacterID::WorldmapPlayer, static_cast<Texture>(-1)},
        {PlayerGeneralSprite::Last, CharacterID::Samson, static_cast<Texture>(-1)},
    };
    for (const Case& c : cases) EXPECT_EQ(GeneralSpriteTexture(c.pose, c.who), c.texture);

    // This test has no fixture, so it clears the object pools itself, before and after.
    ReleaseAllObjects();
    GameObject* chromeo = CreateObject(Texture::BoundingBoxRectangle, Layer::Hud2, 0, CollisionType::Rectangle, false,
                                       -1, CollisionLayer::Not_Specified, 0, 0, 1, 1, 1, 1, 1, 1, 0);
    // The portrait's own FramesChanger has to be there first, because the overlay's is looked up
    // below as the second one.
    AddComponent(chromeo, ComponentType::FramesChanger);
    DressPortrait(chromeo, PlayerGeneralSprite::GroundPound, CharacterID::Chromeo);
    EXPECT_EQ(FindComponent(chromeo, ComponentType::OverlayTexture), nullptr);  // not while pounding
    // Dressed twice in poses that do show the overlay, to prove that the second call reuses it and
    // does not add another.
    DressPortrait(chromeo, PlayerGeneralSprite::Still, CharacterID::Chromeo);
    DressPortrait(chromeo, PlayerGeneralSprite::Walk, CharacterID::Chromeo);
    EXPECT_NE(FindComponent(chromeo, ComponentType::OverlayTexture), nullptr);
    EXPECT_EQ(FindComponent(chromeo, ComponentType::OverlayTexture, 2), nullptr);  // added once
    auto* overlayFrames = GetComponentData<FramesChangerData>(chromeo, ComponentType::FramesChanger, 2);
    ASSERT_NE(overlayFrames, nullptr);
    // Instances are counted from 1, so this ties the second FramesChanger to the first and only
    // overlay, not to the body.
    EXPECT_EQ(overlayFrames->OverlayInstance, 1);
    ReleaseAllObjects();
}

}  // namespace
