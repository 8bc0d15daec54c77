// Drives the real game in this process: start-up, the main loop with SDL's
// own event queue fed with key presses and a virtual game controller, from
// the splash screen through every screen of the main menu to quitting.
// The clock is the loop's own pacing: each frame lasts exactly 16 ms.

#include <gtest/gtest.h>

#include <algorithm>

#include "RealLoopTest.h"

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <functional>

#include "audio/SoundComponent.h"
#include "base/FrameClock.h"
#include "base/Input.h"
#include "base/Platform.h"
#include "core/GameStateManager.h"
#include "core/System.h"
#include "frontend/Cutscene.h"
#include "frontend/MainMenu.h"
#include "main/GameSubsystems.h"
#include "objects/Object.h"
#include "persistence/LevelInfoIO.h"
#include "players/Player.h"
#include "render/Camera.h"

namespace {

using S = MainMenuState;
namespace Sel = MenuSelection;

class TitleDrive : public RealLoopTest {
protected:
    void SetUp() override {
        RealLoopTest::SetUp();
        if (IsSkipped()) return;
        StartGame();
    }
    bool RunUntilMenu(S state) {
        return RunUntil([&] { return ActiveMainMenu() != nullptr && CurrentMenuState(*ActiveMainMenu()) == state; });
    }

    // A small window keeps the software renderer quick. Without a window
    // manager the display sends no resize notice, so the test posts the
    // window event a desktop would.
    void ShrinkWindow() {
        SDL_SetWindowFullscreen(GameWindow, 0);
        SDL_SetWindowSize(GameWindow, 400, 300);
        SDL_Event resized{};
        resized.type = SDL_WINDOWEVENT;
        resized.window.event = SDL_WINDOWEVENT_RESIZED;
        resized.window.windowID = SDL_GetWindowID(GameWindow);
        resized.window.data1 = 400;
        resized.window.data2 = 300;
        SDL_PushEvent(&resized);
        Frame();
        EXPECT_EQ(GameSettings.windowHeight, 300);
    }


    MainMenuController& Menu() { return *ActiveMainMenu(); }
    void MoveTo(int selection) {
        for (int i = 0; i < 7 && Menu().selection != selection; ++i) Key(SDLK_DOWN);
        ASSERT_EQ(Menu().selection, selection);
    }

};

TEST_F(TitleDrive, FromTheSplashThroughEveryMenuScreenToQuitting) {
    ASSERT_EQ(CurrentGameState, GameState::SplashScreen);
    Key(SDLK_F11);  // the full-screen key: a window from here on
    EXPECT_FALSE(GameSettings.fullscreen);
    ShrinkWindow();

    // A key before 4 s changes nothing; the one at 4.1 s leaves for the menu.
    ASSERT_TRUE(RunUntil([] { return StateTimer >= 3.85f; }));
    Key(SDLK_RETURN);
    EXPECT_EQ(GameStates.next, GameState::SplashScreen);
    EXPECT_TRUE(KeyboardJoined);
    ASSERT_TRUE(RunUntil([] { return StateTimer >= 4.1f; }));
    Key(SDLK_RETURN);
    EXPECT_EQ(GameStates.next, GameState::MainMenu);
    ASSERT_TRUE(RunUntil([] { return CurrentGameState == GameState::MainMenu; }));
    EXPECT_EQ(CurrentLevelName, "MainMenu");
    ASSERT_NE(ActiveMainMenu(), nullptr);
    EXPECT_EQ(CurrentMenuState(Menu()), S::Waiting);

    PlugInController();
    ASSERT_TRUE(RunUntilMenu(S::Base));
    EXPECT_EQ(JoinedCount(), 2);  // the keyboard and the controller

    // How to play from the keyboard: the keyboard page, then the last one.
    MoveTo(Sel::HowToPlay);
    Key(SDLK_RETURN);
    ASSERT_TRUE(RunUntilMenu(S::Note2));
    Key(SDLK_SPACE);
    ASSERT_TRUE(RunUntilMenu(S::Note3));
    Key(SDLK_SPACE);
    ASSERT_TRUE(RunUntilMenu(S::Base));
    // ... and from the controller: the controller page first.
    Button(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(RunUntilMenu(S::Note1));
    {  // its controls are the pad's buttons, drawn as buttons
        const HowToPlaySheet& sheet = Menu().howToPlay;
        const auto jump = std::find(sheet.keyActions.begin(), sheet.keyActions.end(), EnumValue(InputActions::Jump1));
        ASSERT_NE(jump, sheet.keyActions.end());
        EXPECT_EQ(sheet.keyLabels[jump - sheet.keyActions.begin()].text, "A");
        EXPECT_EQ(sheet.keyDevices[jump - sheet.keyActions.begin()], 0);
    }
    Button(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(RunUntilMenu(S::Note3));
    Button(SDL_CONTROLLER_BUTTON_A);
    ASSERT_TRUE(RunUntilMenu(S::Base));

    // Every option, applied at once.
    MoveTo(Sel::Options);
    Key(SDLK_RETURN);
    ASSERT_TRUE(RunUntilMenu(S::Options));
    Key(SDLK_RIGHT);
    EXPECT_EQ(GameSettings.soundVolume, 70);
    Key(SDLK_DOWN);
    Key(SDLK_LEFT);
    EXPECT_EQ(GameSettings.musicVolume, 31);
    if (SoundComponent* music = MusicChannel()) {
        EXPECT_FLOAT_EQ(music->baseVolume, 0.31f);
    }
    Key(SDLK_DOWN);
    Key(SDLK_LEFT);
    EXPECT_FLOAT_EQ(GameSettings.brightness, 0.8f);
    Key(SDLK_DOWN);
    Key(SDLK_RETURN);
    EXPECT_TRUE(GameSettings.fullscreen);
    SDL_Rect screen{};
    int width = 0, height = 0;
    SDL_GetDisplayBounds(0, &screen);
    SDL_GetWindowSize(GameWindow, &width, &height);
    EXPECT_EQ(width, screen.w) << "the window covers the screen";
    Key(SDLK_RETURN);
    EXPECT_FALSE(GameSettings.fullscreen);
    ShrinkWindow();
    Key(SDLK_DOWN);
    Key(SDLK_RETURN);
    EXPECT_FALSE(GameSettings.vsync);
    Key(SDLK_DOWN);
    Key(SDLK_RETURN);
    EXPECT_FALSE(GameSettings.subtitles);
    Key(SDLK_RETURN);
    EXPECT_TRUE(GameSettings.subtitles);
    Key(SDLK_DOWN);
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_TRUE(GameSettings.cheats);
    Key(SDLK_DOWN);  // Controls: its page, and back to the options
    Key(SDLK_RETURN);
    ASSERT_TRUE(RunUntilMenu(S::Controls));
    Key(SDLK_BACKSPACE);
    ASSERT_TRUE(RunUntilMenu(S::Options));
    Key(SDLK_UP);
    Key(SDLK_RETURN);
    ASSERT_TRUE(RunUntilMenu(S::Base));
    EXPECT_EQ(Menu().selection, Sel::Options);

    // The cutscene list, left through its back item.
    Key(SDLK_UP);
    Key(SDLK_UP);
    Key(SDLK_RETURN);
    ASSERT_TRUE(RunUntilMenu(S::Cutscenes));
    EXPECT_EQ(Menu().cutsceneLabels.size(), 1u);
    Key(SDLK_DOWN);
    EXPECT_EQ(Menu().selection, Sel::BackCutscenes);
    Key(SDLK_RETURN);
    ASSERT_TRUE(RunUntilMenu(S::Base));

    // The music player steps to the next track and back out.
    Key(SDLK_UP);
    Key(SDLK_RETURN);
    ASSERT_TRUE(RunUntilMenu(S::MusicPlayer));
    const std::string first = Menu().trackLabel.text;
    Key(SDLK_RIGHT);
    EXPECT_NE(Menu().trackLabel.text, first);
    ASSERT_NE(MusicChannel(), nullptr);
    EXPECT_EQ(MusicChannel()->current, EnumValue(Menu().track));
    Key(SDLK_DOWN);
    Key(SDLK_RETURN);
    ASSERT_TRUE(RunUntilMenu(S::Base));

    // Quit: No first, then Yes.
    MoveTo(Sel::Quit);
    Key(SDLK_RETURN);
    ASSERT_TRUE(RunUntilMenu(S::QuitConfirmation));
    Key(SDLK_RETURN);
    ASSERT_TRUE(RunUntilMenu(S::Base));
    EXPECT_EQ(GameStates.next, GameState::MainMenu);
    Key(SDLK_RETURN);
    ASSERT_TRUE(RunUntilMenu(S::QuitConfirmation));
    Key(SDLK_UP);
    Key(SDLK_RETURN);
    EXPECT_EQ(GameStates.next, GameState::Quit);
    ASSERT_TRUE(RunUntil([&] { return ended; }));
    ShutdownSystem();
    EXPECT_EQ(GameWindow, nullptr);
}

// A new slot's first visit to the first level: the opening story comes
// first, holding a key for 2.5 s skips it, and the level follows. The slot
// is chosen the way the level select hands it to the Game state.
TEST_F(TitleDrive, ANewSlotsFirstLevelShowsTheOpeningStoryFirstAndHoldingSkipsIt) {
    Key(SDLK_F11);
    ShrinkWindow();
    CurrentSaveSlot = new SaveSlot;
    NewSaveSlot(*CurrentSaveSlot, 1);
    PreviousLevelName = CurrentLevelName;
    LevelToLoad = "A Nice Start";
    RequestGameState(GameState::Game, 0.5f);
    ASSERT_TRUE(RunUntil([] { return CurrentGameState == GameState::Cutscene; }));
    EXPECT_EQ(CurrentLevelName, "Welcome!");
    EXPECT_TRUE(CurrentSaveSlot->flags[0]) << "the slot has seen the opening story";
    EXPECT_EQ(LevelToLoad, "A Nice Start");
    EXPECT_EQ(MainCamera().Type, CameraType::ManualCameraTranslation) << "the story's rail is loaded";
    EXPECT_NE(GetObject(MainCamera().NodeId), nullptr);

    // Held for 2.5 s of frames (16 ms each), the skip bar fills and leaves.
    ASSERT_TRUE(RunUntil([] { return Cutscene.disclaimerTimer < 5.0f; }));
    HoldKey(SDLK_SPACE, true);
    const int heldFrom = frames;
    ASSERT_TRUE(RunUntil([] { return GameStates.next != GameState::Cutscene; }));
    EXPECT_NEAR((frames - heldFrom) * 0.016, kSkipHoldSeconds, 0.1);
    EXPECT_EQ(GameStates.next, GameState::Game);
    HoldKey(SDLK_SPACE, false);
    ASSERT_TRUE(RunUntil([] { return CurrentGameState == GameState::Game && CurrentLevelName == "A Nice Start"; }));
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(CurrentGameState, GameState::Game) << "no second visit to the story";
    EXPECT_EQ(CurrentLevelName, "A Nice Start");
}

}  // namespace
