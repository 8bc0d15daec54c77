#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/Platform.h"
#include "core/System.h"
#include "core/SystemHooks.h"

namespace {

struct WindowCase {
    double width, height;
    float aspect;
    double windowWidth, windowHeight;
    // Whole pixels: the computed width is truncated before the comparison, so 1365.33 counts as
    // 1365.
    int viewWidth;
};

// For 1280 x 1024 the ratio 1.25 becomes 4:3, so the width grows to 1024 * 4/3 = 1365.33 while the
// height stays.
TEST(WindowLayout, SnapsAspectAndWidensOnly) {
    const WindowCase cases[] = {
        {200, 100, 4.0f / 3.0f, 400, 300, 400},     // raised to 300 x 300, widened
        {1280, 1024, 4.0f / 3.0f, 1365.3333333, 1024, 1365},
        {1680, 1050, 1.6f, 1680, 1050, 1680},      // exactly 1.6
        {1920, 1080, 16.0f / 9.0f, 1920, 1080, 1920},
        {2560, 1080, 16.0f / 9.0f, 2560, 1080, 1920},  // not narrowed; view at the left
        {405, 720, 4.0f / 3.0f, 960, 720, 960},    // the first window
    };
    for (const WindowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        OnWindowResized(c.width, c.height);
        EXPECT_FLOAT_EQ(GameSettings.aspectRatio, c.aspect);
        EXPECT_NEAR(GameSettings.windowWidth, c.windowWidth, 1e-3);
        EXPECT_DOUBLE_EQ(GameSettings.windowHeight, c.windowHeight);
        EXPECT_EQ(static_cast<int>(ComputeWindowLayout(c.width, c.height).viewWidth), c.viewWidth);
    }
}

// A clock that only moves when the game sleeps or the test says so.
std::uint32_t fakeNow = 0;
std::uint32_t sleptMs = 0;
std::uint32_t FakeTicks() { return fakeNow; }
// Sleeping must move the clock too, or the time slept would be missing from the frame length
// measured afterwards.
void FakeDelay(std::uint32_t ms) {
    sleptMs += ms;
    fakeNow += ms;
}

class FramePacing : public testing::Test {
protected:
    void SetUp() override {
        saved = PlatformCalls();
        PlatformCalls().ticks = FakeTicks;
        PlatformCalls().delay = FakeDelay;
        fakeNow = 1000;
        sleptMs = 0;
    }
    void TearDown() override { PlatformCalls() = saved; }
    PlatformCallTable saved{};
};

TEST_F(FramePacing, ShortFrameSleepsToSixteenMilliseconds) {
    StartFrameClock();
    fakeNow += 5;
    PaceFrame();
    // 5 ms of work leaves 16 - 5 = 11 ms to sleep.
    EXPECT_EQ(sleptMs, 11u);
    EXPECT_NEAR(FrameDelta, 0.016f, 1e-6);
}

TEST_F(FramePacing, SlowFrameDoesNotSleepAndHasNoUpperBound) {
    StartFrameClock();
    fakeNow += 100;
    PaceFrame();
    EXPECT_EQ(sleptMs, 0u);
    EXPECT_NEAR(FrameDelta, 0.1f, 1e-6);
}

TEST_F(FramePacing, SuspendedLoadTimeIsLeftOut) {
    StartFrameClock();
    fakeNow += 10;
    SuspendFrameClock();
    fakeNow += 500;  // the level load
    // The elapsed time is frozen at 10 ms; after resuming, 20 ms more make 30, already past 16, so
    // no sleep follows.
    EXPECT_EQ(GameFrameClock.frozenElapsed, 10u);
    ResumeFrameClock();
    fakeNow += 20;
    PaceFrame();
    EXPECT_EQ(sleptMs, 0u);
    EXPECT_NEAR(FrameDelta, 0.030f, 1e-6);
}

TEST_F(FramePacing, WithoutPacingAlwaysSleepsAndDeltaIsTheMinimum) {
    GameFrameClock.pacing = false;
    fakeNow += 50;
    PaceFrame();
    // The 50 ms already spent are not deducted here, unlike in the paced tests.
    EXPECT_EQ(sleptMs, 16u);
    EXPECT_FLOAT_EQ(FrameDelta, 0.008f);
}

// At namespace scope, so the lambda that adds to it needs no capture.
float playTime = 0;
TEST_F(FramePacing, PlayTimeGetsThePacedFrameLength) {
    playTime = 0;
    FrameClockCalls().addPlayTime = [](float s) { playTime += s; };
    StartFrameClock();
    fakeNow += 3;
    PaceFrame();
    FrameClockCalls().addPlayTime = [](float) {};
    EXPECT_FLOAT_EQ(playTime, 0.016f);
}

// What start-up and shutdown did, in order, with whether a GL context
// existed at the time.
std::string SystemSteps;

// The trailing space separates the steps; "+gl" marks those run while the context still existed.
void Step(const char* name) {
    SystemSteps += name;
    SystemSteps += GameGLContext != nullptr ? "+gl " : " ";
}

class SystemLifetime : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = SystemCalls();
        SystemSteps.clear();
        SystemCalls().startSound = [] { Step("startSound"); };
        SystemCalls().releaseSound = [] { Step("releaseSound"); };
        SystemCalls().releaseRenderer = [] { Step("releaseRenderer"); };
        SystemCalls().releaseObjects = [] { Step("releaseObjects"); };
        SystemCalls().writeSaveSlot = [] { Step("writeSaveSlot"); };
    }
    void TearDown() override {
        SystemCalls() = saved_;
        unsetenv("SDL_VIDEODRIVER");
    }
    SystemCallTable saved_{};
};

TEST_F(SystemLifetime, ShutdownFreesObjectsWhileTheContextExists) {
    ASSERT_TRUE(InitializeSystem());
    // OpenAL plays the sound; SDL's own audio stays shut.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    // Drops the steps recorded during start-up, leaving only those of shutdown.
    SystemSteps.clear();
    ShutdownSystem();
    EXPECT_EQ(SystemSteps, "writeSaveSlot+gl releaseObjects+gl releaseRenderer+gl releaseSound ");
}

TEST_F(SystemLifetime, FailedStartReleasesTheSoundSystem) {
    // SDL fails to start video with an unknown driver name, after the sound has already started.
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(InitializeSystem());
    EXPECT_EQ(SystemSteps, "startSound releaseSound ");
    EXPECT_EQ(GameWindow, nullptr);
}

}  // namespace
