// Level objects in play: pick-ups counted once and remembered, checkpoints
// that move the respawn point, breakable blocks and their damage overlay,
// and the pump button and balloon that end the level.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "ai/AIComponent.h"
#include "ai/HealthComponent.h"
#include "audio/SoundComponent.h"
#include "base/SaveFolders.h"
#include "enemies/BreakableComponent.h"
#include "enemies/CheckPointComponent.h"
#include "enemies/Collectables.h"
#include "enemies/PumpBalloonComponent.h"
#include "enemies/PumpButtonComponent.h"
#include "frontend/VictoryBanner.h"
#include "levels/LevelLoad.h"
#include "physics/KeyFrameComponent.h"
#include "levels/LevelWrite.h"
#include "main/GameSubsystems.h"
#include "render/Draw.h"
#include "render/OverlayTextureComponent.h"
#include "render/ParticleEmitter.h"
#include "ErrorCapture.h"
#include "test_player_frame.h"

namespace {

int SoundsOn(GameObject* object, soundFX effect) {
    int n = 0;
    for (const ComponentRecord& record : object->Components) {
        if (record.type != ComponentType::Sound || record.data == nullptr) continue;
        const auto& sound = *static_cast<const SoundComponent*>(record.data);
        n += sound.type == soundType::sound && sound.current == EnumValue(effect);
    }
    return n;
}

template <class T>
T& Add(GameObject* object, ComponentType kind) {
    return *static_cast<T*>(AddComponent(object, kind)->data);
}

// A frame as RunFrame plays it, without drawing: only the players' layer
// pass runs in draw mode (their components depend on it); every other
// object updates as the pass would, its overlays undrawn.
void Frame() {
    RebuildQuadtree();
    for (int slot = 0; slot < kPlayerSlotCount; ++slot) {
        if (GameObject* player = SlotObject(slot)) RunComponentPass(player, 0, nullptr);
    }
    for (int layer = LayerCount - 1; layer >= 0; --layer) {
        std::vector<GameObject*>& pool = LayerPools[layer];
        for (std::size_t i = 0; i < pool.size(); ++i) {
            GameObject* o = pool[i];
            if (o->PoolIndex == -1) continue;
            RunComponentPass(o, FindComponent(o, ComponentType::Player) ? 1 : 0, nullptr);
        }
    }
    EndFrameInput();
    ProcessDeferredObjects();
}
void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
}

HealthData& HealthOf(GameObject* object) { return *GetComponentData<HealthData>(object, ComponentType::Health); }

class LevelObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartPlayerWorld();
        InstallLevelObjectCalls();
        ResetVictoryBanner();
        DestroyAllComponents(&ScreenQuad);
        ScreenQuad.Components.clear();
    }
    void TearDown() override {
        DestroyAllComponents(&ScreenQuad);
        ScreenQuad.Components.clear();
        ResetVictoryBanner();
        StopPlayerWorld();
    }
};

// --- Breakables ---------------------------------------------------------

GameObject* MakeBlock(MaterialType material, int health = 10) {
    GameObject* block = MakeObject(20, 0, 2, 2);
    auto& h = Add<HealthData>(block, ComponentType::Health);
    h.maxHealth = h.health = health;
    Add<BreakableData>(block, ComponentType::Breakable).material = material;
    Add<OverlayTextureData>(block, ComponentType::OverlayTexture).OverlayColor.a = 0.0f;
    return block;
}

OverlayTextureData& OverlayOf(GameObject* o) {
    return *GetComponentData<OverlayTextureData>(o, ComponentType::OverlayTexture);
}

TEST_F(LevelObjectTest, BreakableShowsItsDamageInStages) {
    GameObject* block = MakeBlock(MaterialType::Metal);
    struct Step {
        int change;
        float alpha;
        Texture overlay;  // checked while the overlay shows
    };
    const Step steps[] = {
        {-1, 1.0f, Texture::LevelElement_MetalBlock_Damage_Low},   // 9 of 10
        {-4, 1.0f, Texture::LevelElement_MetalBlock_Damage_High},  // exactly half
        {+5, 0.0f, Texture::Last},                                 // healed to full: no overlay
        {-2, 1.0f, Texture::LevelElement_MetalBlock_Damage_Low},
        {-7, 1.0f, Texture::LevelElement_MetalBlock_Damage_High},  // 1 left
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(HealthOf(block).health);
        ChangeHealthWithoutLatch(HealthOf(block), step.change);
        Frame();
        EXPECT_EQ(HealthOf(block).lastChange, 0) << "read and cleared";
        EXPECT_EQ(OverlayOf(block).OverlayColor.a, step.alpha);
        if (step.alpha > 0.0f) {
            EXPECT_EQ(OverlayOf(block).OverlayTextureSlot, step.overlay);
        }
        EXPECT_FALSE(GetComponentData<BreakableData>(block, ComponentType::Breakable)->broken);
    }
}

TEST_F(LevelObjectTest, BreakableBreaksOnceWithItsMaterialsSound) {
    struct Case {
        MaterialType material;
        int woodSounds, metalSounds;
    };
    for (const Case& c : {Case{MaterialType::Wood, 1, 0}, Case{MaterialType::Metal, 0, 1},
                          Case{MaterialType::None, 0, 0}}) {
        SCOPED_TRACE(EnumValue(c.material));
        GameObject* block = MakeBlock(c.material, 3);
        const int id = block->Id;
        ChangeHealthWithoutLatch(HealthOf(block), -5);
        Frame();
        ChangeHealthWithoutLatch(HealthOf(block), -5);  // hits after the break change nothing
        Frame();
        EXPECT_EQ(SoundsOn(block, soundFX::Action_Object_Wood_Break), c.woodSounds);
        EXPECT_EQ(SoundsOn(block, soundFX::Action_Object_Metal_Break), c.metalSounds);
        auto* burst = GetComponentData<ParticleEmitterData>(block, ComponentType::ParticleEmitter);
        ASSERT_NE(burst, nullptr);
        EXPECT_EQ(burst->Type, ParticleType::SmallNote);
        EXPECT_EQ(burst->Burst, 10);
        EXPECT_TRUE(block->Ghost);
        EXPECT_EQ(block->Color.a, 0.0f);
        EXPECT_EQ(OverlayOf(block).OverlayColor.a, 0.0f);
        Frames(50);
        EXPECT_EQ(GetObject(id), block) << "lingers for a second";
        Frames(15);
        EXPECT_EQ(GetObject(id), nullptr);
    }
}

TEST_F(LevelObjectTest, BrokenBlockLeavesItsPlatformsFollowers) {
    GameObject* platform = MakeObject(0, -5, 10, 1);
    auto& host = Add<KeyframedHostData>(platform, ComponentType::KeyframedHost);
    GameObject* block = MakeBlock(MaterialType::Wood, 1);
    auto& movement = Add<KeyframedMovementData>(block, ComponentType::KeyframedMovement);
    movement.Host = platform->Id;
    movement.Self = block->Id;
    host.Followers = {block->Id, 77};
    ChangeHealthWithoutLatch(HealthOf(block), -1);
    Frames(2);
    EXPECT_EQ(host.Followers, std::vector<int>{77});
}

}  // namespace
