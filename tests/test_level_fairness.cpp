// The eight worlds' levels as built into the game folder, read for rules of
// fair play: a checkpoint stands before the first place where a kill hazard
// lies open to a fall (nothing solid above it), so a death there never sends
// the player back to the level's start; and the chase's rail moves fast
// enough that standing still is a danger, with nothing to take or fight in
// the flames along the view's edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "PlayerFrame.h"
#include "levels/LevelLoad.h"
#include "physics/KeyFrameComponent.h"
#include "persistence/WorldTable.h"

namespace {

constexpr double kStartX = 0.0;          // every level starts its players near x 0
constexpr double kSampleStep = 0.25;     // units between the probed columns
constexpr double kParallaxDistance = 50000.0;  // scenery of the parallax layers lies beyond this
constexpr double kChaseMinimumPace = 10.0;     // units per second: a walk (20) keeps up, a stand does not
constexpr double kChaseSeconds = 150.0;        // the chase music's length (it turns fast at 140 s)
constexpr double kFlameBand = 2.0;             // units the flames reach into the view from its top and bottom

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

TEST_F(LevelFairness, TheChaseRailOutrunsAStandingPlayerAndKeepsItsItemsOutOfTheFlames) {
    LoadLevel("Beat The Heat", false, -1);
    GameObject* node = GetObject(MainCamera().NodeId);
    ASSERT_NE(node, nullptr);
    auto* path = GetComponentData<KeyframedMovementData>(node, ComponentType::KeyframedMovement);
    ASSERT_NE(path, nullptr);
    ASSERT_GE(path->Keyframes.size(), 2u);
    const Keyframe& first = path->Keyframes.front();
    const Keyframe& last = path->Keyframes.back();
    EXPECT_GE(last.Time - first.Time, kChaseSeconds);
    EXPECT_GE((last.Object->Position.x - first.Object->Position.x) / (last.Time - first.Time), kChaseMinimumPace);

    // The rail keeps one height; the view is the node's height tall.
    const double viewBottom = node->Position.y - std::fabs(node->Scale.y) / 2;
    const double viewTop = node->Position.y + std::fabs(node->Scale.y) / 2;
    int checked = 0;
    for (LayerPool& pool : LayerPools) {
        for (GameObject* o : pool) {
            if (o->PoolIndex == -1) continue;
            if (FindComponent(o, ComponentType::Collectables) == nullptr && FindComponent(o, ComponentType::AI) == nullptr)
                continue;
            ++checked;
            const double halfHeight = std::fabs(o->Scale.y) / 2;
            EXPECT_GE(o->Position.y - halfHeight, viewBottom + kFlameBand) << "object " << o->Id << " at x " << o->Position.x;
            EXPECT_LE(o->Position.y + halfHeight, viewTop - kFlameBand) << "object " << o->Id << " at x " << o->Position.x;
        }
    }
    EXPECT_GT(checked, 100);  // the notes, the eggs, the tokens, the enemies
}

}  // namespace
