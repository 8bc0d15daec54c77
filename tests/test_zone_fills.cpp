// Zones of one kind that overlap or touch are drawn once over their union:
// the compiled level hides the zones' own quads (their physics stays) and
// lays non-overlapping pieces; on real GL the union shows one even tint,
// with no darker band where two zones overlap or line where they meet.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GlContext.h"
#include "base/SaveFolders.h"
#include "levels/LevelLoad.h"
#include "objects/Component.h"
#include "objects/Object.h"
#include "render/Camera.h"
#include "render/Draw.h"
#include "render/ShaderEffects.h"
#include "render/TextureTable.h"

namespace {

namespace fs = std::filesystem;
using namespace TestColors;

// Water A (0..10 x 0..6) overlapped by water B (8..18 x 0..4), which water C
// (18..24 x 0..8) touches; a bubble vent (another kind) inside A, and a
// lone water zone far off. Their union is 140 square units.
const char* const kZones = R"(developer
object
  layer NormalLayerBack
  texture DebugGround
  position 12 4
  scale 60 40
  color 0.5 0.5 0.5 1
  collidable 0
  ghost 1
end
object
  layer NormalLayerFront2
  texture OctopusGarden_Lights
  position 5 3
  scale 10 6
  color 0.2 0.4 1 0.5
  collision Environment
  component EnvironmentEffect WaterPhysics 0 0
  component TextureWrapEffect 4 4
end
object
  layer NormalLayerFront2
  texture OctopusGarden_Lights
  position 13 2
  scale 10 4
  color 0.2 0.4 1 0.5
  collision Environment
  component EnvironmentEffect WaterPhysics 0 0
  component TextureWrapEffect 4 4
end
object
  layer NormalLayerFront2
  texture OctopusGarden_Lights
  position 21 4
  scale 6 8
  color 0.2 0.4 1 0.5
  collision Environment
  component EnvironmentEffect WaterPhysics 0 0
  component TextureWrapEffect 3 3
end
object
  layer NormalLayerFront2
  texture OctopusGarden_Bubble
  position 2 3
  scale 6 2
  rotation 1.5707963705062866
  color 0.7 0.9 1 0.15
  collision Environment
  component EnvironmentEffect Bubble 220 16
end
object
  layer NormalLayerFront2
  texture OctopusGarden_Lights
  position 80 3
  scale 10 6
  color 0.2 0.4 1 0.5
  collision Environment
  component EnvironmentEffect WaterPhysics 0 0
end
)";
constexpr double kUnionArea = 140;
// Identifiers in source order: the backdrop, then A, B, C, the vent, the lone zone.
constexpr int kMergedZones[] = {1, 2, 3};
constexpr int kVent = 4, kLoneZone = 5;

class ZoneFillTest : public ::testing::Test {
protected:
    // A 960 x 720 scene: the main camera at (12, 4) with zoom 0.1 puts
    // world (x, y) on pixel (480 + 36 (x - 12), 360 + 36 (y - 4)).
    void SetUp() override {
        folder_ = std::make_unique<RenderTestFolder>();
        for (Texture slot : {Texture::DebugGround, Texture::OctopusGarden_Lights, Texture::OctopusGarden_Bubble})
            folder_->WriteSolidPng(TextureTableRowOf(slot)->path, 8, 8, White);
        setenv("XDG_DATA_HOME", (fs::path(folder_->Path()) / "data").c_str(), 1);
        EnsureSaveFolders();
        fs::create_directories("levels");
        std::ofstream("zones.lvl") << kZones;
        const fs::path compiler =
            fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools/levelc/levelc";
        const std::string command = "'" + compiler.string() + "' zones.lvl levels/zones.sav";
        ASSERT_EQ(std::system(command.c_str()), 0);
        ASSERT_TRUE(gl_.Open(960, 720)) << gl_.Error();
        StartGameRenderer(gl_, 960, 720);
        LoadLevel("zones", false, -1);
    }
    void TearDown() override {
        StopGameRenderer();
        gl_.Close();
        folder_.reset();
    }

    static std::vector<GameObject*> Pieces() {
        std::vector<GameObject*> pieces;
        for (GameObject* o : LayerPools[EnumValue(Layer::NormalLayerFront2)])
            if (o->PoolIndex != -1 && o->Ghost && !o->Collidable) pieces.push_back(o);
        return pieces;
    }

    std::unique_ptr<RenderTestFolder> folder_;
    GlContext gl_;
};

TEST_F(ZoneFillTest, MeetingZonesKeepTheirPhysicsAndAreDrawnAsDisjointPiecesOfWholeCopies) {
    for (int id : kMergedZones) {
        GameObject* zone = GetObject(id);
        ASSERT_NE(zone, nullptr) << id;
        EXPECT_EQ(zone->Color.a, 0.0f) << id << " still draws its own quad";
        EXPECT_TRUE(zone->Collidable) << id;
        EXPECT_NE(GetComponent(zone, ComponentType::EnvironmentEffect, 1), nullptr) << id;
    }
    EXPECT_FLOAT_EQ(GetObject(kVent)->Color.a, 0.15f) << "a zone of another kind is left as it is";
    EXPECT_FLOAT_EQ(GetObject(kLoneZone)->Color.a, 0.5f) << "a zone meeting no other is left as it is";

    const std::vector<GameObject*> pieces = Pieces();
    ASSERT_FALSE(pieces.empty());
    double area = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const GameObject* p = pieces[i];
        EXPECT_EQ(p->TextureSlot, Texture::OctopusGarden_Lights);
        EXPECT_FLOAT_EQ(p->Color.a, 0.5f);
        area += p->Scale.x * p->Scale.y;
        auto* wrap = GetComponentData<TextureWrapData>(const_cast<GameObject*>(p), ComponentType::TextureWrapEffect);
        ASSERT_NE(wrap, nullptr);
        for (double copies : {p->Scale.x / wrap->TileWidth, p->Scale.y / wrap->TileHeight}) {
            EXPECT_NEAR(copies, std::round(copies), 1e-9) << "the picture breaks off inside piece " << i;
            EXPECT_GE(copies, 1.0 - 1e-9);
        }
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            const GameObject* q = pieces[j];
            const double across = (p->Scale.x + q->Scale.x) / 2 - std::fabs(p->Position.x - q->Position.x);
            const double down = (p->Scale.y + q->Scale.y) / 2 - std::fabs(p->Position.y - q->Position.y);
            EXPECT_FALSE(across > 1e-9 && down > 1e-9) << "pieces " << i << " and " << j << " overlap";
        }
    }
    EXPECT_NEAR(area, kUnionArea, 1e-9) << "the pieces cover the zones' union exactly";
}

TEST_F(ZoneFillTest, TheUnionShowsOneEvenTintAcrossOverlapsAndSharedEdges) {
    Camera& camera = MainCamera();
    camera.Type = CameraType::None;
    camera.Position = camera.TargetPosition = {12, 4};
    camera.Zoom = camera.TargetZoom = {0.1, 0.1};
    camera.MatrixDirty = true;
    UpdateAndDrawFrame();
    UpdateAndDrawFrame();
    auto at = [](double x, double y) {
        return ReadPixel(SceneFramebuffer, static_cast<int>(480 + 36 * (x - 12)), static_cast<int>(360 + 36 * (y - 4)));
    };
    const Rgba water = at(6, 2);
    const Rgba backdrop = at(6, 7);
    ASSERT_FALSE(NearlyEqual(water, backdrop, 20)) << "the water does not show: " << Describe(water);
    // Along the bottom through A, A and B overlapping, B, and C; up through
    // the overlap and up C past where B's top meets it.
    struct Line {
        double x0, y0, x1, y1;
    };
    for (const Line& line : {Line{4.2, 2, 23.8, 2}, Line{9, 0.2, 9, 5.8}, Line{21, 0.2, 21, 7.8}, Line{4.2, 5, 9.8, 5}}) {
        for (double t = 0; t <= 1.0; t += 1.0 / 128) {
            const double x = line.x0 + (line.x1 - line.x0) * t, y = line.y0 + (line.y1 - line.y0) * t;
            const Rgba got = at(x, y);
            ASSERT_TRUE(NearlyEqual(got, water, 3))
                << "tint step at (" << x << ", " << y << "): " << Describe(got) << " against " << Describe(water);
        }
    }
}

}  // namespace
