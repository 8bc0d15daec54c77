// Deep Dive as built into the game folder: the air zone, which fades the
// rearmost layer to the sky above the beach and plays the beach's music, lies
// only at the sea's surface (the top of its highest water); the air under the
// sea is held in pockets, which give the air's gravity back and keep the deep.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "PlayerFrame.h"
#include "levels/LevelLoad.h"
#include "physics/EnvironmentEffectComponent.h"

namespace {

constexpr double kSurfaceSlack = 2.0;  // units an air zone may reach into the water, for a vent to lift into it

struct Zone {
    EnvironmentEffectType type;
    double left, right, bottom, top;
};

std::vector<Zone> ZonesOfLoadedLevel() {
    std::vector<Zone> zones;
    for (LayerPool& pool : LayerPools) {
        for (GameObject* o : pool) {
            if (o->PoolIndex == -1) continue;
            const auto* effect = GetComponentData<EnvironmentEffectData>(o, ComponentType::EnvironmentEffect);
            if (effect == nullptr) continue;
            const double hw = std::fabs(o->Scale.x) / 2, hh = std::fabs(o->Scale.y) / 2;
            zones.push_back({effect->EffectType, o->Position.x - hw, o->Position.x + hw, o->Position.y - hh,
                             o->Position.y + hh});
        }
    }
    return zones;
}

class SeaSurface : public ::testing::Test {
protected:
    void SetUp() override {
        StartPlayerWorld();
        InstallLevelObjectCalls();
    }
    void TearDown() override { StopPlayerWorld(); }
};

TEST_F(SeaSurface, TheBeachSkyShowsOnlyAboveTheSeaAndThePocketsBelowKeepTheDeep) {
    LoadLevel("Deep Dive", false, -1);
    const std::vector<Zone> zones = ZonesOfLoadedLevel();
    double surface = std::numeric_limits<double>::lowest();
    int pockets = 0, airZones = 0;
    for (const Zone& z : zones) {
        if (z.type == EnvironmentEffectType::WaterPhysics) surface = std::max(surface, z.top);
        pockets += z.type == EnvironmentEffectType::AirPocket ? 1 : 0;
    }
    ASSERT_GT(surface, std::numeric_limits<double>::lowest()) << "no water at all";
    for (const Zone& z : zones) {
        if (z.type != EnvironmentEffectType::AirPhysics) continue;
        ++airZones;
        EXPECT_GE(z.bottom, surface - kSurfaceSlack)
            << "an air zone at x " << z.left << ".." << z.right << " starts at y " << z.bottom
            << ", under the sea's surface at y " << surface;
    }
    EXPECT_GE(airZones, 1) << "the surface has no air";
    EXPECT_GE(pockets, 4) << "the dives lost their pockets of air";
}

}  // namespace
