// Rectangle geometry on corner arrays: overlap, point containment, sweeps.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "physics/SimpleCollision.h"

namespace {

using Corners = std::array<Vec2d, 4>;

Corners Rect(double cx, double cy, double w, double h, double rotation = 0.0) {
    const Mat3d m = ComposeTransform({cx, cy}, rotation, {w, h});
    return {TransformPoint(m, {0.5, 0.5}), TransformPoint(m, {-0.5, 0.5}), TransformPoint(m, {0.5, -0.5}),
            TransformPoint(m, {-0.5, -0.5})};
}

constexpr double kQuarterTurn = M_PI / 4;
const double kHalfDiagonal = std::sqrt(2.0) / 2;

struct OverlapCase {
    const char* name;
    Corners a;
    Corners b;
    bool overlap;
};

TEST(RectOverlap, SeparatingAxisCases) {
    const OverlapCase cases[] = {
        {"unit squares 1.0 apart touch only", Rect(0, 0, 1, 1), Rect(1.0, 0, 1, 1), false},
        {"unit squares 0.999 apart", Rect(0, 0, 1, 1), Rect(0.999, 0, 1, 1), true},
        {"stacked squares 1.0 apart", Rect(0, 0, 1, 1), Rect(0, 1.0, 1, 1), false},
        {"corner to corner", Rect(0, 0, 1, 1), Rect(1, 1, 1, 1), false},
        {"diamond vertex touching the side", Rect(0, 0, 1, 1), Rect(0.5 + kHalfDiagonal, 0, 1, 1, kQuarterTurn),
         false},
        {"diamond vertex inside the side", Rect(0, 0, 1, 1), Rect(0.49 + kHalfDiagonal, 0, 1, 1, kQuarterTurn),
         true},
        {"diamond vertex on the corner", Rect(0, 0, 1, 1), Rect(0.5 + kHalfDiagonal, 0.5, 1, 1, kQuarterTurn),
         false},
        // Bounding boxes overlap, but the diamond's own axis separates them.
        {"diamond beside the corner", Rect(0, 0, 1, 1), Rect(0.9, 0.9, 1, 1, kQuarterTurn), false},
        {"diamond deep in the corner", Rect(0, 0, 1, 1), Rect(0.7, 0.7, 1, 1, kQuarterTurn), true},
        {"contained", Rect(0, 0, 10, 10), Rect(1, 1, 1, 1, 0.3), true},
        {"zero-size box", Rect(0, 0, 1, 1), Rect(0, 0, 0, 0), false},
    };
    for (const OverlapCase& c : cases) {
        EXPECT_EQ(RectOverlap(c.a.data(), c.b.data()), c.overlap) << c.name;
        EXPECT_EQ(RectOverlap(c.b.data(), c.a.data()), c.overlap) << c.name << " (swapped)";
    }
}

TEST(PointInRect, EdgesAreOutside) {
    const Corners square = Rect(0, 0, 1, 1);
    const Corners diamond = Rect(10, 0, 1, 1, kQuarterTurn);
    struct Case {
        Vec2d p;
        const Corners& s;
        bool inside;
    } cases[] = {
        {{0.5, 0.0}, square, false},
        {{0.5 - 1e-9, 0.0}, square, true},
        {{0.0, -0.5}, square, false},
        {{0.0, -0.5 + 1e-9}, square, true},
        {{0.5, 0.5}, square, false},
        {{0.0, 0.0}, square, true},
        {{10 + kHalfDiagonal - 1e-6, 0.0}, diamond, true},
        {{10.4, 0.4}, diamond, false},
    };
    for (const Case& c : cases) EXPECT_EQ(PointInRect(c.p, c.s.data()), c.inside) << c.p.x << ", " << c.p.y;
}

TEST(MinProjection, SmallestSignedProjectionAndItsCorner) {
    const Corners r = Rect(5, 5, 2, 4);
    MinProjectionResult down = MinProjection(r.data(), {5, 5}, {0, -3});
    EXPECT_DOUBLE_EQ(down.value, -2.0);
    EXPECT_DOUBLE_EQ(down.corner.y, 7.0);  // first corner at the top: C0
    EXPECT_DOUBLE_EQ(down.corner.x, 6.0);
    MinProjectionResult right = MinProjection(r.data(), {5, 5}, {1, 0});
    EXPECT_DOUBLE_EQ(right.value, -1.0);
    EXPECT_DOUBLE_EQ(right.corner.x, 4.0);
}

CollisionEdge Edge(Vec2d a, Vec2d b) {
    CollisionEdge e;
    EXPECT_TRUE(MakeCollisionEdge(a, b, &e));
    return e;
}

TEST(SweepSegmentSegment, EndpointPathsAgainstTheEdge) {
    const CollisionEdge floor = Edge({10, 0}, {-10, 0});
    // Falling segment 1.0 above: halfway through a step of 2.
    SegmentHit h = SweepSegmentSegment({-1, 1}, {1, 1}, {0, -2}, floor);
    EXPECT_DOUBLE_EQ(h.t, 0.5);
    EXPECT_DOUBLE_EQ(h.point.y, 0.0);
    EXPECT_DOUBLE_EQ(h.point.x, -1.0);  // P1 wins the tie
    // A path that ends exactly on the edge counts (inclusive comparisons).
    EXPECT_DOUBLE_EQ(SweepSegmentSegment({-1, 1}, {1, 1}, {0, -1}, floor).t, 1.0);
    // Falling short.
    EXPECT_EQ(SweepSegmentSegment({-1, 1}, {1, 1}, {0, -0.5}, floor).t, -1.0);
    // The earlier endpoint wins: a tilted segment.
    h = SweepSegmentSegment({-1, 2}, {1, 1}, {0, -4}, floor);
    EXPECT_DOUBLE_EQ(h.t, 0.25);
    EXPECT_DOUBLE_EQ(h.point.x, 1.0);
    // Moving along the edge's own line never crosses it.
    EXPECT_EQ(SweepSegmentSegment({-1, 0}, {1, 0}, {3, 0}, floor).t, -1.0);
}

TEST(SweepSegmentSegment, EdgeEndpointFallbackUsesCramer) {
    // A narrow spike edge under the middle of a wide falling segment: neither
    // moving endpoint reaches it, the spike's top endpoint does.
    const CollisionEdge spike = Edge({0, 0}, {0, -5});
    SegmentHit h = SweepSegmentSegment({-2, 1}, {2, 1}, {0, -4}, spike);
    EXPECT_DOUBLE_EQ(h.t, 0.25);
    EXPECT_DOUBLE_EQ(h.point.x, 0.0);
    EXPECT_DOUBLE_EQ(h.point.y, 0.0);
    // Both spike endpoints inside the swept area: the earlier one (E1 on a tie).
    const CollisionEdge flat = Edge({-0.5, 0}, {0.5, 0});
    h = SweepSegmentSegment({-2, 1}, {2, 1}, {0, -4}, flat);
    EXPECT_DOUBLE_EQ(h.t, 0.25);
    EXPECT_DOUBLE_EQ(h.point.x, -0.5);
    // Parallel motion: no solution.
    EXPECT_EQ(SweepSegmentSegment({-2, 1}, {2, 1}, {1, 0}, flat).t, -1.0);
}

TEST(SweepRectRect, LandingOnAFloorTouchesTheTopEdge) {
    const Corners floor = Rect(0, -5, 100, 10);  // top at y = 0
    const Corners box = Rect(0, 1.5, 1, 1);      // bottom at y = 1
    RectSweepHit h = SweepRectRect(floor.data(), box.data(), {0.3, -2});
    EXPECT_DOUBLE_EQ(h.t, 0.5);
    EXPECT_EQ(h.edges, 1);
    // The floor's top edge, C0 -> C1.
    EXPECT_DOUBLE_EQ(h.edgeStart.x, 50);
    EXPECT_DOUBLE_EQ(h.edgeEnd.x, -50);
    EXPECT_DOUBLE_EQ(h.edgeStart.y, 0);
    EXPECT_EQ(SweepRectRect(floor.data(), box.data(), {0, 2}).t, -1.0);
}

TEST(SweepRectRect, CornerHitsCountBothEdges) {
    const Corners block = Rect(0, 0, 2, 2);     // corner at (1, 1)
    const Corners box = Rect(2, 2, 1, 1);       // corner at (1.5, 1.5)
    RectSweepHit h = SweepRectRect(block.data(), box.data(), {-1, -1});
    EXPECT_EQ(h.edges, 2);
    EXPECT_DOUBLE_EQ(h.t, 0.5);
    EXPECT_DOUBLE_EQ(h.point.x, 1.0);
    EXPECT_DOUBLE_EQ(h.point.y, 1.0);
    // Ties go to the later edge of the perimeter: C2 -> C0 is the right side.
    EXPECT_DOUBLE_EQ(h.edgeStart.x, 1.0);
    EXPECT_DOUBLE_EQ(h.edgeStart.y, -1.0);
}

TEST(SweepRectRect, DegenerateEdgesAreSkipped) {
    const Corners flat = Rect(0, 0, 4, 0);  // C0 == C2 and C1 == C3
    const Corners box = Rect(0, 1, 1, 1);
    RectSweepHit h = SweepRectRect(flat.data(), box.data(), {0, -1});
    EXPECT_DOUBLE_EQ(h.t, 0.5);
    EXPECT_EQ(h.edges, 2);  // the two coincident long edges
}

}  // namespace
