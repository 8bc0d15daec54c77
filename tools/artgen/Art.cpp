/*
 * Sends a texture slot to the function of its group, passing on the SlotArt to fill, and supplies
 * the small painters and text styles that groups can share. The painters lay shapes from back to
 * front through the caller's pen, so the order of their Paint calls decides what stays visible.
 */
#include "Art.h"

#include <cmath>

bool ArtFor(Texture slot, SlotArt* art) {
    *art = SlotArt{};
    if (slot == Texture::EndOfEditorEnabledTextures) return false;
    // The range tests include both ends and the first match wins, so reordering the Texture
    // enumerators can move a slot to another group. Whatever no test claims goes to HudArt.
    if (InRange(slot, Texture::SamsonStill, Texture::ReznorScissor)) return CharacterArt(slot, art);
    if (InRange(slot, Texture::SleepyHeadWalk, Texture::WannaBe_Walk)) return EnemyArt(slot, art);
    if (InRange(slot, Texture::LevelElement_Stick, Texture::Platform_Bridge) ||
        InRange(slot, Texture::Collectable_Note1_Red, Texture::Collectables_Token_Reznor) ||
        InRange(slot, Texture::Spike, Texture::Effects_Gear) || slot == Texture::LevelElement_Sign)
        return ItemArt(slot, art);
    if (InRange(slot, Texture::NeonTrees_Background1, Texture::Bohemian_Rapsody_Star)) return WorldArt(slot, art);
    if (InRange(slot, Texture::BoundingBoxRectangle, Texture::DebugFinishLine) ||
        slot == Texture::DebugButtonsInMapEditor)
        return DebugArt(slot, art);
    return HudArt(slot, art);
}

std::string SlotName(Texture slot) {
    const char* name = TextureEnumMacroRecord.SpellingOf(slot);
    return name ? name : "";
}

void PaintEye(const Pen& pen, V2 c, float r, float dx, float dy, bool closed) {
    if (closed) {
        Paint(pen, Stroke({{c.x - r, c.y}, {c.x, c.y + r * 0.35f}, {c.x + r, c.y}}, r * 0.22f),
              Flat(ink::Outline));
        return;
    }
    Paint(pen, Ellipse(c, r * 0.85f, r), Filled(ink::White, r * 0.2f));
    // With r = 10 and the default dx of -0.3, the pupil's centre sits 1.35 units left of the eye's
    // centre.
    const V2 pupil{c.x + dx * r * 0.45f, c.y + dy * r * 0.45f};
    PaintFlat(pen, Ellipse(pupil, r * 0.42f, r * 0.52f), ink::Black);
    PaintFlat(pen, Circle({pupil.x - r * 0.15f, pupil.y - r * 0.2f}, r * 0.16f), ink::White);
}

TextStyle TitleText() {
    TextStyle s;
    s.top = Hex(0xfff27a);
    s.bottom = Hex(0xff8a1f);
    s.outline = ink::Outline;
    s.outlineWidth = 1.6f;
    s.shadow = {0, 0, 0, 0.35f};
    s.shadowOffset = 1.2f;
    return s;
}

TextStyle PlainText(Color fill) {
    TextStyle s;
    s.top = fill;
    s.bottom = Darker(fill, 0.15f);
    s.outline = ink::Outline;
    s.outlineWidth = 0;
    return s;
}

void PaintPanel(const Pen& pen, V2 c, float hw, float hh, Color fill, float corner) {
    Paint(pen, Box({c.x + 1.2f, c.y + 1.6f}, hw, hh, corner), Flat({0, 0, 0, 0.3f}));
    Paint(pen, Box(c, hw, hh, corner), Filled(fill, 1.4f));
    // For hh = 10 the band is 4.5 units high and starts 1.5 below the panel's top edge.
    const float band = hh * 0.45f;
    Paint(pen, Box({c.x, c.y - hh + band * 0.5f + 1.5f}, hw - 2.5f, band * 0.5f, corner * 0.6f),
          Flat(WithAlpha(ink::White, 0.22f)));
}

Shape Sparkle(V2 c, float r) { return Star(c, 4, r, r * 0.3f); }
