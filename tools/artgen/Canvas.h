#pragma once
// Vector drawing for the art tool: shapes given as signed distance functions
// in design units, painted anti-aliased into a premultiplied RGBA image with
// an outline, flat colour and a simple shade/highlight crescent.
//
// Design space of a cell: x from 0 (left) to 100 (right), y from 0 (top)
// downwards, one design unit = cell width / 100 pixels.

#include <cstdint>
#include <initializer_list>
#include <vector>

struct V2 {
    float x, y;
};
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }

struct Color {
    float r, g, b, a;
};
// 0xRRGGBB, opaque.
Color Hex(uint32_t rgb, float alpha = 1.0f);
Color Mix(Color a, Color b, float t);
Color Lighter(Color c, float t);  // towards white
Color Darker(Color c, float t);   // towards black
Color WithAlpha(Color c, float a);

// Premultiplied RGBA floats, row 0 at the top.
struct Image {
    int width = 0, height = 0;
    std::vector<float> px;  // 4 floats per pixel
};
Image MakeImage(int width, int height);
// Straight (non-premultiplied) 8-bit RGBA; fully transparent pixels are 0.
std::vector<uint8_t> ToRgba8(const Image& image);
void BlendPixel(Image& image, int x, int y, Color premultiplied);

enum class ShapeKind { Circle, Ellipse, Box, Capsule, Taper, Polygon, Ring, Union, Subtract, Intersect };

struct Shape {
    ShapeKind kind = ShapeKind::Circle;
    V2 a{0, 0}, b{0, 0};
    float r1 = 0, r2 = 0, rot = 0;  // radii / half sizes, corner radius, rotation
    std::vector<V2> points;
    std::vector<Shape> parts;
};

Shape Circle(V2 c, float r);
Shape Ellipse(V2 c, float rx, float ry, float rotation = 0);
// Rounded box: centre, half width, half height, corner radius, rotation.
Shape Box(V2 c, float hw, float hh, float corner = 0, float rotation = 0);
Shape Capsule(V2 a, V2 b, float r);
Shape Taper(V2 a, float ra, V2 b, float rb);  // capsule with two radii
Shape Polygon(std::vector<V2> points);
Shape Ring(V2 c, float r, float halfWidth);
Shape Union(std::vector<Shape> parts);
Shape Subtract(Shape keep, Shape cut);
Shape Intersect(Shape a, Shape b);
// A thick open polyline (union of capsules).
Shape Stroke(std::initializer_list<V2> points, float r);
Shape Stroke(const std::vector<V2>& points, float r);
// Star with n points, outer and inner radius, rotation of the first point.
Shape Star(V2 c, int n, float outer, float inner, float rotation = 0);
// Regular polygon.
Shape Ngon(V2 c, int n, float r, float rotation = 0);

float Distance(const Shape& s, V2 p);

struct Style {
    Color fill{1, 1, 1, 1};
    Color outline{0.13f, 0.09f, 0.16f, 1};
    float outlineWidth = 1.2f;  // design units; 0 = no outline
    float shade = 0.28f;        // darkening of the lower-right crescent
    float highlight = 0.22f;    // lightening of the upper-left rim
    float shadeWidth = 3.0f;    // design units
    float alpha = 1.0f;
};
Style Flat(Color fill);                     // no outline, no shading
Style Filled(Color fill, float outline = 1.2f);  // outlined, shaded
Style Lined(Color outline, float width);    // outline only (hollow fill)

// Maps design units to pixels of one cell: uniform scale, rotation, mirror.
struct Pen {
    Image* image = nullptr;
    int clipX0 = 0, clipY0 = 0, clipX1 = 0, clipY1 = 0;  // pixel clip, exclusive max
    float m[6] = {1, 0, 0, 0, 1, 0};                     // x' = m0 x + m1 y + m2; y' = m3 x + m4 y + m5
    float designHeight = 100;                            // height of the cell in design units

    float PixelsPerUnit() const;
    V2 ToPixel(V2 p) const;
    Pen Translated(float dx, float dy) const;
    Pen Rotated(float radians, V2 about) const;  // positive = clockwise on screen
    Pen Scaled(float s, V2 about) const;
    Pen Stretched(float sx, float sy, V2 about) const;  // squash and stretch: sx across, sy down
    Pen MirroredX(float aboutX) const;
};

// The pixel rectangle [x0, x1) x [y0, y1) that covers four design-space
// corners through the pen, widened by one pixel and clipped to the pen.
struct PixelRect {
    int x0, y0, x1, y1;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};
PixelRect CoveredPixels(const Pen& pen, const V2 corners[4]);

// Pen for cell (column, row) of a grid of cellW x cellH pixel cells.
Pen CellPen(Image& image, int column, int row, int cellW, int cellH);

void Paint(const Pen& pen, const Shape& shape, const Style& style);
void PaintFlat(const Pen& pen, const Shape& shape, Color fill);
// Vertical gradient fill of the whole cell from top colour to bottom colour.
void PaintGradient(const Pen& pen, Color top, Color bottom);
// Scales a source image down or up into a destination rectangle (box filter).
void DrawImageScaled(Image& dst, const Image& src, int x, int y, int w, int h);

// Deterministic random numbers for scattering details.
struct Rng {
    uint32_t state;
    explicit Rng(uint32_t seed) : state(seed * 2654435761u + 0x9e3779b9u) {}
    uint32_t Next();
    float Uniform(float lo, float hi);
};
