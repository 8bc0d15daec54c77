// The sandbox level's physics objects over a few seconds of frames: the
// falling boxes come to rest on the ground without sinking in, and the
// keyframed platform travels across the gap and back.
// Needs the built level (levels/sandbox.sav in the game folder).
#include <gtest/gtest.h>

#include <filesystem>

#include "main/GameSubsystems.h"
#include "physics/Collision.h"
#include "objects/Component.h"
#include "levels/LevelLoad.h"
#include "physics/PhysicsComponent.h"
#include "physics/Quadtree.h"
#include "physics/SimpleCollision.h"
#include "core/System.h"
#include "WorldFixture.h"

namespace {

// One frame as the main loop runs it: rebuild, then every layer from the
// back, each object's components followed by the transform refresh of drawing.
void RunFrame() {
    RebuildQuadtree();
    for (int layer = LayerCount - 1; layer >= EnumValue(Layer::None); --layer) {
        for (std::size_t i = 0; i < LayerPools[layer].size(); ++i) {
            GameObject* o = LayerPools[layer][i];
            if (o->PoolIndex == -1) continue;
            RunComponentPass(o, 1, nullptr);
            if (o->Moved) {
                RefreshTransform(o, false);
                o->Moved = false;
            }
        }
    }
}

class PhysicsSandboxTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        if (!std::filesystem::exists("levels/sandbox.sav")) GTEST_SKIP() << "levels/sandbox.sav is not built";
        InstallCollisionHooks();
        LoadLevel("sandbox", false, -1);
        FrameDelta = 1.0f / 60.0f;
    }
};

TEST_F(PhysicsSandboxTest, BoxesSettleAndThePlatformTravels) {
    std::vector<GameObject*> boxes;
    for (GameObject* o : LayerPools[EnumValue(Layer::NormalLayerFront)]) {
        if (o->PoolIndex != -1 && o->TextureSlot == Texture::LevelElement_Block_la) boxes.push_back(o);
    }
    ASSERT_GE(boxes.size(), 5u);
    std::vector<double> startY;
    for (GameObject* box : boxes) startY.push_back(box->Position.y);
    GameObject* platform = GetObject(501);
    ASSERT_NE(platform, nullptr);

    double platformX[3] = {0, 0, 0};
    for (int frame = 1; frame <= 240; ++frame) {
        RunFrame();
        if (frame == 60) platformX[0] = platform->Position.x;
        if (frame == 120) platformX[1] = platform->Position.x;
        if (frame == 180) platformX[2] = platform->Position.x;
    }
    EXPECT_NEAR(platformX[0], 4.0, 0.2);  // halfway out after 1 s
    EXPECT_NEAR(platformX[1], 6.5, 0.2);  // at the far end after 2 s
    EXPECT_NEAR(platformX[2], 4.0, 0.2);  // on its way back

    for (std::size_t b = 0; b < boxes.size(); ++b) {
        GameObject* box = boxes[b];
        EXPECT_LT(box->Position.y, startY[b] - 5.0) << "box " << box->Id << " did not fall";
        const auto* ph = GetComponentData<PhysicsData>(box, ComponentType::Physics);
        ASSERT_NE(ph, nullptr);
        EXPECT_LT(std::abs(ph->Velocity.y), 5.0) << "box " << box->Id << " still falling";
        EXPECT_GT(box->Position.y, -8.0) << "box " << box->Id << " fell through the ground";
        for (int layer = 0; layer < LayerCount; ++layer) {
            for (GameObject* o : LayerPools[layer]) {
                if (o == box || o->PoolIndex == -1 || o->Ghost || !o->Collidable) continue;
                if (!BlocksWith(box->CollisionLayer, o->CollisionLayer)) continue;
                EXPECT_FALSE(RectOverlap(box->CollisionCorners, o->CollisionCorners))
                    << "box " << box->Id << " inside object " << o->Id;
            }
        }
    }
}

}  // namespace
