// The frame pass on a real GL 3.1 core context: what lands in the scene
// framebuffer and on the window, read back pixel by pixel.

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "render/Camera.h"
#include "objects/Component.h"
#include "render/Draw.h"
#include "ErrorCapture.h"
#include "base/GameFlags.h"
#include "GlContext.h"
#include "objects/Object.h"
#include "objects/ObjectHooks.h"
#include "render/Shader.h"
#include "core/System.h"
#include "render/Texture.h"

namespace {

using namespace TestColors;

// The scene texture's size as GL has it.
std::pair<GLint, GLint> SceneTextureSize() {
    GLint width = 0, height = 0;
    glBindTexture(GL_TEXTURE_2D, SceneTexture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    // The texture was bound behind the renderer's back, so its record of the bound state has to be
    // dropped or a later bind could be skipped wrongly.
    ForgetCachedGlState();
    return {width, height};
}
constexpr Rgba WindowBlack{0, 0, 0, 255};  // the window's surface has no alpha channel

// A white image for a plain tinted quad.
constexpr Texture Plain = Texture::DebugGround;
// The image behind the Plain slot. Open writes it as solid white, so a quad shows exactly its own
// tint.
constexpr const char* PlainFile = "art/debug/DebugGround.png";

// Effect fragment stages the next rendering work provides; the tests give
// every program a fragment stage so that only what a test breaks fails.
constexpr const char* EffectFragments[] = {"TextureWrap",         "Static",           "TextureWaveHorizontal",
                                           "ColorTrip",           "RadarDish",        "FullColorTrip",
                                           "BasicBackDropShadow", "BlurredBackDropShadow", "GaussianBlur",
                                           "Reznor"};

// What the component probe saw and asks for.
struct ProbeState {
    int colorChangerUpdates = 0;
    bool emitterInFront = false;
    bool overlayInFront = false;
    std::vector<int> frontEmitterDraws;  // object ids
    std::vector<int> frontOverlayDraws;
};
// Shared between the hooks below, which record into it, and the tests, which set what they want
// before drawing a frame. Open resets it.
ProbeState Probe;

// Takes the place of the component updates during the frame pass. It counts color changers and,
// when a test asks for it, marks emitters or overlays as lying in front, which leads the pass to
// call the two recorders below.
bool ProbeUpdate(ComponentRecord& record, ComponentPassContext& context, bool* result) {
    *result = false;
    if (record.type == ComponentType::ColorChanger) Probe.colorChangerUpdates += 1;
    if (record.type == ComponentType::ParticleEmitter && Probe.emitterInFront) {
        context.emitterCount += 1;
        context.emittersInFront = true;
    }
    if (record.type == ComponentType::OverlayTexture && Probe.overlayInFront) context.overlaysInFront = true;
    return true;
}
// Notes the object's id instead of drawing, so a test can check which objects were asked for and
// how often.
void RecordFrontEmitter(GameObject* object, int) { Probe.frontEmitterDraws.push_back(object->Id); }
void RecordFrontOverlay(GameObject* object, int) { Probe.frontOverlayDraws.push_back(object->Id); }

// Draws real frames and reads single pixels back. Each test gets its own game folder, GL context
// and renderer from Open, places a few tinted quads, runs UpdateAndDrawFrame and compares points
// whose pixels follow from the scale below. Scene reads the framebuffer the game draws into,
// Window what finally reaches the screen.
class RenderTest : public ::testing::Test {
protected:
    // Scene of 960 x 720 (aspect 4/3): with the main camera at the origin and
    // zoom 0.1, world (x, y) lands on pixel (480 + 36x, 360 + 36y) and HUD
    // (x, y) on pixel (480 + 360x, 360 + 360y).
    void SetUp() override { Open(960, 720); }

    // The files come first because the renderer compiles the shaders from the folder when it
    // starts, and the context has to be open by then. Without the HUD vertex stage the screen
    // programs cannot be built, which one fixture below uses.
    void Open(int width, int height, bool withHudVertex = true) {
        folder_ = std::make_unique<RenderTestFolder>();
        ASSERT_TRUE(std::filesystem::exists("shaders/Basic.vert")) << "run from the game folder";
        for (const char* name : EffectFragments) {
            const std::string path = std::string("shaders/") + name + ".frag";
            // A fragment stage that already exists is kept; a missing one becomes a copy of the
            // basic stage.
            if (!std::filesystem::exists(path)) std::filesystem::copy_file("shaders/Basic.frag", path);
        }
        if (!withHudVertex) folder_->Remove("shaders/HUD.vert");
        folder_->WriteSolidPng(PlainFile, 4, 4, White);
        WriteFrameGridArt();

        ASSERT_TRUE(gl_.Open(width, height)) << gl_.Error();
        Probe = ProbeState{};
        ComponentUpdateProbeHook = ProbeUpdate;
        StartGameRenderer(gl_, width, height);
        // Set after the renderer has started, so that nothing its start installs can replace the
        // recorders.
        DrawCalls().drawFrontEmitter = RecordFrontEmitter;
        DrawCalls().drawFrontOverlay = RecordFrontOverlay;
    }

    // Undoes Open in reverse: the renderer stops while its GL context is still open, and the
    // folder goes last.
    void TearDown() override {
        StopGameRenderer();
        ComponentUpdateProbeHook = nullptr;
        gl_.Close();
        folder_.reset();
    }

    // 2 x 2 cells of 2 x 2 pixels: red, green / blue, white (first row on top);
    // and a 2 x 1 strip: red | green.
    void WriteFrameGridArt() {
        std::vector<std::uint8_t> grid(4 * 4 * 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                // Rows 0 and 1 are the upper cells, columns 0 and 1 the left ones. Pixel (3, 0) is
                // green and pixel (0, 3) blue.
                const Rgba c = y < 2 ? (x < 2 ? Red : Green) : (x < 2 ? Blue : White);
                std::uint8_t* p = &grid[(y * 4 + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        folder_->WritePng("art/samson_hearth/samson_walkcycle.png", 4, 4, grid.data());
        // The same buffer with a height of 2 uses just its first 32 bytes, the red and green
        // cells.
        folder_->WritePng("art/samson_hearth/samson_tackle.png", 4, 2, grid.data());
    }

    // Makes a square object without rotation and scales the 0 to 255 channels to the 0 to 1 the
    // object takes, so 255 becomes 1.
    static GameObject* Make(Layer layer, double x, double y, double size, Rgba c, Texture texture = Plain,
                            int frame = 0) {
        return CreateObject(texture, layer, frame, CollisionType::Rectangle, false, 0, CollisionLayer::Not_Specified, x,
                            y, size, size, c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f, 0.0);
    }
    static GameObject* MakeWorld(double x, double y, double size, Rgba c) {
        return Make(Layer::NormalLayerFront, x, y, size, c);
    }

    static Rgba Scene(int x, int y) { return ReadPixel(SceneFramebuffer, x, y); }
    static Rgba Window(int x, int y) { return ReadPixel(0, x, y); }
    // World (5, -3) gives pixel (660, 252). This holds for the 960 x 720 scene with the main
    // camera at the origin and zoom 0.1; tests that move the camera give pixels directly.
    static Rgba SceneAtWorld(double x, double y) {
        return Scene(static_cast<int>(480 + 36 * x), static_cast<int>(360 + 36 * y));
    }

    GlContext gl_;
    std::unique_ptr<RenderTestFolder> folder_;
};

::testing::AssertionResult Shows(const Rgba& expected, const Rgba& got) {
    // The comparison allows small rounding differences in the channels. Both colors go into the
    // failure text, as a bare true or false would not show what was drawn.
    if (NearlyEqual(expected, got)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected " << Describe(expected) << ", got " << Describe(got);
}

TEST_F(RenderTest, WorldObjectAppearsWhereTheMainCameraLooks) {
    MakeWorld(0, 0, 2, Red);
    MakeWorld(5, -3, 2, Green);
    UpdateAndDrawFrame();
    EXPECT_TRUE(Shows(Red, SceneAtWorld(0, 0)));
    EXPECT_TRUE(Shows(Green, SceneAtWorld(5, -3)));
    // The red quad ends at x = 1 and the green one starts at x = 4, so this point shows the
    // cleared background.
    EXPECT_TRUE(Shows(Clear, SceneAtWorld(2.5, 0)));
    // The frame pass leaves no shader program bound behind it.
    EXPECT_EQ(CurrentProgram(), 0u);
}

TEST_F(RenderTest, LaterObjectsInALayerDrawOverEarlierOnesAndFrontLayersOverBackLayers) {
    MakeWorld(0, 0, 2, Red);
    MakeWorld(0, 0, 2, Green);                         // same layer, later: on top
    Make(Layer::NormalLayerBack, 0, 0, 4, Blue);       // created last, but a layer further back
    UpdateAndDrawFrame();
    EXPECT_TRUE(Shows(Green, SceneAtWorld(0, 0)));
    // At x = 1.5 the 2-wide quads have ended at 1 while the 4-wide blue one reaches to 2, so the
    // back layer shows.
    EXPECT_TRUE(Shows(Blue, SceneAtWorld(1.5, 0)));
}

TEST_F(RenderTest, AQuadThatMovesIsDrawnWhereItIsNow) {
    GameObject* object = MakeWorld(0, 0, 2, Red);
    UpdateAndDrawFrame();
    object->Position = {5, 0};
    // Writing Position raises no flag by itself, so the test marks the move.
    object->Moved = true;
    UpdateAndDrawFrame();
    EXPECT_TRUE(Shows(Red, SceneAtWorld(5, 0)));
    EXPECT_TRUE(Shows(Clear, SceneAtWorld(0, 0)));
    // The same buffer written twice in a frame: each draw shows its own vertices.
    QuadVertex elsewhere[4];
    // The corners of a 2 x 2 quad centred on (-5, 0), away from where the object itself lies.
    QuadVerticesForFrame(ComposeTransform({-5, 0}, 0.0, {2, 2}), 1, 1, 0, elsewhere);
    UpdateAndDrawFrame();
    // The extra draw happens outside the frame pass, so the test has to choose the target and the
    // program itself.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, SceneFramebuffer);
    SelectDefaultProgram(*object);
    DrawObjectQuad(object, Plain, Color4f{0, 1, 0, 1}, elsewhere, object->VertexBuffer, object->IndexBuffer);
    EXPECT_TRUE(Shows(Green, SceneAtWorld(-5, 0)));
    // The draw above put foreign vertices into the object's own buffer. The next frame has to show
    // the object's own place again, although it has not moved.
    UpdateAndDrawFrame();
    EXPECT_TRUE(Shows(Red, SceneAtWorld(5, 0)));
    EXPECT_TRUE(Shows(Clear, SceneAtWorld(-5, 0)));
}

TEST_F(RenderTest, AlphaZeroIsNotDrawnButItsComponentsAndFrontEmittersRun) {
    MakeWorld(0, 0, 4, Green);
    // Made after the green quad and in the same layer, so it would cover the centre if it were
    // visible.
    GameObject* hidden = MakeWorld(0, 0, 2, Rgba{255, 0, 0, 0});
    AddComponent(hidden, ComponentType::ParticleEmitter);
    AddComponent(hidden, ComponentType::ColorChanger);
    Probe.emitterInFront = true;
    UpdateAndDrawFrame();
    EXPECT_TRUE(Shows(Green, SceneAtWorld(0, 0)));
    EXPECT_EQ(Probe.colorChangerUpdates, 1);
    EXPECT_EQ(Probe.frontEmitterDraws, std::vector<int>{hidden->Id});
}

TEST_F(RenderTest, OutsideTheExtendedViewNothingIsDrawnButFrontOverlaysAndEmittersStillAre) {
    // The view spans x up to 13.3; the extended view up to 24, plus the object's size.
    GameObject* far = MakeWorld(60, 0, 2, Red);
    AddComponent(far, ComponentType::ParticleEmitter);
    AddComponent(far, ComponentType::OverlayTexture);
    Probe.emitterInFront = true;
    Probe.overlayInFront = true;
    UpdateAndDrawFrame();
    // Being off screen stops the object's own quad but not its component updates, which set the
    // flags for the two recorders.
    EXPECT_FALSE(IsOnScreen(far));
    EXPECT_EQ(Probe.frontOverlayDraws, std::vector<int>{far->Id});
    EXPECT_EQ(Probe.frontEmitterDraws, std::vector<int>{far->Id});

    // Just outside the visible view but inside the extended one: drawn (off the picture).
    GameObject* near = MakeWorld(20, 0, 2, Red);
    UpdateAndDrawFrame();
    // On screen here means inside the extended view: x = 20 would be pixel 1200, beyond the 960 of
    // the picture.
    EXPECT_TRUE(IsOnScreen(near));
}

TEST_F(RenderTest, FrameIndexSelectsItsGridCell) {
    struct Case {
        Texture texture;
        int frame;
        Rgba expected;
    };
    // In the 2 x 2 sheet the column is the frame modulo 2 and the row the frame divided by 2.
    // Frame 3 is column 1 of row 1, white; frame 4 would be row 2, which wraps to row 0 and gives
    // red.
    const Case cases[] = {
        {Texture::SamsonWalk, 0, Red},   {Texture::SamsonWalk, 1, Green}, {Texture::SamsonWalk, 2, Blue},
        {Texture::SamsonWalk, 3, White}, {Texture::SamsonWalk, 4, Red},  // past the grid: wraps to row 0
        {Texture::SamsonTackle, 0, Red}, {Texture::SamsonTackle, 1, Green},
    };
    for (const Case& c : cases) {
        GameObject* object = Make(Layer::NormalLayerFront, 0, 0, 4, White, c.texture, c.frame);
        UpdateAndDrawFrame();
        EXPECT_TRUE(Shows(c.expected, SceneAtWorld(0.2, 0.2))) << "frame " << c.frame << " of slot " << EnumValue(c.texture);
        // Leaves one quad at a time, so the next case cannot show a color left by this one.
        DestroyObject(object);
    }
}

TEST_F(RenderTest, TheImagesFirstRowShowsAtTheQuadsTop) {
    const std::uint8_t image[] = {255, 0, 0, 255, 0, 255, 0, 255};  // 1 x 2: red above green
    folder_->WritePng("art/debug/DebugHUD.png", 1, 2, image);
    Make(Layer::NormalLayerFront, 0, 0, 4, White, Texture::DebugHUD);
    UpdateAndDrawFrame();
    // The quad spans y from -2 to 2 and y points up, so 1 is in the upper half. A flipped image
    // would swap the two colors.
    EXPECT_TRUE(Shows(Red, SceneAtWorld(0, 1)));
    EXPECT_TRUE(Shows(Green, SceneAtWorld(0, -1)));
}

TEST_F(RenderTest, HudLayersIgnoreTheCameraWorldLayersFollowIt) {
    SetupCameras(CameraType::None, OffscreenHandlingType::None, false);
    MainCamera().Position = {5, 5};
    MakeWorld(0, 0, 2, Green);
    Make(Layer::Hud1, 0, 0, 0.1, Red);
    UpdateAndDrawFrame();
    EXPECT_TRUE(Shows(Red, Scene(480, 360)));
    // With the camera at (5, 5) the world origin moves 5 * 36 = 180 pixels left and down, to (300,
    // 180).
    EXPECT_TRUE(Shows(Green, Scene(480 - 180, 360 - 180)));
}

TEST_F(RenderTest, ParallaxLayersDrawBehindTheWorldThroughTheirOwnCamera) {
    // Background3 sits around (-300000, -300000) and moves 3 % as far as the main camera.
    Make(Layer::Background3, -300000, -300000, 4, Blue);
    MakeWorld(0, 0, 2, Red);
    UpdateAndDrawFrame();
    // The red quad covers the middle of the blue one, which shows just beyond the red edge at x =
    // 1.
    EXPECT_TRUE(Shows(Red, Scene(480, 360)));
    EXPECT_TRUE(Shows(Blue, SceneAtWorld(1.5, 0)));
}

TEST_F(RenderTest, ScreenQuadShowsTheSceneUprightOnTheWindow) {
    MakeWorld(0, 5, 2, Green);
    UpdateAndDrawFrame();
    EXPECT_TRUE(Shows(Green, Window(480, 360 + 180)));
    // The mirrored point would be green if the scene reached the window upside down.
    EXPECT_TRUE(Shows(WindowBlack, Window(480, 360 - 180)));
}

TEST_F(RenderTest, OutsideOfFrameBufferLayersLandOnTheWindowAboveTheScene) {
    MakeWorld(0, 0, 20, Green);
    Make(Layer::OutsideOfFrameBufferObject1, 0, 0, 0.1, Red);
    Make(Layer::OutsideOfFrameBufferObjectLast, 0.5, 0, 0.1, Blue);
    Make(Layer::OutsideOfFrameBufferObjectFirst, -0.5, 0, 0.1, Red);  // never drawn
    UpdateAndDrawFrame();
    // These layers use HUD coordinates, so x = 0.5 is 180 pixels from the centre and a size of 0.1
    // is 36 pixels.
    EXPECT_TRUE(Shows(Red, Window(480, 360)));
    EXPECT_TRUE(Shows(Blue, Window(480 + 180, 360)));
    EXPECT_TRUE(Shows(Green, Window(480 - 180, 360)));
    // Nothing of them is in the scene itself.
    EXPECT_TRUE(Shows(Green, Scene(480, 360)));
}

TEST_F(RenderTest, CameraNodesAreNeverVisible) {
    GameObject* node = Make(Layer::NormalLayerFront, 0, 0, 4, White, Texture::DebugCamera);
    UpdateAndDrawFrame();
    EXPECT_TRUE(Shows(Clear, SceneAtWorld(0, 0)));
    // An opaque tint, so it cannot be the object's alpha that keeps the node out of the picture.
    node->Color = {0.0f, 1.0f, 1.0f, 1.0f};
    SetupCameras(CameraType::ManualCameraTranslation, OffscreenHandlingType::None, false);
    UpdateAndDrawFrame();
    UpdateAndDrawFrame();
    EXPECT_TRUE(Shows(Clear, Scene(480, 360)));
}

TEST_F(RenderTest, SceneFramebufferHasTheViewSize) {
    const auto [width, height] = SceneTextureSize();
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 720);
    EXPECT_EQ(MultisampleFramebuffer, 0u);
    EXPECT_EQ(MultisampleTexture, 0u);
    // The quad spans the view in HUD units, 4/3 to each side and 1 up and down; the negative
    // height mirrors it vertically. The ratio is divided in float and widened afterwards, as 4.0 /
    // 3.0 in double would differ by more than the comparison allows.
    EXPECT_DOUBLE_EQ(ScreenQuad.Scale.x, 2.0 * (4.0f / 3.0f));
    EXPECT_DOUBLE_EQ(ScreenQuad.Scale.y, -2.0);
}

TEST_F(RenderTest, MultisampledSceneIsResolvedIntoTheSceneTexture) {
    GameSettings.multisampleCount = 4;
    // The size stays the same; the call is there to rebuild the framebuffers with the new sample
    // count.
    OnWindowResized(960, 720);
    EXPECT_NE(MultisampleFramebuffer, 0u);
    EXPECT_NE(MultisampleTexture, 0u);
    MakeWorld(0, 0, 2, Red);
    UpdateAndDrawFrame();
    EXPECT_TRUE(Shows(Red, SceneAtWorld(0, 0)));
    EXPECT_TRUE(Shows(Red, Window(480, 360)));
    EXPECT_FALSE(glIsEnabled(GL_MULTISAMPLE));
    // The settings are global and outlive the test, so the sample count is put back, and the
    // second rebuild checks that the multisampled target is gone.
    GameSettings.multisampleCount = 0;
    OnWindowResized(960, 720);
    EXPECT_EQ(MultisampleFramebuffer, 0u);
}

TEST_F(RenderTest, IncompleteSceneFramebufferIsReportedOnStandardOutput) {
    DeleteSceneFramebuffers();
    ::testing::internal::CaptureStdout();
    // An attachment of zero width or height makes a framebuffer incomplete in GL, which is a sure
    // way to get the failure status.
    CreateSceneFramebuffers(0, 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Framebuffer failed to generate, status is : " +
                       std::to_string(GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT) + "\n");
    UpdateAndDrawFrame();  // drawing carries on into it
}

TEST_F(RenderTest, WhilePausedTheCamerasStandStill) {
    SetupCameras(CameraType::None, OffscreenHandlingType::None, false);
    MakeWorld(0, 0, 2, Green);
    UpdateAndDrawFrame();
    GamePaused = true;
    MainCamera().Position = {5, 5};
    // Asks for a new matrix, so that the pause alone is what holds the camera back.
    MainCamera().MatrixDirty = true;
    UpdateAndDrawFrame();
    GamePaused = false;
    // Had the camera moved to (5, 5), the quad would be centred on pixel (300, 180) and this point
    // would be clear.
    EXPECT_TRUE(Shows(Green, SceneAtWorld(0, 0)));
}

class WideWindowRenderTest : public RenderTest {
protected:
    // 2560 / 1080 is about 2.37, wider than 16:9, so the drawn width is limited to 1080 * 16 / 9 =
    // 1920 and 640 columns stay free on the right.
    void SetUp() override { Open(2560, 1080); }
};

TEST_F(WideWindowRenderTest, DrawsSixteenByNineAtTheLeftEdge) {
    EXPECT_FLOAT_EQ(GameSettings.aspectRatio, 16.0f / 9.0f);
    const auto [width, height] = SceneTextureSize();
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);

    MakeWorld(0, 0, 1000, White);  // fills the whole view
    UpdateAndDrawFrame();
    EXPECT_TRUE(Shows(White, Window(5, 540)));
    EXPECT_TRUE(Shows(White, Window(1915, 540)));
    // The picture ends at column 1920: 1915 is still inside, 1925 already in the unused part.
    EXPECT_TRUE(Shows(WindowBlack, Window(1925, 540)));
    EXPECT_TRUE(Shows(WindowBlack, Window(2555, 540)));
}

class MissingHudVertexTest : public RenderTest {
protected:
    void SetUp() override {
        // The capture has to exist before Open, since the shader errors are raised while the
        // renderer starts. It is released after the base teardown for the same reason.
        capture_ = std::make_unique<ErrorCapture>();
        Open(960, 720, false);
    }
    void TearDown() override {
        RenderTest::TearDown();
        capture_.reset();
    }
    std::unique_ptr<ErrorCapture> capture_;
};

TEST_F(MissingHudVertexTest, EveryScreenProgramFailsOnceAndTheWorldStillDraws) {
    EXPECT_EQ(capture_->Count("Given file does not exist"), 11);
    EXPECT_EQ(capture_->Count("Could not compile vertex shader."), 11);
    // The fragment stages are intact, so the vertex stage alone makes these programs fail.
    EXPECT_EQ(capture_->Count("Could not compile fragment shader."), 0);
    EXPECT_TRUE(capture_->Has("Given file does not exist", "src\\Shader", 244));
    EXPECT_TRUE(capture_->Has("Could not compile vertex shader.", "src\\Shader", 182));
    for (int i = 0; i < EnumValue(GLSL_ShaderType::Last); ++i) {
        // Odd indices are the programs that use the HUD vertex stage. A program that could not be
        // built has the handle 0.
        const bool screen = i % 2 == 1;
        EXPECT_EQ(ShaderProgram(static_cast<GLSL_ShaderType>(i)) == 0, screen) << "program " << i;
    }
    MakeWorld(0, 0, 2, Green);
    Make(Layer::Hud1, 0.5, 0, 0.1, Red);
    UpdateAndDrawFrame();
    EXPECT_TRUE(Shows(Green, SceneAtWorld(0, 0)));
    // The HUD quad would be centred on this pixel; with its program missing nothing is drawn
    // there, while the world quad is unaffected.
    EXPECT_TRUE(Shows(Clear, Scene(480 + 180, 360)));
}

}  // namespace
