#pragma once
// Small value types shared by the object model, physics and the renderer.
// World coordinates are doubles with y up; angles are radians, counter-clockwise.
// Uses: base.

#include <cmath>
#include <cstdint>

struct Vec2d {
    double x = 0.0;
    double y = 0.0;
};

struct Color4f {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

// 3x3 matrix stored row by row: m[row * 3 + column]; points are column vectors.
struct Mat3d {
    double m[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
};

// One vertex of a textured quad as the GPU receives it (32 bytes).
struct QuadVertex {
    double x = 0.0;
    double y = 0.0;
    double u = 0.0;
    double v = 0.0;
};

// The unit quad every object, overlay and particle starts from; v = 0 is the
// top image row, shown at the quad's top edge.
inline constexpr double kPi = 3.14159265358979323846;
// Pi rounded to float, as the keyframe curves and the SleepyHead's swing
// have always used it (recorded runs depend on the rounding).
inline constexpr double kPiFloat = static_cast<double>(3.14159265358979f);

inline constexpr QuadVertex UnitQuad[4] = {
    {-0.5, 0.5, 0.0, 0.0}, {0.5, 0.5, 1.0, 0.0}, {0.5, -0.5, 1.0, 1.0}, {-0.5, -0.5, 0.0, 1.0}};

inline Mat3d IdentityMat3d() {
    Mat3d r;
    r.m[0] = r.m[4] = r.m[8] = 1.0;
    return r;
}

// T(translation) * R(rotation) * S(scale).
inline Mat3d ComposeTransform(Vec2d translation, double rotation, Vec2d scale) {
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    Mat3d r;
    r.m[0] = c * scale.x;
    r.m[1] = -s * scale.y;
    r.m[2] = translation.x;
    r.m[3] = s * scale.x;
    r.m[4] = c * scale.y;
    r.m[5] = translation.y;
    r.m[8] = 1.0;
    return r;
}

inline Vec2d TransformPoint(const Mat3d& t, Vec2d p) {
    return {t.m[0] * p.x + t.m[1] * p.y + t.m[2], t.m[3] * p.x + t.m[4] * p.y + t.m[5]};
}

// The unit quad mapped through t, with texture coordinates selecting one cell
// of a columns x rows frame grid. Frames run row by row from the top-left
// cell and are not clamped past the last cell.
inline void QuadVerticesForFrame(const Mat3d& t, std::uint32_t columns, std::uint32_t rows, std::uint32_t frame,
                                 QuadVertex out[4]) {
    if (columns == 0) columns = 1;
    if (rows == 0) rows = 1;
    for (int i = 0; i < 4; ++i) {
        const Vec2d p = TransformPoint(t, {UnitQuad[i].x, UnitQuad[i].y});
        out[i].x = p.x;
        out[i].y = p.y;
        out[i].u = (UnitQuad[i].u + static_cast<double>(frame % columns)) / columns;
        out[i].v = (UnitQuad[i].v + static_cast<double>(frame / columns)) / rows;
    }
}
