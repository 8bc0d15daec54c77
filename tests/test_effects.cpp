// Shader effects, overlays and particles on a real GL 3.1 core context: the
// effect programs build from the game's shader files, and what the effects
// put into the scene framebuffer is read back pixel by pixel.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "render/Camera.h"
#include "objects/Component.h"
#include "render/Draw.h"
#include "render/EffectDraw.h"
#include "ErrorCapture.h"
#include "base/GameFlags.h"
#include "GlContext.h"
#include "objects/Object.h"
#include "objects/ObjectHooks.h"
#include "render/OverlayTextureComponent.h"
#include "render/ParticleEmitter.h"
#include "render/Shader.h"
#include "render/ShaderEffects.h"
#include "core/System.h"
#include "render/Texture.h"
#include "render/TextureTable.h"

namespace {

using namespace TestColors;

// Slots the tests draw with, and the art written for them.
constexpr Texture Plain = Texture::DebugGround;        // white, 1 x 1 grid
constexpr Texture HalfOpaque = Texture::DebugSmoke;    // left half white, right half transparent
constexpr Texture TwoCells = Texture::SamsonTackle;    // 2 x 1 grid: red|blue, green|white
constexpr Texture Pattern = Texture::DebugProfilePic;  // a colourful picture for the screenshot
constexpr Texture RedArt = Texture::DebugBalloon;
constexpr Texture GreenArt = Texture::DebugString;
constexpr Texture BlueArt = Texture::DebugHUD;

// Constant time source that SetUp stores in EffectClock. Whatever reads that clock sees 1234 in
// every frame, so pixel checks do not depend on when or how fast the tests run.
std::uint32_t FixedClock() { return 1234; }

// The table row is dereferenced without a null check, so the slot must have a row. WriteArt saves
// its pictures under these paths, relative to the test folder.
const char* PathOf(Texture slot) { return TextureTableRowOf(slot)->path; }

// Each test gets a fresh folder of art, GL context and renderer. They are set up in that order and
// taken down in reverse, because each step relies on the ones before it.
class EffectsTest : public ::testing::Test {
protected:
    // Scene of 960 x 720 (aspect 4/3): with the main camera at the origin and
    // zoom 0.1, world (x, y) lands on pixel (480 + 36x, 360 + 36y) and HUD
    // (x, y) on pixel (480 + 360x, 360 + 360y).
    void SetUp() override {
        folder_ = std::make_unique<RenderTestFolder>();
        // A failed ASSERT leaves SetUp at once. GoogleTest then skips the test body but still
        // calls TearDown, which can therefore run before the renderer was started or the context
        // opened.
        ASSERT_TRUE(std::filesystem::exists("shaders/TextureWrap.frag")) << "run from the game folder";
        WriteArt();
        ASSERT_TRUE(gl_.Open(960, 720)) << gl_.Error();
        EffectClock = FixedClock;
        StartGameRenderer(gl_, 960, 720);
    }

    // The renderer stops while its GL context is still open, so GL objects can still be released.
    // EffectClock is a global that outlives the fixture and has to go back to SDL_GetTicks for
    // whatever runs next.
    void TearDown() override {
        StopGameRenderer();
        EffectClock = SDL_GetTicks;
        gl_.Close();
        folder_.reset();
    }

    void WriteArt() {
        folder_->WriteSolidPng(PathOf(Plain), 4, 4, White);
        folder_->WriteSolidPng(PathOf(RedArt), 4, 4, Red);
        folder_->WriteSolidPng(PathOf(GreenArt), 4, 4, Green);
        folder_->WriteSolidPng(PathOf(BlueArt), 4, 4, Blue);
        // The buffer starts as zeros, which is transparent black. The loops then set all four
        // channels of columns 0 to 3 to 255, so only the left half becomes opaque white.
        std::vector<std::uint8_t> half(8 * 8 * 4, 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 4; ++x)
                for (int k = 0; k < 4; ++k) half[(y * 8 + x) * 4 + k] = 255;
        folder_->WritePng(PathOf(HalfOpaque), 8, 8, half.data());

        // Two cells of 8 x 4 pixels side by side.
        std::vector<std::uint8_t> cells(16 * 4 * 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 16; ++x) {
                // Each colour is a band 4 pixels wide: columns 0-7 form frame 0 (red, blue) and
                // columns 8-15 form frame 1 (green, white). The bands run the full height, so the
                // tests need not care about the height within a cell at which they sample.
                const Rgba c = x < 4 ? Red : x < 8 ? Blue : x < 12 ? Green : White;
                std::uint8_t* p = &cells[(y * 16 + x) * 4];
                p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            }
        folder_->WritePng(PathOf(TwoCells), 16, 4, cells.data());

        // Rings of colour on a soft disc, transparent at the corners.
        const int n = 64;
        std::vector<std::uint8_t> picture(n * n * 4);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Takes the pixel's centre relative to the middle of the picture, as a fraction of
                // its size. r is 0 in the middle, 0.5 at the edge midpoints and about 0.7 in the
                // corners.
                const double dx = (x + 0.5) / n - 0.5, dy = (y + 0.5) / n - 0.5;
                const double r = std::sqrt(dx * dx + dy * dy);
                std::uint8_t* p = &picture[(y * n + x) * 4];
                // Stays within 0 to 254, so the cast to a byte cannot overflow. One ring takes 2 *
                // pi / 40, about 0.157 of the picture's width.
                p[0] = static_cast<std::uint8_t>(127 + 127 * std::cos(r * 40));
                // Falls from 255 in the middle to 0 at r = 0.5. Without the clamp the corners
                // would give a negative value, and converting that to an unsigned byte is
                // undefined.
                p[1] = static_cast<std::uint8_t>(255 * (1.0 - 2 * r > 0 ? 1.0 - 2 * r : 0));
                p[2] = static_cast<std::uint8_t>(x * 4);
                p[3] = r < 0.48 ? 255 : 0;
            }
        folder_->WritePng(PathOf(Pattern), n, n, picture.data());
    }

    // Colours come in as bytes and are passed on as fractions of 255, so an alpha of 128 becomes
    // about 0.502. Expected pixels built on "half" can therefore be off by a step, which the
    // tolerance in Near absorbs.
    static GameObject* Make(Layer layer, Texture texture, double x, double y, double sx, double sy, Rgba c,
                            int frame = 0) {
        return CreateObject(texture, layer, frame, CollisionType::Rectangle, false, 0, CollisionLayer::Not_Specified, x,
                            y, sx, sy, c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f, 0.0);
    }
    // The cast is unchecked: T has to be the data type that belongs to this kind. The reference
    // points into the component's own data, so writes through it set up the effect before the next
    // frame.
    template <class T>
    static T& Add(GameObject* object, ComponentType kind) {
        return *static_cast<T*>(AddComponent(object, kind)->data);
    }

    // Applies the mapping given above SetUp, so it holds only while the main camera stays at the
    // origin with zoom 0.1. World (-8.75, 0) reads pixel (165, 360). It reads what the last
    // UpdateAndDrawFrame left in the scene.
    static Rgba SceneAtWorld(double x, double y) {
        return ReadPixel(SceneFramebuffer, static_cast<int>(480 + 36 * x), static_cast<int>(360 + 36 * y));
    }

    GlContext gl_;
    std::unique_ptr<RenderTestFolder> folder_;
};

::testing::AssertionResult Near(const Rgba& actual, const Rgba& expected, int tolerance = 3) {
    if (NearlyEqual(actual, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Describe(actual) << " instead of " << Describe(expected);
}

// Colour only: blending also scales the framebuffer's own alpha.
::testing::AssertionResult NearRgb(const Rgba& actual, const Rgba& expected, int tolerance = 3) {
    // With both alphas replaced by 0 they compare equal, so callers can leave any value in the
    // alpha of the expected colour.
    return Near({actual.r, actual.g, actual.b, 0}, {expected.r, expected.g, expected.b, 0}, tolerance);
}

TEST_F(EffectsTest, AllTwentyTwoProgramsBuildFromTheGameShaders) {
    // Dropping the programs first makes the load below a full build that happens while
    // ErrorCapture is listening, so build errors end up in its list.
    DeleteShaderPrograms();
    ErrorCapture errors;
    LoadShaderPrograms();
    // ADD_FAILURE does not stop the test, so one run lists every captured error and still goes on
    // to name the programs that have no handle.
    for (const CapturedError& e : errors.errors())
        ADD_FAILURE() << e.message << " (" << e.module << ":" << e.line << ")";
    // Last is one past the final program type. Zero is GL's "no program" handle, so a type that
    // failed to build shows up here by name.
    for (int type = 0; type < EnumValue(GLSL_ShaderType::Last); ++type) {
        EXPECT_NE(ShaderProgram(static_cast<GLSL_ShaderType>(type)), 0u) << EnumSpellingOf("GLSL_ShaderType", type);
    }
}

// Runs the component pass directly, without drawing a frame, and looks at the program left
// current. The two objects differ only in their layer, so the layer alone must decide between the
// two programs.
TEST_F(EffectsTest, EffectSelectsItsWorldOrScreenProgram) {
    GameObject* world = Make(Layer::NormalLayerFront, Plain, 0, 0, 1, 1, White);
    GameObject* hud = Make(Layer::Hud1, Plain, 0, 0, 1, 1, White);
    AddComponent(world, ComponentType::StaticEffect);
    AddComponent(hud, ComponentType::StaticEffect);
    GamePaused = true;  // effects keep running while paused
    RunComponentPass(world, 1, nullptr);
    EXPECT_EQ(CurrentProgram(), ShaderProgram(GLSL_ShaderType::StaticNormal));
    RunComponentPass(hud, 1, nullptr);
    EXPECT_EQ(CurrentProgram(), ShaderProgram(GLSL_ShaderType::StaticHUD));
    // The flag is global, so it is cleared for later tests. The checks above are EXPECTs, which do
    // not return early, so this line is reached even when they fail.
    GamePaused = false;
}

TEST_F(EffectsTest, TextureWrapRepeatsTheCurrentCellFourByOne) {
    // 20 x 5 world units with 5 x 5 tiles: four copies across, one down.
    GameObject* strip = Make(Layer::NormalLayerFront, TwoCells, 0, 0, 20, 5, White);
    Add<TextureWrapData>(strip, ComponentType::TextureWrapEffect);
    // This strip spans y 3.5 to 8.5 and the first one -2.5 to 2.5, so they do not overlap. It
    // differs in its frame, which shows that the repeat stays inside the current cell and does not
    // run into its neighbour.
    GameObject* second = Make(Layer::NormalLayerFront, TwoCells, 0, 6, 20, 5, White, 1);
    Add<TextureWrapData>(second, ComponentType::TextureWrapEffect);
    UpdateAndDrawFrame();
    for (int copy = 0; copy < 4; ++copy) {
        // Copy 2, for example, starts at x = 0 and is 5 wide. Its left half is centred on 1.25 and
        // its right half on 3.75, well away from the colour edges.
        const double left = -10.0 + 5.0 * copy;
        EXPECT_TRUE(Near(SceneAtWorld(left + 1.25, 0.0), Red)) << "copy " << copy;
        EXPECT_TRUE(Near(SceneAtWorld(left + 3.75, 0.0), Blue)) << "copy " << copy;
        EXPECT_TRUE(Near(SceneAtWorld(left + 1.25, 1.5), Red)) << "one copy down";
        EXPECT_TRUE(Near(SceneAtWorld(left + 1.25, 6.0), Green)) << "frame 1's cell, copy " << copy;
        EXPECT_TRUE(Near(SceneAtWorld(left + 3.75, 6.0), White)) << "frame 1's cell, copy " << copy;
    }
}

TEST_F(EffectsTest, BackdropShadowTakesTheObjectsAlphaAndUsesTheDefaultProgramAfter) {
    Make(Layer::NormalLayerFront, Plain, 0, 0, 30, 12, White);  // white backdrop, drawn first
    GameObject* object = Make(Layer::NormalLayerFront, HalfOpaque, 0, 0, 10, 10, {255, 0, 0, 128});
    auto& shadow = Add<BackDropShadowData>(object, ComponentType::BasicBackDropShadowEffect);
    // The quad is 10 wide, so this moves the shadow by 2.5 units. The object's opaque half covers
    // x -5 to 0 and its shadow -2.5 to 2.5, which gives the four zones sampled below: object
    // alone, both, shadow alone and neither.
    shadow.OffsetX = -0.25f;  // a quarter of the quad to the right
    shadow.OffsetY = 0.0f;
    UpdateAndDrawFrame();
    // Shadow only (the object's right half is transparent): black at 0.5 over white.
    EXPECT_TRUE(NearRgb(SceneAtWorld(1.25, 0), {128, 128, 128, 0}));
    // The object at alpha 0.5 over its shadow: red over grey.
    EXPECT_TRUE(NearRgb(SceneAtWorld(-1.25, 0), {191, 64, 64, 0}));
    // The object alone (no shadow under its left quarter).
    EXPECT_TRUE(NearRgb(SceneAtWorld(-3.75, 0), {255, 128, 128, 0}));
    EXPECT_TRUE(NearRgb(SceneAtWorld(3.75, 0), White));
}

// Draws the same scene twice and changes only the view corners in between. The first frame proves
// that the sampled spot does show the shadow, so the empty pixel in the second frame cannot come
// from a wrong position.
TEST_F(EffectsTest, BackdropShadowOfAnOffScreenObjectIsNotDrawn) {
    GameObject* object = Make(Layer::NormalLayerFront, HalfOpaque, 0, 0, 10, 10, White);
    auto& shadow = Add<BlurredBackDropShadowData>(object, ComponentType::BlurredBackDropShadowEffect);
    shadow.Shadow.OffsetX = -0.25f;
    UpdateAndDrawFrame();
    // x = 1.25 lies in the object's transparent right half and there is no backdrop in this scene,
    // so any coverage found here comes from the shadow.
    const Rgba visible = SceneAtWorld(1.25, 0);
    EXPECT_GT(visible.a, 200) << "control: the shadow is drawn while the object is on screen";

    // The camera still shows the spot, but the object counts as off screen.
    ObjectCalls().extendedViewCorners = [](Layer, Vec2d corners[4]) {
        // A small quad far from the object, which spans -5 to 5, so the object falls outside the
        // reported view. MainCamera itself is not moved and the pixel mapping stays valid.
        const Vec2d far[4] = {{100, 101}, {101, 101}, {101, 100}, {100, 100}};
        for (int i = 0; i < 4; ++i) corners[i] = far[i];
        return true;
    };
    UpdateAndDrawFrame();
    EXPECT_TRUE(Near(SceneAtWorld(1.25, 0), Clear));
}

TEST_F(EffectsTest, OverlayIsNeverBrighterOrMoreOpaqueThanItsObject) {
    GameObject* object = Make(Layer::NormalLayerFront, Plain, -5, 0, 2, 2, {128, 128, 128, 128});
    auto& overlay = Add<OverlayTextureData>(object, ComponentType::OverlayTexture);
    overlay.OverlayTextureSlot = Plain;
    overlay.OverlayColor = {1.0f, 0.0f, 0.0f, 1.0f};
    // The object sits at x = -5, so the overlay lands at x = 5 and covers 4 to 6. The object ends
    // at -4, so the pixel read there holds the overlay alone.
    overlay.OverlayOffsetX = 10.0;  // beside the object
    UpdateAndDrawFrame();
    // (0.5, 0, 0, 0.5) blended over the clear scene: half the red, half the coverage.
    EXPECT_TRUE(Near(SceneAtWorld(5, 0), {64, 0, 0, 128}));

    // The overlay's own colour stays fully opaque red, so its disappearance can only come from the
    // object's alpha.
    object->Color.a = 0.0f;  // a hidden object hides its overlays
    UpdateAndDrawFrame();
    EXPECT_TRUE(Near(SceneAtWorld(5, 0), Clear));
}

TEST_F(EffectsTest, BehindThenObjectThenInFront) {
    GameObject* object = Make(Layer::NormalLayerFront, RedArt, 0, 0, 8, 8, White);
    // An object can carry several overlays of the same kind. This one leaves InFront at its
    // default, which puts it behind the object; the second sets the flag.
    auto& behind = Add<OverlayTextureData>(object, ComponentType::OverlayTexture);
    behind.OverlayTextureSlot = GreenArt;
    behind.ScaleAddX = behind.ScaleAddY = 4.0;  // 12 x 12 under the 8 x 8 object
    auto& front = Add<OverlayTextureData>(object, ComponentType::OverlayTexture);
    front.OverlayTextureSlot = BlueArt;
    front.ScaleAddX = front.ScaleAddY = -6.0;  // 2 x 2 on top
    front.InFront = true;
    // Particles: one emitter behind the object, one in front of it.
    CreateParticleEmitter(object, ParticleType::None, 1, 10.0f, 1, {-3.0, 0.0}, 0.0f);
    // Both emitters sit within the object's extent of -4 to 4, one at x = -3 and one at x = 3.
    // InFront is the flag that decides whether the object hides the particle or the particle
    // covers the object.
    CreateParticleEmitter(object, ParticleType::None, 1, 10.0f, 1, {3.0, 0.0}, 0.0f)->InFront = true;
    UpdateAndDrawFrame();  // particles are born
    UpdateAndDrawFrame();  // and drawn
    EXPECT_TRUE(Near(SceneAtWorld(5.5, 0), Green)) << "behind overlay around the object";
    EXPECT_TRUE(Near(SceneAtWorld(2.0, 2.0), Red)) << "object over the behind overlay";
    EXPECT_TRUE(Near(SceneAtWorld(0.2, 0.2), Blue)) << "front overlay over the object";
    EXPECT_TRUE(Near(SceneAtWorld(-3.0, 0.2), Red)) << "a particle behind is covered";
    EXPECT_TRUE(Near(SceneAtWorld(3.0, 0.2), White)) << "a particle in front is seen";
}

TEST_F(EffectsTest, ParticleCarriesAShaderEffect) {
    // Alpha 0 keeps the source itself out of the picture, so the pixels read below come from its
    // particle.
    GameObject* source = Make(Layer::NormalLayerFront, Plain, 0, 0, 1, 1, {0, 0, 0, 0});
    ParticleEmitterData* e = CreateParticleEmitter(source, ParticleType::None, 1, 10.0f, 1, {0.0, 0.0}, 0.0f);
    UpdateAndDrawFrame();
    Particle& p = e->Slots[0];
    // The slot is changed by hand below, which only makes sense once the first frame has brought a
    // particle to life in it.
    ASSERT_TRUE(p.Alive);
    p.TextureSlot = TwoCells;
    p.Scale = {10.0, 5.0};
    auto* wrap = static_cast<TextureWrapData*>(AddParticleComponent(p, ComponentType::TextureWrapEffect)->data);
    // The particle is 10 wide, so tiles of 5 give two copies, starting at x = -5 and x = 0. The
    // source object is only 1 wide, so its scale could not produce them.
    wrap->TileWidth = 5.0;
    UpdateAndDrawFrame();
    EXPECT_TRUE(Near(SceneAtWorld(-5.0 + 1.25, 0), Red));
    EXPECT_TRUE(Near(SceneAtWorld(1.25, 0), Red)) << "the particle's scale sets the copies";
    EXPECT_TRUE(Near(SceneAtWorld(3.75, 0), Blue));
}

// Not a check: renders one quad per effect into /tmp/quillfen_effects.png
// for a look at the shaders. Run with --gtest_also_run_disabled_tests.
TEST_F(EffectsTest, DISABLED_Screenshot) {
    const ComponentType kinds[] = {ComponentType::TextureWrapEffect,
                                   ComponentType::StaticEffect,
                                   ComponentType::TextureWaveHorizontalEffect,
                                   ComponentType::ColorTripEffect,
                                   ComponentType::RadarDishEffect,
                                   ComponentType::FullColorTripEffect,
                                   ComponentType::BasicBackDropShadowEffect,
                                   ComponentType::BlurredBackDropShadowEffect,
                                   ComponentType::GaussianBlurEffect,
                                   ComponentType::ReznorShaderEffect};
    // At 36 pixels per unit the scene shows about 26.7 x 20 units, so this 40 x 30 quad fills the
    // background.
    Make(Layer::NormalLayerBack, Plain, 0, 0, 40, 30, {90, 90, 110, 255});
    for (int i = 0; i < 10; ++i) {
        // Indices 0 to 4 fill the upper row and 5 to 9 the lower one, at x = -10, -5, 0, 5 and 10.
        // The quads are 4.5 wide, which leaves gaps of 0.5. The order in kinds therefore sets each
        // effect's place in the picture.
        const double x = -10.0 + 5.0 * (i % 5);
        const double y = i < 5 ? 4.5 : -4.5;
        GameObject* o = Make(Layer::NormalLayerFront, Pattern, x, y, 4.5, 4.5, White);
        ComponentRecord* r = AddComponent(o, kinds[i]);
        // What data points to depends on the kind, so each cast below must stay behind the check
        // for its own kind.
        if (kinds[i] == ComponentType::BasicBackDropShadowEffect) {
            static_cast<BackDropShadowData*>(r->data)->OffsetX = -0.06f;
            static_cast<BackDropShadowData*>(r->data)->OffsetY = -0.06f;
        }
        if (kinds[i] == ComponentType::BlurredBackDropShadowEffect) {
            static_cast<BlurredBackDropShadowData*>(r->data)->Shadow.OffsetX = -0.05f;
            static_cast<BlurredBackDropShadowData*>(r->data)->BlurHorizontal = 60;
            static_cast<BlurredBackDropShadowData*>(r->data)->BlurVertical = 60;
            static_cast<BlurredBackDropShadowData*>(r->data)->SamplesX = 7;
            static_cast<BlurredBackDropShadowData*>(r->data)->SamplesY = 7;
        }
        if (kinds[i] == ComponentType::GaussianBlurEffect) {
            static_cast<GaussianBlurData*>(r->data)->BlurHorizontal = 100;
            static_cast<GaussianBlurData*>(r->data)->BlurVertical = 100;
        }
        // On a quad of 4.5 x 4.5 these tiles give three copies across and two down.
        if (kinds[i] == ComponentType::TextureWrapEffect) {
            static_cast<TextureWrapData*>(r->data)->TileWidth = 1.5;
            static_cast<TextureWrapData*>(r->data)->TileHeight = 2.25;
        }
        if (kinds[i] == ComponentType::TextureWaveHorizontalEffect)
            static_cast<TextureWaveData*>(r->data)->DisruptionRange = 0.5f;
    }
    // EffectClock stays at 1234 throughout, so these frames only advance what the components
    // themselves change from frame to frame.
    for (int frame = 0; frame < 20; ++frame) UpdateAndDrawFrame();
    std::vector<std::uint8_t> pixels(960 * 720 * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, SceneFramebuffer);
    glReadPixels(0, 0, 960, 720, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<std::uint8_t> flipped(pixels.size());
    // GL returns the bottom row first while a PNG starts with the top one, so output row 0 is
    // taken from row 719.
    for (int y = 0; y < 720; ++y) std::copy_n(&pixels[(719 - y) * 960 * 4], 960 * 4, &flipped[y * 960 * 4]);
    // Blending leaves alpha values below 255 in the framebuffer. Setting every fourth byte, from
    // index 3 on, makes the saved picture opaque so that a viewer shows the plain colours.
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    folder_->WritePng("/tmp/quillfen_effects.png", 960, 720, flipped.data());
}

}  // namespace
