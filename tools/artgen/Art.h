#pragma once
// What the art tool draws for each texture slot: the pixel size of one grid
// cell and the function that paints one cell (one animation frame).

#include <string>

#include "Canvas.h"
#include "Enums.h"
#include "Text.h"

struct ArtFonts {
    Font bold;  // titles, buttons, signs
    Font mono;  // the debug font
};

struct CellJob {
    Pen pen;  // maps the cell's design space (100 units wide) to its pixels
    Texture slot;
    int frame;    // row * columns + column
    int frames;   // columns * rows
    const ArtFonts* fonts;
};

using DrawCell = void (*)(const CellJob& job);

struct SlotArt {
    int cellW = 0, cellH = 0;  // pixels of one grid cell
    DrawCell draw = nullptr;
};

// False for a slot without an image. One function per group of slots.
bool ArtFor(Texture slot, SlotArt* art);
bool CharacterArt(Texture slot, SlotArt* art);
bool EnemyArt(Texture slot, SlotArt* art);
bool ItemArt(Texture slot, SlotArt* art);
bool WorldArt(Texture slot, SlotArt* art);
bool HudArt(Texture slot, SlotArt* art);
bool DebugArt(Texture slot, SlotArt* art);

// The slots the levels' zones are drawn with: light in water (water and
// low-gravity zones), a bubble column (bubble vents) and air streaks (winds
// and jet streams). Each picture wraps seamlessly at all four edges.
inline constexpr Texture WaterZonePicture = Texture::OctopusGarden_Lights;
inline constexpr Texture BubbleZonePicture = Texture::OctopusGarden_Bubble;
inline constexpr Texture StreamZonePicture = Texture::PlasticBeach_Background6;

// The enumerator spelling of a slot.
std::string SlotName(Texture slot);
inline bool InRange(Texture slot, Texture first, Texture last) {
    return EnumValue(slot) >= EnumValue(first) && EnumValue(slot) <= EnumValue(last);
}
inline int Offset(Texture slot, Texture first) { return EnumValue(slot) - EnumValue(first); }

// The shared look: outline ink, and a few helpers every group uses.
namespace ink {
inline const Color Outline = {0.13f, 0.09f, 0.16f, 1};
inline const Color White = {1, 1, 1, 1};
inline const Color Black = {0.08f, 0.06f, 0.1f, 1};
}  // namespace ink

// Cartoon eye looking towards (dx, dy) in units of its radius.
void PaintEye(const Pen& pen, V2 c, float r, float dx = -0.3f, float dy = 0.0f, bool closed = false);
// Title text with the game's warm gradient and outline.
TextStyle TitleText();
TextStyle PlainText(Color fill);
// A rounded, outlined sign/button panel with a lighter top band.
void PaintPanel(const Pen& pen, V2 c, float hw, float hh, Color fill, float corner = 8);
// Sparkle star (four points).
Shape Sparkle(V2 c, float r);
