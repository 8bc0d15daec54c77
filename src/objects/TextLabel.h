#pragma once
// A row of glyph objects showing a text: one object per character that is
// not a space, on the DebugFont texture, laid out along the label's rotation
// through its position.
// Uses: base, objects.

#include <string>
#include <vector>

#include "Enums.h"
#include "base/MathTypes.h"

struct GameObject;

struct TextLabel {
    Vec2d position;   // centre of the row
    Vec2d glyphSize;  // Scale of every glyph; x also sets the spacing
    float rotation = 0.0f;
    Color4f color;
    float spacing = 0.0f;  // extra distance between glyph centres, as a fraction of glyphSize.x
    Texture texture = Texture::DebugFont;
    Layer layer = Layer::None;
    std::string text;
    std::vector<GameObject*> glyphs;  // one per non-space character, in text order
    bool ownsGlyphs = false;
};

void CreateTextLabel(TextLabel* label, const std::string& text, Layer layer, float rotation, Vec2d position,
                     Vec2d glyphSize, Color4f color, float spacing);
void DestroyTextLabel(TextLabel* label);
void SetTextLabelPosition(TextLabel* label, Vec2d position);
void SetTextLabelColor(TextLabel* label, Color4f color);
void SetTextLabelText(TextLabel* label, const std::string& text);
// Adds a component of this kind to every glyph that has no instance 1 of it.
void AddComponentToGlyphs(TextLabel* label, ComponentType kind);
void RemoveGlyphShadows(TextLabel* label);

// Centre of character index (spaces included) in a text of length count.
Vec2d TextLabelGlyphPosition(const TextLabel& label, int index, int count);
