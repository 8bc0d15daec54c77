/*
 * Compares rectangles for overlap and sweeps a moving rectangle against a static one, using only
 * the corner arrays passed in and keeping no state between calls. RectOverlap and PointInRect
 * compare projected spans. SweepRectRect turns each side of the static rectangle into an edge and
 * hands it to SweepRectSegment, which tries the mover's sides through SweepSegmentSegment. That
 * function rests on two point tests, EndpointHit and ReverseHit, and a negative t carries "no hit"
 * back up.
 */
#include "physics/SimpleCollision.h"

#include <algorithm>
#include <cmath>

namespace {

double Dot(Vec2d a, Vec2d b) { return a.x * b.x + a.y * b.y; }

struct Interval {
    double min;
    double max;
};

Interval Span2(double a, double b) { return {std::min(a, b), std::max(a, b)}; }

Interval SpanAll(const Vec2d* c, Vec2d axis) {
    double p0 = Dot(c[0], axis), p1 = Dot(c[1], axis);
    double p2 = Dot(c[2], axis), p3 = Dot(c[3], axis);
    return {std::min(std::min(p0, p1), std::min(p2, p3)), std::max(std::max(p0, p1), std::max(p2, p3))};
}

bool Overlaps(Interval a, Interval b) { return a.min < b.max && a.max > b.min; }

bool InsideBox(Vec2d lo, Vec2d hi, Vec2d a, Vec2d b) {
    return std::min(a.x, b.x) <= hi.x && std::max(a.x, b.x) >= lo.x && std::min(a.y, b.y) <= hi.y &&
           std::max(a.y, b.y) >= lo.y;
}

// One moving endpoint p against e's line; false when its path does not reach the edge.
bool EndpointHit(Vec2d p, Vec2d d, const CollisionEdge& e, double* t) {
    Vec2d q{p.x + d.x, p.y + d.y};
    Vec2d lo{std::min(e.start.x, e.end.x), std::min(e.start.y, e.end.y)};
    Vec2d hi{std::max(e.start.x, e.end.x), std::max(e.start.y, e.end.y)};
    // The box around the path p..q must at least touch the edge's box. The comparisons are
    // inclusive, so an endpoint resting on the edge still reaches the line test.
    if (!InsideBox(lo, hi, p, q)) return false;
    double s0 = Dot(e.normal, p) - e.constant;
    double s1 = Dot(e.normal, q) - e.constant;
    // Signed distances before and after the move: opposite signs, or a zero, keep t within 0..1.
    // With s0 = 2 and s1 = -2, along is -4 and t is -2 / -4 = 0.5.
    if (!(s0 == 0.0 || s1 == 0.0 || (s0 < 0.0) != (s1 < 0.0))) return false;
    double along = Dot(e.normal, d);
    // A path lying on the edge's line never crosses it.
    if (along == 0.0) return false;
    *t = (e.constant - Dot(e.normal, p)) / along;
    return true;
}

// Static endpoint ej moving by −d against the segment p1..p2 (Cramer's rule).
bool ReverseHit(Vec2d p1, Vec2d p2, Vec2d d, Vec2d ej, double* t) {
    Vec2d a{p2.x - p1.x, p2.y - p1.y};
    Vec2d r{ej.x - p1.x, ej.y - p1.y};
    // Solves r = u * a + s * d, u being the place on the segment and s the fraction of the move.
    // For p1 (0,0), p2 (2,0), d (0,4) and ej (1,1), det is 8, u is 0.5 and s is 0.25.
    double det = a.x * d.y - a.y * d.x;
    if (det == 0.0) return false;
    double u = (r.x * d.y - r.y * d.x) / det;
    double s = (a.x * r.y - a.y * r.x) / det;
    if (u < 0.0 || u > 1.0 || s < 0.0 || s > 1.0) return false;
    *t = s;
    return true;
}

}  // namespace

bool MakeCollisionEdge(Vec2d start, Vec2d end, CollisionEdge* out) {
    if (start.x == end.x && start.y == end.y) return false;
    // Going from (1,1) to (-1,1), a top side, gives (0,2) and then (0,1), which points out of a
    // counter-clockwise rectangle. The equality test above keeps len from being zero.
    Vec2d n{end.y - start.y, start.x - end.x};
    double len = std::sqrt(n.x * n.x + n.y * n.y);
    n = {n.x / len, n.y / len};
    *out = {start, end, n, Dot(n, start)};
    return true;
}

CornerBounds BoundsOf(const Vec2d* c) {
    return {std::min(std::min(c[0].x, c[1].x), std::min(c[2].x, c[3].x)),
            std::max(std::max(c[0].x, c[1].x), std::max(c[2].x, c[3].x)),
            std::min(std::min(c[0].y, c[1].y), std::min(c[2].y, c[3].y)),
            std::max(std::max(c[0].y, c[1].y), std::max(c[2].y, c[3].y))};
}

double ProjectOnAxis(Vec2d p, Vec2d axis) {
    double dp = Dot(p, axis);
    double k = dp / Dot(axis, axis);
    double vx = k * axis.x, vy = k * axis.y;
    double len = std::sqrt(vx * vx + vy * vy);
    return dp < 0.0 ? -len : len;
}

// The overlap tests only compare projections on one axis, so the dot product
// (the signed length scaled by |axis|) stands in for the signed length.
bool RectOverlap(const Vec2d* r, const Vec2d* s) {
    // A rectangle needs just two corners for the span along its own side, because the opposite
    // side projects onto the same values. The other rectangle may be turned, so SpanAll takes all
    // four.
    Vec2d a1{r[0].x - r[1].x, r[0].y - r[1].y};
    if (!Overlaps(Span2(Dot(r[0], a1), Dot(r[1], a1)), SpanAll(s, a1))) return false;
    Vec2d a2{r[0].x - r[2].x, r[0].y - r[2].y};
    if (!Overlaps(Span2(Dot(r[0], a2), Dot(r[2], a2)), SpanAll(s, a2))) return false;
    Vec2d a3{s[1].x - s[3].x, s[1].y - s[3].y};
    if (!Overlaps(Span2(Dot(s[0], a3), Dot(s[2], a3)), SpanAll(r, a3))) return false;
    Vec2d a4{s[1].x - s[0].x, s[1].y - s[0].y};
    return Overlaps(Span2(Dot(s[0], a4), Dot(s[1], a4)), SpanAll(r, a4));
}

bool PointInRect(Vec2d p, const Vec2d* s) {
    Vec2d a1{s[1].x - s[3].x, s[1].y - s[3].y};
    Interval i1 = Span2(Dot(s[0], a1), Dot(s[2], a1));
    double p1 = Dot(p, a1);
    if (!(i1.min < p1 && p1 < i1.max)) return false;
    Vec2d a2{s[1].x - s[0].x, s[1].y - s[0].y};
    Interval i2 = Span2(Dot(s[0], a2), Dot(s[1], a2));
    double p2 = Dot(p, a2);
    return i2.min < p2 && p2 < i2.max;
}

MinProjectionResult MinProjection(const Vec2d* corners, Vec2d centre, Vec2d direction) {
    MinProjectionResult best{0.0, corners[0]};
    for (int i = 0; i < 4; ++i) {
        double p = ProjectOnAxis({corners[i].x - centre.x, corners[i].y - centre.y}, direction);
        if (i == 0 || p < best.value) best = {p, corners[i]};
    }
    return best;
}

SegmentHit SweepSegmentSegment(Vec2d p1, Vec2d p2, Vec2d d, const CollisionEdge& e) {
    double t1 = 0.0, t2 = 0.0;
    bool hit1 = EndpointHit(p1, d, e, &t1);
    bool hit2 = EndpointHit(p2, d, e, &t2);
    if (hit1 || hit2) {
        bool useSecond = hit2 && (!hit1 || t2 < t1);
        double t = useSecond ? t2 : t1;
        Vec2d p = useSecond ? p2 : p1;
        return {t, {p.x + t * d.x, p.y + t * d.y}};
    }
    // Neither moving endpoint met the edge, but the middle of the segment may still sweep over one
    // of the edge's ends. Seen from the segment, those ends move by -d.
    double u1 = 0.0, u2 = 0.0;
    bool rev1 = ReverseHit(p1, p2, d, e.start, &u1);
    bool rev2 = ReverseHit(p1, p2, d, e.end, &u2);
    if (rev2 && (!rev1 || u2 < u1)) return {u2, e.end};
    if (rev1) return {u1, e.start};
    return {};
}

SegmentHit SweepRectSegment(const Vec2d* m, Vec2d d, const CollisionEdge& e) {
    SegmentHit best;
    bool found = false;
    for (int i = 0; i < 4; ++i) {
        Vec2d a = m[kPerimeter[i]], b = m[kPerimeter[(i + 1) % 4]];
        if (a.x == b.x && a.y == b.y) continue;
        SegmentHit h = SweepSegmentSegment(a, b, d, e);
        if (h.t < 0.0) continue;
        if (!found || h.t <= best.t) best = h;  // ties go to the later edge
        found = true;
    }
    return best;
}

RectSweepHit SweepRectRect(const Vec2d* s, const Vec2d* m, Vec2d d) {
    RectSweepHit best;
    for (int i = 0; i < 4; ++i) {
        CollisionEdge e;
        if (!MakeCollisionEdge(s[kPerimeter[i]], s[kPerimeter[(i + 1) % 4]], &e)) continue;
        SegmentHit h = SweepRectSegment(m, d, e);
        if (h.t < 0.0) continue;
        // A zero edges count means nothing has been found yet, so the first hit is taken whatever
        // its t. Ties go to the later edge.
        if (best.edges == 0 || h.t <= best.t) {
            best.t = h.t;
            best.point = h.point;
            best.edgeStart = e.start;
            best.edgeEnd = e.end;
        }
        ++best.edges;
    }
    return best;
}
