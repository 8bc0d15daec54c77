// The pieces of the eight worlds: backgrounds that tile sideways, ground
// tiles that tile seamlessly, and props. A piece's kind is read from its
// enumerator spelling (Top, Side, Corner, Filling, Bush, Cloud, ...), its
// colours from its world.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "Art.h"

namespace {

// M_PI is a double; the cast keeps the angle arithmetic below in float.
const float Pi = static_cast<float>(M_PI);

// The palette of one world. The prefix must be spelled exactly as the enumerators begin,
// underscores included, because PieceOf compares it letter by letter.
struct World {
    const char* prefix;
    // Ground and crust colour the tiles, and the sky pair colours the backdrops and is mixed into
    // distant shapes. The accents go to props, so changing one recolours several pieces of that
    // world at once.
    Color skyTop, skyBottom, ground, crust, accent1, accent2;
};

const World Worlds[] = {
    {"NeonTrees", Hex(0x1a0b3d), Hex(0x6a1f7a), Hex(0x3a2a6a), Hex(0x39ff9e), Hex(0xff3fd2), Hex(0x3ff0ff)},
    // A blue desert sky over deep sand, so the sand reads as ground against it.
    {"SlicinSand", Hex(0x5fb4f0), Hex(0xffe6b0), Hex(0xc07a3a), Hex(0xffd27a), Hex(0x5fb84a), Hex(0xd9443c)},
    {"OctopusGarden", Hex(0x0a3d6b), Hex(0x1fa3b8), Hex(0x8a7a5a), Hex(0xc9b98a), Hex(0xff7a5a), Hex(0xff5ab4)},
    {"PlasticBeach", Hex(0x4fc3f7), Hex(0xd6f5ff), Hex(0xf2d49a), Hex(0xffeec2), Hex(0x2ad4c4), Hex(0xff6fa8)},
    {"Neutral_Milk_Hotel", Hex(0x2a0f2a), Hex(0x6a1f3a), Hex(0x5a3a2a), Hex(0xc98b4a), Hex(0xffd23f), Hex(0xb8e0ff)},
    {"IcicleTusk", Hex(0x7fb8ff), Hex(0xe8f6ff), Hex(0x7a9ac8), Hex(0xffffff), Hex(0x2f6fd6), Hex(0xbfe6ff)},
    {"ChocolateDisco", Hex(0x2a1408), Hex(0x5a2e14), Hex(0x6a3a1a), Hex(0xa8652e), Hex(0xff3fd2), Hex(0x3ff0ff)},
    {"Intergalactic_Planetary", Hex(0x060a24), Hex(0x2a1a5a), Hex(0x5a3aa8), Hex(0xb06cff), Hex(0xfff27a), Hex(0x3ff0ff)},
    {"Bohemian_Rapsody", Hex(0x14123d), Hex(0x4a3a8a), Hex(0x3a7a3a), Hex(0x6adf5a), Hex(0xfff27a), Hex(0xff7ad9)},
};

struct Piece {
    // Points into the Worlds table, which lives as long as the program, so a Piece can be copied
    // freely.
    const World* world;
    std::string kind;  // lower-case part after the world prefix
    int number;        // trailing digit of the spelling, 0 if none
};

// Splits a slot's spelling into world, kind and number. A spelling such as IcicleTusk_Bush2 would
// give the IcicleTusk palette, the kind "bush" and the number 2; ChocolateDisco_Background gives
// "background" and 0.
Piece PieceOf(Texture slot) {
    const std::string name = SlotName(slot);
    // Without a matching prefix the whole name stays as the kind, so the keyword tests still have
    // something to work on.
    Piece p{&Worlds[0], name, 0};
    for (const World& w : Worlds)
        if (name.rfind(w.prefix, 0) == 0) {
            p.world = &w;
            p.kind = name.substr(std::string(w.prefix).size());
        }
    std::string lower;
    // Dropping underscores and case lets one keyword cover several spellings. The cast to unsigned
    // char is needed because tolower and isdigit are undefined for negative char values.
    for (char c : p.kind)
        if (c != '_') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The digits have to leave the kind, since some kinds, such as "sand" and "sblock", are
    // compared as a whole.
    while (!lower.empty() && std::isdigit(static_cast<unsigned char>(lower.back()))) {
        p.number = lower.back() - '0';
        lower.pop_back();
    }
    p.kind = lower;
    return p;
}

// This is a substring test, so "cloud" is also found in "cloudground". Callers must therefore ask
// for the longer word first, and write words in lower case without underscores.
bool Has(const Piece& p, const char* word) { return p.kind.find(word) != std::string::npos; }

// Paints a shape and its copies one cell width to each side, so that
// pictures tile horizontally (and vertically with `wrapY`).
void PaintWrapped(const Pen& pen, const Shape& s, const Style& style, bool wrapY = false) {
    // A cell is 100 design units wide. A disc of radius 5 at x = 98 reaches 103, and its copy one
    // cell to the left paints the missing part at 0 to 3. With wrapY there are nine copies,
    // otherwise three.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = wrapY ? -1 : 0; dy <= (wrapY ? 1 : 0); ++dy)
            Paint(pen.Translated(dx * 100.0f, dy * pen.designHeight), s, style);
}

// Scatters count flattened spots whose centres lie between y0 and y1. The generator is seeded
// afresh on each call, so the same seed gives the same pattern every time the tool runs.
void Speckles(const Pen& pen, const Color& c, uint32_t seed, int count, float y0, float y1, float r0, float r1) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        // Braces evaluate from left to right, so x takes the first random number and y the second.
        const V2 at{rng.Uniform(0, 100), rng.Uniform(y0, y1)};
        PaintWrapped(pen, Ellipse(at, rng.Uniform(r0, r1), rng.Uniform(r0, r1) * 0.8f), Flat(c), true);
    }
}

// ---- Ground tiles ---------------------------------------------------------

// One flat colour under wrapped speckles: ground pictures repeat across and
// down a level's runs, so nothing in them may change from edge to edge.
void FillGround(const Pen& pen, const World& w, uint32_t seed) {
    PaintGradient(pen, w.ground, w.ground);
    Speckles(pen, Darker(w.ground, 0.2f), seed, 14, 0, pen.designHeight, 2, 5);
    Speckles(pen, Lighter(w.ground, 0.15f), seed + 7, 8, 0, pen.designHeight, 1.5f, 3);
}

// The lower edge follows two whole sine periods across 100 units, so it is at the same height at x
// = 0 and x = 100 and neighbouring tiles join. The parameter y moves only this lower edge; the
// upper one stays at -2, just outside the tile.
Shape CrustEdge(float y, float depth) {  // a wavy band across the tile, tiling sideways
    std::vector<V2> pts{{-2, -2}, {102, -2}};
    // The top edge was listed from left to right, so the wave is walked back from right to left;
    // the other direction would make the outline cross itself.
    for (int i = 10; i >= 0; --i) {
        const float x = i * 10.0f;
        pts.push_back({x, y + depth + std::sin(x / 100 * 2 * Pi * 2) * 3});
    }
    return Polygon(pts);
}

// Without the crust this is the plain inner tile used for fillings; with it, the walkable surface.
void DrawTop(const Pen& pen, const World& w, bool crust) {
    FillGround(pen, w, 11);
    if (!crust) return;
    Style s = Filled(w.crust, 0);
    s.shade = 0;
    Paint(pen, CrustEdge(0, 18), s);
    // Taking the 18-deep band out of the 21-deep one leaves a strip three units high that follows
    // the same wave, a dark line right under the crust.
    Paint(pen, Subtract(CrustEdge(0, 21), CrustEdge(0, 18)), Flat(Darker(w.crust, 0.35f)));
    Paint(pen, Box({50, 3}, 50, 3), Flat(WithAlpha(ink::White, 0.3f)));
}

void DrawSide(const Pen& pen, const World& w) {
    FillGround(pen, w, 13);
    // Reuses the top crust by turning it a quarter about {50, 50}. That is the middle only of a
    // cell 100 units high, so side tiles have to be square, as WorldArt makes them by default.
    Paint(pen.Rotated(-Pi / 2, {50, 50}), CrustEdge(0, 18), Flat(w.crust));
}

// The top-left end of a run: the ground with the top piece's crust along
// its top edge and the side piece's down its left edge, meeting in a round
// corner. Right-hand corners are the same picture turned a quarter.
void DrawCorner(const Pen& pen, const World& w) {
    const Shape ground = Box({60, 60}, 60, 60, 30);
    Paint(pen, ground, Flat(w.ground));
    Speckles(pen, Darker(w.ground, 0.2f), 17, 5, 40, 90, 2, 4);
    Style crust = Filled(w.crust, 0);
    crust.shade = 0;
    Paint(pen, Subtract(ground, Box({78, 78}, 60, 60, 14)), crust);
    Paint(pen, Subtract(Box({78, 78}, 60, 60, 14), Box({81, 81}, 60, 60, 12)), Flat(Darker(w.crust, 0.35f)));
}

// The solid half lies below the line from the bottom left to the top right corner.
void DrawDiagonal(const Pen& pen, const World& w, bool crust) {
    Paint(pen, Polygon({{0, 100}, {100, 0}, {100, 100}}), Flat(w.ground));
    // The crust runs four units past both corners, so its round ends are cut off by the cell and
    // the slope continues into the next diagonal tile.
    if (crust) Paint(pen, Capsule({-4, 104}, {104, -4}, 8), Filled(w.crust, 1.2f));
}

// ---- Props ----------------------------------------------------------------

void DrawBush(const Pen& pen, Color c) {
    // The lobes are united before painting so that the bush is filled and edged as one shape;
    // painted one by one, each would show its edge inside the others.
    Paint(pen, Union({Circle({30, 66}, 24), Circle({54, 52}, 30), Circle({76, 68}, 22), Box({52, 80}, 40, 12, 10)}),
          Filled(c, 2.5f));
    Paint(pen, Circle({46, 40}, 6), Flat(WithAlpha(ink::White, 0.3f)));
}

void DrawCloud(const Pen& pen, Color c) {
    // Heights and radii are fractions of the cell height, while x positions are fixed. At a design
    // height of 50 the middle puff has radius 18 around y = 22.5.
    const float h = pen.designHeight;
    Paint(pen, Union({Circle({28, h * 0.62f}, h * 0.28f), Circle({50, h * 0.45f}, h * 0.36f), Circle({74, h * 0.6f}, h * 0.26f),
                      Box({50, h * 0.72f}, 40, h * 0.16f, h * 0.14f)}),
          Filled(c, 2.0f));
}

void DrawFlower(const Pen& pen, Color petal) {
    // The stem goes first, so that the petals cover its upper end.
    Paint(pen, Stroke({{50, 98}, {48, 70}, {52, 46}}, 2.5f), Filled(Hex(0x3ccf4e), 1.0f));
    Paint(pen, Ellipse({60, 74}, 10, 4, -0.5f), Filled(Hex(0x3ccf4e), 1.0f));
    // Six petals stand 60 degrees apart, each turned by its own angle so that its long axis points
    // outwards. They reach from 4 to 24 units from the centre, and the disc of radius 8 painted
    // afterwards hides their inner ends.
    for (int i = 0; i < 6; ++i) {
        const float a = i * Pi / 3;
        Paint(pen, Ellipse({50 + std::cos(a) * 14, 34 + std::sin(a) * 14}, 10, 7, a), Filled(petal, 1.5f));
    }
    Paint(pen, Circle({50, 34}, 8), Filled(Hex(0xffd21a), 1.5f));
}

void DrawTrunk(const Pen& pen, Color bark) {
    PaintWrapped(pen, Box({50, 50}, 22, 60), Filled(bark, 2.5f), false);
    for (int i = 0; i < 4; ++i)
        Paint(pen, Capsule({40, 10.0f + i * 25}, {46, 20.0f + i * 25}, 1.2f), Flat(Darker(bark, 0.35f)));
}

void DrawPalm(const Pen& pen, const World& w) {
    Paint(pen, Stroke({{56, 98}, {52, 70}, {50, 46}, {46, 26}}, 4.5f), Filled(Hex(0xb8804a), 2.0f));
    // The fronds are 81 degrees apart, at -171, -90, -9, 72 and 153 degrees. With y growing
    // downwards, -90 is the one pointing straight up. Their centres lie on a flat ellipse, 18 wide
    // and 10 high, to spread the crown sideways.
    for (int i = 0; i < 5; ++i) {
        const float a = -Pi * 0.95f + i * Pi * 0.45f;
        Paint(pen, Ellipse({46 + std::cos(a) * 18, 24 + std::sin(a) * 10}, 20, 6, a), Filled(w.accent1, 1.5f));
    }
    Paint(pen, Circle({44, 30}, 4), Filled(Hex(0x8a5a2b), 1.0f));
}

void DrawCactus(const Pen& pen, const World& w) {
    const Style s = Filled(w.accent1, 2.5f);
    Paint(pen, Box({50, 58}, 12, 40, 12), s);
    // Each arm starts on the side of the column, at x = 38 or 62. Its two capsules share the elbow
    // point and are united, so the bend has no seam.
    Paint(pen, Union({Capsule({38, 60}, {24, 60}, 6), Capsule({24, 60}, {24, 36}, 6)}), s);
    Paint(pen, Union({Capsule({62, 50}, {76, 50}, 6), Capsule({76, 50}, {76, 30}, 6)}), s);
    Paint(pen, Circle({50, 18}, 5), Filled(Hex(0xff7ad9), 1.2f));
}

void DrawPillar(const Pen& pen, Color stone) {
    const float h = pen.designHeight;
    // The shaft stops six units short of both ends. The slabs painted next are twelve high and
    // overlap it by six, so no gap can open whatever the cell height.
    Paint(pen, Box({50, h * 0.5f}, 26, h * 0.5f - 6), Filled(stone, 2.5f));
    Paint(pen, Box({50, 6}, 34, 6, 2), Filled(Lighter(stone, 0.15f), 2.0f));
    Paint(pen, Box({50, h - 6}, 34, 6, 2), Filled(Lighter(stone, 0.15f), 2.0f));
    for (float x : {38.0f, 50.0f, 62.0f}) Paint(pen, Capsule({x, 16}, {x, h - 16}, 1.2f), Flat(Darker(stone, 0.25f)));
}

void DrawGlow(const Pen& pen, Color c) {
    // The discs have radii 45 down to 9 and overlap, so their opacity builds up towards the
    // middle: under ordinary alpha blending five layers of 0.12 give about 0.47 there, and a
    // single layer remains at the rim.
    for (int i = 5; i >= 1; --i) Paint(pen, Circle({50, 50}, i * 9.0f), Flat(WithAlpha(c, 0.12f)));
    Paint(pen, Circle({50, 50}, 8), Filled(Lighter(c, 0.6f), 1.0f));
}

void DrawLamp(const Pen& pen, const World& w) {
    Paint(pen, Capsule({50, 0}, {50, 40}, 1.2f), Flat(ink::Outline));
    Paint(pen, Polygon({{30, 62}, {70, 62}, {60, 40}, {40, 40}}), Filled(Hex(0x5b3b2a), 2.0f));
    Paint(pen, Circle({50, 68}, 8), Filled(Lighter(w.accent1, 0.4f), 1.2f));
    // Halos of radius 34, 26 and 18 are painted last, so that the light also tints the shade.
    for (int i = 3; i >= 1; --i) Paint(pen, Circle({50, 70}, 10.0f + i * 8), Flat(WithAlpha(w.accent1, 0.12f)));
}

void DrawCandle(const Pen& pen) {
    Paint(pen, Box({50, 70}, 12, 26, 3), Filled(Hex(0xfff1d6), 2.0f));
    Paint(pen, Capsule({50, 44}, {50, 38}, 1), Flat(ink::Outline));
    // The triangle's base is the circle's own diameter, from 43 to 57 at y = 30, which makes the
    // two a single teardrop.
    Paint(pen, Union({Circle({50, 30}, 7), Polygon({{43, 30}, {57, 30}, {50, 10}})}), Filled(Hex(0xffb03f), 1.2f));
    Paint(pen, Circle({50, 31}, 3.5f), Flat(Hex(0xfff27a)));
    Paint(pen, Ellipse({50, 96}, 22, 4), Filled(Hex(0xc9a24a), 1.5f));
}

void DrawChain(const Pen& pen) {
    const float h = pen.designHeight;
    for (int i = 0; i < 8; ++i) {
        // Each link gets an eighth of the height, and h / 16 moves it to the middle of its share.
        // Rings alternate with narrow bars seen edge-on; the bars are slightly longer than their
        // share and so reach into the rings. Ending on a bar lets chains hang below one another.
        const float y = i * h / 8 + h / 16;
        if (i % 2 == 0) Paint(pen, Ring({50, y}, h / 16, 2.2f), Filled(Hex(0xb0b8c8), 1.0f));
        else Paint(pen, Box({50, y}, 2.5f, h / 14, 2.5f), Filled(Hex(0x8a95aa), 1.0f));
    }
}

void DrawWindow(const Pen& pen, const World& w) {
    Paint(pen, Box({50, 54}, 36, 42, 4), Filled(Hex(0x5b3b2a), 2.5f));
    Paint(pen, Union({Box({50, 60}, 30, 34), Circle({50, 28}, 30)}), Flat(Hex(0x1a1a4a)));
    Paint(pen, Circle({62, 34}, 8), Flat(Hex(0xfff6c2)));
    // The bars come after the moon, so that it appears behind the panes.
    Paint(pen, Capsule({50, 4}, {50, 94}, 1.8f), Flat(Hex(0x5b3b2a)));
    Paint(pen, Capsule({14, 56}, {86, 56}, 1.8f), Flat(Hex(0x5b3b2a)));
    (void)w;
}

void DrawSnowflake(const Pen& pen) {
    const Style s = Filled(ink::White, 2.5f);
    // Each bar runs through the centre to both sides, so three of them, 60 degrees apart, make six
    // arms.
    for (int i = 0; i < 3; ++i) {
        const float a = i * Pi / 3;
        Paint(pen, Capsule({50 - std::cos(a) * 42, 50 - std::sin(a) * 42}, {50 + std::cos(a) * 42, 50 + std::sin(a) * 42}, 4), s);
    }
    Paint(pen, Ngon({50, 50}, 6, 12), s);
}

void DrawPetal(const Pen& pen) {
    Paint(pen, Ellipse({50, 50}, 40, 22, -0.5f), Filled(Hex(0xffe6f2), 3.0f));
    Paint(pen, Capsule({24, 64}, {62, 42}, 1.5f), Flat(Hex(0xffb8d9)));
}

void DrawCoral(const Pen& pen, Color c) {
    const Style s = Filled(c, 2.5f);
    // Branches start on the trunk or where the previous piece ends, and get thinner outwards, from
    // radius 7 to 4. The union hides the joints.
    Paint(pen, Union({Capsule({50, 96}, {50, 50}, 7), Capsule({50, 64}, {28, 36}, 5), Capsule({28, 36}, {24, 14}, 4),
                      Capsule({50, 56}, {72, 30}, 5), Capsule({72, 30}, {80, 12}, 4), Capsule({50, 50}, {54, 16}, 4)}),
          s);
}

void DrawAlgae(const Pen& pen, const World& w, int frame) {
    for (int k = 0; k < 3; ++k) {
        std::vector<V2> pts;
        for (int i = 0; i <= 8; ++i) {
            const float y = 98 - i * 11.0f;
            // Adding Pi per frame flips the sign of the sine, so odd frames mirror the sway of
            // even ones and two frames make a full swing. The term k shifts each strand, so the
            // three do not move in step.
            pts.push_back({30.0f + k * 20 + std::sin(i * 0.8f + frame * Pi + k) * 6, y});
        }
        Paint(pen, Stroke(pts, 4), Filled(Mix(w.accent1, Hex(0x3ccf4e), 0.7f), 1.5f));
    }
}

// The flame warning's picture. The warning centres each flame object on an
// edge of the view, the picture's right half inside it, turned so that its
// right side faces the middle. So the flames are a band just right of the
// centre line, licking rightwards; everything else stays transparent and
// the players in the middle of the view stay visible. The band is kept
// shallow (the floor of a chase sits three units above the view's bottom
// edge in an 18-unit view) and drawn at about the size it is shown, with
// many small tongues of three heats; the warning flips the picture along
// the band a few times a second, so the uneven tongues flicker.
constexpr float kFlameBase = 50;    // design units: the view's edge
constexpr float kFlameReach = 5.5f;  // the longest tongue, design units past the edge
constexpr int kFlameTongues = 40;

void DrawFire(const Pen& pen) {
    const float height = pen.designHeight;
    const float step = height / kFlameTongues;
    Rng rng(29);
    const Color heats[3] = {Hex(0xd9341f), Hex(0xff8a1f), Hex(0xffe13f)};
    Paint(pen, Box({kFlameBase + 0.6f, height / 2}, 0.6f, height / 2), Flat(heats[0]));
    for (int i = 0; i < kFlameTongues; ++i) {
        const float top = i * step, bottom = top + step, middle = top + step / 2 + rng.Uniform(-0.3f, 0.3f) * step;
        const float reach = kFlameReach * rng.Uniform(0.45f, 1.0f);
        for (int heat = 0; heat < 3; ++heat) {
            const float k = 1.0f - heat * 0.3f;  // each hotter layer shorter and narrower
            const float inset = step * heat * 0.18f;
            Paint(pen, Polygon({{kFlameBase, top + inset - step * 0.3f}, {kFlameBase + reach * k * 0.55f, middle - step * 0.2f},
                                {kFlameBase + reach * k, middle}, {kFlameBase + reach * k * 0.5f, middle + step * 0.25f},
                                {kFlameBase, bottom - inset + step * 0.3f}}),
                  Flat(heats[heat]));
        }
    }
}

void DrawStone(const Pen& pen, Color c) {
    Paint(pen, Polygon({{8, 92}, {16, 56}, {40, 34}, {70, 38}, {92, 66}, {94, 92}}), Filled(c, 2.5f));
}

void DrawGrass(const Pen& pen, Color c, int variant) {
    for (int i = 0; i < 7; ++i) {
        const float x = 10 + i * 13.0f;
        // Uneven but repeatable blade heights: for variant 0 the tips lie at y = 20, 40, 60, 30,
        // 50, 20 and 40, where a smaller value is a taller blade. Another variant shifts the
        // sequence.
        const float top = 20.0f + ((i * 7 + variant * 3) % 5) * 10;
        // Even blades lean left and odd ones right, their tips at x - 2 and x + 6.
        Paint(pen, Polygon({{x - 6, 98}, {x + 6, 98}, {x + 2 + (i % 2 ? 4 : -4), top}}), Filled(c, 1.5f));
    }
}

void DrawIce(const Pen& pen, bool fill) {
    PaintGradient(pen, Hex(0xcfeeff), Hex(0x8fd0ff));
    Speckles(pen, WithAlpha(ink::White, 0.6f), 23, 6, 0, 100, 2, 6);
    if (!fill) {
        Paint(pen, Box({50, 4}, 50, 4), Flat(ink::White));
        // The icicles start at y = 6, inside the white band that ends at 8, so they hang from it
        // without a gap. Each leaves four units free on both sides of its 20-unit share, which
        // keeps the spacing even across tile borders.
        for (int i = 0; i < 5; ++i) Paint(pen, Polygon({{i * 20.0f + 4, 6}, {i * 20.0f + 16, 6}, {i * 20.0f + 10, 30}}), Flat(ink::White));
    }
}

// ---- Zone pictures ----------------------------------------------------------
// Water, bubble columns and streams are drawn over the level as large
// tinted zones repeated with a TextureWrapEffect, so each picture is pale
// (the zone's colour tints it), mostly see-through, and wraps at all four
// edges: every shape is painted with its copies one cell away.

// Light rippling through water: a faint wash with brighter ribbons.
void DrawWaterLight(const Pen& pen) {
    Paint(pen, Box({50, 50}, 60, 60), Flat(WithAlpha(ink::White, 0.4f)));
    for (int k = 0; k < 5; ++k) {
        std::vector<V2> pts;
        const int waves = 1 + k % 3;  // whole waves across, so the copies join
        for (int i = 0; i <= 40; ++i) {
            const float x = i * 2.5f;
            pts.push_back({x, 10.0f + k * 20 + std::sin(x / 100 * 2 * Pi * waves + k * 1.7f) * (2.5f + k % 2 * 2) +
                                  std::sin(x / 100 * 2 * Pi * (waves + 2)) * 1.2f});
        }
        PaintWrapped(pen, Stroke(pts, 0.8f + 0.4f * (k % 2)), Flat(WithAlpha(ink::White, 0.6f + 0.08f * k)), true);
    }
}

// A column of rising bubbles of a few sizes.
void DrawBubbleField(const Pen& pen) {
    Rng rng(57);
    for (int i = 0; i < 11; ++i) {
        const V2 at{rng.Uniform(8, 92), rng.Uniform(0, 100)};
        const float r = rng.Uniform(3, 8);
        PaintWrapped(pen, Ring(at, r, 0.9f), Flat(WithAlpha(ink::White, 0.9f)), true);
        PaintWrapped(pen, Circle({at.x - r * 0.35f, at.y - r * 0.35f}, r * 0.25f), Flat(ink::White), true);
    }
}

// Streaks of moving air along the picture's width, the way the stream pushes.
void DrawStreaks(const Pen& pen) {
    const float h = pen.designHeight;
    Rng rng(91);
    for (int i = 0; i < 9; ++i) {
        const float y = (i + 0.5f) * h / 9 + rng.Uniform(-1.5f, 1.5f);
        const float x = rng.Uniform(0, 100), length = rng.Uniform(18, 38);
        PaintWrapped(pen, Capsule({x, y}, {x + length, y}, rng.Uniform(0.5f, 1.1f)),
                     Flat(WithAlpha(ink::White, rng.Uniform(0.5f, 0.9f))), true);
    }
}

// Sandstone: the desert's carved blocks, a brick course (S) or a sun
// glyph (N), both repeating down a wall.
void DrawSandstone(const Pen& pen, const World& w, bool glyph) {
    const Color stone = Mix(w.ground, Hex(0xc98a4a), 0.5f);
    Paint(pen, Box({50, 50}, 50, 50), Flat(stone));
    const Color joint = Darker(stone, 0.35f);
    for (float y : {0.0f, 50.0f, 100.0f}) Paint(pen, Box({50, y}, 52, 1.6f), Flat(joint));
    for (float x : {0.0f, 100.0f}) Paint(pen, Box({x, 25}, 1.6f, 25), Flat(joint));
    Paint(pen, Box({50, 75}, 1.6f, 25), Flat(joint));
    Paint(pen, Box({50, 8}, 48, 3), Flat(WithAlpha(ink::White, 0.18f)));
    if (!glyph) return;
    Paint(pen, Circle({50, 50}, 16), Filled(Lighter(stone, 0.25f), 1.8f));
    for (int i = 0; i < 8; ++i) {
        const float a = i * Pi / 4;
        Paint(pen, Capsule({50 + std::cos(a) * 22, 50 + std::sin(a) * 22}, {50 + std::cos(a) * 30, 50 + std::sin(a) * 30}, 2.2f),
              Flat(joint));
    }
}

void DrawStar(const Pen& pen) {
    Paint(pen, Sparkle({50, 50}, 46), Filled(Hex(0xfff6c2), 2.0f));
}

void DrawSun(const Pen& pen) {
    // Twelve rays, 30 degrees apart, run from radius 34 to 48 and so stay within the cell's half
    // width of 50.
    for (int i = 0; i < 12; ++i) {
        const float a = i * Pi / 6;
        Paint(pen, Polygon({{50 + std::cos(a - 0.12f) * 34, 50 + std::sin(a - 0.12f) * 34}, {50 + std::cos(a) * 48, 50 + std::sin(a) * 48},
                            {50 + std::cos(a + 0.12f) * 34, 50 + std::sin(a + 0.12f) * 34}}),
              Filled(Hex(0xffb03f), 1.2f));
    }
    Paint(pen, Circle({50, 50}, 32), Filled(Hex(0xffe13f), 2.0f));
    PaintEye(pen, {42, 46}, 4, 0, 0, true);
    PaintEye(pen, {58, 46}, 4, 0, 0, true);
    Paint(pen, Stroke({{40, 58}, {50, 64}, {60, 58}}, 1.4f), Flat(ink::Outline));
}

void DrawRainbow(const Pen& pen) {
    const uint32_t bands[7] = {0xff3b3b, 0xff8c1a, 0xffd21a, 0x3ccf4e, 0x2f8cff, 0x4b4bd6, 0xa23bd6};
    const float h = pen.designHeight;
    // The rings are centred on the bottom edge and clipped to the cell's box, which leaves half
    // circles. The first colour is the outermost, at radius 46, and the last lies at 22.
    for (int i = 0; i < 7; ++i)
        Paint(pen, Intersect(Ring({50, h}, 46 - i * 4.0f, 2.1f), Box({50, h * 0.5f}, 50, h * 0.5f)), Flat(Hex(bands[i])));
}

void DrawMountains(const Pen& pen, const World& w) {
    const float h = pen.designHeight;
    for (int i = 0; i < 4; ++i) {
        // Peaks stand at x = 12, 37, 62 and 87 and alternate between 15 and 25 percent from the
        // top. Their feet are 52 wide on a spacing of 25, so they overlap; the last reaches 113
        // and is continued at the left edge by the wrapped copy.
        const float x = i * 25.0f + 12, top = h * (0.15f + 0.1f * (i % 2));
        PaintWrapped(pen, Polygon({{x - 26, h}, {x, top}, {x + 26, h}}), Filled(Mix(w.skyBottom, Hex(0x2a2a5a), 0.5f), 1.2f));
        PaintWrapped(pen, Polygon({{x - 7, top + 10}, {x, top}, {x + 7, top + 10}, {x + 2, top + 8}, {x - 3, top + 12}}), Flat(ink::White));
    }
}

// ---- Backgrounds ----------------------------------------------------------

void DrawBackground(const Pen& pen, const Piece& p) {
    const World& w = *p.world;
    const float h = pen.designHeight;
    const int layer = std::max(1, p.number);
    const bool sky = layer == 1;
    if (sky) PaintGradient(pen, w.skyTop, w.skyBottom);
    Rng rng(static_cast<uint32_t>(layer * 131 + (w.prefix[0] << 8) + w.prefix[1]));
    const std::string prefix = w.prefix;
    if (sky && (prefix == "NeonTrees" || prefix == "Intergalactic_Planetary" || prefix == "Bohemian_Rapsody" ||
                prefix == "ChocolateDisco" || prefix == "Neutral_Milk_Hotel")) {
        for (int i = 0; i < 40; ++i)
            PaintWrapped(pen, Sparkle({rng.Uniform(0, 100), rng.Uniform(0, h * 0.7f)}, rng.Uniform(0.4f, 1.2f)), Flat(Hex(0xfff6c2, 0.9f)));
    }
    if (prefix == "Intergalactic_Planetary") {
        if (sky) {
            Paint(pen, Circle({72, h * 0.3f}, 9), Filled(Hex(0xff8a3d), 0.6f));
            Paint(pen, Ellipse({72, h * 0.3f}, 15, 2.4f, -0.3f), Lined(Hex(0xffd29a), 0.7f));
        } else {
            Paint(pen, Circle({30, h * 0.45f}, 14), Filled(Hex(0x3fb6ff), 0.6f));
            Paint(pen, Circle({78, h * 0.25f}, 6), Filled(Hex(0xff7ad9), 0.5f));
        }
        return;
    }
    if (prefix == "OctopusGarden") {
        // The second backdrop is the deep the pools fade to: opaque like the
        // sky, darker, with fainter light from above.
        if (!sky) PaintGradient(pen, Darker(w.skyTop, 0.55f), Darker(w.skyBottom, 0.45f));
        for (int i = 0; i < 6; ++i)
            Paint(pen, Polygon({{i * 18.0f, 0}, {i * 18.0f + 6, 0}, {i * 18.0f + 14, h}, {i * 18.0f + 4, h}}),
                  Flat(WithAlpha(ink::White, sky ? 0.06f : 0.03f)));
        const Color rock = sky ? Mix(w.skyBottom, Hex(0x0a2a4a), 0.4f) : Mix(w.ground, w.skyTop, 0.3f);
        for (int i = 0; i < 5; ++i)
            PaintWrapped(pen, Ellipse({i * 20.0f + 10, h * (sky ? 0.95f : 0.9f)}, 14, h * (sky ? 0.18f : 0.28f)), Flat(rock));
        for (int i = 0; i < 12; ++i) {
            const V2 at{rng.Uniform(0, 100), rng.Uniform(0, h * 0.8f)};
            Paint(pen, Ring(at, rng.Uniform(0.6f, 1.6f), 0.25f), Flat(WithAlpha(ink::White, 0.5f)));
        }
        return;
    }
    // Rolling silhouettes, lower and darker on the nearer layers.
    const float base = sky ? 0.78f : 0.55f + 0.06f * layer;
    Color hill = Mix(w.skyBottom, w.ground, sky ? 0.45f : 0.6f + 0.05f * layer);
    if (prefix == "IcicleTusk") hill = Mix(Hex(0xffffff), w.skyTop, 0.2f + 0.1f * layer);
    if (prefix == "PlasticBeach" && layer >= 2 && layer <= 3) hill = Mix(Hex(0x2ad4c4), Hex(0x1f8ab8), (layer - 2) * 0.5f);
    if (prefix == "Neutral_Milk_Hotel" && !sky) {  // hotel rooms: wallpaper, frames, doors
        const Color wall = Mix(w.skyBottom, w.ground, 0.2f * layer);
        for (int i = 0; i < 4; ++i) {
            const float x = i * 25.0f + 12.5f;
            PaintWrapped(pen, Box({x, h * 0.62f}, 7, h * 0.2f, 1.5f), Filled(Darker(wall, 0.3f), 0.5f));
            PaintWrapped(pen, Box({x, h * 0.3f}, 5, h * 0.08f, 0.5f), Filled(w.accent1, 0.5f));
        }
        Paint(pen, Box({50, h * 0.92f}, 52, h * 0.08f), Flat(Darker(wall, 0.4f)));
        return;
    }
    std::vector<V2> pts{{-1, h + 1}};
    const int bumps = 4 + layer;
    for (int i = 0; i <= 100; ++i) {  // fine enough that a hill shows no facets at its size
        const float x = i * 1.0f;
        // Whole periods across the picture, so its copies side by side join.
        const float y = h * (base - 0.08f * std::sin(x / 100 * 2 * Pi * std::floor(bumps * 0.5f) + layer) -
                             0.04f * std::sin(x / 100 * 2 * Pi * std::floor((bumps + 3) * 0.5f)));
        pts.push_back({x, y});
    }
    pts.push_back({101, h + 1});
    Paint(pen, Polygon(pts), Filled(hill, 0.4f));
    if (prefix == "NeonTrees") {
        for (int i = 0; i < 5; ++i) {
            const float x = i * 20.0f + 10;
            PaintWrapped(pen, Box({x, h * 0.72f}, 1.2f, h * 0.15f), Flat(Darker(hill, 0.3f)));
            // Faded into the sky, so the level's own bright crowns and platforms stand in front.
            PaintWrapped(pen, Circle({x, h * 0.56f}, 6), Filled(Mix(i % 2 ? w.accent1 : w.accent2, w.skyBottom, 0.55f), 0.4f));
        }
    }
    if (prefix == "SlicinSand" && sky) Paint(pen, Circle({76, h * 0.3f}, 10), Flat(Hex(0xfff2b0)));
    if (prefix == "PlasticBeach" && sky) Paint(pen, Circle({20, h * 0.22f}, 8), Flat(Hex(0xfff2b0)));
    if (prefix == "Bohemian_Rapsody" && sky) Paint(pen, Circle({80, h * 0.2f}, 6), Flat(Hex(0xfff6c2)));
}

// The disco: nine frames of a light show (floor tiles and the backdrop).
void DrawDisco(const CellJob& job, bool floor) {
    const Pen& pen = job.pen;
    const Color lights[6] = {Hex(0xff3fd2), Hex(0x3ff0ff), Hex(0xfff27a), Hex(0x7bff6a), Hex(0xff8a3d), Hex(0xb06cff)};
    if (floor) {
        for (int i = 0; i < 4; ++i) {
            const Color c = lights[(i + job.frame) % 6];
            Paint(pen, Box({25.0f + (i % 2) * 50, 25.0f + (i / 2) * 50}, 23, 23, 3), Filled(c, 1.5f));
            Paint(pen, Box({20.0f + (i % 2) * 50, 18.0f + (i / 2) * 50}, 10, 4, 2), Flat(WithAlpha(ink::White, 0.4f)));
        }
        return;
    }
    // The hall's back wall, made to repeat edge to edge both ways: a faint
    // lattice on chocolate, two rows of two dim light panels and a mirror
    // ball between them. Only the panels, the ball and its glints change
    // from frame to frame, and they stay clear of the edges, so every frame
    // meets every other without a seam. Dimmed towards the wall, so the lit
    // floor and the chocolate pillars stay what catches the eye.
    const float h = pen.designHeight;
    const Color wall = Hex(0x3a1c0c), line = Hex(0x4c2612);
    PaintFlat(pen, Box({50, h / 2}, 52, h / 2 + 2), wall);
    const float rowH = h / 2;
    for (float dx : {-100.0f, 0.0f, 100.0f}) {
        for (float dy : {-h, 0.0f, h}) {
            for (int i = 0; i <= 2; ++i) {  // lattice lines, one period every 50 across and every rowH down
                for (float down : {0.0f, rowH}) {
                    const V2 a{dx + i * 50.0f - 25, dy + down}, b{dx + i * 50.0f + 25, dy + down + rowH};
                    Paint(pen, Capsule(a, b, 0.45f), Flat(line));
                    Paint(pen, Capsule(a + V2{50, 0}, b + V2{-50, 0}, 0.45f), Flat(line));
                }
            }
        }
    }
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 2; ++i) {
            const V2 c{25.0f + i * 50.0f, rowH / 2 + row * rowH};
            const Color light = Mix(lights[(i + 2 * row + job.frame) % 6], wall, 0.6f);
            Paint(pen, Circle(c, 11), Flat(WithAlpha(light, 0.18f)));
            Paint(pen, Box(c, 6.5f, 6.5f, 2.5f), Filled(light, 1.0f));
        }
    }
    const V2 ball{50, rowH};
    for (int i = 0; i < 6; ++i) {  // beams from the ball, turning with the frames
        const float a = i * 1.047f + job.frame * 0.35f;
        Paint(pen, Polygon({ball, ball + V2{std::cos(a) * 12, std::sin(a) * 12}, ball + V2{std::cos(a + 0.25f) * 12, std::sin(a + 0.25f) * 12}}),
              Flat(WithAlpha(lights[(i + job.frame) % 6], 0.18f)));
    }
    Paint(pen, Circle(ball, 5.5f), Filled(Mix(Hex(0xcfd6e0), wall, 0.3f), 1.0f));
    for (int i = 0; i < 6; ++i)
        Paint(pen, Box(ball + V2{-3.0f + (i % 3) * 3, -1.5f + (i / 3) * 3}, 1.1f, 1.1f),
              Flat(Mix(lights[(i + job.frame) % 6], wall, 0.4f)));
}

void DrawWorldPiece(const CellJob& job) {
    const Piece p = PieceOf(job.slot);
    const World& w = *p.world;
    const Pen& pen = job.pen;
    const Font& font = job.fonts->bold;
    if (job.slot == Texture::ChocolateDisco_Floor) return DrawDisco(job, true);
    if (job.slot == Texture::ChocolateDisco_Background) return DrawDisco(job, false);
    if (job.slot == WaterZonePicture) return DrawWaterLight(pen);
    if (job.slot == BubbleZonePicture) return DrawBubbleField(pen);
    if (job.slot == StreamZonePicture) return DrawStreaks(pen);
    if (Has(p, "background")) return DrawBackground(pen, p);
    if (Has(p, "cloudground")) return DrawCloud(pen, Hex(0xf4eaff));
    if (Has(p, "cloud")) return DrawCloud(pen, ink::White);
    if (Has(p, "rainbow")) return DrawRainbow(pen);
    if (Has(p, "mountains")) return DrawMountains(pen, w);
    if (Has(p, "sun")) return DrawSun(pen);
    if (Has(p, "diagonalfilling")) return DrawDiagonal(pen, w, false);
    if (Has(p, "diagonal")) return DrawDiagonal(pen, w, true);
    if (Has(p, "corner")) return DrawCorner(pen, w);
    if (Has(p, "icefilling")) return DrawIce(pen, true);
    if (Has(p, "ice")) return DrawIce(pen, false);
    if (Has(p, "fill") || Has(p, "tile")) return DrawTop(pen, w, false);
    if (Has(p, "side")) return DrawSide(pen, w);
    if (Has(p, "top") || Has(p, "floor") || Has(p, "gravel") || p.kind == "sand") return DrawTop(pen, w, true);
    if (Has(p, "flowerpink")) return DrawFlower(pen, Hex(0xff7ad9));
    if (Has(p, "floweryellow")) return DrawFlower(pen, Hex(0xffe13f));
    if (Has(p, "flowerpoppy")) return DrawFlower(pen, Hex(0xff3b3b));
    if (Has(p, "leavesblue")) return DrawBush(pen, Hex(0x3fb6ff));
    if (Has(p, "leavesorange")) return DrawBush(pen, Hex(0xff8a3d));
    if (Has(p, "leavespink")) return DrawBush(pen, Hex(0xff7ad9));
    if (Has(p, "leavesgreen")) return DrawBush(pen, Hex(0x3ccf4e));
    if (Has(p, "leaves")) return DrawBush(pen, Mix(w.accent1, Hex(0x3ccf4e), 0.5f));
    if (Has(p, "bushyellow")) return DrawBush(pen, Hex(0xe0c83a));
    if (Has(p, "bush")) return DrawBush(pen, p.number == 2 ? Hex(0x2fa84e) : (Has(p, "small") ? Hex(0x5fcf5a) : w.crust));
    if (Has(p, "petal")) return DrawPetal(pen);
    if (Has(p, "trunk")) return DrawTrunk(pen, Has(p, "icicle") ? Hex(0x8a6a5a) : Hex(0x8a5a3a));
    if (Has(p, "graffitti")) {
        static const char* const Tags[3] = {"NEON!", "GLOW", "ZAP"};
        TextStyle t;
        t.top = Lighter(w.accent2, 0.5f);
        t.bottom = w.accent1;
        t.outlineWidth = 2;
        return DrawText(pen, font, Tags[std::max(0, p.number - 1) % 3], {50, pen.designHeight * 0.5f}, 90, pen.designHeight * 0.6f, t);
    }
    if (Has(p, "palmtree")) return DrawPalm(pen, w);
    if (Has(p, "cactus")) return DrawCactus(pen, w);
    if (Has(p, "pillar")) return DrawPillar(pen, std::string(w.prefix) == "ChocolateDisco" ? Hex(0x8a4a2a) : Hex(0xe8d6b0));
    if (Has(p, "lights") || Has(p, "light")) return DrawGlow(pen, w.accent1);
    if (Has(p, "lamp")) return DrawLamp(pen, w);
    if (Has(p, "candle")) return DrawCandle(pen);
    if (Has(p, "chain")) return DrawChain(pen);
    if (Has(p, "window")) return DrawWindow(pen, w);
    if (Has(p, "snowflake")) return DrawSnowflake(pen);
    if (Has(p, "coral")) return DrawCoral(pen, p.number == 2 ? w.accent2 : w.accent1);
    if (Has(p, "algae")) return DrawAlgae(pen, w, job.frame);
    if (Has(p, "fire")) return DrawFire(pen);
    if (Has(p, "stone")) return DrawStone(pen, Hex(0xb0a090));
    if (Has(p, "grass")) return DrawGrass(pen, w.crust, p.number);
    if (p.kind == "sblock") return DrawSandstone(pen, w, false);
    if (p.kind == "nblock") return DrawSandstone(pen, w, true);
    if (Has(p, "star")) return DrawStar(pen);
    DrawBush(pen, w.accent1);
}

}  // namespace

bool WorldArt(Texture slot, SlotArt* art) {
    const Piece p = PieceOf(slot);
    art->draw = DrawWorldPiece;
    art->cellW = art->cellH = 128;
    if (slot == StreamZonePicture) {
        art->cellW = 256;
        art->cellH = 128;
    } else if (slot == WaterZonePicture || slot == BubbleZonePicture) {
        art->cellW = art->cellH = 128;
    } else if (slot == Texture::ChocolateDisco_Background) {
        // Nine frames of the hall's back wall, in the skies' proportions; a
        // level repeats it every 14 x 8.75 units, about twice its size on a
        // 1080-line screen.
        art->cellW = 384;
        art->cellH = 240;
    } else if (Has(p, "background") && (p.number <= 1 || slot == Texture::OctopusGarden_Background2)) {
        // A world's sky (and the deep the sea's sky fades to) fills the view
        // behind everything: a level repeats it sideways every 37 x 23 units
        // (the background view is 20 units tall), which shows it at about
        // twice its size on a 1080-line screen.
        art->cellW = 1024;
        art->cellH = 640;
    } else if (Has(p, "background")) {
        art->cellW = 1024;
        art->cellH = 512;
    } else if (Has(p, "mountains")) {
        art->cellW = 1024;
        art->cellH = 256;
    } else if (Has(p, "rainbow")) {
        art->cellW = 512;
        art->cellH = 256;
    } else if (Has(p, "cloud") || Has(p, "graffitti")) {
        art->cellW = 256;
        art->cellH = 128;
    } else if (slot == Texture::SlicinSand_Fire) {
        art->cellW = 512;  // shown 2 x 4 view units, the view 2 units (a screen) tall
        art->cellH = 1024;
    } else if (Has(p, "trunk") || Has(p, "pillar") || Has(p, "chain") || Has(p, "palmtree")) {
        art->cellW = 128;
        art->cellH = 256;
    } else if (Has(p, "sun") || Has(p, "bush") || Has(p, "leaves") || Has(p, "coral")) {
        art->cellW = art->cellH = 256;
    } else if (Has(p, "petal") || Has(p, "snowflake") || Has(p, "bubble") || Has(p, "star")) {
        art->cellW = art->cellH = 64;
    }
    return true;
}
