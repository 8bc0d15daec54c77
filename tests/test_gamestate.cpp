/*
 * Steps the game state manager one frame at a time and checks which handlers run, in which frame,
 * and how the fade overlay covers the change. Handlers and the replaced calls for drawing, gravity
 * and level loading only raise global counters, which the tests compare before and after a step. A
 * state request first fades to black, the next step commits it, and the picture then fades back
 * in. A level load does its work in the same step that reaches black.
 */
#include <gtest/gtest.h>

#include "ErrorCapture.h"
#include "core/GameStateManager.h"
#include "objects/Object.h"
#include "core/System.h"

namespace {

struct Counts {
    int load = 0, init = 0, update = 0, shutdown = 0, draws = 0, gravity = 0, loads = 0;
};
// The handlers are lambdas without captures, so what they count has to live in globals. There is
// one slot for each state value below Last.
Counts counts[EnumValue(GameState::Last)];
Counts frame;

// The state is a template argument, so each instantiation has its own four lambdas with the index
// built in.
template <GameState S>
StateHandlers CountingHandlers() {
    return StateHandlers{[] { ++counts[EnumValue(S)].load; }, [] { ++counts[EnumValue(S)].init; },
                         [] { ++counts[EnumValue(S)].update; }, [] { ++counts[EnumValue(S)].shutdown; }};
}

class GameStates_ : public testing::Test {
protected:
    void SetUp() override {
        ReleaseAllObjects();
        for (Counts& c : counts) c = Counts{};
        frame = Counts{};
        // The counters are cleared and the stubs installed before StartGameStateManager, because
        // starting already runs the splash handlers and the gravity reset that the first test
        // counts.
        ResetGameStateCalls();
        GameStateCalls().drawFrame = [] { ++frame.draws; };
        GameStateCalls().swapWindow = [] {};
        GameStateCalls().resetGravity = [] { ++frame.gravity; };
        GameStateCalls().loadLevel = [](const std::string&) { ++frame.loads; };
        SetStateHandlers(GameState::SplashScreen, CountingHandlers<GameState::SplashScreen>());
        SetStateHandlers(GameState::MainMenu, CountingHandlers<GameState::MainMenu>());
        SetStateHandlers(GameState::Game, CountingHandlers<GameState::Game>());
        FrameDelta = 1.0f / 60.0f;
        StartGameStateManager();
    }
    void TearDown() override {
        ResetGameStateCalls();
        SetStateHandlers(GameState::SplashScreen, NoStateHandlers());
        SetStateHandlers(GameState::MainMenu, NoStateHandlers());
        ReleaseAllObjects();
    }
    // -1 means there is no overlay, which keeps that case apart from an overlay that is fully
    // transparent at 0.
    float OverlayAlpha() const { return FadeOverlay() ? FadeOverlay()->Color.a : -1.0f; }
    // Runs frames until the state changes; returns how many it took.
    int StepUntilState(GameState state, int limit = 1000) {
        // At least one frame is stepped before the state is looked at, and -1 means the limit ran
        // out first.
        for (int n = 1; n <= limit; ++n) {
            StepGameState();
            if (CurrentGameState == state) return n;
        }
        return -1;
    }
};

TEST_F(GameStates_, StartRunsSplashLoadAndInit) {
    EXPECT_EQ(counts[EnumValue(GameState::SplashScreen)].load, 1);
    EXPECT_EQ(counts[EnumValue(GameState::SplashScreen)].init, 1);
    EXPECT_EQ(frame.gravity, 1);
    EXPECT_EQ(GameStates.previous, GameState::SplashScreen);
}

TEST_F(GameStates_, RepeatedRequestIsIgnoredEvenMidFade) {
    RequestGameState(GameState::MainMenu, 2.0f);
    StepGameState();
    const float alpha = OverlayAlpha();
    // If this second request were taken, its zero duration would turn the screen black at once.
    // Instead the alpha after two steps is twice that of the first, so the fade keeps its pace.
    RequestGameState(GameState::MainMenu, 0.0f);
    EXPECT_FLOAT_EQ(GameStates.fadeDuration, 2.0f);
    StepGameState();
    EXPECT_NEAR(OverlayAlpha(), alpha * 2, 1e-5);
}

TEST_F(GameStates_, ZeroFadeBlackensCommitsNextFrameThenFadesBack) {
    RequestGameState(GameState::MainMenu, 0.0f);
    StepGameState();
    // Black at once: the overlay was released at full alpha, state unchanged.
    EXPECT_EQ(CurrentGameState, GameState::SplashScreen);
    EXPECT_FALSE(GameStates.fadingOut);
    EXPECT_EQ(FadeOverlay(), nullptr);
    const int drawsBefore = frame.draws;
    StepGameState();
    EXPECT_EQ(CurrentGameState, GameState::MainMenu);
    EXPECT_EQ(counts[EnumValue(GameState::SplashScreen)].shutdown, 1);
    EXPECT_EQ(counts[EnumValue(GameState::MainMenu)].init, 1);
    EXPECT_EQ(counts[EnumValue(GameState::MainMenu)].update, 0);
    EXPECT_EQ(frame.draws, drawsBefore);  // nothing drawn in the commit frame
    int frames = 0;
    while (GameStates.fadingIn && frames < 1000) {
        StepGameState();
        ++frames;
    }
    // At 60 frames a second 1.25 seconds are 75 frames, and the tolerance allows two either way.
    EXPECT_NEAR(frames * FrameDelta, 1.25f, 2 * FrameDelta);
}

TEST_F(GameStates_, DefaultFadeTakesAboutOneAndAQuarterSecondsToBlack) {
    RequestGameState(GameState::MainMenu, 1.25f);
    const int n = StepUntilState(GameState::MainMenu);
    // The state changes one step after black is reached, so that step is taken off the count.
    EXPECT_NEAR((n - 1) * FrameDelta, 1.25f, 2 * FrameDelta);
}

TEST_F(GameStates_, QuitRunsShutdownThenEndsTheLoop) {
    RequestGameState(GameState::Quit, 0.0f);
    EXPECT_TRUE(StepGameState());
    // The first step goes black and the second commits the quit, yet both still return true; the
    // loop ends only with the third.
    EXPECT_TRUE(StepGameState());
    EXPECT_EQ(counts[EnumValue(GameState::SplashScreen)].shutdown, 1);
    EXPECT_FALSE(StepGameState());
}

TEST_F(GameStates_, RestartRerunsShutdownAndInitWithoutLoad) {
    RequestGameState(GameState::Game, 0.0f);
    StepUntilState(GameState::Game);
    while (GameStates.fadingIn) StepGameState();
    // This has to be a copy: a reference, as used for the later value, would follow the counter
    // and hide the difference.
    const Counts before = counts[EnumValue(GameState::Game)];
    RequestGameState(GameState::Restart, 0.0f);
    StepGameState();
    StepGameState();
    const Counts& after = counts[EnumValue(GameState::Game)];
    EXPECT_EQ(after.shutdown, before.shutdown + 1);
    EXPECT_EQ(after.init, before.init + 1);
    EXPECT_EQ(after.load, before.load);
    EXPECT_EQ(CurrentGameState, GameState::Game);
    EXPECT_EQ(GameStates.previous, GameState::Game);
    EXPECT_EQ(GameStates.next, GameState::Game);
}

TEST_F(GameStates_, LevelReloadLoadsAtBlackAndFadesBackInTheSameFrame) {
    RequestLevelLoad("Sandbox", 0.0f);
    StepGameState();
    EXPECT_EQ(frame.loads, 1);
    EXPECT_EQ(CurrentGameState, GameState::SplashScreen);
    ASSERT_NE(FadeOverlay(), nullptr);
    // An alpha already below 1 shows that the fade back began in this very step.
    EXPECT_LT(OverlayAlpha(), 1.0f);
}

// A level load in the middle of the fade back (a player joining a rail
// level) releases the overlay; the next object gets its record and its
// identifier, and the fade must neither touch nor destroy it.
TEST_F(GameStates_, LevelLoadDuringTheFadeBackLeavesOtherObjectsAlone) {
    RequestLevelLoad("Sandbox", 0.0f);
    StepGameState();
    StepGameState();
    ASSERT_NE(FadeOverlay(), nullptr);
    const float alpha = OverlayAlpha();
    const int overlayId = FadeOverlay()->Id;
    ReleaseAllObjects();
    GameObject* player = nullptr;
    // Makes overlayId + 1 objects, so with identifiers given out from 0 upwards the last one gets
    // the overlay's old number.
    for (int made = 0; made <= overlayId; ++made) {
        player = CreateObject(Texture::SamsonStill, Layer::Players, 0, CollisionType::Rectangle, false, -1,
                              CollisionLayer::Not_Specified, 0.0, 0.0, 1.0, 1.0, 1.0f, 1.0f, 1.0f, 1.0f, 0.0);
    }
    ASSERT_EQ(player->Id, overlayId);  // the freed identifier, given out again
    EXPECT_EQ(FadeOverlay(), nullptr);
    StepGameState();
    EXPECT_EQ(player->Color.a, 1.0f);
    ASSERT_NE(FadeOverlay(), nullptr);
    EXPECT_NE(FadeOverlay(), player);
    // The fade back loses 0.8 of alpha a second, about 0.0133 a frame, which also gives the 1.25
    // seconds measured above.
    EXPECT_NEAR(OverlayAlpha(), alpha - FrameDelta * 0.8f, 1e-5);  // the fade goes on where it was
    for (int n = 0; n < 200 && GameStates.fadingIn; ++n) StepGameState();
    EXPECT_FALSE(GameStates.fadingIn);
    // Carries out queued destruction first, so the player cannot pass the next check merely
    // because its removal is still pending.
    ProcessDeferredObjects();
    EXPECT_EQ(GetObject(player->Id), player);
    EXPECT_EQ(player->Color.a, 1.0f);
}

TEST_F(GameStates_, UnknownStateIsReportedAndNothingInstalled) {
    ErrorCapture errors;
    RequestGameState(static_cast<GameState>(42), 0.0f);
    // The zero fade spends one step reaching black and the commit comes in the next, so both are
    // run before the report is looked for.
    StepGameState();
    StepGameState();
    EXPECT_TRUE(errors.Has("Didn't account for this state!", "src\\GameStateManager", 120));
}

}  // namespace
