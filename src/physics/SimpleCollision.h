#pragma once
// Pure rectangle geometry on corner arrays. A rectangle is four corners in
// the fixed order C0 (+½,+½), C1 (−½,+½), C2 (+½,−½), C3 (−½,−½) of the
// unit square mapped through the shape's transform; its perimeter runs
// C0 → C1 → C3 → C2 → C0 (counter-clockwise unless mirrored).
// Uses: base, physics.

#include "base/MathTypes.h"

// Corner indices in perimeter order: edge i runs from kPerimeter[i] to kPerimeter[(i + 1) % 4].
inline constexpr int kPerimeter[4] = {0, 1, 3, 2};

// A straight edge with its outward normal n = (end.y − start.y, start.x − end.x)
// normalised and the line constant n·start.
struct CollisionEdge {
    Vec2d start;
    Vec2d end;
    Vec2d normal;
    double constant;
};

// Builds the edge record; false for a degenerate edge (start equals end).
bool MakeCollisionEdge(Vec2d start, Vec2d end, CollisionEdge* out);

// Axis-aligned bounds of four corners.
struct CornerBounds {
    double minX, maxX, minY, maxY;
};
CornerBounds BoundsOf(const Vec2d* corners);

// Boxes that only touch or lie apart: the rectangles inside them cannot overlap.
inline bool BoundsApart(const CornerBounds& a, const CornerBounds& b) {
    return a.maxX <= b.minX || a.minX >= b.maxX || a.maxY <= b.minY || a.minY >= b.maxY;
}

// Signed length of p's projection on axis.
double ProjectOnAxis(Vec2d p, Vec2d axis);

// Separating-axis test with strict comparisons: touching rectangles do not overlap.
bool RectOverlap(const Vec2d* r, const Vec2d* s);

// Strict: a point on an edge is outside.
bool PointInRect(Vec2d p, const Vec2d* s);

struct MinProjectionResult {
    double value;
    Vec2d corner;
};
// Smallest signed projection of (corner − centre) on direction, and its corner.
MinProjectionResult MinProjection(const Vec2d* corners, Vec2d centre, Vec2d direction);

// t is a fraction of d in [0, 1]; t = −1 and point (−1, −1) mean no hit.
struct SegmentHit {
    double t = -1.0;
    Vec2d point{-1.0, -1.0};
};

// Segment p1..p2 moving by d against the static edge e.
SegmentHit SweepSegmentSegment(Vec2d p1, Vec2d p2, Vec2d d, const CollisionEdge& e);

// Rectangle m moving by d against the static edge e: earliest hit over m's edges.
SegmentHit SweepRectSegment(const Vec2d* m, Vec2d d, const CollisionEdge& e);

struct RectSweepHit {
    double t = -1.0;
    Vec2d point{-1.0, -1.0};
    Vec2d edgeStart{-1.0, -1.0};
    Vec2d edgeEnd{-1.0, -1.0};
    int edges = 0;  // how many of s's edges were hit
};

// Rectangle m moving by d against the static rectangle s: earliest hit over s's edges.
RectSweepHit SweepRectRect(const Vec2d* s, const Vec2d* m, Vec2d d);
