// The game's desktop icon: Samson grinning inside a rounded purple badge
// with a golden rim and a quill, drawn at every size the desktop's icon
// theme asks for, so small sizes are rendered, not scaled down.

#include "GameIcon.h"

#include "Art.h"
#include "Characters.h"
#include "Figure.h"

namespace {

void PaintQuill(const Pen& pen) {
    const Color vane = Hex(0xfff3d6);
    Paint(pen, Polygon({{74, 56}, {90, 50}, {86, 66}, {72, 80}, {68, 76}}), Filled(vane, 1.4f));
    Paint(pen, Stroke({{88, 52}, {66, 82}}, 1.0f), Flat(Hex(0xc8a060)));
    Paint(pen, Capsule({66, 82}, {63, 87}, 1.4f), Filled(Hex(0x3a2a4a), 0.8f));
}

void DrawGameIcon(Image& image) {
    Pen pen = CellPen(image, 0, 0, image.width, image.height);
    Paint(pen, Box({50, 50}, 42, 42, 16), Flat(Hex(0x5b3cc4)));
    Paint(pen, Sparkle({20, 22}, 5), Filled(ink::White, 0.6f));
    Paint(pen, Sparkle({82, 30}, 4), Filled(ink::White, 0.6f));
    // Samson looks out of the badge as through a window: clipped to its inside.
    Pen inside = pen;
    inside.clipX0 = inside.clipY0 = image.width * 8 / 100;
    inside.clipX1 = inside.clipY1 = image.width - image.width * 8 / 100;
    Rig rig = PoseRig(PoseKind::Stand, 0, 1);
    DrawSamsonFigure(inside.Translated(-6, 16).Scaled(1.15f, {50, 30}), rig);
    Paint(pen, Subtract(Box({50, 50}, 47, 47, 20), Box({50, 50}, 42, 42, 16)), Filled(Hex(0xf2b233), 2.0f));
    PaintQuill(pen);
}

}  // namespace

const int GameIconSizes[GameIconSizeCount] = {16, 24, 32, 48, 64, 128, 256, 512};

Image GameIconImage(int size) {
    Image icon = MakeImage(size, size);
    DrawGameIcon(icon);
    return icon;
}
