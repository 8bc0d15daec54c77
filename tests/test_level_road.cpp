// The road a new player takes, driven through the real game in this
// process: start-up and the main loop with key presses and a virtual game
// controller on SDL's own event queue, from the title through a new save
// slot, the first world's map and the character screen into "A Nice
// Start", a forced stage clear, the tally, and back to the world map with
// the slot on disk. Each frame lasts exactly 16 ms of a fake clock.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <functional>

#include "ScreenDriver.h"
#include "base/FrameClock.h"
#include "base/GameFlags.h"
#include "base/Input.h"
#include "RealLoopTest.h"
#include "base/Platform.h"
#include "core/GameStateManager.h"
#include "core/System.h"
#include "frontend/LevelEnd.h"
#include "frontend/LevelSelect.h"
#include "frontend/VictoryBanner.h"
#include "main/GameSubsystems.h"
#include "objects/Object.h"
#include "base/SaveFolders.h"
#include "persistence/LevelInfoIO.h"
#include "persistence/LevelSave.h"
#include "persistence/SaveNotice.h"
#include "players/Player.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class LevelRoad : public RealLoopTest {
protected:
    void SetUp() override {
        RealLoopTest::SetUp();
        if (IsSkipped()) return;
        driver.LinkContent();
        driver.CopyLevel("sandbox", "A Nice Start");  // until the world's own level exists
        PlatformCalls().pollEvent = PollWithoutFocusLoss;
        StartGame();
        // A small window: software drawing of whole-screen frames is slow.
        Key(InputActions::FullScreen_Toggle);
        SDL_SetWindowSize(GameWindow, 400, 300);
        OnWindowResized(400, 300);
    }
    bool RunUntilState(GameState state) {
        return RunUntil([state] { return CurrentGameState == state && GameStates.next == state; });
    }
    bool RunUntilSelect(LevelSelectState state) {
        return RunUntil([state] { return CurrentLevelSelectView().running && CurrentLevelSelectView().state == state; });
    }

    ScreenDriver driver;
};

TEST_F(LevelRoad, FromTheMenuIntoTheFirstLevelAndBackToTheMap) {
    // Title and main menu: a key once the splash accepts one, then Play.
    ASSERT_TRUE(RunUntil([] { return StateTimer >= 4.1f; }));
    Key(InputActions::Selection1);
    ASSERT_TRUE(RunUntilState(GameState::MainMenu));
    PlugInController();
    ASSERT_TRUE(RunUntil(
        [&] {
            if (CurrentGameState == GameState::MainMenu && GameStates.next == GameState::MainMenu) {
                Key(InputActions::Selection1);  // Play is where the cursor starts
            }
            return GameStates.next == GameState::LevelSelect;
        },
        1000));
    ASSERT_TRUE(RunUntilState(GameState::LevelSelect));
    EXPECT_EQ(JoinedCount(), 2);  // the keyboard and the controller

    // A new game in slot 1: the first world, only its level open.
    ASSERT_TRUE(RunUntilSelect(LevelSelectState::SaveSelect));
    EXPECT_EQ(CurrentLevelSelectView().slotLabelText[0][0], "NEW!");
    Key(InputActions::Selection1);
    ASSERT_TRUE(RunUntilSelect(LevelSelectState::LevelSelect));
    EXPECT_EQ(CurrentLevelName, "NeonTreeSelect");
    EXPECT_FALSE(CurrentLevelSelectView().nextArrowShown);
    ASSERT_NE(CurrentSaveSlot, nullptr);
    const float playTimeAtStart = CurrentSaveSlot->playTime;

    // The level, then a character each: the keyboard keeps Samson, the
    // controller first asks for Samson too (refused), then takes Styx.
    Key(InputActions::Selection1);
    ASSERT_TRUE(RunUntilSelect(LevelSelectState::CharacterSelect));
    EXPECT_EQ(CurrentLevelName, "CharacterSelect");
    const int padSlot = PlayerSlots[0].device == kKeyboardDevice ? 1 : 0;
    const int keyboardSlot = 1 - padSlot;
    Key(InputActions::Selection1);
    EXPECT_EQ(CurrentLevelSelectView().choice[keyboardSlot], kSelectReady);
    while (CurrentLevelSelectView().character[padSlot] != CurrentLevelSelectView().character[keyboardSlot]) {
        Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    }
    Button(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(CurrentLevelSelectView().choice[padSlot], kSelectChoosing);
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    Button(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(CurrentLevelSelectView().choice[padSlot], kSelectReady);
    for (int i = 0; i < 20; ++i) Frame();  // the ready banner
    Key(InputActions::Selection1);
    EXPECT_EQ(GameStates.next, GameState::Game);
    EXPECT_NE(PlayerSlots[0].character, PlayerSlots[1].character);

    // The slot's first visit of "A Nice Start" opens with the "Welcome!"
    // cutscene, skipped by holding a key.
    ASSERT_TRUE(RunUntilState(GameState::Cutscene));
    SDL_Event hold{};
    hold.type = SDL_KEYDOWN;
    hold.key.state = SDL_PRESSED;
    hold.key.keysym.scancode = KeyboardInput.keys[EnumValue(InputActions::Jump1)];
    SDL_PushEvent(&hold);
    ASSERT_TRUE(RunUntil([] { return GameStates.next == GameState::Game; }));
    hold.type = SDL_KEYUP;
    hold.key.state = SDL_RELEASED;
    SDL_PushEvent(&hold);
    ASSERT_TRUE(RunUntil([] { return CurrentGameState == GameState::Game && CurrentLevelName == "A Nice Start"; }));
    ASSERT_TRUE(RunUntil([] { return SlotObject(0) != nullptr && SlotObject(1) != nullptr; }));

    // A forced stage clear: the banner, then the tally.
    TriggerStageClear();
    ASSERT_TRUE(RunUntilState(GameState::LevelEnd));
    EXPECT_EQ(CurrentLevelName, "CharacterSelect");
    ASSERT_TRUE(RunUntil([] {
        const LevelEndScreen* tally = CurrentLevelEndScreen();
        return tally != nullptr && CurrentLevelEndState(*tally) == LevelEndState::PressAnyKeyToContinue && tally->timer > 2.3f;
    }));
    Key(InputActions::Jump1);
    ASSERT_TRUE(RunUntilState(GameState::LevelSelect));

    // Back on the map of the newest world, with the slot on disk.
    ASSERT_TRUE(RunUntilSelect(LevelSelectState::LevelSelect));
    EXPECT_EQ(CurrentLevelSelectView().world, 1);
    EXPECT_EQ(CurrentLevelName, "OctopusGardenSelect");
    EXPECT_TRUE(CurrentLevelSelectView().previousArrowShown);
    SaveSlot onDisk;
    NewSaveSlot(onDisk, 1);
    ASSERT_TRUE(LoadSaveSlot(1, onDisk));
    EXPECT_TRUE(onDisk.worldOpen[0]);
    EXPECT_TRUE(onDisk.worldOpen[1]);
    EXPECT_FALSE(onDisk.worldOpen[2]);
    EXPECT_GT(onDisk.playTime, playTimeAtStart + 10.0f);
    LevelProgress progress;
    LoadLevelProgress(progress, "A Nice Start");
    EXPECT_TRUE(progress.completed);
}

// Live glyphs of the notice's font on the topmost screen layer.
int NoticeGlyphs() {
    int count = 0;
    for (const GameObject* o : LayerPools[EnumValue(Layer::Hud1)]) {
        count += o->PoolIndex != -1 && o->TextureSlot == Texture::DebugFont ? 1 : 0;
    }
    return count;
}

// A slot that cannot be written puts a short line on whatever screen is up
// for a few seconds, through level loads, then takes it away; the write
// succeeds at the next save point once the folder is back.
TEST_F(LevelRoad, FailedSaveIsShownOnScreenForAFewSeconds) {
    namespace fs = std::filesystem;
    auto* slot = new SaveSlot;
    NewSaveSlot(*slot, 1);
    CurrentSaveSlot = slot;
    fs::remove_all(SaveSlotFolder());
    std::ofstream(SaveSlotFolder()) << "in the way";
    WriteSaveSlot();
    Frame();
    const std::string text = kSaveFailedNoticeText;
    const int glyphs = static_cast<int>(text.size() - std::count(text.begin(), text.end(), ' '));
    EXPECT_EQ(NoticeGlyphs(), glyphs);
    RequestLevelLoad("sandbox", 0.0f);  // every object goes; the notice comes back
    ASSERT_TRUE(RunUntil([] { return CurrentLevelName == "sandbox"; }, 200));
    Frame();
    EXPECT_EQ(NoticeGlyphs(), glyphs);
    const int framesShown = frames;
    ASSERT_TRUE(RunUntil([] { return !SaveFailedNoticeShown(); }, 400));
    EXPECT_GE((frames - framesShown) * 16, 3000);  // milliseconds, about four seconds in all
    Frame();
    EXPECT_EQ(NoticeGlyphs(), 0);
    fs::remove(SaveSlotFolder());
    fs::create_directory(SaveSlotFolder());
    SaveLevelProgress();
    EXPECT_EQ(PendingSaveCount(), 0);
    EXPECT_TRUE(fs::exists(SaveSlotPath(1)));
}

}  // namespace
