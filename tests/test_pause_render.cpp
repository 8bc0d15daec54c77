// The pause menu on a real GL context: the paused world is still drawn,
// dimmed by the menu's backdrop, and it shows clear again once resumed.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "base/GameFlags.h"
#include "frontend/PauseMenu.h"
#include "main/GameSubsystems.h"
#include "objects/Object.h"
#include "render/Camera.h"
#include "render/Draw.h"
#include "render/TextureTable.h"
#include "GlContext.h"

namespace {

using namespace TestColors;

class PauseRenderTest : public ::testing::Test {
protected:
    // 960 x 720: world (x, y) at pixel (480 + 36x, 360 + 36y).
    void SetUp() override {
        folder_ = std::make_unique<RenderTestFolder>();
        ASSERT_TRUE(std::filesystem::exists("shaders/Basic.vert")) << "run from the game folder";
        for (Texture art : {Texture::DebugGround, ScreenShadeTexture}) {
            folder_->WriteSolidPng(TextureTableRowOf(art)->path, 4, 4, White);
        }
        ASSERT_TRUE(gl_.Open(960, 720)) << gl_.Error();
        StartGameRenderer(gl_, 960, 720);
        InstallLevelObjectCalls();
        CurrentGameState = GameState::Game;
        SetupCameras(CameraType::None, OffscreenHandlingType::None, false);
    }
    void TearDown() override {
        GamePaused = false;
        CurrentGameState = GameState::SplashScreen;
        StopGameRenderer();
        gl_.Close();
        folder_.reset();
    }
    GlContext gl_;
    std::unique_ptr<RenderTestFolder> folder_;
};

TEST_F(PauseRenderTest, ThePausedWorldShowsDimmedBehindTheMenu) {
    CreateObject(Texture::DebugGround, Layer::NormalLayerFront, 0, CollisionType::Rectangle, false, 0,
                 CollisionLayer::Not_Specified, 0, 0, 4, 4, 1, 1, 1, 1, 0);
    CreatePauseMenu();
    UpdatePauseMenu();
    UpdateAndDrawFrame();
    EXPECT_TRUE(NearlyEqual(White, ReadPixel(SceneFramebuffer, 480, 360)))
        << Describe(ReadPixel(SceneFramebuffer, 480, 360));

    SetGamePaused(true);
    UpdatePauseMenu();
    UpdateAndDrawFrame();
    Rgba dimmed = ReadPixel(SceneFramebuffer, 480, 360);
    dimmed.a = 255;  // the scene's own alpha is not shown
    EXPECT_TRUE(NearlyEqual(Rgba{153, 153, 153, 255}, dimmed, 4)) << Describe(dimmed);  // black at 0.4 over white

    SetGamePaused(false);
    UpdatePauseMenu();
    UpdateAndDrawFrame();
    EXPECT_TRUE(NearlyEqual(White, ReadPixel(SceneFramebuffer, 480, 360)))
        << Describe(ReadPixel(SceneFramebuffer, 480, 360));
}

}  // namespace
