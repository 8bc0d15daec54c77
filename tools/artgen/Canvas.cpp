/*
 * Shapes are plain data: the constructor functions store numbers, points and parts, and Distance
 * and BoundsOf interpret them by kind, recursing into combined shapes. Paint maps the bounds
 * through the pen to a pixel rectangle, maps each pixel centre back to design units, turns its
 * distance into coverage and hands premultiplied colour to BlendPixel. Pen transforms return
 * changed copies that point to the same Image, so later paints land on top of earlier ones. A new
 * kind of shape needs a case in both Distance and BoundsOf.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float Length(V2 a) { return std::sqrt(Dot(a, a)); }
V2 RotateInto(V2 p, V2 c, float rot) {  // p in the frame of a shape rotated by rot about c
    const float cs = std::cos(rot), sn = std::sin(rot);
    const V2 d = p - c;
    return {d.x * cs + d.y * sn, -d.x * sn + d.y * cs};
}

// The projection onto the line is clamped to the segment, so points beyond an end measure to that
// end. Equal ends count as a single point, which turns a Capsule into a circle.
float SegmentDistance(V2 p, V2 a, V2 b) {
    const V2 pa = p - a, ba = b - a;
    const float len2 = Dot(ba, ba);
    const float h = len2 > 0 ? Clamp01(Dot(pa, ba) / len2) : 0;
    return Length(pa - ba * h);
}

// Works with pa at the origin and lengths divided by the axis length, so q.y runs from 0 at pa to
// 1 at pb, and q.x is the sideways distance, made positive because both sides are alike. k then
// selects the start cap, the end cap or the slanted side. With pa = (0, 0), pb = (0, 10) and both
// radii 2, the point (3, 5) gives q = (0.3, 0.5), k = 5, m = 3 and a distance of 1.
float TaperDistance(V2 p, V2 pa, V2 pb, float ra, float rb) {
    p = p - pa;
    pb = pb - pa;
    const float h = Dot(pb, pb);
    const float b = ra - rb;
    // When one circle swallows the other, or nearly so, there is no slanted side and h - b * b
    // could go negative under the root, so the nearer circle decides.
    if (h < 1e-6f || b * b >= h * 0.999f) return std::min(Length(p) - ra, Length(p - pb) - rb);
    V2 q{(p.x * pb.y - p.y * pb.x) / h, Dot(p, pb) / h};
    q.x = std::fabs(q.x);
    const V2 c{std::sqrt(h - b * b), b};
    const float k = c.x * q.y - c.y * q.x;
    const float m = Dot(c, q);
    const float n = Dot(q, q);
    if (k < 0) return std::sqrt(h * n) - ra;
    if (k > c.x) return std::sqrt(h * (n + 1 - 2 * q.y)) - rb;
    return m - ra;
}

// Keeps the smallest squared distance to an edge and takes one root at the end. The sign flips at
// each edge that a horizontal ray from p crosses, so an odd count means inside, whichever way the
// points wind.
float PolygonDistance(const std::vector<V2>& v, V2 p) {
    const size_t n = v.size();
    // Far outside, so an empty polygon covers no pixel.
    if (n == 0) return 1e9f;
    float d = Dot(p - v[0], p - v[0]);
    float s = 1;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const V2 e = v[j] - v[i], w = p - v[i];
        const float len2 = Dot(e, e);
        const V2 b = w - e * (len2 > 0 ? Clamp01(Dot(w, e) / len2) : 0);
        d = std::min(d, Dot(b, b));
        // An edge includes its smaller y but not its larger one, so a crossing at a shared vertex
        // isn't counted twice and horizontal edges don't count.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

struct Bounds {
    float x0, y0, x1, y1;
};

Bounds BoundsOf(const Shape& s) {
    switch (s.kind) {
        case ShapeKind::Circle:
            return {s.a.x - s.r1, s.a.y - s.r1, s.a.x + s.r1, s.a.y + s.r1};
        case ShapeKind::Ellipse: {
            // The larger radius holds at any rotation, at the price of a looser rectangle.
            const float r = std::max(s.r1, s.r2);
            return {s.a.x - r, s.a.y - r, s.a.x + r, s.a.y + r};
        }
        case ShapeKind::Box: {
            // Half the diagonal covers any rotation: half sizes 3 and 4 give 5.
            const float r = std::sqrt(s.r1 * s.r1 + s.r2 * s.r2);
            return {s.a.x - r, s.a.y - r, s.a.x + r, s.a.y + r};
        }
        case ShapeKind::Capsule:
        case ShapeKind::Taper: {
            // Capsule leaves r2 at 0, so the maximum is then its one radius.
            const float r = std::max(s.r1, s.r2);
            return {std::min(s.a.x, s.b.x) - r, std::min(s.a.y, s.b.y) - r, std::max(s.a.x, s.b.x) + r,
                    std::max(s.a.y, s.b.y) + r};
        }
        case ShapeKind::Polygon: {
            // Starts inverted so that the first point sets all four sides.
            Bounds b{1e9f, 1e9f, -1e9f, -1e9f};
            for (V2 p : s.points) b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
            return b;
        }
        case ShapeKind::Ring:
            return {s.a.x - s.r1 - s.r2, s.a.y - s.r1 - s.r2, s.a.x + s.r1 + s.r2, s.a.y + s.r1 + s.r2};
        case ShapeKind::Union: {
            Bounds b{1e9f, 1e9f, -1e9f, -1e9f};
            for (const Shape& part : s.parts) {
                const Bounds pb = BoundsOf(part);
                b = {std::min(b.x0, pb.x0), std::min(b.y0, pb.y0), std::max(b.x1, pb.x1), std::max(b.y1, pb.y1)};
            }
            return b;
        }
        case ShapeKind::Subtract:
            // Cutting can only shrink the kept shape, so its bounds suffice.
            return BoundsOf(s.parts[0]);
        case ShapeKind::Intersect: {
            const Bounds a = BoundsOf(s.parts[0]), b = BoundsOf(s.parts[1]);
            return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
        }
    }
    return {0, 0, 0, 0};
}

}  // namespace

Color Hex(uint32_t rgb, float alpha) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}
// t isn't clamped; values outside 0 to 1 extrapolate beyond a and b.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The target has the same alpha as c, so only the colour changes.
Color Lighter(Color c, float t) { return Mix(c, {1, 1, 1, c.a}, t); }
Color Darker(Color c, float t) { return Mix(c, {0, 0, 0, c.a}, t); }
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

Image MakeImage(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    // Zeros are transparent black. Widening to size_t first keeps the product from overflowing
    // int.
    image.px.assign(static_cast<size_t>(width) * height * 4, 0.0f);
    return image;
}

// Divides by alpha to undo the premultiplication: red 0.25 at alpha 0.5 becomes 0.5, stored as
// 128.
std::vector<uint8_t> ToRgba8(const Image& image) {
    std::vector<uint8_t> out(static_cast<size_t>(image.width) * image.height * 4, 0);
    for (size_t i = 0; i < out.size(); i += 4) {
        const float a = Clamp01(image.px[i + 3]);
        const int a8 = static_cast<int>(a * 255.0f + 0.5f);
        // Leaves the pixel all zero and avoids dividing by a zero alpha below.
        if (a8 == 0) continue;
        for (int k = 0; k < 3; ++k)
            out[i + k] = static_cast<uint8_t>(Clamp01(image.px[i + k] / a) * 255.0f + 0.5f);
        out[i + 3] = static_cast<uint8_t>(a8);
    }
    return out;
}

// Source-over blend: half-transparent red, premultiplied to (0.5, 0, 0, 0.5), over opaque white
// gives (1, 0.5, 0.5, 1). x and y index the buffer without a check, so callers must keep them
// inside the image.
void BlendPixel(Image& image, int x, int y, Color c) {
    float* p = &image.px[(static_cast<size_t>(y) * image.width + x) * 4];
    const float k = 1.0f - c.a;
    p[0] = c.r + p[0] * k;
    p[1] = c.g + p[1] * k;
    p[2] = c.b + p[2] * k;
    p[3] = c.a + p[3] * k;
}

Shape Circle(V2 c, float r) {
    Shape s;
    s.kind = ShapeKind::Circle;
    s.a = c;
    s.r1 = r;
    return s;
}
Shape Ellipse(V2 c, float rx, float ry, float rotation) {
    Shape s;
    s.kind = ShapeKind::Ellipse;
    s.a = c;
    s.r1 = rx;
    s.r2 = ry;
    s.rot = rotation;
    return s;
}
Shape Box(V2 c, float hw, float hh, float corner, float rotation) {
    Shape s;
    s.kind = ShapeKind::Box;
    s.a = c;
    s.r1 = hw;
    s.r2 = hh;
    // b.x holds the corner radius, capped at the smaller half size: hw 20, hh 4 and corner 8 give
    // 4, which rounds the short ends fully.
    s.b = {std::min(corner, std::min(hw, hh)), 0};
    s.rot = rotation;
    return s;
}
Shape Capsule(V2 a, V2 b, float r) {
    Shape s;
    s.kind = ShapeKind::Capsule;
    s.a = a;
    s.b = b;
    s.r1 = r;
    return s;
}
Shape Taper(V2 a, float ra, V2 b, float rb) {
    Shape s;
    s.kind = ShapeKind::Taper;
    s.a = a;
    s.b = b;
    s.r1 = ra;
    s.r2 = rb;
    return s;
}
Shape Polygon(std::vector<V2> points) {
    Shape s;
    s.kind = ShapeKind::Polygon;
    s.points = std::move(points);
    return s;
}
Shape Ring(V2 c, float r, float halfWidth) {
    Shape s;
    s.kind = ShapeKind::Ring;
    s.a = c;
    s.r1 = r;
    s.r2 = halfWidth;
    return s;
}
Shape Union(std::vector<Shape> parts) {
    Shape s;
    s.kind = ShapeKind::Union;
    s.parts = std::move(parts);
    return s;
}
Shape Subtract(Shape keep, Shape cut) {
    Shape s;
    s.kind = ShapeKind::Subtract;
    s.parts = {std::move(keep), std::move(cut)};
    return s;
}
Shape Intersect(Shape a, Shape b) {
    Shape s;
    s.kind = ShapeKind::Intersect;
    s.parts = {std::move(a), std::move(b)};
    return s;
}
// Neighbouring capsules share an end point, which rounds the joints. One point gives a dot, and
// none gives an empty Union that paints nothing.
Shape Stroke(const std::vector<V2>& points, float r) {
    std::vector<Shape> parts;
    for (size_t i = 1; i < points.size(); ++i) parts.push_back(Capsule(points[i - 1], points[i], r));
    if (points.size() == 1) parts.push_back(Circle(points[0], r));
    return Union(std::move(parts));
}
Shape Stroke(std::initializer_list<V2> points, float r) { return Stroke(std::vector<V2>(points), r); }
Shape Star(V2 c, int n, float outer, float inner, float rotation) {
    std::vector<V2> pts;
    for (int i = 0; i < 2 * n; ++i) {
        // Vertices lie pi / n apart, outer and inner in turn. The quarter turn back puts the first
        // one straight up at rotation 0, since y grows downwards.
        const float ang = rotation + static_cast<float>(M_PI) * i / n - static_cast<float>(M_PI) / 2;
        const float r = (i % 2 == 0) ? outer : inner;
        pts.push_back({c.x + r * std::cos(ang), c.y + r * std::sin(ang)});
    }
    return Polygon(std::move(pts));
}
Shape Ngon(V2 c, int n, float r, float rotation) {
    std::vector<V2> pts;
    for (int i = 0; i < n; ++i) {
        const float ang = rotation + 2 * static_cast<float>(M_PI) * i / n - static_cast<float>(M_PI) / 2;
        pts.push_back({c.x + r * std::cos(ang), c.y + r * std::sin(ang)});
    }
    return Polygon(std::move(pts));
}

// Negative inside, zero on the edge, positive outside. Combined shapes use min and max of their
// parts, which keeps the edge right, though away from it the value can be just a bound on the true
// distance.
float Distance(const Shape& s, V2 p) {
    switch (s.kind) {
        case ShapeKind::Circle:
            return Length(p - s.a) - s.r1;
        case ShapeKind::Ellipse: {
            const V2 q = RotateInto(p, s.a, s.rot);
            // An approximation that is zero exactly on the edge; both radii must be nonzero. With
            // both 10, the point (12, 0) gives k0 = 1.2, k1 = 0.12 and a distance of 2.
            const float k0 = Length({q.x / s.r1, q.y / s.r2});
            const float k1 = Length({q.x / (s.r1 * s.r1), q.y / (s.r2 * s.r2)});
            // At the centre k1 vanishes, and the nearest edge is the smaller radius away.
            if (k1 < 1e-9f) return -std::min(s.r1, s.r2);
            return k0 * (k0 - 1.0f) / k1;
        }
        case ShapeKind::Box: {
            const V2 q = RotateInto(p, s.a, s.rot);
            const float c = s.b.x;
            // Measures to the box shrunk by the corner radius, then subtracts that radius. Half
            // sizes 10 and 5 with corner 2 put (13, 0) at dx = 5, dy = -3, so the distance is 5 -
            // 2 = 3.
            const float dx = std::fabs(q.x) - (s.r1 - c), dy = std::fabs(q.y) - (s.r2 - c);
            const float outside = Length({std::max(dx, 0.0f), std::max(dy, 0.0f)});
            return outside + std::min(std::max(dx, dy), 0.0f) - c;
        }
        case ShapeKind::Capsule:
            return SegmentDistance(p, s.a, s.b) - s.r1;
        case ShapeKind::Taper:
            return TaperDistance(p, s.a, s.b, s.r1, s.r2);
        case ShapeKind::Polygon:
            return PolygonDistance(s.points, p);
        case ShapeKind::Ring:
            return std::fabs(Length(p - s.a) - s.r1) - s.r2;
        case ShapeKind::Union: {
            float d = 1e9f;
            for (const Shape& part : s.parts) d = std::min(d, Distance(part, p));
            return d;
        }
        case ShapeKind::Subtract:
            return std::max(Distance(s.parts[0], p), -Distance(s.parts[1], p));
        case ShapeKind::Intersect:
            return std::max(Distance(s.parts[0], p), Distance(s.parts[1], p));
    }
    return 1e9f;
}

Style Flat(Color fill) {
    Style s;
    s.fill = fill;
    s.outlineWidth = 0;
    // Zero shade and highlight also spare Paint two extra Distance calls per pixel.
    s.shade = 0;
    s.highlight = 0;
    return s;
}
Style Filled(Color fill, float outline) {
    Style s;
    s.fill = fill;
    s.outlineWidth = outline;
    return s;
}
Style Lined(Color outline, float width) {
    Style s;
    // The clear fill leaves the inside untouched, because Paint puts the outline outside the
    // shape's edge.
    s.fill = {0, 0, 0, 0};
    s.outline = outline;
    s.outlineWidth = width;
    s.shade = 0;
    s.highlight = 0;
    return s;
}

// Root of the area scale, with fabs because a mirrored pen has a negative determinant. Under an
// uneven stretch it is a mean: sx = 4 with sy = 1 doubles it.
float Pen::PixelsPerUnit() const { return std::sqrt(std::fabs(m[0] * m[4] - m[1] * m[3])); }
V2 Pen::ToPixel(V2 p) const { return {m[0] * p.x + m[1] * p.y + m[2], m[3] * p.x + m[4] * p.y + m[5]}; }

// A point goes through t first and then the pen, so pen.Translated(...).Rotated(...) rotates the
// drawing before moving it. Image, clip and designHeight carry over unchanged.
static Pen Compose(const Pen& pen, const float t[6]) {  // pen ∘ t
    Pen out = pen;
    const float* a = pen.m;
    out.m[0] = a[0] * t[0] + a[1] * t[3];
    out.m[1] = a[0] * t[1] + a[1] * t[4];
    out.m[2] = a[0] * t[2] + a[1] * t[5] + a[2];
    out.m[3] = a[3] * t[0] + a[4] * t[3];
    out.m[4] = a[3] * t[1] + a[4] * t[4];
    out.m[5] = a[3] * t[2] + a[4] * t[5] + a[5];
    return out;
}
Pen Pen::Translated(float dx, float dy) const {
    const float t[6] = {1, 0, dx, 0, 1, dy};
    return Compose(*this, t);
}
Pen Pen::Rotated(float radians, V2 about) const {
    const float c = std::cos(radians), s = std::sin(radians);
    const float t[6] = {c, -s, about.x - c * about.x + s * about.y, s, c, about.y - s * about.x - c * about.y};
    return Compose(*this, t);
}
Pen Pen::Scaled(float k, V2 about) const {
    // The offset keeps the given point in place: with k = 2 and about.x = 50, 50 stays at 50 and
    // 60 moves to 70.
    const float t[6] = {k, 0, about.x * (1 - k), 0, k, about.y * (1 - k)};
    return Compose(*this, t);
}
Pen Pen::Stretched(float sx, float sy, V2 about) const {
    const float t[6] = {sx, 0, about.x * (1 - sx), 0, sy, about.y * (1 - sy)};
    return Compose(*this, t);
}
Pen Pen::MirroredX(float aboutX) const {
    // Maps x to 2 * aboutX - x, so 30 mirrored about 50 becomes 70.
    const float t[6] = {-1, 0, 2 * aboutX, 0, 1, 0};
    return Compose(*this, t);
}

// All four corners are needed because a rotated or mirrored pen can make any of them the extreme
// one.
PixelRect CoveredPixels(const Pen& pen, const V2 corners[4]) {
    float px0 = 1e9f, py0 = 1e9f, px1 = -1e9f, py1 = -1e9f;
    for (int i = 0; i < 4; ++i) {
        const V2 p = pen.ToPixel(corners[i]);
        px0 = std::min(px0, p.x);
        py0 = std::min(py0, p.y);
        px1 = std::max(px1, p.x);
        py1 = std::max(py1, p.y);
    }
    // The maximum is exclusive: an x span of 3.2 to 7.4 gives 3 and 9, so columns 3 to 8, before
    // clipping. Clipping can leave the rectangle empty.
    return {std::max(pen.clipX0, static_cast<int>(std::floor(px0))),
            std::max(pen.clipY0, static_cast<int>(std::floor(py0))),
            std::min(pen.clipX1, static_cast<int>(std::ceil(px1)) + 1),
            std::min(pen.clipY1, static_cast<int>(std::ceil(py1)) + 1)};
}

// The clip keeps painting inside its own cell, but it isn't checked against the image, so the cell
// must lie within it. With 200 x 100 cells and column 2, design x = 50 lands on pixel 500, and
// designHeight is 50. cellW must not be zero.
Pen CellPen(Image& image, int column, int row, int cellW, int cellH) {
    Pen pen;
    pen.image = &image;
    pen.clipX0 = column * cellW;
    pen.clipY0 = row * cellH;
    pen.clipX1 = pen.clipX0 + cellW;
    pen.clipY1 = pen.clipY0 + cellH;
    const float k = cellW / 100.0f;
    pen.m[0] = k;
    pen.m[1] = 0;
    pen.m[2] = static_cast<float>(pen.clipX0);
    pen.m[3] = 0;
    pen.m[4] = k;
    pen.m[5] = static_cast<float>(pen.clipY0);
    pen.designHeight = 100.0f * cellH / cellW;
    return pen;
}

void Paint(const Pen& pen, const Shape& shape, const Style& style) {
    Image& img = *pen.image;
    const float ppu = pen.PixelsPerUnit();
    // A collapsed pen has no inverse, and the divisions by ppu and det below need nonzero values.
    if (ppu <= 0) return;
    const Bounds b = BoundsOf(shape);
    // Makes room for the outline and, with two more pixels, for the soft edge.
    const float grow = style.outlineWidth + 2.0f / ppu;
    const V2 corners[4] = {{b.x0 - grow, b.y0 - grow}, {b.x1 + grow, b.y0 - grow},
                           {b.x0 - grow, b.y1 + grow}, {b.x1 + grow, b.y1 + grow}};
    const PixelRect covered = CoveredPixels(pen, corners);
    const int x0 = covered.x0, y0 = covered.y0, x1 = covered.x1, y1 = covered.y1;
    if (x0 >= x1 || y0 >= y1) return;

    // Inverse of the pen's affine map: pixel -> design.
    const float* m = pen.m;
    const float det = m[0] * m[4] - m[1] * m[3];
    const float i0 = m[4] / det, i1 = -m[1] / det, i3 = -m[3] / det, i4 = m[0] / det;
    const float i2 = -(i0 * m[2] + i1 * m[5]), i5 = -(i3 * m[2] + i4 * m[5]);
    // Light comes from the upper left of the screen, whatever the pen's rotation.
    const float sw = style.shadeWidth * ppu * 0.7071f;
    // Only the linear part of the inverse applies, since this is a direction and not a position.
    const V2 shadeOffset{i0 * sw + i1 * sw, i3 * sw + i4 * sw};
    const V2 highlightOffset = shadeOffset * -0.6f;
    const bool shaded = style.shade > 0 || style.highlight > 0;
    const float ow = style.outlineWidth * ppu;
    const Color outline = style.outline;

    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const V2 p{i0 * fx + i1 * fy + i2, i3 * fx + i4 * fy + i5};
            const float d = Distance(shape, p) * ppu;
            // Coverage falls from 1 to 0 over the one pixel centred on the edge. With ow = 2, a
            // pixel at d = 1 has outer = 1 and inner = 0, so it is pure outline.
            const float outer = Clamp01(0.5f - (d - ow));
            if (outer <= 0) continue;
            const float inner = Clamp01(0.5f - d);
            Color fill = style.fill;
            if (shaded && inner > 0) {
                // If the point a little further to the lower right is already outside, this pixel
                // belongs to the shaded rim.
                const float ds = Distance(shape, p + shadeOffset) * ppu;
                const float shadeAmount = Clamp01(0.5f + ds);
                const float dh = Distance(shape, p + highlightOffset) * ppu;
                // Where both rims meet, as in thin shapes, the shade wins.
                const float lightAmount = Clamp01(0.5f + dh) * (1 - shadeAmount);
                fill = Darker(fill, style.shade * shadeAmount);
                fill = Lighter(fill, style.highlight * lightAmount);
            }
            const float fa = fill.a * inner * style.alpha;
            // The outline gets just the coverage that the fill leaves, so the two add up to outer
            // and no gap shows between them.
            const float oa = outline.a * (outer - inner) * style.alpha * (ow > 0 ? 1.0f : 0.0f);
            const Color c{fill.r * fa + outline.r * oa, fill.g * fa + outline.g * oa, fill.b * fa + outline.b * oa,
                          fa + oa};
            if (c.a > 0) BlendPixel(img, x, y, c);
        }
    }
}

void PaintFlat(const Pen& pen, const Shape& shape, Color fill) { Paint(pen, shape, Flat(fill)); }

// Fills the clip rectangle directly, so the pen's rotation, scale and offset have no effect here.
// A translucent gradient blends over what is already painted.
void PaintGradient(const Pen& pen, Color top, Color bottom) {
    Image& img = *pen.image;
    const int h = pen.clipY1 - pen.clipY0;
    for (int y = pen.clipY0; y < pen.clipY1; ++y) {
        // Dividing by h - 1 makes the last row exactly the bottom colour; four rows get 0, 1/3,
        // 2/3 and 1. A single row takes the top colour.
        const float t = h > 1 ? static_cast<float>(y - pen.clipY0) / (h - 1) : 0;
        const Color c = Mix(top, bottom, t);
        for (int x = pen.clipX0; x < pen.clipX1; ++x) BlendPixel(img, x, y, {c.r * c.a, c.g * c.a, c.b * c.a, c.a});
    }
}

// Each target pixel averages the block of source pixels it covers, then blends over dst. Averaging
// premultiplied values keeps the colour of transparent pixels from bleeding in. Parts of the
// rectangle outside dst are skipped.
void DrawImageScaled(Image& dst, const Image& src, int x, int y, int w, int h) {
    if (w <= 0 || h <= 0 || src.width == 0 || src.height == 0) return;
    for (int dy = 0; dy < h; ++dy) {
        const int ty = y + dy;
        if (ty < 0 || ty >= dst.height) continue;
        const int sy0 = dy * src.height / h;
        // Shrinking 4 rows to 2 averages rows 0-1 and 2-3. When enlarging, the range could be
        // empty, so at least one row is taken and source pixels simply repeat.
        const int sy1 = std::max(sy0 + 1, (dy + 1) * src.height / h);
        for (int dx = 0; dx < w; ++dx) {
            const int tx = x + dx;
            if (tx < 0 || tx >= dst.width) continue;
            const int sx0 = dx * src.width / w;
            const int sx1 = std::max(sx0 + 1, (dx + 1) * src.width / w);
            float acc[4] = {0, 0, 0, 0};
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx)
                    for (int k = 0; k < 4; ++k) acc[k] += src.px[(static_cast<size_t>(sy) * src.width + sx) * 4 + k];
            const float n = static_cast<float>((sy1 - sy0) * (sx1 - sx0));
            BlendPixel(dst, tx, ty, {acc[0] / n, acc[1] / n, acc[2] / n, acc[3] / n});
        }
    }
}

uint32_t Rng::Next() {
    // The shifts and xors would keep a zero state at zero forever.
    if (state == 0) state = 1;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}
// The remainder runs from 0 to 1000000, so both lo and hi can occur. A remainder of 250000 between
// 0 and 10 gives 2.5.
float Rng::Uniform(float lo, float hi) { return lo + (hi - lo) * (Next() % 1000001u) / 1000000.0f; }
