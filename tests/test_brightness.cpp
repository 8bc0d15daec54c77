// Brightness on screen: a display that accepts a gamma ramp gets it from
// the window, and the picture the game draws stays as it is; a display that
// refuses one (Xvfb, most Wayland compositors) gets the same curve from the
// last pass that shows the scene. Real GL, pixels read back from the window.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "GlContext.h"
#include "core/System.h"
#include "objects/Object.h"
#include "render/Draw.h"
#include "render/TextureTable.h"

namespace {

constexpr int Width = 320;
constexpr int Height = 240;
constexpr Rgba Grey{128, 128, 128, 255};

int AcceptRamp(SDL_Window*, float) { return 0; }
int RefuseRamp(SDL_Window*, float) { return -1; }

class BrightnessTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::make_unique<RenderTestFolder>();
        folder_->WriteSolidPng(TextureTableRowOf(Texture::DebugGround)->path, 4, 4, Grey);
        ASSERT_TRUE(gl_.Open(Width, Height)) << gl_.Error();
        StartGameRenderer(gl_, Width, Height);
        // A grey wall over the whole view.
        CreateObject(Texture::DebugGround, Layer::NormalLayerBack, 0, CollisionType::Rectangle, false, -1,
                     CollisionLayer::Not_Specified, 0, 0, 100, 100, 1, 1, 1, 1, 0);
    }
    void TearDown() override {
        SetWindowBrightnessCall = SDL_SetWindowBrightness;
        ScreenBrightness = 1.0f;
        StopGameRenderer();
        gl_.Close();
        folder_.reset();
    }
    Rgba Shown() {
        UpdateAndDrawFrame();
        return ReadPixel(0, Width / 2, Height / 2);
    }

    GlContext gl_;
    std::unique_ptr<RenderTestFolder> folder_;
};

TEST_F(BrightnessTest, AWindowThatTakesTheRampLeavesThePictureAlone) {
    SetWindowBrightnessCall = AcceptRamp;
    SetBrightness(2.0f);
    EXPECT_FLOAT_EQ(GameSettings.brightness, 2.0f);
    EXPECT_TRUE(NearlyEqual(Shown(), Grey)) << Describe(Shown());
}

TEST_F(BrightnessTest, AWindowThatRefusesTheRampGetsTheSameCurveInTheLastPass) {
    SetWindowBrightnessCall = RefuseRamp;
    struct Case {
        float brightness;
        int expected;  // 255 x (128 / 255)^(1 / brightness)
    };
    for (const Case& c : {Case{1.0f, 128}, Case{2.0f, 181}, Case{0.5f, 64}, Case{1.6f, 166}, Case{0.0f, 0}}) {
        SCOPED_TRACE(c.brightness);
        SetBrightness(c.brightness);
        const Rgba shown = Shown();
        EXPECT_TRUE(NearlyEqual(shown, {c.expected, c.expected, c.expected, 255})) << Describe(shown);
    }
    // Back at 1.0 the last pass is the plain one again.
    SetBrightness(1.0f);
    EXPECT_FLOAT_EQ(ScreenBrightness, 1.0f);
}

}  // namespace
