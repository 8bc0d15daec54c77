// The pause menu and the stage clear: what pausing freezes, the button row,
// the yes/no question in front of leaving, the how-to-play sheets, the ban
// on pausing after a win, and the victory banner that records the win.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "ai/HealthComponent.h"
#include "audio/SoundComponent.h"
#include "base/FrameClock.h"
#include "base/GameFlags.h"
#include "base/Input.h"
#include "base/SaveFolders.h"
#include "core/GameStateManager.h"
#include "core/SystemHooks.h"
#include "frontend/PauseMenu.h"
#include "frontend/VictoryBanner.h"
#include "frontend/GameScreen.h"
#include "main/GameSubsystems.h"
#include "objects/Object.h"
#include "persistence/LevelInfoIO.h"
#include "persistence/LevelSave.h"
#include "physics/KeyFrameComponent.h"
#include "physics/PhysicsComponent.h"
#include "players/Player.h"
#include "players/PlayerComponent.h"
#include "render/Draw.h"
#include "render/ParticleEmitter.h"
#include "WorldFixture.h"

namespace {

// At 60 frames per second the counts below convert easily: 45 frames are 0.75 s and 240 are 4 s.
constexpr float kFrame = 1.0f / 60.0f;

// Music and effects both keep their current piece as a plain number, so the type is checked first;
// otherwise a music number could pass for the effect asked about.
int SoundsOn(GameObject* object, soundFX effect) {
    int n = 0;
    for (const ComponentRecord& record : object->Components) {
        if (record.type != ComponentType::Sound || record.data == nullptr) continue;
        const auto& sound = *static_cast<const SoundComponent*>(record.data);
        n += sound.type == soundType::sound && sound.current == EnumValue(effect);
    }
    return n;
}

// Covers keys and buttons only; controller axes keep their values.
void ClearInput() {
    std::memset(KeyboardInput.held, 0, sizeof KeyboardInput.held);
    std::memset(KeyboardInput.pressed, 0, sizeof KeyboardInput.pressed);
    for (ControllerSlot& c : Controllers) {
        std::memset(c.pressed, 0, sizeof c.pressed);
        std::memset(c.held, 0, sizeof c.held);
    }
}

// Handles the three buttons that the question test passes in. Any other selection, Respawn and How
// to Play included, falls through to the position of Resume.
double ButtonX(int selection) {
    switch (selection) {
        case kPauseQuit: return PauseMenu.quit->Position.x;
        case kPauseRestart: return PauseMenu.restart->Position.x;
        case kPauseMainMenu: return PauseMenu.mainMenu->Position.x;
        default: return PauseMenu.resume->Position.x;
    }
}

class PauseMenuTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        InstallLevelObjectCalls();
        EnsureSaveFolders();
        ClearInput();
        FrameDelta = kFrame;
        // Set before anything else touches the menu, because pausing is refused outside the Game
        // state.
        CurrentGameState = GameState::Game;
        GameStates.next = GameStates.previous = GameState::Game;
        ResetVictoryBanner();
        ResetPlayerSlots();
        // ScreenQuad is a global that outlives each test's world, so its component list is emptied
        // by hand before the music is attached to it.
        ScreenQuad.Components.clear();
        music_ = static_cast<SoundComponent*>(AddComponent(&ScreenQuad, ComponentType::Sound)->data);
        music_->type = soundType::music;
        CreatePauseMenu();
    }
    // The components on ScreenQuad are destroyed before the list is cleared, since clearing alone
    // would only drop the records. The state returns to SplashScreen so that tests which run later
    // do not start in the Game state.
    void TearDown() override {
        DestroyAllComponents(&ScreenQuad);
        ScreenQuad.Components.clear();
        ResetPlayerSlots();
        ClearInput();
        ResetVictoryBanner();
        CurrentGameState = GameState::SplashScreen;
        GameStates.next = GameStates.previous = GameState::SplashScreen;
        WorldFixture::TearDown();
    }
    // One Game-state frame as the game runs it: banner, then the menu.
    void Frame() {
        UpdateVictoryBanner();
        UpdatePauseMenu();
        // Ends the one-frame life of the presses. Tap relies on this: it clears the held flag
        // itself but not the pressed one.
        EndFrameInput();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // A key pressed for one frame and let go, then the fades settle.
    void Tap(InputActions action, int settle = 45) {
        KeyboardInput.pressed[EnumValue(action)] = true;
        KeyboardInput.held[EnumValue(action)] = true;
        Frame();
        KeyboardInput.held[EnumValue(action)] = false;
        // The default of 45 frames lets a fade between screens finish. A settle of 0 runs only the
        // frame of the press, which is enough for moving the selection.
        Frames(settle);
    }
    // A failed ASSERT here leaves only this helper, not the test that called it, so the test
    // continues and its own checks may fail as well.
    void OpenMenu() {
        Tap(InputActions::Pause1);
        ASSERT_TRUE(GamePaused);
        ASSERT_EQ(PauseMenu.shownScreen, kPauseButtonsScreen);
    }
    SoundComponent* music_ = nullptr;
};

TEST_F(PauseMenuTest, PauseFreezesTheWorldAndTheMusicAndResumeContinues) {
    GameObject* mover = MakeObject(0, 0);
    auto* physics = static_cast<PhysicsData*>(AddComponent(mover, ComponentType::Physics)->data);
    // The mover carries three independent clocks, its velocity, its path and an emitter timer, so
    // the freeze is checked for each of them.
    physics->PassThrough = true;
    physics->Velocity = {6.0, 0.0};
    auto* path = static_cast<KeyframedHostData*>(AddComponent(mover, ComponentType::KeyframedHost)->data);
    path->Paused = false;
    // The path's end and the emitter's 10 s interval lie far beyond the half second simulated
    // here, so neither can finish or restart and disturb the comparisons.
    path->EndTime = 100.0;
    ParticleEmitterData* emitter = CreateParticleEmitter(mover, ParticleType::SmallNote, 4, 1.0f, 1, {0, 0}, 10.0f);
    GameObject* doomed = MakeObject(5, 5);
    // Frame() drives only the banner and the menu. This runs the other half of a game frame, the
    // component pass and the queue of deferred objects, so the test decides when the world gets a
    // chance to move.
    const auto runWorld = [&] {
        RunComponentPass(mover, 0, nullptr);
        ProcessDeferredObjects();
    };

    OpenMenu();
    EXPECT_TRUE(music_->paused);
    // Queued after the pause has begun, so the 30 world frames below all meet a waiting request
    // that they must leave alone.
    QueueDestroy(doomed);
    const double x = mover->Position.x, time = path->CurrentTime, timer = emitter->Timer;
    for (int i = 0; i < 30; ++i) runWorld();
    EXPECT_EQ(mover->Position.x, x);
    EXPECT_EQ(path->CurrentTime, time);
    EXPECT_EQ(emitter->Timer, timer);
    EXPECT_NE(GetObject(doomed->Id), nullptr) << "no queued destruction while paused";
    for (GameObject* o : {PauseMenu.cursor, PauseMenu.title, PauseMenu.resume, PauseMenu.quit}) {
        EXPECT_EQ(o->Color.a, 1.0f);
    }
    // The backdrop stops at 0.4 while the buttons become opaque, so the frozen game stays visible
    // behind the menu.
    EXPECT_FLOAT_EQ(PauseMenu.backdrop->Color.a, 0.4f);

    Tap(InputActions::Pause2, 1);  // the Pause key again closes the menu at once
    EXPECT_FALSE(GamePaused);
    EXPECT_FALSE(music_->paused);
    EXPECT_EQ(PauseMenu.cursor->Color.a, 0.0f);
    runWorld();
    EXPECT_GT(mover->Position.x, x);
    EXPECT_GT(path->CurrentTime, time);
    EXPECT_EQ(GetObject(doomed->Id), nullptr);
}

// Going left from Resume the row runs Quit, Restart, Main Menu, How to Play, Respawn. The ends are
// joined, so one step right from Quit is Resume again.
TEST_F(PauseMenuTest, TheRowWrapsAndLeftWinsOverRight) {
    OpenMenu();
    EXPECT_EQ(PauseMenu.selection, kPauseResume);
    Tap(InputActions::Left1, 1);
    EXPECT_EQ(PauseMenu.selection, kPauseQuit);
    EXPECT_EQ(PauseMenu.cursor->Position.x, PauseMenu.quit->Position.x);
    // The selected button shows its texture with the word, and the one just left goes back to its
    // wordless texture.
    EXPECT_EQ(PauseMenu.quit->TextureSlot, Texture::HUD_PauseButton_Quit);
    EXPECT_EQ(PauseMenu.resume->TextureSlot, Texture::HUD_PauseButton_Pause_NoWord);
    EXPECT_EQ(SoundsOn(PauseMenu.cursor, soundFX::Action_Cursor_Move), 1);
    Tap(InputActions::Right2, 0);
    EXPECT_EQ(PauseMenu.selection, kPauseResume);
    // With both directions pressed in one frame the selection moves from Resume to Quit, a single
    // step left; the two do not cancel out.
    KeyboardInput.pressed[EnumValue(InputActions::Left1)] = true;
    KeyboardInput.pressed[EnumValue(InputActions::Right1)] = true;
    Frame();
    EXPECT_EQ(PauseMenu.selection, kPauseQuit);
    Tap(InputActions::Left1, 0);
    EXPECT_EQ(PauseMenu.selection, kPauseRestart);
    Tap(InputActions::Left1, 0);
    EXPECT_EQ(PauseMenu.selection, kPauseMainMenu);
    Tap(InputActions::Left1, 0);
    EXPECT_EQ(PauseMenu.selection, kPauseHowToPlay);
    Tap(InputActions::Left1, 0);
    EXPECT_EQ(PauseMenu.selection, kPauseRespawn);
}

// Each of the four ways out asks first, with No preselected; No returns
// to the row on the same button, Yes carries the request out.
TEST_F(PauseMenuTest, TheQuestionGuardsEveryWayOut) {
    // Only three ways out are listed, those that end in a change of game state. Respawn acts on a
    // player instead and has its own test below.
    struct Case {
        int lefts;  // from Resume
        int selection;
        GameState requested;
    };
    const Case cases[] = {
        {1, kPauseQuit, GameState::Quit},
        {2, kPauseRestart, GameState::Restart},
        {3, kPauseMainMenu, GameState::MainMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        // The previous case left its request here, which would make the check after answering No
        // fail.
        GameStates.next = GameState::Game;
        OpenMenu();
        for (int i = 0; i < c.lefts; ++i) Tap(InputActions::Left1, 0);
        ASSERT_EQ(PauseMenu.selection, c.selection);
        // Opening the question needs the full settling time, because shownScreen follows screen
        // only once the fade is through.
        Tap(InputActions::Jump1);
        EXPECT_EQ(PauseMenu.screen, kPauseQuestionScreen);
        EXPECT_EQ(PauseMenu.shownScreen, kPauseQuestionScreen);
        // With No preselected, pressing confirm twice in a row returns to the buttons and leaves
        // nothing.
        EXPECT_EQ(PauseMenu.selection, kPauseNo);
        EXPECT_EQ(PauseMenu.question->Color.a, 1.0f);
        EXPECT_EQ(PauseMenu.resume->Color.a, 0.0f);
        Tap(InputActions::Selection1);  // No
        EXPECT_EQ(PauseMenu.screen, kPauseButtonsScreen);
        EXPECT_EQ(PauseMenu.selection, c.selection);
        EXPECT_EQ(PauseMenu.cursor->Position.x, ButtonX(c.selection));
        EXPECT_EQ(GameStates.next, GameState::Game);

        Tap(InputActions::Jump2);
        Tap(InputActions::Down1, 0);  // toggles to Yes
        EXPECT_EQ(PauseMenu.selection, kPauseYes);
        Tap(InputActions::Jump1, 0);
        EXPECT_EQ(GameStates.next, c.requested);
        // Nothing steps the game-state manager in this fixture, so the request stays pending and
        // the state remains Game.
        EXPECT_TRUE(GamePaused) << "the menu stays up until the state changes";
        // The Pause key toggles, so the menu has to be closed here or OpenMenu in the next case
        // would close it instead of opening it.
        Tap(InputActions::Pause1, 0);
    }
}

TEST_F(PauseMenuTest, RespawnKillsThePlayerOfTheConfirmingController) {
    GameObject* players[2];
    for (int slot = 0; slot < 2; ++slot) {
        players[slot] = MakeObject(slot * 3.0, 0);
        AddComponent(players[slot], ComponentType::Player);
        auto* health = static_cast<HealthData*>(AddComponent(players[slot], ComponentType::Health)->data);
        health->maxHealth = health->health = 3;
        PlayerSlots[slot].joined = true;
        PlayerSlots[slot].object = players[slot]->Id;
        // Starts as true so that the change to false after the kill can be seen.
        PlayerSlots[slot].respawned = true;
    }
    PlayerSlots[0].device = kKeyboardDevice;
    PlayerSlots[1].device = 1;
    // The keyboard opens the menu, picks Respawn and moves to Yes; only the last press comes from
    // controller 1. Player 1 must therefore die because of the confirming device, not because of
    // who opened the menu.
    OpenMenu();
    Tap(InputActions::Right1, 0);
    ASSERT_EQ(PauseMenu.selection, kPauseRespawn);
    Tap(InputActions::Jump1);
    Tap(InputActions::Up2, 0);
    ASSERT_EQ(PauseMenu.selection, kPauseYes);
    Controllers[1].pressed[EnumValue(InputActions::Jump2)] = true;
    // One frame is enough for the kill and for closing the menu: the victim's health drops from 3
    // to 0 and the other player keeps 3.
    Frame();
    const auto healthOf = [](GameObject* o) { return GetComponentData<HealthData>(o, ComponentType::Health)->health; };
    EXPECT_EQ(healthOf(players[1]), 0);
    EXPECT_EQ(healthOf(players[0]), 3);
    EXPECT_FALSE(PlayerSlots[1].respawned);
    EXPECT_FALSE(GamePaused);
}

TEST_F(PauseMenuTest, ResumeLetsGoOfHeldKeysThePauseKeyDoesNot) {
    OpenMenu();
    // Set after the menu is open, as if the player grabbed a direction while paused. It is a held
    // key and not a press, so it does not move the selection.
    KeyboardInput.held[EnumValue(InputActions::Right1)] = true;
    Tap(InputActions::Pause1, 0);
    EXPECT_FALSE(GamePaused);
    EXPECT_TRUE(KeyboardInput.held[EnumValue(InputActions::Right1)]);

    OpenMenu();
    KeyboardInput.held[EnumValue(InputActions::Right1)] = true;
    // Controller 2 takes no part in confirming, yet its axis must return to 0: letting go covers
    // the other devices as well as the one that chose Resume.
    Controllers[2].axes[0] = 30000;
    // Confirms Resume, the button selected when the menu opens.
    KeyboardInput.pressed[EnumValue(InputActions::Jump1)] = true;
    Frame();
    EXPECT_FALSE(GamePaused);
    EXPECT_FALSE(KeyboardInput.held[EnumValue(InputActions::Right1)]);
    EXPECT_EQ(Controllers[2].axes[0], 0);
}

TEST_F(PauseMenuTest, HowToPlayShowsTheConfirmingDevicesSheetThenTheMultiplayerSheet) {
    OpenMenu();
    // Four steps left from Resume pass Quit, Restart and Main Menu and stop on How to Play.
    for (int i = 0; i < 4; ++i) Tap(InputActions::Left1, 0);
    ASSERT_EQ(PauseMenu.selection, kPauseHowToPlay);
    Tap(InputActions::Jump1);
    EXPECT_EQ(PauseMenu.screen, kPauseKeyboardSheet);
    EXPECT_EQ(PauseMenu.sheet->TextureSlot, Texture::HUD_tutorial_keyboard_paper);
    EXPECT_EQ(PauseMenu.sheet->Color.a, 1.0f);
    // The Action key leads on from a sheet: from the keyboard sheet to the multiplayer one, and
    // from there back to the buttons with the cursor still on How to Play.
    Tap(InputActions::Action);
    EXPECT_EQ(PauseMenu.screen, kPauseMultiplayerSheet);
    EXPECT_EQ(PauseMenu.sheet->TextureSlot, Texture::HUD_tutorial_multiplayer_paper);
    Tap(InputActions::Action);
    EXPECT_EQ(PauseMenu.screen, kPauseButtonsScreen);
    EXPECT_EQ(PauseMenu.shownScreen, kPauseButtonsScreen);
    EXPECT_EQ(PauseMenu.sheet->Color.a, 0.0f);
    EXPECT_EQ(PauseMenu.cursor->Position.x, PauseMenu.howToPlay->Position.x);

    // The same button confirmed from a controller must bring up the controller sheet. The press
    // lasts for the first of the 45 frames; the rest let the fade finish.
    Controllers[0].pressed[EnumValue(InputActions::Jump1)] = true;
    Frames(45);
    EXPECT_EQ(PauseMenu.screen, kPauseControllerSheet);
    EXPECT_EQ(PauseMenu.sheet->TextureSlot, Texture::HUD_tutorial_controller_paper);
    Tap(InputActions::Pause1, 1);  // closes from a sheet too, the sheet with it
    EXPECT_FALSE(GamePaused);
    EXPECT_EQ(PauseMenu.sheet->Color.a, 0.0f);
}

TEST_F(PauseMenuTest, FocusLossPausesOnlyDuringPlayAndNeverAfterTheClear) {
    SystemCalls().focusLost();
    EXPECT_FALSE(GamePaused) << "nobody has joined";
    PlayerSlots[0].joined = true;
    SystemCalls().focusLost();
    EXPECT_TRUE(GamePaused);
    EXPECT_TRUE(music_->paused);
    // Resuming by a direct call must release the music too, without any key or menu input.
    SetGamePaused(false);
    EXPECT_FALSE(GamePaused);
    EXPECT_FALSE(music_->paused);

    // Even a direct request to pause is turned down outside the Game state.
    CurrentGameState = GameState::MainMenu;
    SetGamePaused(true);
    EXPECT_FALSE(GamePaused);
    CurrentGameState = GameState::Game;

    // Both routes into the pause, losing focus and the key, are tried after the clear, and neither
    // may work although a player has joined.
    TriggerStageClear();
    SystemCalls().focusLost();
    Tap(InputActions::Pause1, 0);
    EXPECT_FALSE(GamePaused);
}

// A second trigger must not stack another clear sound on ScreenQuad, so the count stays at 1.
TEST_F(PauseMenuTest, OnlyTheFirstStageClearCounts) {
    TriggerStageClear();
    TriggerStageClear();
    EXPECT_TRUE(StageCleared);
    EXPECT_EQ(SoundsOn(&ScreenQuad, soundFX::Action_Stage_Clear), 1);
    EXPECT_EQ(music_->requested, EnumValue(music::None));
    EXPECT_TRUE(music_->fadingOut) << "the level's music fades out";
}

// After 4 s the banner marks the level completed on disk, opens the world
// its win unlocks in the slot in use, and asks for the level end.
TEST_F(PauseMenuTest, TheBannerRecordsTheWinAfterFourSeconds) {
    struct Case {
        const char* level;
        int openedWorld;  // -1: none
    };
    // Each world's level opens the next world; the eighth opens none.
    const Case cases[] = {{"A Nice Start", 1}, {"Deep Dive", 2},  {"Beat The Heat", 3}, {"Unfinished2", 4},
                          {"Unfinished3", 5},  {"Unfinished4", 6}, {"Unfinished5", 7},  {"Unfinished6", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // CurrentSaveSlot points at this local, so the pointer is set back to null at the end of
        // the loop body, before the slot goes out of scope.
        SaveSlot slot;
        NewSaveSlot(slot, 2);
        CurrentSaveSlot = &slot;
        CurrentLevelName = c.level;
        CurrentLevelProgress = LevelProgress{};
        CurrentLevelProgress.levelName = c.level;
        // Removes what an earlier run may have left, so a completed mark on disk can only come
        // from this banner. A file that does not exist is no error here.
        std::filesystem::remove(LevelProgressPath(c.level, 2));
        GameStates.next = GameState::Game;
        // Only the first stage clear counts, so without this reset the trigger would be ignored
        // from the second case on.
        ResetVictoryBanner();

        TriggerStageClear();
        Frames(30);
        ASSERT_NE(VictoryBanner, nullptr);
        // 30 frames are 0.5 s, so the banner fades in over one second. The tolerance of 0.02 is a
        // little more than one frame's step of 1/60.
        EXPECT_NEAR(VictoryBanner->Color.a, 0.5f, 0.02f);
        Tap(InputActions::Pause1, 0);
        EXPECT_FALSE(GamePaused) << "no pausing once the stage is cleared";
        // 30 frames, 1 for the tap and these 200 make 231, or 3.85 s: just short of the 4 s, so
        // nothing may be recorded yet. The 20 frames further down bring it to 251, about 4.2 s.
        Frames(60 * 4 - 40);
        EXPECT_EQ(VictoryBanner->Color.a, 1.0f);
        EXPECT_EQ(GameStates.next, GameState::Game);
        EXPECT_FALSE(CurrentLevelProgress.completed);
        Frames(20);
        EXPECT_EQ(GameStates.next, GameState::LevelEnd);
        EXPECT_TRUE(CurrentLevelProgress.completed);

        LevelProgress onDisk;
        ASSERT_TRUE(LoadLevelProgress(onDisk, c.level));
        EXPECT_TRUE(onDisk.completed);
        // The slot as the banner wrote it (reading it through LoadSaveSlot
        // would also open what the progress files say was won).
        SaveSlot written;
        std::ifstream slotFile(SaveSlotPath(2));
        ASSERT_TRUE(ParseSaveSlot(slotFile, written));
        // Each world after the first must be open exactly when it is the expected one. With -1 the
        // comparison is false for all of them, so none may be open.
        for (int world = 1; world < kWorldCount; ++world) {
            EXPECT_EQ(written.worldOpen[world], world == c.openedWorld) << world;
        }
        CurrentSaveSlot = nullptr;
    }
}

// Through the game-state manager, as the main loop steps it: the Game
// state's frame runs the banner and the menu; Escape pauses during play but
// not during the banner, and the level end follows the clear.
TEST(PauseInTheGameState, EscapeDuringTheBannerDoesNothingAndTheLevelEndFollows) {
    // No fixture here, so the test resets the world, the hooks and the input itself and puts the
    // globals back at the end.
    ResetWorld();
    ResetGameStateCalls();
    InstallLevelObjectCalls();
    SetStateHandlers(GameState::Game, GameScreenHandlers());
    // Loading a level is cut down to creating the pause menu, the only part of it this test needs.
    GameStateCalls().loadLevel = [](const std::string&) { CreatePauseMenu(); };  // as the loader does in Game
    GameStateCalls().swapWindow = [] {};
    ResetPlayerSlots();
    ClearInput();
    FrameDelta = kFrame;
    CurrentLevelName = LevelToLoad = "Beat The Heat";
    StartGameStateManager();
    RequestGameState(GameState::Game, 0.0f);
    // The limit of 200 steps turns a change of state that does not happen into a failed check
    // instead of an endless loop.
    for (int i = 0; i < 200 && CurrentGameState != GameState::Game; ++i) StepGameState();
    ASSERT_EQ(CurrentGameState, GameState::Game);
    ASSERT_NE(PauseMenu.backdrop, nullptr);
    const auto frame = [] {
        StepGameState();
        EndFrameInput();
    };
    for (int i = 0; i < 120; ++i) frame();  // the fade back in

    // Only the press is set, as EndFrameInput clears it after the frame. The same key is pressed
    // again below to show that it also closes the menu.
    KeyboardInput.pressed[EnumValue(InputActions::Pause1)] = true;
    frame();
    EXPECT_TRUE(GamePaused);
    KeyboardInput.pressed[EnumValue(InputActions::Pause1)] = true;
    frame();
    EXPECT_FALSE(GamePaused);

    TriggerStageClear();
    int frames = 0;
    // Runs until the manager leaves the Game state, with 1200 frames, 20 s, as the limit.
    for (; frames < 1200 && CurrentGameState == GameState::Game; ++frames) {
        // Presses Pause three times a second for as long as the banner runs, so the ban is tested
        // over its whole length and not just at the start.
        if (frames % 20 == 0) KeyboardInput.pressed[EnumValue(InputActions::Pause1)] = true;
        frame();
        ASSERT_FALSE(GamePaused) << frames;
    }
    EXPECT_EQ(CurrentGameState, GameState::LevelEnd);
    EXPECT_GT(frames, 4 * 60) << "the banner shows for 4 s first";
    EXPECT_TRUE(CurrentLevelProgress.completed);

    ResetGameStateCalls();
    ResetWorld();
    CurrentGameState = GameState::SplashScreen;
    GameStates.next = GameStates.previous = GameState::SplashScreen;
    CurrentLevelName.clear();
    LevelToLoad.clear();
}

}  // namespace
