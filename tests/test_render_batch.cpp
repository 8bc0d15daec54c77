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

#include "Component.h"
#include "Draw.h"
#include "EffectDraw.h"
#include "GlContext.h"
#include "MergedDrawScene.h"
#include "Object.h"
#include "OverlayTextureComponent.h"
#include "ParticleEmitter.h"
#include "ShaderEffects.h"
#include "TextureTable.h"

namespace {

constexpr Texture Red = Texture::DebugBalloon;

class RenderBatchTest : public MergedDrawScene {
protected:
    void WriteArt(RenderTestFolder& folder) override { folder.WriteSolidPng(PathOf(Red), 4, 4, {255, 0, 0, 255}); }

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

}  // namespace
