// What the window shows, read back from the real main loop with the shipped
// art: the pause dim and the fade through black darken the whole view
// evenly, and full screen switched off and on again leaves the picture
// where it was, filling the screen.

#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "../tools/playlevel/Recording.h"
#include "RealLoopTest.h"
#include "base/FrameClock.h"
#include "base/GameFlags.h"
#include "core/GameStateManager.h"
#include "frontend/PauseMenu.h"
#include "frontend/PlayHud.h"
#include "players/Player.h"
#include "render/Draw.h"

namespace {

struct Pixel {
    int r, g, b;
};

// The back buffer of the window, read just before each swap.
std::vector<unsigned char> LastFrame;
int LastWidth = 0;
int LastHeight = 0;
void ReadThenSwap() {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(GameWindow, &width, &height);
    LastFrame.assign(static_cast<size_t>(width) * height * 4, 0);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, LastFrame.data());
    LastWidth = width;
    LastHeight = height;
    SDL_GL_SwapWindow(GameWindow);
}

Pixel At(int x, int y) {
    const unsigned char* p = &LastFrame[(static_cast<size_t>(y) * LastWidth + x) * 4];
    return {p[0], p[1], p[2]};
}

// Corners (a little inside) and centre of the view. A corner under a
// player's in-play panel (hidden by the pause) moves just past the panel,
// so every point shows the world in both readings.
std::array<std::pair<int, int>, 5> ChooseFivePoints() {
    const int w = static_cast<int>(GameSettings.aspectRatio * GameSettings.windowHeight);
    const int h = static_cast<int>(GameSettings.windowHeight);
    const int mx = w / 20, my = h / 20;
    std::array<std::pair<int, int>, 5> points{{{mx, my}, {w - 1 - mx, my}, {mx, h - 1 - my}, {w - 1 - mx, h - 1 - my},
                                               {w / 2, h / 2}}};
    const double a = GameSettings.aspectRatio;
    for (auto& [x, y] : points) {
        // Screen-fixed coordinates: x from -a to a, y from -1 (bottom row) to 1.
        const double hx = (x + 0.5) / w * 2.0 * a - a;
        const double hy = (y + 0.5) / h * 2.0 - 1.0;
        for (int slot = 0; slot < 4; ++slot) {
            Vec2d low, high;
            if (!PlayHudPanelExtent(slot, &low, &high)) continue;
            if (hx < low.x || hx > high.x || hy < low.y || hy > high.y) continue;
            const double past = hy > 0.0 ? low.y - 0.05 : high.y + 0.05;
            y = static_cast<int>((past + 1.0) / 2.0 * h);
        }
    }
    return points;
}
// Chosen once per measurement, while the panels still show.
std::array<std::pair<int, int>, 5> Points;
const std::array<std::pair<int, int>, 5>& FivePoints() { return Points; }

// The share of each point's brightness left, against the same points before.
std::vector<double> Remaining(const std::vector<Pixel>& before) {
    std::vector<double> left;
    const auto points = FivePoints();
    for (size_t i = 0; i < points.size(); ++i) {
        const Pixel now = At(points[i].first, points[i].second);
        const int was = before[i].r + before[i].g + before[i].b;
        left.push_back(was > 0 ? (now.r + now.g + now.b) / static_cast<double>(was) : -1.0);
    }
    return left;
}

std::vector<Pixel> Read() {
    std::vector<Pixel> pixels;
    for (const auto& [x, y] : FivePoints()) pixels.push_back(At(x, y));
    return pixels;
}

std::string Describe(const std::vector<double>& shares) {
    std::string text;
    for (double s : shares) text += " " + std::to_string(s);
    return text;
}

// Each point kept the same share of its brightness, and less than it had.
void ExpectEvenlyDarker(const std::vector<double>& shares, const char* what) {
    const auto [low, high] = std::minmax_element(shares.begin(), shares.end());
    EXPECT_GT(*low, 0.0) << what << ":" << Describe(shares);
    EXPECT_LT(*high, 0.8) << what << ":" << Describe(shares);
    EXPECT_LT(*high - *low, 0.05) << what << " is uneven:" << Describe(shares);
}

// The widest lit columns of the middle row.
std::pair<int, int> LitSpan() {
    int first = -1, last = -1;
    for (int x = 0; x < LastWidth; ++x) {
        const Pixel p = At(x, LastHeight / 2);
        if (p.r + p.g + p.b > 0) {
            if (first < 0) first = x;
            last = x;
        }
    }
    return {first, last};
}

class ScreenShade : public RealLoopTest {
protected:
    void SetUp() override {
        RealLoopTest::SetUp();
        if (IsSkipped()) return;
        // Other tests' windows on the display must not pause this game.
        PlatformCalls().pollEvent = PollWithoutFocusLoss;
        StartGame();
        GameStateCalls().swapWindow = ReadThenSwap;
    }
    void TearDown() override {
        RealLoopTest::TearDown();
        GamePaused = false;  // the next start begins unpaused
    }
    void Windowed(int width, int height) {
        SetFullscreen(false);
        SDL_SetWindowSize(GameWindow, width, height);
        OnWindowResized(width, height);
        Frame();
    }
};

// The first level, paused, then left for the menu from the pause: the world
// stands still all the while, so each point's change is the shade alone.
TEST_F(ScreenShade, ThePauseDimAndTheFadeDarkenEveryPartOfTheViewAlike) {
    Windowed(640, 480);
    StartLevelWithKeyboardPlayer("A Nice Start", CharacterID::Samson);
    ASSERT_TRUE(RunUntil([] { return CurrentGameState == GameState::Game && !GameStates.fadingIn; }));
    for (int i = 0; i < 30; ++i) Frame();
    Points = ChooseFivePoints();
    const std::vector<Pixel> clear = Read();

    Key(SDLK_ESCAPE);
    ASSERT_TRUE(GamePaused);
    ExpectEvenlyDarker(Remaining(clear), "pause dim");

    const std::vector<Pixel> dimmed = Read();
    RequestGameState(GameState::MainMenu, 1.25f);
    ASSERT_TRUE(RunUntil([] { return GameStates.fadeAlpha > 0.45f; }));
    ExpectEvenlyDarker(Remaining(dimmed), "fade");
}

// Where the desktop grants full screen the picture fills the screen; in
// either mode it fills the view, whose height is the window's.
TEST_F(ScreenShade, FullScreenOffAndOnAgainKeepsThePictureWhereItWas) {
    // The studio cards are black by design: the sky is up after 8 s.
    RasterizingFrames = false;
    ASSERT_TRUE(RunUntil([] { return CurrentGameState == GameState::SplashScreen && StateTimer > 8.0f; }));
    RasterizingFrames = true;
    ASSERT_TRUE(GameSettings.fullscreen);
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    const auto expectViewFilled = [](const char* when) {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[0], 0) << when;
        EXPECT_EQ(viewport[3], LastHeight) << when << ": the view follows the window";
        EXPECT_LE(viewport[2], LastWidth) << when;
        EXPECT_EQ(LitSpan(), std::make_pair(0, viewport[2] - 1)) << when << ": the picture fills the view";
    };
    Frame();
    EXPECT_EQ(std::make_pair(LastWidth, LastHeight), std::make_pair(screen.w, screen.h)) << "opens full screen";
    expectViewFilled("full screen");
    const std::pair<int, int> before = LitSpan();
    const int widthBefore = LastWidth;

    Key(SDLK_F11);
    EXPECT_FALSE(GameSettings.fullscreen);
    for (int i = 0; i < 3; ++i) Frame();
    expectViewFilled("windowed");

    Key(SDLK_F11);
    EXPECT_TRUE(GameSettings.fullscreen);
    for (int i = 0; i < 3; ++i) Frame();
    expectViewFilled("full screen again");
    EXPECT_EQ(LastWidth, widthBefore);
    EXPECT_EQ(LitSpan(), before) << "the picture's edges moved";
}

// In a window the game opens centred and no larger than the screen.
TEST_F(ScreenShade, TheWindowOpensCentredOnTheScreenAndFitsIt) {
    SetFullscreen(false);
    Frame();
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(GameWindow, &x, &y);
    SDL_GetWindowSize(GameWindow, &w, &h);
    EXPECT_LE(w, usable.w);
    EXPECT_LE(h, usable.h);
    EXPECT_NEAR(x + w / 2, usable.x + usable.w / 2, 2);
    EXPECT_NEAR(y + h / 2, usable.y + usable.h / 2, 2);
}

// The options show vertical sync as the driver runs it: off where it refused.
TEST_F(ScreenShade, VerticalSyncReadsAsTheDriverRunsIt) {
    EXPECT_EQ(GameSettings.vsync, SDL_GL_GetSwapInterval() == 1);
    SetVSync(true);
    EXPECT_EQ(GameSettings.vsync, SDL_GL_GetSwapInterval() == 1) << "after asking again";
    SetVSync(false);
    EXPECT_FALSE(GameSettings.vsync);
}

}  // namespace
