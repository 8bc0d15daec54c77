// The two ways a frame reaches the window: through the scene texture and
// straight into the window. Real levels with their real art, frozen (no
// time passes, the effect clock stands still) and drawn once each way; the
// window's pixels must match.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "GlContext.h"
#include "WorldFixture.h"
#include "base/FrameClock.h"
#include "base/GameFlags.h"
#include "core/GameStateManager.h"
#include "levels/LevelLoad.h"
#include "render/Draw.h"
#include "render/ShaderEffects.h"

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 360;

class ScenePathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(gl_.Open(kWidth, kHeight)) << gl_.Error();
        StartGameRenderer(gl_, kWidth, kHeight);
        ResetWorld();
        EffectClock = [] { return std::uint32_t{123456}; };
    }
    void TearDown() override {
        EffectClock = SDL_GetTicks;
        GamePaused = false;
        FrameDelta = 1.0f / 60.0f;
        StopGameRenderer();
        gl_.Close();
    }
    // One frame drawn by the chosen path; the window's back buffer as it
    // would be swapped.
    std::vector<std::uint8_t> Draw(bool direct) {
        DirectSceneDrawing = direct;
        UpdateAndDrawFrame();
        glFinish();
        return ReadFramebuffer(0, 0, 0, kWidth, kHeight);
    }
    GlContext gl_;
};

TEST_F(ScenePathsTest, DirectAndSceneTextureDrawTheSamePicture) {
    const char* levels[] = {"MainMenu", "CharacterSelect", "A Nice Start", "Deep Dive", "Beat The Heat",
                            "Unfinished6"};
    for (const char* level : levels) {
        SCOPED_TRACE(level);
        CurrentGameState = GameState::Game;
        LoadLevel(level, false, -1);
        FrameDelta = 1.0f / 60.0f;
        DirectSceneDrawing = true;
        for (int i = 0; i < 30; ++i) UpdateAndDrawFrame();  // cameras settle, menus fade in
        // Frozen: nothing in the world moves, the HUD's fades stand still.
        GamePaused = true;
        FrameDelta = 0.0f;
        Draw(false);  // a paused frame first, so both compared frames start alike
        const std::vector<std::uint8_t> viaTexture = Draw(false);
        const std::vector<std::uint8_t> direct = Draw(true);
        ASSERT_EQ(viaTexture.size(), direct.size());
        int differing = 0;
        int worst = 0;
        for (std::size_t i = 0; i < direct.size(); i += 4) {
            for (int c = 0; c < 3; ++c) {  // the window's own alpha is never shown
                const int d = std::abs(int(direct[i + c]) - int(viaTexture[i + c]));
                worst = std::max(worst, d);
                if (d > 1) {
                    ++differing;
                    break;
                }
            }
        }
        // The rasteriser may round a texel boundary that falls exactly on a
        // pixel centre differently in a window than in a texture (seen as a
        // one-pixel seam along stretched ground); anything more is a fault.
        EXPECT_LE(differing, kWidth * kHeight / 500) << "pixels differing by more than 1 (worst " << worst << ")";
        // A control: the frame shows something.
        int lit = 0;
        for (std::size_t i = 0; i < direct.size(); i += 4) lit += direct[i] + direct[i + 1] + direct[i + 2] > 30;
        EXPECT_GT(lit, kWidth * kHeight / 4);
        GamePaused = false;
        CurrentGameState = GameState::SplashScreen;
    }
}

}  // namespace
