// The main menu's machine driven by input: fades, the column and its
// sounds, the how-to-play pages by device, the quit question, every option,
// the cutscene list locked and unlocked, the music player, and the reported
// mistakes. The option steps are checked as tables.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "ErrorCapture.h"
#include "WorldFixture.h"
#include "audio/SoundComponent.h"
#include "base/FrameClock.h"
#include "base/Input.h"
#include "core/GameStateManager.h"
#include "frontend/MainMenu.h"
#include "objects/Component.h"
#include "persistence/LevelInfoIO.h"
#include "render/Draw.h"

namespace {

using S = MainMenuState;
namespace Sel = MenuSelection;

// Drives the main menu one frame at a time with faked presses and checks the screen, selection,
// sounds, labels and settings that result. The value helpers are tested first and need no world.
// The other tests share MainMenuTest, which resets the globals, makes a music channel and starts
// the controller. A press marks an action, steps the menu once and clears the input again. A
// screen asked for in one step is entered in a later one, so tests run frames until the state is
// reached. The menu answers through globals such as GameSettings, GameStates and CurrentLevelName.
TEST(MenuValues, MusicVolumeTakesItsUnevenStepsBothWays) {
    int volume = 0;
    // The first step up from 0 is 12 and the middle ones are 9, so 12 + 9 * 9 = 93; the last is
    // cut to 7 to end on 100.
    const int up[] = {12, 21, 30, 39, 48, 57, 66, 75, 84, 93, 100};
    for (int i = 0; i < 11; ++i) {
        volume = RaiseMusicVolume(volume);
        EXPECT_EQ(volume, up[i]);
        // The shown number counts the steps up from 0, so full volume reads 11, not 10.
        EXPECT_EQ(MusicVolumeShown(volume), i + 1);
    }
    EXPECT_EQ(RaiseMusicVolume(100), 100);
    // The way down meets other values than the way up: ten steps of 9 lead from 100 to 10, and the
    // last step drops the whole 10.
    const int down[] = {91, 82, 73, 64, 55, 46, 37, 28, 19, 10, 0};
    for (int expected : down) {
        volume = LowerMusicVolume(volume);
        EXPECT_EQ(volume, expected);
    }
    EXPECT_EQ(LowerMusicVolume(0), 0);
}

TEST(MenuValues, SoundAndBrightnessStayInsideTheirLimits) {
    EXPECT_EQ(RaiseSoundVolume(100), 100);
    EXPECT_EQ(LowerSoundVolume(0), 0);
    EXPECT_EQ(SoundVolumeShown(60), 6);
    float b = 1.0f;
    // A step is 0.2, so five raises lead from 1.0 to the limit of 2.0. The shown number is five
    // times the value: 1.0 reads 5 and 2.0 reads 10.
    for (int i = 0; i < 5; ++i) b = RaiseBrightness(b);
    EXPECT_EQ(BrightnessShown(b), 10);
    EXPECT_FLOAT_EQ(RaiseBrightness(2.0f), 2.0f);
    EXPECT_EQ(BrightnessShown(2.0f), 10);
    for (int i = 0; i < 10; ++i) b = LowerBrightness(b);
    EXPECT_FLOAT_EQ(b, 0.0f);
    EXPECT_EQ(BrightnessShown(b), 0);
    EXPECT_EQ(BrightnessShown(1.0f), 5);
}

TEST(MenuValues, TheMusicPlayerWrapsAroundTheTracks) {
    EXPECT_EQ(NextTrack(music::FNeutral_Milk_Hotel), music::None);
    EXPECT_EQ(NextTrack(music::None), music::Amb_Main_Menu);
    EXPECT_EQ(PreviousTrack(music::None), music::FNeutral_Milk_Hotel);
    int steps = 0;
    // The walk starts after None and ends when None comes round again, so it counts the other
    // tracks once each: Last values in the ring, less None itself.
    for (music m = NextTrack(music::None); m != music::None; m = NextTrack(m)) ++steps;
    EXPECT_EQ(steps, EnumValue(music::Last) - 1);
}

class MainMenuTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // The process id keeps two runs at the same time out of each other's folder; remove_all
        // clears what an earlier run with the same id may have left.
        dataFolder = std::filesystem::temp_directory_path() / ("quillfen-menu-" + std::to_string(getpid()));
        std::filesystem::remove_all(dataFolder);
        std::filesystem::create_directories(dataFolder / "Veskary/Quillfen/slots");
        // Points the user data folder at the empty slots folder, so that the real saves of whoever
        // runs the tests cannot unlock a cutscene.
        setenv("XDG_DATA_HOME", dataFolder.c_str(), 1);
        // State, settings and input are globals that outlive a test, so they are put back to their
        // defaults before the menu starts.
        GameStates = GameStateManagerData{};
        CurrentGameState = GameStates.next = GameState::MainMenu;
        GameSettings = Settings{};
        ResetKeyboardInput();
        ResetControllers();
        Controllers[0].slotIndex = 0;
        // The music channel is the ScreenQuad's first Sound component.
        channel = static_cast<SoundComponent*>(AddComponent(&ScreenQuad, ComponentType::Sound)->data);
        channel->type = soundType::music;
        channel->current = channel->requested = EnumValue(music::Theme);
        // The frame counts in the tests rest on this step: 240 frames make 4 s, and a fade of 5
        // per second moves by 5/60 a frame.
        FrameDelta = 1.0f / 60.0f;
        StartMainMenuController();
        menu = ActiveMainMenu();
        ASSERT_NE(menu, nullptr);
    }
    void TearDown() override {
        // The menu is stopped first, while the ScreenQuad's components and the world still exist.
        StopMainMenuController();
        EndFrameInput();
        DestroyAllComponents(&ScreenQuad);
        std::filesystem::remove_all(dataFolder);
        WorldFixture::TearDown();
    }

    // Input is cleared after the step, so a press lasts for one step and two calls of Press in a
    // row count as two separate presses.
    void Frame() {
        StepMainMenu();
        EndFrameInput();
    }
    // One frame with the action pressed on the keyboard (-1) or a controller.
    void Press(InputActions action, int device = KeyboardControllerIndex) {
        if (device == KeyboardControllerIndex) {
            KeyboardInput.pressed[EnumValue(action)] = true;
        } else {
            Controllers[device].pressed[EnumValue(action)] = true;
        }
        Frame();
    }
    // Frames until the machine rests in state (at most 10 s).
    bool RunUntil(S state) {
        // The state is tested before each step, so a menu already in that state runs no frame at
        // all. The limit leaves ample room for the 4 s wait at the start.
        for (int i = 0; i < 600 && CurrentMenuState(*menu) != state; ++i) Frame();
        return CurrentMenuState(*menu) == state;
    }
    void OpenBase() { ASSERT_TRUE(RunUntil(S::Base)); }
    // Walks down the column, which wraps, until the selection matches, then confirms by keyboard.
    // The selection has to be an entry of the base column, because the walk ends on nothing else.
    void Open(int selection, S screen) {
        OpenBase();
        while (menu->selection != selection) Press(InputActions::Down1);
        Press(InputActions::Jump1);
        ASSERT_TRUE(RunUntil(screen));
    }
    float Alpha(MenuItem item) { return MenuItemObject(item)->Color.a; }
    // Sound components on the menu cursor set to this effect.
    int CursorSounds(soundFX effect) {
        // Components are numbered from 1 and the count ends at the first missing one. It counts
        // components, not sounds heard at this moment, so three moves in three frames add up to 3.
        int count = 0;
        GameObject* cursor = MenuItemObject(MenuItem::Cursor);
        for (int i = 1;; ++i) {
            auto* s = GetComponentData<SoundComponent>(cursor, ComponentType::Sound, i);
            if (s == nullptr) return count;
            if (s->current == EnumValue(effect)) ++count;
        }
    }

    std::filesystem::path dataFolder;
    SoundComponent* channel = nullptr;
    // Borrowed from ActiveMainMenu; it has to be fetched again after the controller is restarted.
    MainMenuController* menu = nullptr;
};

TEST_F(MainMenuTest, WaitsFourSecondsThenFadesTheColumnInAtFivePerSecond) {
    EXPECT_EQ(CurrentMenuState(*menu), S::Waiting);
    EXPECT_FLOAT_EQ(Alpha(MenuItem::Play), 0.0f);
    // 4 s is reached in the 240th or 241st frame; the base screen is entered
    // at the step after.
    for (int i = 0; i < 240; ++i) Frame();
    EXPECT_EQ(CurrentMenuState(*menu), S::Waiting);
    Frame();
    // Adding 1/60 as a float can end just short of 4 s after 240 frames, so one more frame is
    // allowed.
    if (CurrentMenuState(*menu) == S::Waiting) Frame();
    EXPECT_EQ(CurrentMenuState(*menu), S::EnteringBase);
    // The step that enters the state does not fade yet. The first 5/60 = 0.083 comes one step
    // later, which makes the whole fade about 12 frames long.
    EXPECT_FLOAT_EQ(Alpha(MenuItem::Play), 0.0f);
    Frame();
    EXPECT_NEAR(Alpha(MenuItem::Play), 5.0f / 60.0f, 1e-5);
    ASSERT_TRUE(RunUntil(S::Base));
    EXPECT_FLOAT_EQ(Alpha(MenuItem::Play), 1.0f);
    EXPECT_FLOAT_EQ(Alpha(MenuItem::Cursor), 1.0f);
    EXPECT_TRUE(menu->noticeMade);
    for (const TextLabel& line : menu->noticeLines) EXPECT_FALSE(line.glyphs.empty());
}

TEST_F(MainMenuTest, TheColumnWrapsWithAMoveSoundEachStepAndTheCursorFollows) {
    OpenBase();
    Press(InputActions::Up1);
    EXPECT_EQ(menu->selection, Sel::Quit);
    Press(InputActions::Down2);
    EXPECT_EQ(menu->selection, Sel::Play);
    Press(InputActions::Down1);
    EXPECT_EQ(menu->selection, Sel::HowToPlay);
    EXPECT_EQ(CursorSounds(soundFX::Action_Cursor_Move), 3);
    GameObject* cursor = MenuItemObject(MenuItem::Cursor);
    EXPECT_NEAR(cursor->Position.x, -2.0 / 15.0, 1e-6);
    EXPECT_NEAR(cursor->Position.y, 0.25 - 0.05, 1e-9);
}

TEST_F(MainMenuTest, TheFirstHowToPlayPageDependsOnTheDeviceThatConfirmed) {
    struct Case {
        int device;
        S firstPage;
        MenuItem page;
    };
    // The keyboard starts at the second page and a controller at the first; both go on to Note3.
    for (const Case& c : {Case{KeyboardControllerIndex, S::Note2, MenuItem::Page2}, Case{0, S::Note1, MenuItem::Page1}}) {
        SCOPED_TRACE(c.device);
        OpenBase();
        while (menu->selection != Sel::HowToPlay) Press(InputActions::Down1);
        Press(InputActions::Jump1, c.device);
        EXPECT_EQ(CursorSounds(soundFX::Action_Cursor_Select), 1);
        ASSERT_TRUE(RunUntil(c.firstPage));
        EXPECT_FLOAT_EQ(Alpha(c.page), 1.0f);
        EXPECT_FLOAT_EQ(Alpha(MenuItem::Play), 0.0f);
        Press(InputActions::Action, c.device);  // any action turns the page
        ASSERT_TRUE(RunUntil(S::Note3));
        // Pressed on the keyboard in both cases, so the last page may be left by another device
        // than the one that confirmed.
        Press(InputActions::Run1);
        ASSERT_TRUE(RunUntil(S::Base));
        EXPECT_EQ(menu->selection, Sel::HowToPlay);
        // The next case again expects exactly one select sound, so it needs a new menu whose
        // cursor has none yet.
        StopMainMenuController();
        StartMainMenuController();
        menu = ActiveMainMenu();
    }
}

TEST_F(MainMenuTest, QuitAsksFirstNoGoesBackAndYesQuits) {
    Open(Sel::Quit, S::QuitConfirmation);
    // The question opens on No, so confirming twice in a row leads back to the base screen with
    // Quit still selected.
    EXPECT_EQ(menu->selection, Sel::No);
    Press(InputActions::Jump1);
    ASSERT_TRUE(RunUntil(S::Base));
    EXPECT_EQ(menu->selection, Sel::Quit);
    EXPECT_EQ(GameStates.next, GameState::MainMenu);
    Press(InputActions::Selection1);
    ASSERT_TRUE(RunUntil(S::QuitConfirmation));
    Press(InputActions::Up1);
    EXPECT_EQ(menu->selection, Sel::Yes);
    Press(InputActions::Jump2);
    EXPECT_EQ(GameStates.next, GameState::Quit);
}

TEST_F(MainMenuTest, OptionsChangeTheSettingsAtOnce) {
    ErrorCapture errors;  // no GL context here: vertical sync reports it cannot switch
    // Stops while the screen is still being entered, since the selection has already moved to
    // Sound by then. The label is read once the screen rests.
    Open(Sel::Options, S::EnteringOptions);
    EXPECT_EQ(menu->selection, Sel::Sound);
    ASSERT_TRUE(RunUntil(S::Options));
    EXPECT_EQ(menu->valueLabel.text, "6");
    Press(InputActions::Right1);
    EXPECT_EQ(GameSettings.soundVolume, 70);
    EXPECT_EQ(menu->valueLabel.text, "7");
    // Back1 and Left2 both lower the value here, from 70 to 60 to 50; neither leaves the screen.
    Press(InputActions::Back1);
    Press(InputActions::Left2);
    EXPECT_EQ(GameSettings.soundVolume, 50);

    Press(InputActions::Down1);  // Music
    EXPECT_EQ(menu->valueLabel.text, "4");
    // A volume of 40 reads 4, and one step of 9 makes it 49. The channel gets it as 0.49 in the
    // same frame, without waiting for the screen to be left.
    Press(InputActions::Right1);
    EXPECT_EQ(GameSettings.musicVolume, 49);
    EXPECT_FLOAT_EQ(channel->baseVolume, 0.49f);
    EXPECT_FLOAT_EQ(channel->volume, 0.49f);

    Press(InputActions::Down1);  // Brightness
    // Five presses of 0.2 are enough from 1.0; presses beyond the limit must leave the value at
    // 2.0.
    for (int i = 0; i < 7; ++i) Press(InputActions::Right1);
    EXPECT_FLOAT_EQ(GameSettings.brightness, 2.0f);
    EXPECT_EQ(menu->valueLabel.text, "10");

    Press(InputActions::Down1);  // Full screen: the value hides, the mark shows
    EXPECT_FLOAT_EQ(menu->valueLabel.color.a, 0.0f);
    EXPECT_FLOAT_EQ(Alpha(MenuItem::OnOffMark), 1.0f);
    EXPECT_EQ(MenuItemObject(MenuItem::OnOffMark)->TextureSlot, Texture::HUD_mainmenu_on);
    // Confirming switches an on/off row too, and the mark changes its texture in the same frame.
    Press(InputActions::Jump1);
    EXPECT_FALSE(GameSettings.fullscreen);
    EXPECT_EQ(MenuItemObject(MenuItem::OnOffMark)->TextureSlot, Texture::HUD_mainmenu_off);

    Press(InputActions::Down1);  // Vertical sync
    Press(InputActions::Down1);  // Subtitles, on until switched off
    EXPECT_EQ(menu->selection, Sel::Subtitles);
    // One mark serves the on/off rows and moves to the selected one: -0.3 for subtitles, -0.4 for
    // cheats.
    EXPECT_NEAR(MenuItemObject(MenuItem::OnOffMark)->Position.y, -0.3, 1e-9);
    EXPECT_EQ(MenuItemObject(MenuItem::OnOffMark)->TextureSlot, Texture::HUD_mainmenu_on);
    Press(InputActions::Right1);
    EXPECT_FALSE(GameSettings.subtitles);
    EXPECT_EQ(MenuItemObject(MenuItem::OnOffMark)->TextureSlot, Texture::HUD_mainmenu_off);
    Press(InputActions::Left1);
    EXPECT_TRUE(GameSettings.subtitles);
    Press(InputActions::Down1);  // Cheats
    EXPECT_NEAR(MenuItemObject(MenuItem::OnOffMark)->Position.y, -0.4, 1e-9);
    Press(InputActions::Left1);
    EXPECT_TRUE(GameSettings.cheats);
    Press(InputActions::Down1);  // Controls
    EXPECT_EQ(menu->selection, Sel::Controls);
    EXPECT_FLOAT_EQ(Alpha(MenuItem::OnOffMark), 0.0f);
    Press(InputActions::Down1);  // Back, and round to Sound
    EXPECT_EQ(menu->selection, Sel::BackOptions);
    Press(InputActions::Down1);
    EXPECT_EQ(menu->selection, Sel::Sound);
    // Up from Sound wraps to the back entry. Leaving through it selects Options again and gives up
    // the value label.
    Press(InputActions::Up1);
    Press(InputActions::Jump1);
    ASSERT_TRUE(RunUntil(S::Base));
    EXPECT_EQ(menu->selection, Sel::Options);
    EXPECT_FALSE(menu->valueLabelMade);
}

TEST_F(MainMenuTest, ALockedCutsceneIsRefusedAndCheatsUnlockIt) {
    Open(Sel::Cutscenes, S::Cutscenes);
    ASSERT_EQ(menu->cutsceneLabels.size(), 1u);
    EXPECT_LT(menu->cutsceneLabels[0].color.r, 0.5f);  // darkened: no save slot has it
    Press(InputActions::Jump1);
    EXPECT_EQ(CursorSounds(soundFX::Action_MainMenu_Invalid), 1);
    EXPECT_EQ(CurrentMenuState(*menu), S::Cutscenes);
    EXPECT_EQ(GameStates.next, GameState::MainMenu);

    // Past either end of the one-entry list the cursor goes to back.
    Press(InputActions::Down1);
    EXPECT_EQ(menu->selection, Sel::BackCutscenes);
    Press(InputActions::Up1);
    EXPECT_EQ(menu->selection, Sel::CutsceneList);

    // Switched on with the list already open, so the lock has to be judged at the press and not
    // when the labels were made.
    GameSettings.cheats = true;
    // Choosing the cutscene moves this name to PreviousLevelName and puts its own in place, so it
    // must be set before the press.
    CurrentLevelName = "MainMenu";  // the menu's backdrop level
    Press(InputActions::Jump1);
    EXPECT_EQ(GameStates.next, GameState::Cutscene);
    EXPECT_EQ(CurrentLevelName, "Welcome!");
    EXPECT_EQ(PreviousLevelName, "MainMenu") << "the story comes back to the menu";
    // After handing over, the menu goes back to its first state, ready to fade in again on return.
    Frame();
    EXPECT_EQ(CurrentMenuState(*menu), S::Waiting);
}

TEST_F(MainMenuTest, TheMusicPlayerStepsThroughTheTracks) {
    Open(Sel::MusicPlayer, S::MusicPlayer);
    // The label starts from the channel's track, which SetUp set to Theme.
    EXPECT_EQ(menu->trackLabel.text, "Theme");
    EXPECT_NEAR(MenuItemObject(MenuItem::BackMusicPlayer)->Position.y, -0.3, 1e-9);
    Press(InputActions::Right1);
    EXPECT_EQ(channel->requested, EnumValue(music::Neon_Trees));
    EXPECT_EQ(menu->trackLabel.text, "Neon Trees");
    Press(InputActions::Back1);
    // Two steps back from Neon Trees pass Theme and end on the track before it.
    Press(InputActions::Left1);
    EXPECT_EQ(menu->trackLabel.text, "Main Menu Ambience");
    // Every track reads as a name and fits the 4:3 view, right of the cursor.
    for (int i = 0; i < EnumValue(music::Last); ++i) {
        Press(InputActions::Right1);
        const TextLabel& label = menu->trackLabel;
        EXPECT_EQ(label.text.find('_'), std::string::npos) << label.text;
        ASSERT_FALSE(label.glyphs.empty());
        // A glyph's position is its centre, so half its width gives the outer edge. The text must
        // end before 4/3, the right edge of the view, and begin right of the cursor's x of -2/15.
        const double half = label.glyphs.back()->Scale.x * 0.5;
        EXPECT_LT(label.glyphs.back()->Position.x + half, 4.0 / 3.0) << label.text;
        EXPECT_GT(label.glyphs.front()->Position.x - half, -2.0 / 15.0) << label.text;
    }
    // Last presses make one full round, None included, so the label is back where the loop began.
    EXPECT_EQ(menu->trackLabel.text, "Main Menu Ambience");
    Press(InputActions::Down1);
    EXPECT_EQ(menu->selection, Sel::BackMusicPlayer);
    EXPECT_FLOAT_EQ(menu->trackLabel.color.b, 1.0f);
    EXPECT_FLOAT_EQ(menu->trackLabel.color.r, 0.4f);
    Press(InputActions::Jump1);
    ASSERT_TRUE(RunUntil(S::Base));
    EXPECT_EQ(menu->selection, Sel::MusicPlayer);
    EXPECT_FALSE(menu->trackLabelMade);
}

TEST_F(MainMenuTest, AScreenAskedForInAnUpdateIsEnteredAtTheNextStep) {
    OpenBase();
    Press(InputActions::Jump1);  // the base screen's update asks for the spin
    EXPECT_EQ(CurrentMenuState(*menu), S::Base);
    // The request waits in nextState. Entry work, such as the new texture of Play, belongs to the
    // next step and must not show yet.
    EXPECT_EQ(menu->machine.nextState, EnumValue(S::FadingToNewGame));
    EXPECT_NE(MenuItemObject(MenuItem::Play)->TextureSlot, Texture::HUD_mainmenu_rockandroll);
    Frame();
    EXPECT_EQ(CurrentMenuState(*menu), S::FadingToNewGame);
    EXPECT_EQ(menu->machine.previousState, EnumValue(S::Base));
}

TEST_F(MainMenuTest, PlaySpinsTheCursorAndRequestsTheLevelSelectOnce) {
    OpenBase();
    Press(InputActions::Jump1);
    Frame();
    EXPECT_EQ(CurrentMenuState(*menu), S::FadingToNewGame);
    EXPECT_EQ(MenuItemObject(MenuItem::Play)->TextureSlot, Texture::HUD_mainmenu_rockandroll);
    EXPECT_EQ(MenuItemObject(MenuItem::Cursor)->TextureSlot, Texture::HUD_cursor_letsrock);
    // The spin takes about 12 updates, or 0.2 s. After 11 of them (0.183 s) nothing may be
    // requested; the two frames that follow leave room for float rounding.
    for (int i = 0; i < 11; ++i) Frame();
    EXPECT_EQ(GameStates.next, GameState::MainMenu);
    Frame();
    Frame();
    EXPECT_EQ(GameStates.next, GameState::LevelSelect);
    EXPECT_FLOAT_EQ(GameStates.fadeDuration, 1.25f);
}

TEST_F(MainMenuTest, CreditsArePlayedAsALevel) {
    // Credits have no menu screen of their own: the menu is still at Base after the confirm, so
    // RunUntil returns without a step and the values below come from the frame of the press.
    Open(Sel::Credits, S::Base);
    EXPECT_EQ(GameStates.next, GameState::Game);
    EXPECT_EQ(LevelToLoad, "Credits");
    EXPECT_EQ(CurrentLevelName, "Credits");
}

TEST_F(MainMenuTest, UnknownSelectionsAndStatesAreReported) {
    ErrorCapture errors;
    GameObject* cursor = MenuItemObject(MenuItem::Cursor);
    const Vec2d before = cursor->Position;
    // 22 is no menu entry, so it is reported and the cursor stays where it was.
    SelectMenuItem(22);
    EXPECT_TRUE(errors.Has("Did not account for this selection state.", "src\\MainMenu", 697));
    EXPECT_EQ(cursor->Position.x, before.x);
    // Written straight into the machine, because the presses in these tests lead to known states;
    // the next step has to report it.
    menu->machine.nextState = 99;
    Frame();
    EXPECT_TRUE(errors.Has("Didn't account for this state!", "src\\MainMenu", 135));
    // The waiting screen's handlers stay and still lead on to the base screen.
    EXPECT_TRUE(RunUntil(S::EnteringBase));
}

}  // namespace
