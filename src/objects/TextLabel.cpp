/*
 * Shows a string as a row of separate glyph objects and keeps the two in step. Spaces have no
 * glyph but still take up a place, so each walk over the text counts characters with one index and
 * glyphs with another. Positions come from TextLabelGlyphPosition, which reads the label's stored
 * position, size, spacing and rotation; these have to be set before glyphs are created or moved.
 */
#include "objects/TextLabel.h"

#include <cmath>

#include "objects/Component.h"
#include "objects/Object.h"

namespace {

// The font holds the printable ASCII characters from the space upwards;
// anything outside that range shows as a question mark.
int GlyphFrame(char c) {
    // Through unsigned char, bytes above 127 stay positive and fall in the question mark branch.
    // An 'A' is 65 and gives frame 33.
    const int code = static_cast<unsigned char>(c);
    if (code < 32 || code > 126) return '?' - 32;
    return code - 32;
}

GameObject* CreateGlyph(const TextLabel& label, char c, Vec2d at) {
    GameObject* glyph = CreateObject(Texture::DebugFont, label.layer, GlyphFrame(c), CollisionType::Rectangle, false, 0,
                                     CollisionLayer::Not_Specified, at.x, at.y, label.glyphSize.x, label.glyphSize.y,
                                     label.color.r, label.color.g, label.color.b, label.color.a, label.rotation);
    glyph->Ghost = true;  // glyphs never collide
    return glyph;
}

void PlaceGlyph(GameObject* glyph, Vec2d at) {
    glyph->Position = at;
    glyph->Moved = true;
}

}  // namespace

Vec2d TextLabelGlyphPosition(const TextLabel& label, int index, int count) {
    // The offset is measured from the middle of the row, and neighbours lie (spacing + 0.5) *
    // glyphSize.x apart. With 4 characters, spacing 0 and width 2, index 0 is at -1.5 and index 3
    // at 1.5.
    const float d = (static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f) * (label.spacing + 0.5f) *
                    static_cast<float>(label.glyphSize.x);
    const double distance = d;
    return {label.position.x + distance * std::cos(static_cast<double>(label.rotation)),
            label.position.y + distance * std::sin(static_cast<double>(label.rotation))};
}

// Glyphs are appended without clearing the list, so the label must hold none on entry; otherwise
// glyph order no longer matches the text.
void CreateTextLabel(TextLabel* label, const std::string& text, Layer layer, float rotation, Vec2d position,
                     Vec2d glyphSize, Color4f color, float spacing) {
    label->position = position;
    label->glyphSize = glyphSize;
    label->rotation = rotation;
    label->color = color;
    label->spacing = spacing;
    label->texture = Texture::DebugFont;
    label->layer = layer;
    label->text = text;
    label->ownsGlyphs = true;
    const int n = static_cast<int>(text.size());
    for (int i = 0; i < n; ++i) {
        if (text[i] == ' ') continue;
        label->glyphs.push_back(CreateGlyph(*label, text[i], TextLabelGlyphPosition(*label, i, n)));
    }
}

void DestroyTextLabel(TextLabel* label) {
    // A label that does not own its glyphs only drops the pointers. Clearing the list also makes a
    // second call harmless.
    if (label->ownsGlyphs) {
        for (GameObject* glyph : label->glyphs) DestroyObject(glyph);
    }
    label->glyphs.clear();
    label->text.clear();
}

void SetTextLabelPosition(TextLabel* label, Vec2d position) {
    label->position = position;
    const int n = static_cast<int>(label->text.size());
    std::size_t k = 0;
    for (int i = 0; i < n && k < label->glyphs.size(); ++i) {
        if (label->text[i] == ' ') continue;
        PlaceGlyph(label->glyphs[k++], TextLabelGlyphPosition(*label, i, n));
    }
}

void SetTextLabelColor(TextLabel* label, Color4f color) {
    label->color = color;
    for (GameObject* glyph : label->glyphs) {
        glyph->Color = color;
        glyph->Moved = true;
    }
}

void SetTextLabelText(TextLabel* label, const std::string& text) {
    label->text = text;
    const int n = static_cast<int>(text.size());
    std::size_t used = 0;
    for (int i = 0; i < n; ++i) {
        if (text[i] == ' ') continue;
        const Vec2d at = TextLabelGlyphPosition(*label, i, n);
        // Existing glyphs are reused in order and keep their colour and components; only frame and
        // position change. Going from "AB" to "A CD" reuses two glyphs and creates one.
        if (used < label->glyphs.size()) {
            GameObject* glyph = label->glyphs[used];
            glyph->AnimationFrame = GlyphFrame(text[i]);
            PlaceGlyph(glyph, at);
        } else {
            label->glyphs.push_back(CreateGlyph(*label, text[i], at));
        }
        ++used;
    }
    // Glyphs left over go at the end of the frame; hidden now, they do not
    // show a frame of the old text.
    for (std::size_t k = used; k < label->glyphs.size(); ++k) {
        label->glyphs[k]->Color.a = 0.0f;
        DestroyObject(label->glyphs[k]);
    }
    // Drops the pointers to the glyphs just destroyed, so later calls on the label cannot reach
    // them.
    label->glyphs.resize(used);
}

// Reaches only the glyphs present now; ones that a longer text creates later do not get the
// component from this call.
void AddComponentToGlyphs(TextLabel* label, ComponentType kind) {
    for (GameObject* glyph : label->glyphs) {
        if (FindComponent(glyph, kind, 1) == nullptr) AddComponent(glyph, kind);
    }
}

void RemoveGlyphShadows(TextLabel* label) {
    for (GameObject* glyph : label->glyphs) RemoveComponent(glyph, ComponentType::BlurredBackDropShadowEffect, 1);
}
