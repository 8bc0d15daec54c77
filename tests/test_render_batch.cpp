// Merged object quads on a real GL 3.1 core context: a scene of plain
// objects in interleaved texture runs, mixed with objects that draw more
// than their own quad, is drawn once with consecutive object quads merged
// and once with one draw per object; the scene and window framebuffers must
// agree.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "objects/Component.h"
#include "render/Draw.h"
#include "render/EffectDraw.h"
#include "GlContext.h"
#include "MergedDrawScene.h"
#include "objects/Object.h"
#include "render/OverlayTextureComponent.h"
#include "render/ParticleEmitter.h"
#include "render/ShaderEffects.h"
#include "render/Texture.h"
#include "render/TextureLayers.h"
#include "render/TextureTable.h"

namespace {

constexpr Texture Red = Texture::DebugBalloon;

// Six patterned 8 x 8 slots (more than an array first holds), one image too
// large for a layer and one slot whose file is missing.
constexpr Texture Patterned[] = {Texture::LevelElement_Block_ob,      Texture::LevelElement_Block_la,
                                 Texture::LevelElement_Block_di,      Texture::LevelElement_Block_da,
                                 Texture::LevelElement_MetalBlock_ob, Texture::LevelElement_MetalBlock_la};
constexpr Texture Large = Texture::LevelElement_MetalBlock_di;
constexpr Texture Missing = Texture::LevelElement_MetalBlock_da;

// A two-colour checker with one odd corner pixel, so a flipped, shifted or
// wrongly chosen image shows.
std::vector<std::uint8_t> Checker(int size, int seed) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size) * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            std::uint8_t* p = &rgba[static_cast<std::size_t>(y * size + x) * 4];
            const bool dark = ((x / 2) + (y / 2)) % 2 == 0;
            p[0] = static_cast<std::uint8_t>(dark ? 40 * seed : 255 - 30 * seed);
            p[1] = static_cast<std::uint8_t>(dark ? 200 - 20 * seed : 60 + 25 * seed);
            p[2] = static_cast<std::uint8_t>(x == size - 1 && y == 0 ? 255 : 90);
            p[3] = static_cast<std::uint8_t>(dark ? 255 : 160);
        }
    return rgba;
}

class RenderBatchTest : public MergedDrawScene {
protected:
    void WriteArt(RenderTestFolder& folder) override {
        folder.WriteSolidPng(PathOf(Red), 4, 4, {255, 0, 0, 255});
        for (int i = 0; i < 6; ++i) folder.WritePng(PathOf(Patterned[i]), 8, 8, Checker(8, i).data());
        folder.WritePng(PathOf(Large), 600, 600, Checker(600, 3).data());
    }

    void TearDown() override {
        ObjectQuadBatching = true;
        MergedDrawScene::TearDown();
    }

    // `count` overlapping translucent objects of varied colours along a row,
    // the textures in runs of one to three (white, faint, white, ...).
    static std::vector<GameObject*> Row(Layer layer, int count, double y, double spacing, double size) {
        const Texture textures[] = {Plain, Plain, Faint, Plain, Faint, Faint, Faint};
        std::vector<GameObject*> row;
        for (int i = 0; i < count; ++i) {
            row.push_back(CreateObject(textures[i % 7], layer, 0, CollisionType::Rectangle, false, 0,
                                       CollisionLayer::Not_Specified, spacing * (i - count / 2),
                                       y + 0.3 * spacing * (i % 3 - 1), size, size * (1.0 + 0.1 * (i % 4)),
                                       (i * 37 % 256) / 255.0f, (i * 91 % 256) / 255.0f, (i * 53 % 256) / 255.0f,
                                       0.25f + 0.05f * static_cast<float>(i % 10), 0.2 * i));
        }
        return row;
    }

    struct Frame {
        std::vector<std::uint8_t> scene, window;
    };
    static std::vector<std::uint8_t> Read(GLuint framebuffer) {
        return ReadFramebuffer(framebuffer, 0, 0, Width, Height);
    }
    static Frame DrawScene() {
        UpdateAndDrawFrame();
        return Frame{Read(SceneFramebuffer), Read(0)};
    }
};

int CountDifferences(const std::vector<std::uint8_t>& merged, const std::vector<std::uint8_t>& single,
                     const char* which) {
    int differing = 0;
    for (std::size_t i = 0; i < merged.size(); ++i) {
        if (std::abs(merged[i] - single[i]) > 1 && differing++ < 5)
            ADD_FAILURE() << which << " pixel " << i / 4 % MergedDrawScene::Width << ", " << i / 4 / MergedDrawScene::Width << " channel " << i % 4
                          << ": " << int(merged[i]) << " merged, " << int(single[i]) << " one by one";
    }
    return differing;
}

int CountPainted(const std::vector<std::uint8_t>& pixels) {
    int painted = 0;
    for (std::size_t i = 3; i < pixels.size(); i += 4) painted += pixels[i] != 0;
    return painted;
}

TEST_F(RenderBatchTest, MergedObjectQuadsPaintWhatOneDrawPerObjectPaints) {
    Row(Layer::NormalLayerBack, 17, 4.0, 1.3, 4.0);
    std::vector<GameObject*> front = Row(Layer::NormalLayerFront, 21, -2.0, 1.1, 3.5);
    Row(Layer::Hud1, 12, 0.0, 0.1, 0.35);
    Row(Layer::OutsideOfFrameBufferObject1, 9, -0.6, 0.12, 0.3);

    // In the middle of the front row: a shader effect, overlays behind and
    // in front, and a particle emitter, each between runs of plain objects.
    AddComponent(front[5], ComponentType::StaticEffect);
    auto* behind = static_cast<OverlayTextureData*>(AddComponent(front[9], ComponentType::OverlayTexture)->data);
    behind->OverlayTextureSlot = Red;
    behind->OverlayColor = {1.0f, 1.0f, 1.0f, 0.6f};
    behind->ScaleAddX = 2.0;
    auto* ahead = static_cast<OverlayTextureData*>(AddComponent(front[9], ComponentType::OverlayTexture)->data);
    ahead->OverlayTextureSlot = Faint;
    ahead->OverlayOffsetY = 1.0;
    ahead->InFront = true;
    CreateParticleEmitter(front[14], ParticleType::None, 4, 1000.0f, 4, {0.5, 0.5}, 0.0f);
    UpdateAndDrawFrame();  // the particles are born

    ObjectQuadBatching = true;
    const Frame merged = DrawScene();
    EXPECT_NE(ObjectBatchVertexBuffer(), 0u) << "the plain objects went through merged draws";
    ObjectQuadBatching = false;
    const Frame single = DrawScene();

    EXPECT_EQ(CountDifferences(merged.scene, single.scene, "scene"), 0);
    EXPECT_EQ(CountDifferences(merged.window, single.window, "window"), 0);
    EXPECT_GT(CountPainted(single.scene), Width * Height / 10) << "the scene covers a good part of the view";
}

// Quads whose textures are layers of one array are drawn together; an image
// too large for a layer and a slot without image go through their own
// textures. Either way the picture is the one the slots' own textures paint.
TEST_F(RenderBatchTest, LayeredTexturesPaintWhatTheSlotsOwnTexturesPaint) {
    const Texture cycle[] = {Patterned[0], Patterned[1], Patterned[2], Large,        Patterned[3],
                             Patterned[4], Missing,      Patterned[5], Patterned[5], Patterned[0]};
    for (int i = 0; i < 40; ++i)
        CreateObject(cycle[i % 10], Layer::NormalLayerFront, 0, CollisionType::Rectangle, false, 0,
                     CollisionLayer::Not_Specified, -9.0 + 2.1 * (i % 9), -6.0 + 2.9 * (i / 9), 2.6, 2.6 + 0.3 * (i % 3),
                     1.0f, 1.0f - 0.02f * i, 1.0f, 0.9f, 0.3 * i);
    // Layers are made where nothing is being drawn: at the next frame's start.
    EXPECT_EQ(PreparedTextureLayerOf(Patterned[0]).array, 0u);

    ObjectQuadBatching = true;
    const Frame merged = DrawScene();
    ObjectQuadBatching = false;
    const Frame single = DrawScene();

    EXPECT_EQ(CountDifferences(merged.scene, single.scene, "scene"), 0);
    EXPECT_EQ(CountDifferences(merged.window, single.window, "window"), 0);
    const GLuint array = PreparedTextureLayerOf(Patterned[0]).array;
    EXPECT_NE(array, 0u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(TextureLayerOf(Patterned[i]).array, array) << "one array holds every 8 x 8 slot";
        EXPECT_EQ(TextureLayerOf(Patterned[i]).layer, static_cast<float>(i)) << "layers in first-use order";
    }
    EXPECT_EQ(TextureLayerOf(Large).array, 0u);
    EXPECT_EQ(TextureLayerOf(Missing).array, 0u);
}

// Pictures preloaded ahead of use that the screen does not show are let go;
// what it shows stays. A slot released and loaded again on its next draw
// paints exactly what it painted before, through its array layer again.
TEST_F(RenderBatchTest, ReleasedSlotsLoadAgainAndPaintTheSamePixels) {
    const std::uint64_t bytesBefore = DecodedImageBytesInUse();
    for (Texture slot : Patterned) PreloadTexture(slot);
    PreloadTexture(Large);
    const Texture shown[] = {Patterned[0], Patterned[1], Large, Patterned[2]};
    for (int i = 0; i < 24; ++i)
        CreateObject(shown[i % 4], Layer::NormalLayerFront, 0, CollisionType::Rectangle, false, 0,
                     CollisionLayer::Not_Specified, -9.0 + 2.3 * (i % 8), -5.0 + 3.1 * (i / 8), 2.8, 2.4, 1.0f,
                     1.0f - 0.03f * i, 1.0f, 0.85f, 0.4 * i);

    EXPECT_EQ(ReleasePreloadedTexturesNotOnScreen(true), 3) << "the three patterns no object shows";
    for (int i = 3; i < 6; ++i) EXPECT_FALSE(IsTextureLoaded(Patterned[i]));
    for (Texture slot : shown) {
        EXPECT_TRUE(IsTextureLoaded(slot));
        EXPECT_FALSE(IsTexturePreloadedOnly(slot)) << "kept for good once a screen shows it";
    }
    EXPECT_EQ(DecodedImageBytesInUse() - bytesBefore, 3u * 8 * 8 * 4 + 600u * 600 * 4);
    ObjectQuadBatching = true;
    const Frame before = DrawScene();
    EXPECT_NE(PreparedTextureLayerOf(Patterned[0]).array, 0u);

    for (Texture slot : shown) ReleaseTexture(slot);
    EXPECT_EQ(DecodedImageBytesInUse(), bytesBefore);
    EXPECT_FALSE(IsTextureLoaded(Patterned[0]));
    EXPECT_EQ(PreparedTextureLayerOf(Patterned[0]).array, 0u) << "the layer went with the slot";
    const Frame reloaded = DrawScene();  // loads the slots again, from their own textures
    const Frame relayered = DrawScene(); // and through their layers again
    EXPECT_TRUE(IsTextureLoaded(Patterned[0]));
    EXPECT_NE(PreparedTextureLayerOf(Patterned[1]).array, 0u);
    EXPECT_EQ(PreparedTextureLayerOf(Patterned[1]).layer, 1.0f) << "the arrays were packed again";

    EXPECT_EQ(CountDifferences(reloaded.scene, before.scene, "scene"), 0);
    EXPECT_EQ(CountDifferences(reloaded.window, before.window, "window"), 0);
    EXPECT_EQ(CountDifferences(relayered.window, before.window, "window"), 0);
    EXPECT_GT(CountPainted(before.window), Width * Height / 10);
}

}  // namespace
