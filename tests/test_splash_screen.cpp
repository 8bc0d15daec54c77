// The splash screen: the hum's ramp and removal, the timed cues, the items
// falling, the background preload, skipping and the change to the menu.
// Real GL renderer (the preload decodes real art from the game folder).

#include <gtest/gtest.h>

#include "GlContext.h"
#include "WorldFixture.h"
#include "audio/SoundComponent.h"
#include "base/FrameClock.h"
#include "base/Input.h"
#include "core/GameStateManager.h"
#include "frontend/SplashScreen.h"
#include "levels/LevelLoad.h"
#include "objects/Object.h"
#include "objects/Component.h"
#include "players/Player.h"
#include "render/Draw.h"
#include "render/Texture.h"

namespace {

// Drives the splash screen one frame at a time and checks what it leaves in shared globals:
// StateTimer, SplashScreen, GameStates, the input tables and the sound components on ScreenQuad.
// SetUp resets the state and input before SplashScreenInit, so no test starts with a press or a
// state change left by another. RunTo brings the timer close to a moment, then a test sets input
// or a longer FrameDelta for a single Frame. The title level test does not use Frame: it runs
// whole drawn frames and counts its own seconds.
class SplashScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl_.Open(320, 240)) << gl_.Error();
        StartGameRenderer(gl_, 320, 240);
        ResetWorld();
        GameStates = GameStateManagerData{};
        CurrentGameState = GameState::SplashScreen;
        ResetKeyboardInput();
        ResetControllers();
        ResetPlayerSlots();
        KeyboardJoined = false;
        SplashScreenInit();
    }
    void TearDown() override {
        EndFrameInput();
        StopGameRenderer();
        gl_.Close();
    }

    // Runs frames of dt seconds until StateTimer would pass t.
    void RunTo(float t, float dt = 1.0f / 60.0f) {
        // FrameDelta keeps this step after the call, so a later Frame advances by the same dt
        // unless the test changes it.
        FrameDelta = dt;
        while (StateTimer + dt <= t) Frame();
    }
    void Frame() {
        SplashScreenUpdate();
        // Input is closed after the update, so a press set before calling Frame is still there for
        // that update.
        EndFrameInput();
    }
    void PressKey() { KeyboardInput.pressed[EnumValue(InputActions::Jump1)] = true; }

    // Sound components on the ScreenQuad currently set to the effect.
    static int Playing(soundFX effect) {
        int count = 0;
        // Indexes start at 1 and the first null ends the count. The finished flag is not looked
        // at, so a cue that has played out still counts while it stays attached.
        for (int i = 1;; ++i) {
            auto* s = GetComponentData<SoundComponent>(&ScreenQuad, ComponentType::Sound, i);
            if (s == nullptr) return count;
            if (s->type == soundType::sound && s->current == EnumValue(effect)) ++count;
        }
    }

    GlContext gl_;
};

TEST_F(SplashScreenTest, HumRisesFallsAndIsRemovedAtFourSeconds) {
    // The pointer is kept here because SplashScreen.humSound is null by the end, while the
    // component itself is still read there.
    SoundComponent* hum = SplashScreen.humSound;
    ASSERT_NE(hum, nullptr);
    EXPECT_FALSE(hum->removeWhenStopped);
    EXPECT_EQ(Playing(soundFX::Action_MainMenu_Hum), 1);
    auto parameter = [&] {
        for (const SoundParameter& p : hum->parameters)
            if (p.name == "Parameter 1") return p.value;
        // Lies outside the ramp's 0 to 1, so a missing parameter fails the comparisons below.
        return -1.0f;
    };
    EXPECT_FLOAT_EQ(parameter(), 0.0f);
    // Steps of 0.25 add up without rounding, so StateTimer stops on exactly 1.0 and later 3.5.
    RunTo(1.0f, 0.25f);
    EXPECT_NEAR(parameter(), 0.5f, 1e-6);  // t = 1: 1 x 0.5
    // The fall starts from a peak of 1 at t = 2, so it reaches 0 at t = 4, when the hum goes.
    RunTo(3.5f, 0.25f);
    EXPECT_NEAR(parameter(), 0.25f, 1e-6);  // t = 3.5: 1 - 1.5 x 0.5
    RunTo(4.25f, 0.25f);
    EXPECT_EQ(SplashScreen.humSound, nullptr);
    EXPECT_TRUE(hum->finished);  // stopped and removed by its next update
}

TEST_F(SplashScreenTest, AKeySkipsOnlyAfterFourSecondsAndTheKeyboardHasJoined) {
    // One more frame of 1/60 s from here still ends before 4 s.
    RunTo(3.9f);
    PressKey();
    Frame();
    EXPECT_EQ(GameStates.next, GameState::SplashScreen);
    EXPECT_TRUE(KeyboardJoined);  // joining does not wait

    RunTo(4.1f);
    PressKey();
    Frame();
    EXPECT_EQ(GameStates.next, GameState::MainMenu);
    EXPECT_FLOAT_EQ(GameStates.fadeDuration, 1.25f);
}

TEST_F(SplashScreenTest, AControllerButtonSkipsToo) {
    RunTo(4.1f);
    // Entry 1 and Back1, so the skip is shown not to depend on the first controller or on Jump1.
    Controllers[1].pressed[EnumValue(InputActions::Back1)] = true;
    Frame();
    EXPECT_EQ(GameStates.next, GameState::MainMenu);
}

TEST_F(SplashScreenTest, WithoutInputTheMenuComesAfterNineteenSeventyFiveWithThePreloadAtSlot395) {
    FrameDelta = 1.0f / 60.0f;
    int frames = 0;
    std::vector<int> loadedAt;
    int last = 0;
    // The cap of 2000 frames is about 33 s, so a menu that never comes fails the checks below
    // instead of hanging the test.
    while (GameStates.next == GameState::SplashScreen && frames < 2000) {
        const float before = StateTimer;
        Frame();
        ++frames;
        if (SplashScreen.preloadIndex != last) {
            loadedAt.push_back(frames);
            last = SplashScreen.preloadIndex;
        }
        if (GameStates.next == GameState::MainMenu) {
            // The timer has to cross 19.75 within this very frame.
            EXPECT_LE(before, 19.75f);
            EXPECT_GT(StateTimer, 19.75f);
        }
    }
    EXPECT_EQ(GameStates.next, GameState::MainMenu);
    // At one slot every third frame, slot 395 falls on frame 1185, and 1185 / 60 = 19.75 s, so the
    // preload just fits in ahead of the menu.
    EXPECT_EQ(SplashScreen.preloadIndex, 395);
    // One slot every third frame: two frames sum to less than the step.
    ASSERT_GE(loadedAt.size(), 3u);
    EXPECT_EQ(loadedAt[0], 3);
    EXPECT_EQ(loadedAt[1], 6);
    EXPECT_TRUE(IsTextureLoaded(Texture::QuillfenLogo));
    EXPECT_TRUE(IsTextureLoaded(static_cast<Texture>(395)));
}

TEST_F(SplashScreenTest, AFramePassingTwoCueTimesPlaysOnlyTheFirst) {
    // Rounding in the sum of 0.1 steps may stop the timer near 7.3 instead of 7.4; a second later
    // it is past 8.25 either way.
    RunTo(7.4f, 0.1f);
    EXPECT_EQ(Playing(soundFX::Action_MainMenu_LogoBounce), 0);
    FrameDelta = 1.0f;  // 7.4 -> 8.4 passes 7.5 and 8.25
    Frame();
    EXPECT_EQ(Playing(soundFX::Action_MainMenu_LogoBounce), 1);
    // The second cue is held over, not lost: it is already overdue and starts in the next frame,
    // however short that is.
    EXPECT_EQ(Playing(soundFX::Action_MainMenu_LogoGrow), 0);
    FrameDelta = 1.0f / 60.0f;
    Frame();
    EXPECT_EQ(Playing(soundFX::Action_MainMenu_LogoGrow), 1);
    EXPECT_EQ(Playing(soundFX::Action_MainMenu_LogoBounce), 1);  // never twice
}

TEST_F(SplashScreenTest, EveryCuePlaysOnceAndTheItemsTwiceAtASteadyRate) {
    // Late enough for the last cue, yet short of the change to the menu at 19.75.
    RunTo(19.0f);
    for (soundFX cue : {soundFX::Action_MainMenu_LogoBounce, soundFX::Action_MainMenu_LogoGrow,
                        soundFX::Action_MainMenu_StageFall, soundFX::Action_MainMenu_StageHitsGround,
                        soundFX::Action_MainMenu_Samson_Jump}) {
        EXPECT_EQ(Playing(cue), 1) << EnumSpellingOf("soundFX", EnumValue(cue));
    }
    EXPECT_EQ(Playing(soundFX::Action_MainMenu_ItemsFall), 2);
}

// The title level on its own clock: objects found by their texture.
GameObject* WithTexture(Texture texture) {
    // Entries with PoolIndex -1 are skipped. The first match in layer order wins, so of several
    // objects with one texture the caller gets just one.
    for (auto& pool : LayerPools) {
        for (GameObject* o : pool) {
            if (o->PoolIndex != -1 && o->TextureSlot == texture) return o;
        }
    }
    return nullptr;
}

TEST_F(SplashScreenTest, TheTitleLevelMovesOnTheBeatsOfTheCues) {
    LoadLevel("SplashScreen", false, -1);
    GameObject* logo = WithTexture(Texture::QuillfenLogo);
    GameObject* stage = WithTexture(Texture::Platform_Pink);
    GameObject* samson = WithTexture(Texture::SamsonStill);
    GameObject* note = WithTexture(Texture::Collectable_Note1_Red);
    ASSERT_TRUE(logo && stage && samson && note);
    FrameDelta = 1.0f / 60.0f;
    // Each runTo goes on from where the last one stopped, so the times below must rise.
    double seconds = 0;
    auto runTo = [&](double t) {
        for (; seconds + FrameDelta <= t; seconds += FrameDelta) UpdateAndDrawFrame();
    };
    runTo(7.45);
    // Centre minus half the height is the lower edge; y = 10 is the top of the view. The bounce
    // cue follows at 7.5.
    EXPECT_GT(logo->Position.y - logo->Scale.y / 2, 10.0);  // still above the view
    runTo(7.83);
    EXPECT_NEAR(logo->Position.y, 1.5, 0.1);  // the bounce lands
    runTo(8.6);
    EXPECT_GT(logo->Scale.x, 16.0);  // grown
    runTo(9.55);
    EXPECT_GT(stage->Position.y - stage->Scale.y / 2, 10.0);
    runTo(10.28);
    EXPECT_NEAR(stage->Position.y, -7.5, 0.1);  // on the ground
    EXPECT_NEAR(samson->Position.y, -4.0, 0.1);  // standing on it
    EXPECT_GT(note->Position.y, 10.0);
    runTo(12.5);
    EXPECT_LT(note->Position.y, 10.0);  // raining
    runTo(13.28);
    EXPECT_GT(samson->Position.y, 0.0);  // the jump
    EXPECT_EQ(samson->TextureSlot, Texture::SamsonJump);
    runTo(13.95);
    // Back at the height he had before the jump. The tolerance can be tight because he and the
    // logo, now up from 1.5 to 5.8, are at rest.
    EXPECT_NEAR(samson->Position.y, -4.0, 1e-6);
    EXPECT_EQ(samson->TextureSlot, Texture::SamsonStill);
    EXPECT_NEAR(logo->Position.y, 5.8, 1e-6);
}

}  // namespace
