// The eight worlds' levels as built into the game folder, read for one rule
// of fair play: a checkpoint stands before the first place where a kill
// hazard lies open to a fall (nothing solid above it), so a death there
// never sends the player back to the level's start.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "PlayerFrame.h"
#include "levels/LevelLoad.h"
#include "persistence/WorldTable.h"

namespace {

constexpr double kStartX = 0.0;          // every level starts its players near x 0
constexpr double kSampleStep = 0.25;     // units between the probed columns
constexpr double kParallaxDistance = 50000.0;  // scenery of the parallax layers lies beyond this

struct Extent {
    double left, right, top;
};

Extent ExtentOf(const GameObject* o) {
    Extent e{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
             std::numeric_limits<double>::lowest()};
    for (const Vec2d& c : o->CollisionCorners) {
        e.left = std::min(e.left, c.x);
        e.right = std::max(e.right, c.x);
        e.top = std::max(e.top, c.y);
    }
    return e;
}

bool IsKillHazard(GameObject* o) { return FindComponent(o, ComponentType::InstantKill) != nullptr; }

// Whether the object stops a fall: solid ground of the level, or a hazard.
bool StopsAFall(GameObject* o) {
    if (o->PoolIndex == -1 || !o->Collidable) return false;
    if (std::fabs(o->Position.x) > kParallaxDistance || std::fabs(o->Position.y) > kParallaxDistance) return false;
    if (IsKillHazard(o)) return true;
    return !o->Ghost && o->CollisionLayer == CollisionLayer::Not_Specified &&
           FindComponent(o, ComponentType::Player) == nullptr;
}

struct Survey {
    std::optional<double> firstOpenHazardX;  // the first column whose topmost stop kills
    std::optional<double> firstCheckpointX;
};

Survey SurveyLoadedLevel() {
    std::vector<GameObject*> stops;
    Survey survey;
    double levelRight = kStartX;
    for (LayerPool& pool : LayerPools) {
        for (GameObject* o : pool) {
            if (o->PoolIndex == -1) continue;
            RefreshTransform(o, true);
            if (FindComponent(o, ComponentType::CheckPoint) != nullptr &&
                (!survey.firstCheckpointX || o->Position.x < *survey.firstCheckpointX)) {
                survey.firstCheckpointX = o->Position.x;
            }
            if (StopsAFall(o)) {
                stops.push_back(o);
                levelRight = std::max(levelRight, ExtentOf(o).right);
            }
        }
    }
    for (double x = kStartX; x <= levelRight && !survey.firstOpenHazardX; x += kSampleStep) {
        GameObject* topmost = nullptr;
        double top = std::numeric_limits<double>::lowest();
        for (GameObject* o : stops) {
            const Extent e = ExtentOf(o);
            if (x < e.left || x > e.right || e.top <= top) continue;
            top = e.top;
            topmost = o;
        }
        if (topmost != nullptr && IsKillHazard(topmost)) survey.firstOpenHazardX = x;
    }
    return survey;
}

class LevelFairness : public ::testing::Test {
protected:
    void SetUp() override {
        StartPlayerWorld();
        InstallLevelObjectCalls();
    }
    void TearDown() override { StopPlayerWorld(); }
};

TEST_F(LevelFairness, ACheckpointStandsBeforeTheFirstOpenKillHazard) {
    int levelsWithHazards = 0;
    for (const WorldEntry& world : kWorldTable) {
        SCOPED_TRACE(world.level);
        LoadLevel(world.level, false, -1);
        const Survey survey = SurveyLoadedLevel();
        if (!survey.firstOpenHazardX) continue;  // nothing here kills at a touch
        ++levelsWithHazards;
        ASSERT_TRUE(survey.firstCheckpointX.has_value()) << "no checkpoint at all";
        EXPECT_LT(*survey.firstCheckpointX, *survey.firstOpenHazardX)
            << "the first open hazard at x " << *survey.firstOpenHazardX << " comes before the first checkpoint";
    }
    // A control: the survey finds the slick, the icicles, the fondue and the spikes.
    EXPECT_GE(levelsWithHazards, 4);
}

}  // namespace
