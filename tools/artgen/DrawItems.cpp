// Level objects shared by every world: collectables, blocks, platforms,
// checkpoint flag, balloon and pump, hazards, graffiti and particle pictures.
// Particle pictures are drawn near white so that particle colours tint them.

#include <cmath>
#include <string>

#include "Art.h"
#include "Characters.h"

namespace {

const float Pi = static_cast<float>(M_PI);

const Color NoteColors[7] = {Hex(0xff3b3b), Hex(0xff8c1a), Hex(0xffd21a), Hex(0x3ccf4e),
                             Hex(0x2f8cff), Hex(0x4b4bd6), Hex(0xa23bd6)};

// Head, stem and flag are merged into one shape, so DrawNote can paint the note with a single
// style in one call instead of layering three separately styled pieces.
Shape NoteShape() {
    return Union({Ellipse({38, 70}, 15, 11, -0.4f), Box({50, 42}, 3.5f, 28), Polygon({{47, 14}, {76, 30}, {72, 44}, {53, 30}})});
}

// A spin frame: squash the pen horizontally around the cell centre.
Pen SpinPen(const Pen& pen, int frame, int frames) {
    // The angle covers half a turn over the whole cycle and the absolute value folds the back face
    // onto the front, so the step after the last frame lands on the first. With 4 frames k runs 1,
    // 0.71, 0, 0.71. The caller must pass a frame count above zero.
    const float k = std::fabs(std::cos(Pi * frame / frames));
    Pen p = pen;
    // An edge-on frame would have zero width and vanish, so the squash stops at 0.18 of full
    // width.
    const float sx = std::max(0.18f, k);
    // x' = 50 + (x - 50) * sx, applied before the cell mapping.
    p.m[0] *= sx;
    p.m[3] *= sx;
    // These terms keep x = 50 fixed. With sx = 0.5, x = 50 maps to 25 + 25 = 50 and x = 100 maps
    // to 50 + 25 = 75. They must read the unscaled pen, because p.m[0] and p.m[3] have already
    // been multiplied by sx. Entries 1 and 4 stay as they are, since only x is squashed.
    p.m[2] += pen.m[0] * 50 * (1 - sx);
    p.m[5] += pen.m[3] * 50 * (1 - sx);
    return p;
}

void DrawNote(const CellJob& job) {
    // The slot's distance from the first note is the colour index, so the note slots must stay
    // consecutive and in the same order as NoteColors.
    const Color c = NoteColors[Offset(job.slot, Texture::Collectable_Note1_Red)];
    const Pen p = SpinPen(job.pen, job.frame, job.frames);
    Paint(p, NoteShape(), Filled(c, 3));
    Paint(p, Ellipse({33, 66}, 5, 3, -0.4f), Flat(WithAlpha(ink::White, 0.6f)));
    // The glint appears only on frame 0, where SpinPen leaves the note at full width.
    if (job.frame == 0) Paint(job.pen, Sparkle({80, 64}, 9), Filled(ink::White, 1.5f));
}

void DrawBacon(const CellJob& job) {
    // Flipping the sign of w between frames swaps which points of the strip are pushed up and
    // which down, and that makes the bacon wriggle.
    const float w = job.frame ? 3.0f : -3.0f;
    std::vector<V2> top, bottom;
    for (int i = 0; i <= 8; ++i) {
        // The sine gives both frames the same base curve, and w is then added at odd points and
        // subtracted at even ones. In frame 0, where w is -3, point 1 moves up by 3 and point 2
        // moves down by 3; frame 1 does the opposite.
        const float x = 10 + i * 10.0f, y = 50 + std::sin(i * 1.2f) * 8 + (i % 2 ? w : -w);
        top.push_back({x, y - 14});
        bottom.push_back({x, y + 14});
    }
    std::vector<V2> outline(top);
    // The lower edge is appended backwards so that the 18 points walk once around the strip.
    // Appended in forward order, the outline would cross itself.
    outline.insert(outline.end(), bottom.rbegin(), bottom.rend());
    Paint(job.pen, Polygon(outline), Filled(Hex(0xd9443c), 3));
    std::vector<V2> fat;
    for (size_t i = 0; i < top.size(); ++i) fat.push_back({top[i].x, (top[i].y + bottom[i].y) * 0.5f});
    Paint(job.pen, Stroke(fat, 3.5f), Flat(Hex(0xffd6c2)));
    Paint(job.pen, Sparkle({20 + job.frame * 55.0f, 26}, 7), Filled(ink::White, 1.5f));
}

void DrawEgg(const CellJob& job) {
    const int kind = Offset(job.slot, Texture::Collectable_Faberge1);
    // The kind is the slot's offset from the first egg: 0 is blue, 1 is green and anything else is
    // gold.
    const Color base = kind == 0 ? Hex(0x3f8cff) : (kind == 1 ? Hex(0x2ccf7a) : Hex(0xffc530));
    const Shape egg = Ellipse({50, 54}, 30, 40);
    Paint(job.pen, egg, Filled(base, 3));
    // The band is 80 units wide while the egg is at most 60, so intersecting with the egg cuts the
    // band's ends to the curve of the shell.
    Paint(job.pen, Intersect(Box({50, 46}, 40, 4), egg), Flat(Hex(0xfff1a8)));
    Paint(job.pen, Intersect(Box({50, 66}, 40, 3), egg), Flat(Hex(0xfff1a8)));
    for (int i = 0; i < 4; ++i) Paint(job.pen, Circle({30.0f + i * 13, 56}, 3.2f), Filled(Hex(0xff4d8d), 0.8f));
    Paint(job.pen, Ngon({50, 30}, 4, 5), Filled(Hex(0xff4d8d), 0.8f));
    Paint(job.pen, Ellipse({38, 34}, 6, 10, -0.4f), Flat(WithAlpha(ink::White, 0.5f)));
    if (job.frame) Paint(job.pen, Sparkle({74, 24}, 12), Filled(ink::White, 1.5f));
}

void DrawCoin(const CellJob& job) {
    static const char* const Labels[3] = {"1", "25", "50"};
    static const uint32_t Metals[3] = {0xd08a4a, 0xcfd6e0, 0xffc530};
    // One index picks both the label and the metal, so the two tables must follow the slot order:
    // offset 1 gives "25" on the silver-grey metal.
    const int kind = Offset(job.slot, Texture::Collectable_Cent_1);
    const Color metal = Hex(Metals[kind]);
    Paint(job.pen, Circle({50, 50}, 42), Filled(Darker(metal, 0.15f), 3));
    Paint(job.pen, Circle({50, 50}, 34), Filled(metal, 1.5f));
    TextStyle t = PlainText(Lighter(metal, 0.6f));
    t.outlineWidth = 1.2f;
    t.outline = Darker(metal, 0.55f);
    DrawText(job.pen, job.fonts->bold, Labels[kind], {50, 46}, 56, 40, t);
    DrawText(job.pen, job.fonts->bold, "CENTS", {50, 72}, 40, 12, t);
}

void DrawBill(const CellJob& job) {
    static const char* const Labels[5] = {"1", "5", "20", "50", "100"};
    static const uint32_t Tints[5] = {0x7fd36a, 0x6ac7d3, 0xd3b36a, 0xd36aa9, 0xa98bff};
    const int kind = Offset(job.slot, Texture::Collectable_Punks_1);
    const Color tint = Hex(Tints[kind]);
    // The whole bill, text included, is drawn through this tilted pen. Anything painted with
    // job.pen instead would sit square and slip out of line with the rest.
    const Pen p = job.pen.Rotated(-0.12f, {50, 50});
    Paint(p, Box({50, 50}, 44, 26, 3), Filled(tint, 2.5f));
    Paint(p, Box({50, 50}, 38, 20, 2), Lined(Darker(tint, 0.4f), 1.0f));
    Paint(p, Circle({50, 50}, 13), Filled(Lighter(tint, 0.5f), 1.2f));
    Paint(p, Star({50, 50}, 5, 9, 4), Flat(Darker(tint, 0.35f)));
    TextStyle t = PlainText(ink::White);
    t.outlineWidth = 1.5f;
    DrawText(p, job.fonts->bold, Labels[kind], {24, 50}, 26, 24, t);
    DrawText(p, job.fonts->bold, "PUNKS", {76, 50}, 22, 10, t);
}

void DrawToken(const CellJob& job) {
    const int who = Offset(job.slot, Texture::Collectables_Token_Samson);
    const Pen p = SpinPen(job.pen, job.frame, job.frames);
    Paint(p, Circle({50, 50}, 44), Filled(Hex(0xffc530), 3));
    Paint(p, Circle({50, 50}, 36), Filled(Hex(0xffe27a), 1.5f));
    // The figure's pen is derived from p, not from job.pen, so the character narrows together with
    // the coin as it spins.
    const Pen figure = p.Translated(22, 14).Scaled(0.56f, {0, 0});
    // The pose arguments are fixed and do not use job.frame, so the figure holds one pose and the
    // only movement comes from the squashed pen.
    Rig rig = PoseRig(PoseKind::Victory, 0, 1);
    switch (who) {
        case 0: DrawSamsonFigure(figure, rig); break;
        case 1: DrawStyxFigure(figure, rig); break;
        case 2: DrawChromeoFigure(figure, rig); break;
        default: DrawReznorFigure(figure, rig); break;
    }
}

// ---- Blocks ---------------------------------------------------------------

void DrawWoodBlock(const CellJob& job) {
    const int variant = Offset(job.slot, Texture::LevelElement_Block_ob);
    // Variants 0 to 3 blend the two browns by 0, 1/3, 2/3 and 1. The float divisor matters,
    // because integer division would leave the first three variants identical.
    const Color wood = Mix(Hex(0xc98b4a), Hex(0xa8652e), variant / 3.0f);
    Paint(job.pen, Box({50, 50}, 47, 47, 4), Filled(wood, 2.5f));
    for (int i = 1; i < 4; ++i) Paint(job.pen, Capsule({6, i * 25.0f}, {94, i * 25.0f}, 0.8f), Flat(Darker(wood, 0.35f)));
    // Even variants get the brace from top left to bottom right and odd ones get the other
    // diagonal, so neighbouring variants differ in shape as well as in shade.
    if (variant % 2 == 0)
        Paint(job.pen, Capsule({12, 12}, {88, 88}, 4), Filled(Lighter(wood, 0.15f), 1.5f));
    else
        Paint(job.pen, Capsule({12, 88}, {88, 12}, 4), Filled(Lighter(wood, 0.15f), 1.5f));
    // The nails come last because the brace ends lie close to the corners and would otherwise
    // cover them.
    for (V2 c : {V2{10, 10}, V2{90, 10}, V2{10, 90}, V2{90, 90}}) Paint(job.pen, Circle(c, 2.5f), Filled(Hex(0x6a6a7a), 0.8f));
}

void DrawMetalBlock(const CellJob& job) {
    const int variant = Offset(job.slot, Texture::LevelElement_MetalBlock_ob);
    const Color steel = Mix(Hex(0xaab6c8), Hex(0x8c99b0), variant / 3.0f);
    Style s = Filled(steel, 2.5f);
    s.highlight = 0.5f;
    Paint(job.pen, Box({50, 50}, 47, 47, 6), s);
    Paint(job.pen, Box({50, 50}, 34, 34, 4), Filled(Lighter(steel, 0.1f), 1.2f));
    for (V2 c : {V2{10, 10}, V2{90, 10}, V2{10, 90}, V2{90, 90}}) Paint(job.pen, Circle(c, 3.5f), Filled(Hex(0xdfe6f0), 1.0f));
    // Only variants 1 and 3 carry the centre star; 0 and 2 differ from each other just by the
    // steel shade.
    if (variant == 1 || variant == 3) Paint(job.pen, Star({50, 50}, 4, 14, 5, Pi / 4), Filled(Lighter(steel, 0.3f), 1.0f));
}

// Paints only the crack strokes and no block beneath them, so the rest of the cell is left
// untouched and the picture works as an overlay.
void DrawCracks(const CellJob& job) {
    const bool high = job.slot == Texture::LevelElement_MetalBlock_Damage_High;
    const Style crack = Flat(Hex(0x1e1a26, 0.9f));
    Paint(job.pen, Stroke({{50, 4}, {44, 24}, {56, 38}, {48, 54}}, 1.6f), crack);
    Paint(job.pen, Stroke({{44, 24}, {30, 30}}, 1.2f), crack);
    // High damage adds to the low-damage strokes rather than replacing them. The new cracks start
    // or end on existing joints such as {48, 54} and {56, 38}, so going from low to high looks
    // like the same cracks growing.
    if (high) {
        Paint(job.pen, Stroke({{48, 54}, {62, 70}, {54, 96}}, 1.8f), crack);
        Paint(job.pen, Stroke({{4, 60}, {24, 58}, {36, 70}, {62, 70}}, 1.6f), crack);
        Paint(job.pen, Stroke({{96, 30}, {76, 40}, {56, 38}}, 1.4f), crack);
    }
}

void DrawEnemyBlock(const CellJob& job) {
    const int which = Offset(job.slot, Texture::LevelElement_EnemyBlock_SleepyHead);
    static const uint32_t Colors[3] = {0x8c7bff, 0xff8a3d, 0x5f9ed8};
    const Color c = Hex(Colors[which]);
    Paint(job.pen, Box({50, 50}, 47, 47, 8), Filled(c, 2.5f));
    Paint(job.pen, Box({50, 50}, 38, 38, 6), Filled(Darker(c, 0.3f), 1.2f));
    PaintEye(job.pen, {36, 44}, 9, -0.2f, 0.2f);
    PaintEye(job.pen, {64, 44}, 9, -0.2f, 0.2f);
    // The brows slope down towards the middle, since y grows downwards, which gives the face its
    // scowl.
    Paint(job.pen, Capsule({24, 28}, {44, 34}, 2.2f), Flat(ink::Outline));
    Paint(job.pen, Capsule({56, 34}, {76, 28}, 2.2f), Flat(ink::Outline));
    if (which == 2) {
        // Five teeth side by side, each 8 wide, run from x = 30 to x = 70. Only the third enemy
        // has them; the other two get an open mouth.
        for (int i = 0; i < 5; ++i)
            Paint(job.pen, Polygon({{30.0f + i * 8, 66}, {38.0f + i * 8, 66}, {34.0f + i * 8, 76}}), Filled(ink::White, 0.8f));
    } else {
        Paint(job.pen, Ellipse({50, 70}, 14, 7), Filled(Hex(0x3a1040), 1.0f));
    }
}

void DrawPresent(const CellJob& job) {
    const int which = Offset(job.slot, Texture::LevelElement_PresentBlock_1);
    static const uint32_t Papers[3] = {0xff4d6d, 0x3fb6ff, 0x8be04e};
    static const uint32_t Ribbons[3] = {0xffd23f, 0xff7ad9, 0xb06cff};
    const Color paper = Hex(Papers[which]), ribbon = Hex(Ribbons[which]);
    Paint(job.pen, Box({50, 58}, 44, 38, 4), Filled(paper, 2.5f));
    Paint(job.pen, Box({50, 26}, 47, 9, 3), Filled(Lighter(paper, 0.15f), 2.5f));
    // The remainder picks the column and the integer division picks the row, which puts dots at
    // {20, 48}, {80, 48}, {20, 78} and {80, 78}, clear of the ribbon in the middle.
    for (int i = 0; i < 4; ++i) Paint(job.pen, Circle({20.0f + (i % 2) * 60, 48.0f + (i / 2) * 30}, 5), Flat(Lighter(paper, 0.35f)));
    // The ribbon reuses the centre and half-height of the box, and the next line does the same for
    // the lid. If either box is resized, its ribbon piece must change with it.
    Paint(job.pen, Box({50, 58}, 6, 38), Filled(ribbon, 1.2f));
    Paint(job.pen, Box({50, 26}, 6, 9), Filled(ribbon, 1.2f));
    Paint(job.pen, Ellipse({40, 12}, 10, 6, 0.4f), Filled(ribbon, 1.5f));
    Paint(job.pen, Ellipse({60, 12}, 10, 6, -0.4f), Filled(ribbon, 1.5f));
}

// ---- Platforms ------------------------------------------------------------

void DrawPlatform(const CellJob& job) {
    static const uint32_t Colors[5] = {0x3f8cff, 0x3ccf4e, 0xffd21a, 0xff4d4d, 0xff7ad9};
    const int index = Offset(job.slot, Texture::Platform_Blue);
    // Each colour owns three consecutive slots. Index 7, for example, gives colour 7 / 3 = 2, the
    // yellow, and part 7 % 3 = 1.
    const Color c = Hex(Colors[index / 3]);
    const int part = index % 3;  // 0 middle, 1 "_Right" (drawn as a left end), 2 "_Left" (a right end)
    // Middle pieces use a 256 by 128 cell and end pieces a 128 square one, so vertical sizes are
    // fractions of the design height rather than fixed units.
    const float h = job.pen.designHeight;
    // An open side is pushed 10 units beyond the cell so that its vertical outline is cut off and
    // no line shows where two pieces meet. A closed end stops 8 units inside the cell.
    const float x0 = part == 1 ? 8.0f : -10.0f, x1 = part == 2 ? 92.0f : 110.0f;
    const float corner = part == 0 ? 0.0f : 18.0f;
    Paint(job.pen, Box({(x0 + x1) * 0.5f, h * 0.5f}, (x1 - x0) * 0.5f, h * 0.42f, corner), Filled(c, 2.5f));
    Paint(job.pen, Box({(x0 + x1) * 0.5f, h * 0.28f}, (x1 - x0) * 0.5f - 4, h * 0.08f, corner * 0.5f),
          Flat(WithAlpha(ink::White, 0.35f)));
    for (float x = 12; x < 100; x += 25)
        if (x > x0 + 6 && x < x1 - 6) Paint(job.pen, Circle({x, h * 0.6f}, 3), Flat(Darker(c, 0.3f)));
}

void DrawBridge(const CellJob& job) {
    const float h = job.pen.designHeight;
    // The rope runs past both sides of the cell, so its rounded ends are cut off and repeated
    // bridge pieces join into one line.
    Paint(job.pen, Capsule({-5, h * 0.2f}, {105, h * 0.2f}, 1.6f), Filled(Hex(0xd9b26a), 1.0f));
    for (int i = 0; i < 5; ++i) {
        // Planks are centred at 10, 30, 50, 70 and 90 and are 18 wide. That leaves gaps of 2
        // inside the cell and 1 at each side, so the spacing carries on evenly across a join.
        const float x = 10 + i * 20.0f;
        Paint(job.pen, Box({x, h * 0.55f}, 9, h * 0.3f, 2), Filled(Hex(0xb87a3d), 2.0f));
        Paint(job.pen, Capsule({x, h * 0.2f}, {x, h * 0.3f}, 1.0f), Flat(Hex(0xd9b26a)));
    }
}

// ---- Checkpoint, balloon, pump --------------------------------------------

void DrawFlag(const CellJob& job) {
    const bool active = job.frame == 1;
    Paint(job.pen, Box({28, 56}, 3, 42, 2), Filled(Hex(0xcfd6e0), 1.5f));
    Paint(job.pen, Circle({28, 12}, 6), Filled(Hex(0xffc530), 1.5f));
    const Color cloth = active ? Hex(0x3ccf4e) : Hex(0xff4d4d);
    // The cloth hangs 30 units down from y, so the flag flies at 18 to 48 when active and rests at
    // 62 to 92 before that. The star is placed relative to y and moves with it.
    const float y = active ? 18.0f : 62.0f;
    Paint(job.pen, Polygon({{31, y}, {86, y + 8}, {76, y + 18}, {88, y + 30}, {31, y + 30}}), Filled(cloth, 2.0f));
    Paint(job.pen, Star({52, y + 15}, 5, 8, 3.5f), Filled(Hex(0xfff27a), 1.0f));
    Paint(job.pen, Box({28, 96}, 14, 3, 1.5f), Filled(Hex(0x8a8a9a), 1.5f));
}

void DrawBalloon(const CellJob& job) {
    // The string goes first so that the balloon and its knot cover the upper end.
    Paint(job.pen, Stroke({{50, 74}, {46, 84}, {54, 92}, {50, 99}}, 1.0f), Flat(ink::Outline));
    Paint(job.pen, Ellipse({50, 40}, 32, 36), Filled(Hex(0xff4d6d), 2.5f));
    Paint(job.pen, Polygon({{45, 78}, {55, 78}, {50, 73}}), Filled(Hex(0xd93556), 1.5f));
    Paint(job.pen, Ellipse({36, 26}, 7, 12, -0.5f), Flat(WithAlpha(ink::White, 0.55f)));
    Paint(job.pen, Star({52, 42}, 5, 12, 5), Filled(Hex(0xfff27a), 1.2f));
}

void DrawPumpBlock(const CellJob& job) {
    Paint(job.pen, Box({50, 62}, 40, 34, 6), Filled(Hex(0x5b6478), 2.5f));
    Paint(job.pen, Box({50, 22}, 10, 14, 3), Filled(Hex(0x8a95aa), 2.0f));
    Paint(job.pen, Circle({50, 62}, 16), Filled(Hex(0xdfe6f0), 1.5f));
    Paint(job.pen, Capsule({50, 62}, {60, 54}, 2), Flat(Hex(0xff4d4d)));
    Paint(job.pen, Stroke({{90, 70}, {98, 70}}, 3), Filled(Hex(0x2b2b38), 1.0f));
}

void DrawPumpButton(const CellJob& job) {
    const bool pressed = job.frame == 1;
    const float top = pressed ? 70.0f : 46.0f;
    Paint(job.pen, Box({50, 88}, 44, 10, 4), Filled(Hex(0x5b6478), 2.5f));
    // Centre and half-height are both worked out from top, which keeps the lower edge at 80 while
    // the cap sinks. Raised, the centre is 63 and the half-height 17; pressed, they are 75 and 5.
    // The base starts at 78, so no gap opens in either state.
    Paint(job.pen, Box({50, (top + 80) * 0.5f}, 30, (80 - top) * 0.5f, 8), Filled(pressed ? Hex(0x3ccf4e) : Hex(0xff4d4d), 2.5f));
}

// ---- Small level decorations ----------------------------------------------

void DrawStick(const CellJob& job) {
    const float h = job.pen.designHeight;
    Paint(job.pen, Box({50, h * 0.5f}, 18, h * 0.49f, 8), Filled(Hex(0xa8652e), 3));
    for (int i = 1; i < 4; ++i) Paint(job.pen, Capsule({40, h * i / 4}, {56, h * i / 4 + 6}, 1.5f), Flat(Hex(0x7a4520)));
}

void DrawWarning(const CellJob& job) {
    // The post is painted before the triangle, which hides its upper end.
    Paint(job.pen, Box({50, 80}, 4, 18), Filled(Hex(0x8a8a9a), 1.5f));
    Paint(job.pen, Polygon({{50, 6}, {94, 76}, {6, 76}}), Filled(Hex(0xffd21a), 3));
    TextStyle t = PlainText(ink::Black);
    DrawText(job.pen, job.fonts->bold, "!", {50, 50}, 30, 42, t);
}

// A teaching sign: a blank board on a post in the Neon Trees' colours; the
// game writes the move and its control on it.
void DrawSign(const CellJob& job) {
    Paint(job.pen, Box({50, 84}, 5, 16, 1.5f), Filled(Hex(0x7a4520), 2));
    Paint(job.pen, Box({50, 40}, 46, 34, 8), Filled(Hex(0x2a1a5a), 3));
    Paint(job.pen, Box({50, 40}, 41, 29, 6), Lined(Hex(0xff3fd2), 2.5f));
    for (int i = 0; i < 3; ++i) Paint(job.pen, Circle({14.0f + 36 * i, 10}, 3), Flat(Hex(0x3fffe0)));
}

void DrawOneUp(const CellJob& job) {
    Paint(job.pen, Circle({50, 50}, 44), Filled(Hex(0x3ccf4e), 3));
    TextStyle t = TitleText();
    DrawText(job.pen, job.fonts->bold, "1UP", {50, 52}, 76, 36, t);
}

void DrawConfetti(const CellJob& job) {
    // Only the pink and green slots bring their own colour; the others stay white.
    // Particle_Confetti2 differs in shape instead, a zigzag in place of the tilted rectangle.
    Color c = ink::White;
    if (job.slot == Texture::LevelElement_Pink_Confetti) c = Hex(0xff7ad9);
    if (job.slot == Texture::LevelElement_Green_Confetti) c = Hex(0x5fe36a);
    if (job.slot == Texture::Particle_Confetti2)
        Paint(job.pen, Stroke({{14, 60}, {30, 36}, {50, 60}, {70, 36}, {86, 60}}, 9), Filled(c, 3));
    else
        Paint(job.pen, Box({50, 50}, 34, 22, 4, 0.3f), Filled(c, 3));
}

// Indexed by the slot's offset from Graffiti1, so the list needs one word for each slot in the
// range that ItemArt sends to DrawGraffiti.
const char* const GraffitiWords[20] = {"ROCK!", "QUILL", "YEAH!", "WOW", "POW!", "LOUD", "ENCORE", "HEY!", "GROOVE",
                                       "BOOM", "JAM", "RIFF", "SOLO", "AMP IT", "DISCO", "FUNK", "STAGE", "CRANK IT",
                                       "WILD", "LEGEND"};

void DrawGraffiti(const CellJob& job) {
    const int i = Offset(job.slot, Texture::Graffiti1);
    const Color paint = Hex(0xffffff);
    const Color colors[5] = {Hex(0xff4d8d), Hex(0x3fd0ff), Hex(0xb6ff3f), Hex(0xffb03f), Hex(0xb06cff)};
    // Colour repeats every 5 tags, tilt every 3, and the ornament depends on i % 4. Among the 20
    // tags, two that share colour and tilt are 15 apart, and then their ornaments differ, so no
    // two tags have the same combination.
    const Color c = colors[i % 5];
    const float h = job.pen.designHeight;
    // The remainder less one is -1, 0 or 1, so successive tags lean one way, sit level, then lean
    // the other way, turning about the middle of the cell.
    const Pen p = job.pen.Rotated((i % 3 - 1) * 0.08f, {50, h * 0.5f});
    // Spray splats behind the tag.
    Rng rng(static_cast<uint32_t>(i + 101));
    // The generator is seeded from the tag index alone, so tags get different splats and a tag
    // does not depend on which slots were drawn before it.
    for (int k = 0; k < 10; ++k)
        Paint(p, Circle({rng.Uniform(8, 92), rng.Uniform(h * 0.15f, h * 0.85f)}, rng.Uniform(1, 3)), Flat(WithAlpha(c, 0.7f)));
    // Remainder 1 adds a star and remainder 3 a heart made of two circles and a triangle; tags
    // with remainder 0 or 2 get neither.
    if (i % 4 == 1) Paint(p, Star({86, h * 0.3f}, 5, 9, 4), Filled(Hex(0xfff27a), 1.2f));
    if (i % 4 == 3) Paint(p, Union({Circle({10, h * 0.3f}, 4), Circle({17, h * 0.3f}, 4), Polygon({{6, h * 0.33f}, {21, h * 0.33f}, {13.5f, h * 0.5f}})}),
                          Filled(Hex(0xff4d6d), 1.0f));
    TextStyle t;
    t.top = Lighter(c, 0.4f);
    t.bottom = c;
    t.outline = Mix(ink::Outline, paint, 0.0f);
    t.outlineWidth = 2.2f;
    t.shadow = {0, 0, 0, 0.4f};
    t.shadowOffset = 1.5f;
    DrawText(p, job.fonts->bold, GraffitiWords[i], {50, h * 0.52f}, 84, h * 0.55f, t);
}

void DrawPrimeTime(const CellJob& job) {
    // The offset from the empty slot is also the number shown, so the numbered slots must follow
    // it in counting order. Zero means a dark screen with no digit.
    const int n = Offset(job.slot, Texture::LevelElement_PrimeTime_Empty);
    Paint(job.pen, Box({50, 52}, 44, 38, 8), Filled(Hex(0x5b3ba8), 2.5f));
    const Color screen = n == 0 ? Hex(0x39324a) : Hex(0x7fe6ff);
    Paint(job.pen, Box({46, 52}, 34, 28, 6), Filled(screen, 1.5f));
    Paint(job.pen, Capsule({38, 12}, {26, 2}, 1.2f), Flat(ink::Outline));
    Paint(job.pen, Capsule({54, 12}, {66, 2}, 1.2f), Flat(ink::Outline));
    Paint(job.pen, Circle({88, 40}, 3), Filled(Hex(0xffd23f), 0.8f));
    Paint(job.pen, Circle({88, 56}, 3), Filled(Hex(0xff4d4d), 0.8f));
    if (n > 0) {
        TextStyle t = TitleText();
        DrawText(job.pen, job.fonts->bold, std::to_string(n), {46, 53}, 40, 38, t);
    }
}

// ---- Hazards --------------------------------------------------------------

void DrawSpike(const CellJob& job) {
    for (int i = 0; i < 4; ++i) {
        // Spikes stand at 12.5, 37.5, 62.5 and 87.5 and are 24 wide, leaving half a unit at each
        // side of the cell, so a row of tiles keeps an even rhythm.
        const float x = 12.5f + i * 25;
        Paint(job.pen, Polygon({{x - 12, 96}, {x, 10}, {x + 12, 96}}), Filled(Hex(0xcfd6e0), 2.0f));
    }
    // Painted last and across the full width, the base strip covers the feet of the spikes.
    Paint(job.pen, Box({50, 96}, 50, 4), Filled(Hex(0x5b6478), 1.5f));
}

// Lava tiles seamlessly left to right; the top frame has a bubbling crust.
void DrawLava(const CellJob& job) {
    const bool top = job.slot == Texture::LavaTop;
    const float phase = job.frame * Pi;
    // The colour changes from pixel to pixel, so the tile is filled directly in image coordinates,
    // with the pen's clip rectangle serving as the cell bounds.
    for (int y = job.pen.clipY0; y < job.pen.clipY1; ++y) {
        for (int x = job.pen.clipX0; x < job.pen.clipX1; ++x) {
            // Dividing by the width, not by the width minus one, means u stops just short of 1.
            // The value 1 belongs to the first column of the next tile, so no column is doubled at
            // the seam.
            const float u = static_cast<float>(x - job.pen.clipX0) / (job.pen.clipX1 - job.pen.clipX0);
            const float v = static_cast<float>(y - job.pen.clipY0) / (job.pen.clipY1 - job.pen.clipY0);
            // u is multiplied by a whole number of turns, 2 here and 3 for the surface line, so
            // the left and right edges match; a fractional count would show a seam. The wave also
            // repeats over v, so the bottom of a top tile meets the fill tile below it in the same
            // colour when both show the same frame.
            const float wave = 0.5f + 0.5f * std::sin(2 * Pi * u * 2 + phase + std::sin(2 * Pi * v + phase) * 1.5f);
            Color c = Mix(Hex(0xff5a1f), Hex(0xffb31f), wave * 0.7f);
            if (top) {
                // The surface sways between 0.17 and 0.27 of the cell height. Pixels above it are
                // skipped and keep whatever the image held, and the next 0.05 below it becomes the
                // bright crust.
                const float surface = 0.22f + 0.05f * std::sin(2 * Pi * u * 3 + phase);
                if (v < surface) continue;
                if (v < surface + 0.05f) c = Hex(0xffe27a);
            } else {
                c = Darker(c, 0.12f * v);
            }
            BlendPixel(*job.pen.image, x, y, {c.r, c.g, c.b, 1});
        }
    }
    // Bubbles sit at x = 17, 50 and 83 and move right by 8 in frame 1. The last one then reaches
    // about 97, still inside the cell, so none is cut at the seam.
    if (top)
        for (int i = 0; i < 3; ++i) Paint(job.pen, Ring({17.0f + i * 33 + job.frame * 8, 40}, 5, 1.2f), Flat(Hex(0xffe27a)));
}

// ---- Effects --------------------------------------------------------------

void DrawEffect(const CellJob& job) {
    const Color light = Hex(0xf4f4f8);
    Style s = Filled(light, 3);
    // The outline is a light grey instead of the usual ink, so a particle colour can show on the
    // edge as well as on the fill.
    s.outline = Hex(0x9a9aae);
    switch (job.slot) {
        case Texture::Effects_GroundPound:
            Paint(job.pen, Union({Circle({34, 60}, 22), Circle({58, 46}, 26), Circle({72, 66}, 18), Circle({48, 72}, 18)}), s);
            break;
        case Texture::Effects_Star1: Paint(job.pen, Star({50, 54}, 5, 46, 20), s); break;
        case Texture::Effects_Star2: Paint(job.pen, Star({50, 52}, 6, 44, 24), s); break;
        case Texture::Effects_Star3: Paint(job.pen, Sparkle({50, 50}, 46), s); break;
        case Texture::Effects_Star4: Paint(job.pen, Star({50, 50}, 8, 44, 18), s); break;
        case Texture::Effects_Ring: Paint(job.pen, Ring({50, 50}, 38, 6), s); break;
        case Texture::Effects_Gear: {
            // Each frame turns the gear by a ninth of the tooth spacing, 45 / 9 = 5 degrees. Nine
            // steps move every tooth onto its neighbour's place, so a nine-frame cycle loops
            // without a jump.
            const float a = job.frame * (2 * Pi / 8) / 9;
            std::vector<Shape> teeth{Circle({50, 50}, 32)};
            for (int i = 0; i < 8; ++i) {
                const float t = a + i * Pi / 4;
                // Each tooth is turned to its own angle so that it points outwards. It reaches
                // from 28 to 44 units from the centre and so overlaps the disc of radius 32,
                // leaving no gap in the union.
                teeth.push_back(Box({50 + std::cos(t) * 36, 50 + std::sin(t) * 36}, 8, 7, 2, t));
            }
            // The hole is cut from the finished union, so disc and teeth are painted as one piece
            // with one outline style.
            Paint(job.pen, Subtract(Union(teeth), Circle({50, 50}, 12)), s);
            break;
        }
        default: {  // squares 1-5: solid, hollow, rounded, diamond, small pair
            const int k = Offset(job.slot, Texture::Effects_Square1);
            if (k == 0) Paint(job.pen, Box({50, 50}, 40, 40), s);
            if (k == 1) Paint(job.pen, Subtract(Box({50, 50}, 40, 40), Box({50, 50}, 26, 26)), s);
            if (k == 2) Paint(job.pen, Box({50, 50}, 40, 40, 14), s);
            if (k == 3) Paint(job.pen, Box({50, 50}, 32, 32, 2, Pi / 4), s);
            if (k == 4) {
                Paint(job.pen, Box({34, 36}, 24, 24, 3, 0.2f), s);
                Paint(job.pen, Box({70, 70}, 18, 18, 3, -0.2f), s);
            }
            break;
        }
    }
}

}  // namespace

// Chooses the draw function and cell size for a slot, and returns false if the slot is not one of
// these items. In that case draw is untouched but the cell size has already been set to 128, so
// callers must check the result before using art. The range tests and the Offset calls in the draw
// functions both depend on the order of the Texture values: a slot inserted inside a range is
// picked up by that range's function and shifts the indices after it.
bool ItemArt(Texture slot, SlotArt* art) {
    // Set before the chain so that a branch states only what differs: the flag changes just its
    // height, and graffiti just its width.
    art->cellW = art->cellH = 128;
    if (InRange(slot, Texture::Collectable_Note1_Red, Texture::Collectable_Note7_Purple)) art->draw = DrawNote;
    else if (slot == Texture::Collectable_Bacon) art->draw = DrawBacon;
    else if (InRange(slot, Texture::Collectable_Faberge1, Texture::Collectable_Faberge3)) art->draw = DrawEgg;
    else if (InRange(slot, Texture::Collectable_Cent_1, Texture::Collectable_Cent_50)) art->draw = DrawCoin;
    else if (InRange(slot, Texture::Collectable_Punks_1, Texture::Collectable_Punks_100)) art->draw = DrawBill;
    else if (InRange(slot, Texture::Collectables_Token_Samson, Texture::Collectables_Token_Reznor)) art->draw = DrawToken;
    else if (InRange(slot, Texture::LevelElement_Block_ob, Texture::LevelElement_Block_da)) art->draw = DrawWoodBlock;
    else if (InRange(slot, Texture::LevelElement_MetalBlock_ob, Texture::LevelElement_MetalBlock_da)) art->draw = DrawMetalBlock;
    else if (InRange(slot, Texture::LevelElement_MetalBlock_Damage_Low, Texture::LevelElement_MetalBlock_Damage_High)) art->draw = DrawCracks;
    else if (InRange(slot, Texture::LevelElement_EnemyBlock_SleepyHead, Texture::LevelElement_EnemyBlock_IHeartSharks)) art->draw = DrawEnemyBlock;
    else if (InRange(slot, Texture::LevelElement_PresentBlock_1, Texture::LevelElement_PresentBlock_3)) art->draw = DrawPresent;
    else if (InRange(slot, Texture::Platform_Blue, Texture::Platform_Pink_Left)) {
        art->draw = DrawPlatform;
        // The remainder test must agree with the part number in DrawPlatform, where 0 is the
        // middle piece; only that one is double width.
        if (Offset(slot, Texture::Platform_Blue) % 3 == 0) art->cellW = 256;
    } else if (slot == Texture::Platform_Bridge) {
        art->cellW = 256;
        art->cellH = 64;
        art->draw = DrawBridge;
    } else if (slot == Texture::LevelElement_Flag) {
        art->draw = DrawFlag;
        art->cellH = 256;
    } else if (slot == Texture::LevelElement_Balloon) {
        art->cellW = art->cellH = 256;
        art->draw = DrawBalloon;
    } else if (slot == Texture::LevelElement_Pump_block) art->draw = DrawPumpBlock;
    else if (slot == Texture::LevelElement_Pump_button) art->draw = DrawPumpButton;
    else if (slot == Texture::LevelElement_Stick) {
        art->cellW = 64;
        art->cellH = 256;
        art->draw = DrawStick;
    } else if (slot == Texture::LevelElement_Warning) art->draw = DrawWarning;
    else if (slot == Texture::LevelElement_Sign) {
        art->cellW = 256;
        art->cellH = 256;
        art->draw = DrawSign;
    }
    else if (slot == Texture::LevelElement_OneUp) art->draw = DrawOneUp;
    else if (InRange(slot, Texture::Particle_Confetti1, Texture::LevelElement_Green_Confetti)) {
        // This range starts at a Particle name and ends at a LevelElement name, so it holds only
        // while those slots stay next to each other in Texture.
        art->cellW = art->cellH = 32;
        art->draw = DrawConfetti;
    } else if (InRange(slot, Texture::Graffiti1, Texture::Graffiti20)) {
        art->cellW = 256;
        art->draw = DrawGraffiti;
    } else if (InRange(slot, Texture::LevelElement_PrimeTime_Empty, Texture::LevelElement_PrimeTime6)) art->draw = DrawPrimeTime;
    else if (slot == Texture::Spike) art->draw = DrawSpike;
    else if (slot == Texture::LavaTop || slot == Texture::LavaFill) art->draw = DrawLava;
    else if (InRange(slot, Texture::Effects_GroundPound, Texture::Effects_Gear)) {
        art->cellW = art->cellH = slot == Texture::Effects_Gear ? 64 : 64;
        art->draw = DrawEffect;
    } else return false;
    return true;
}
