// Merged particle draws on a real GL 3.1 core context: a scene of
// overlapping translucent particles is drawn once with consecutive particles
// merged into one draw and once with one draw per particle, and the two
// scene framebuffers must agree pixel for pixel.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "render/Camera.h"
#include "render/Draw.h"
#include "render/EffectDraw.h"
#include "base/GameFlags.h"
#include "GlContext.h"
#include "MergedDrawScene.h"
#include "objects/Object.h"
#include "objects/ObjectHooks.h"
#include "render/ParticleEmitter.h"
#include "render/ShaderEffects.h"
#include "core/System.h"
#include "render/TextureTable.h"

namespace {

constexpr Texture TwoCells = Texture::SamsonTackle;  // red | blue

class ParticleBatchTest : public MergedDrawScene {
protected:
    void WriteArt(RenderTestFolder& folder) override {
        std::vector<std::uint8_t> cells(8 * 4 * 4);
        for (int i = 0; i < 8 * 4; ++i) {
            const bool left = i % 8 < 4;
            cells[i * 4 + 0] = left ? 255 : 0;
            cells[i * 4 + 2] = left ? 0 : 255;
            cells[i * 4 + 3] = 255;
        }
        folder.WritePng(PathOf(TwoCells), 8, 4, cells.data());
    }

    void TearDown() override {
        ParticleBatching = true;
        MergedDrawScene::TearDown();
    }

    // An emitter of `count` particles, born in the first frame and then
    // rearranged: overlapping, translucent, of varied colours, with the
    // textures in runs of one to three (white, faint, white, ...).
    static ParticleEmitterData* Scene(Layer layer, int count, double spacing, double size) {
        GameObject* source =
            CreateObject(Plain, layer, 0, CollisionType::Rectangle, false, 0, CollisionLayer::Not_Specified, 0.0, 0.0,
                         1.0, 1.0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0);
        ParticleEmitterData* e = CreateParticleEmitter(source, ParticleType::None, static_cast<std::uint32_t>(count),
                                                       1000.0f, count, {0.0, 0.0}, 0.0f);
        UpdateAndDrawFrame();
        const Texture textures[] = {Plain, Plain, Faint, Plain, Faint, Faint, Faint};
        for (int i = 0; i < count; ++i) {
            Particle& p = e->Slots[static_cast<std::size_t>(i)];
            EXPECT_TRUE(p.Alive);
            p.Position = {spacing * (i - count / 2), 0.3 * spacing * (i % 3 - 1)};
            p.Scale = {size, size * (1.0 + 0.1 * (i % 4))};
            p.Rotation = 0.2 * i;
            p.Color = {(i * 37 % 256) / 255.0f, (i * 91 % 256) / 255.0f, (i * 53 % 256) / 255.0f,
                       0.25f + 0.05f * static_cast<float>(i % 10)};
            p.TextureSlot = textures[i % 7];
        }
        return e;
    }

    static std::vector<std::uint8_t> DrawScene() {
        UpdateAndDrawFrame();
        return ReadFramebuffer(SceneFramebuffer, 0, 0, Width, Height);
    }
};

TEST_F(ParticleBatchTest, MergedDrawsPaintWhatOneDrawPerParticlePaints) {
    ParticleEmitterData* world = Scene(Layer::NormalLayerFront, 21, 0.9, 3.0);
    ParticleEmitterData* hud = Scene(Layer::Hud1, 14, 0.08, 0.3);
    // A shader effect in the middle of the world run ends it and starts a new one after it.
    Particle& wrapped = world->Slots[10];
    wrapped.TextureSlot = TwoCells;
    static_cast<TextureWrapData*>(AddParticleComponent(wrapped, ComponentType::TextureWrapEffect)->data)->TileWidth =
        1.0;
    // A particle that only fades keeps its run going.
    AddParticleComponent(world->Slots[4], ComponentType::ColorChanger);

    ParticleBatching = true;
    const std::vector<std::uint8_t> merged = DrawScene();
    EXPECT_NE(world->Batch.vertexBuffer, 0u) << "the world particles went through merged draws";
    EXPECT_NE(hud->Batch.vertexBuffer, 0u) << "the screen particles went through merged draws";

    ParticleBatching = false;
    const std::vector<std::uint8_t> single = DrawScene();

    int painted = 0, differing = 0;
    for (std::size_t i = 0; i < merged.size(); ++i) {
        if (std::abs(merged[i] - single[i]) > 1 && differing++ < 5)
            ADD_FAILURE() << "pixel " << i / 4 % Width << ", " << i / 4 / Width << " channel " << i % 4 << ": "
                          << int(merged[i]) << " merged, " << int(single[i]) << " one by one";
        if (i % 4 == 3 && single[i] != 0) ++painted;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(painted, Width * Height / 10) << "the scene covers a good part of the view";
}

}  // namespace
