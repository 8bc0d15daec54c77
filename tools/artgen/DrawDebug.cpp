// Markers for the debug and editor slots, and the debug font.

#include <cmath>
#include <string>

#include "Art.h"

namespace {

// One glyph per cell, frame = character code - 32, white with a thin dark
// edge so that it reads on any background and can be tinted.
void DrawFontCell(const CellJob& job) {
    // Frame 33, for example, gives code 65 and draws an A. The space, and codes past the tilde at
    // 126, return before anything is drawn, so those cells stay as they were.
    const int code = job.frame + 32;
    if (code <= 32 || code > 126) return;
    const std::string text(1, static_cast<char>(code));
    // The clip width stands for both sides of the cell, so the centring below needs a square cell;
    // DebugArt sets 32 by 32.
    const int cell = job.pen.clipX1 - job.pen.clipX0;
    TextStyle style;
    style.top = style.bottom = ink::White;
    style.outline = ink::Black;
    style.outlineWidth = 1.0f;
    const Image glyph = RenderText(job.fonts->mono, text, cell * 0.84f, style);
    CopyImage(*job.pen.image, glyph, job.pen.clipX0 + (cell - glyph.width) / 2, job.pen.clipY0 + (cell - glyph.height) / 2);
}

void DrawCamera(const Pen& pen) {
    Paint(pen, Box({46, 56}, 34, 24, 6), Filled(Hex(0x3b3f52), 3));
    Paint(pen, Polygon({{80, 46}, {96, 36}, {96, 76}, {80, 66}}), Filled(Hex(0x3b3f52), 3));
    Paint(pen, Circle({40, 56}, 14), Filled(Hex(0x8fd0ff), 2.5f));
    Paint(pen, Circle({36, 52}, 4), Flat(WithAlpha(ink::White, 0.8f)));
    Paint(pen, Box({30, 28}, 10, 5, 2), Filled(Hex(0x3b3f52), 2.5f));
    Paint(pen, Circle({70, 40}, 3), Flat(Hex(0xff4d4d)));
}

void DrawMarker(const CellJob& job) {
    const Pen& pen = job.pen;
    const Font& font = job.fonts->bold;
    switch (job.slot) {
        case Texture::BoundingBoxRectangle:
            // The last two Box numbers are half sizes, so taking 45 from 50 leaves a white band 5
            // units wide along the cell edge. The dark band from 45 to 43 sits directly inside it.
            Paint(pen, Subtract(Box({50, 50}, 50, 50), Box({50, 50}, 45, 45)), Flat(Hex(0xffffff)));
            Paint(pen, Subtract(Box({50, 50}, 45, 45), Box({50, 50}, 43, 43)), Flat(Hex(0x202020)));
            break;
        case Texture::DebugCamera: DrawCamera(pen); break;
        case Texture::DebugMouseDragBox:
            Paint(pen, Box({50, 50}, 50, 50), Flat(Hex(0x3f8cff, 0.25f)));
            for (int i = 0; i < 10; ++i) {
                // Each dash is 6 long in a step of 10, centred on t + 3: the first covers 2 to 8
                // and the last 92 to 98, so the margin is the same at both ends.
                const float t = i * 10.0f + 2;
                for (const Shape& dash : {Box({t + 3, 2}, 3, 2), Box({t + 3, 98}, 3, 2), Box({2, t + 3}, 2, 3), Box({98, t + 3}, 2, 3)})
                    Paint(pen, dash, Flat(Hex(0x3f8cff)));
            }
            break;
        case Texture::DebugSelectedInMapEditor:
            for (V2 c : {V2{0, 0}, V2{100, 0}, V2{0, 100}, V2{100, 100}}) {
                // The signs point from the corner into the cell. Corner (100, 0) gets sx = -1 and
                // sy = 1, so its bracket runs from (96, 30) through (96, 4) to (70, 4).
                const float sx = c.x > 50 ? -1.0f : 1.0f, sy = c.y > 50 ? -1.0f : 1.0f;
                Paint(pen, Stroke({{c.x + sx * 4, c.y + sy * 30}, {c.x + sx * 4, c.y + sy * 4}, {c.x + sx * 30, c.y + sy * 4}}, 3.5f),
                      Flat(Hex(0xffd23f)));
            }
            break;
        case Texture::DebugKeyframe:
        case Texture::DebugKeyFrameEditorNotIncluded:
            Paint(pen, Box({50, 50}, 30, 30, 4, static_cast<float>(M_PI) / 4), Filled(Hex(0xffb03f), 3));
            if (job.slot == Texture::DebugKeyFrameEditorNotIncluded) {
                Paint(pen, Capsule({18, 18}, {82, 82}, 4), Flat(Hex(0xff3030)));
                Paint(pen, Capsule({82, 18}, {18, 82}, 4), Flat(Hex(0xff3030)));
            }
            break;
        case Texture::DebugKeyframeCurrentTime:
            Paint(pen, Box({50, 50}, 5, 50), Flat(Hex(0xff3030)));
            Paint(pen, Polygon({{30, 0}, {70, 0}, {50, 20}}), Flat(Hex(0xff3030)));
            break;
        case Texture::DebugKeyframeTimeline: {
            // This cell is much wider than tall, so heights are taken as fractions of the pen's
            // design height while x still runs from 0 to 100.
            const float h = pen.designHeight;
            Paint(pen, Box({50, h * 0.5f}, 50, h * 0.35f, 2), Filled(Hex(0x3b3f52), 1.0f));
            for (int i = 0; i <= 20; ++i) Paint(pen, Box({i * 5.0f, h * 0.5f}, 0.4f, h * (i % 5 ? 0.12f : 0.25f)), Flat(Hex(0xdfe6f0)));
            break;
        }
        case Texture::DebugFinishLine:
            // With 4 columns and 8 rows, both even, the colours keep alternating when copies are
            // laid side by side or stacked.
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 4; ++x)
                    Paint(pen, Box({12.5f + x * 25, 6.25f + y * 12.5f}, 12.5f, 6.25f), Flat((x + y) % 2 ? ink::Black : ink::White));
            break;
        case Texture::DebugGround:
            Paint(pen, Box({50, 50}, 50, 50), Flat(Hex(0x8a8a9a)));
            // Starting at -2 puts the first stripe's foot at x = -50 and its top at x = 0, so the
            // upper left corner is striped too. The black border goes on last to cover the stripe
            // ends.
            for (int i = -2; i < 6; ++i) Paint(pen, Capsule({i * 25.0f, 100}, {i * 25.0f + 50, 0}, 5), Flat(Hex(0x6a6a7a)));
            Paint(pen, Subtract(Box({50, 50}, 50, 50), Box({50, 50}, 47, 47)), Flat(ink::Black));
            break;
        case Texture::DebugSmoke:
            // Joining the circles first gives one outline round the whole puff, and the
            // translucent fill does not build up where they overlap.
            Paint(pen, Union({Circle({36, 58}, 24), Circle({60, 44}, 26), Circle({66, 66}, 20)}), Filled(Hex(0xcfd0da, 0.8f), 2));
            break;
        case Texture::DebugBalloon:
            Paint(pen, Ellipse({50, 42}, 30, 36), Lined(Hex(0xff4d6d), 3));
            Paint(pen, Capsule({50, 78}, {50, 98}, 1), Flat(Hex(0xff4d6d)));
            break;
        case Texture::DebugString:
            Paint(pen, Stroke({{50, 0}, {46, 25}, {54, 50}, {46, 75}, {50, 100}}, 2.5f), Flat(Hex(0xf2f2ff)));
            break;
        case Texture::DebugHUD:
            Paint(pen, Box({50, 50}, 46, 46, 6), Lined(Hex(0x3ff0ff), 3));
            DrawText(pen, font, "HUD", {50, 52}, 80, 30, PlainText(Hex(0x3ff0ff)));
            break;
        case Texture::DebugProfilePic:
            Paint(pen, Circle({50, 50}, 46), Filled(Hex(0x8a95aa), 2.5f));
            Paint(pen, Circle({50, 38}, 16), Filled(Hex(0xdfe6f0), 2));
            Paint(pen, Ellipse({50, 86}, 28, 20), Filled(Hex(0xdfe6f0), 2));
            break;
        default: break;
    }
}

// 8 x 8 editor buttons: a coloured key with a short label each.
void DrawEditorButton(const CellJob& job) {
    static const char* const Labels[8] = {"NEW", "DEL", "COPY", "SAVE", "LOAD", "CAM", "KEY", "BOX"};
    const Color colors[8] = {Hex(0x3ccf4e), Hex(0xff4d4d), Hex(0x3f8cff), Hex(0xffd23f),
                             Hex(0xb06cff), Hex(0x3ff0ff), Hex(0xff8a3d), Hex(0xff7ad9)};
    const int row = job.frame / 8, col = job.frame % 8;
    // The colour index moves on by one in each row, so neighbours across or down differ: frame 9
    // is row 1, column 1 and takes colors[2].
    PaintPanel(job.pen, {50, 50}, 44, 44, colors[(row + col) % 8], 10);
    const std::string label = row == 0 ? Labels[col] : std::to_string(job.frame);
    DrawText(job.pen, job.fonts->bold, label, {50, 52}, 80, 34, PlainText(ink::White));
}

}  // namespace

// Starts from a 64 by 64 marker and overrides the size or draw function where a slot needs it. It
// returns true for whatever slot it is given, and one that DrawMarker has no case for gets nothing
// painted, so a true result does not prove that the slot is a debug one.
bool DebugArt(Texture slot, SlotArt* art) {
    art->cellW = art->cellH = 64;
    art->draw = DrawMarker;
    if (slot == Texture::DebugFont) {
        art->cellW = art->cellH = 32;
        art->draw = DrawFontCell;
    } else if (slot == Texture::DebugButtonsInMapEditor) {
        art->cellW = art->cellH = 64;
        art->draw = DrawEditorButton;
    } else if (slot == Texture::DebugKeyframeTimeline) {
        art->cellW = 256;
        art->cellH = 32;
    } else if (slot == Texture::BoundingBoxRectangle || slot == Texture::DebugMouseDragBox ||
               slot == Texture::DebugSelectedInMapEditor || slot == Texture::DebugCamera) {
        art->cellW = art->cellH = 128;
    }
    return true;
}
