#pragma once
// Text for the art tool: TrueType glyphs rasterised with stb_truetype, with a
// vertical colour gradient, an outline and a drop shadow.

#include <string>
#include <vector>

#include "Canvas.h"

struct Font {
    std::vector<unsigned char> data;
    std::vector<unsigned char> info;  // storage of the stbtt_fontinfo
    bool ok = false;
};
bool LoadFont(Font& font, const std::string& path);

struct TextStyle {
    Color top{1, 1, 1, 1};
    Color bottom{1, 1, 1, 1};
    Color outline{0.13f, 0.09f, 0.16f, 1};
    float outlineWidth = 0;  // design units (pixels for RenderText)
    Color shadow{0, 0, 0, 0.45f};
    float shadowOffset = 0;  // design units (pixels for RenderText)
};

// The line rendered at a pixel height (ascent to descent) into a tight image.
// outlineWidth and shadowOffset are in pixels here.
Image RenderText(const Font& font, const std::string& text, float pixelHeight, const TextStyle& style);

// One line centred on `center` (anchorX 0 = left edge at center.x, 1 = right edge),
// `height` design units tall and shrunk to at most `maxWidth`. Follows the pen's
// rotation and mirror.
void DrawText(const Pen& pen, const Font& font, const std::string& text, V2 center, float maxWidth, float height,
              const TextStyle& style, float anchorX = 0.5f);

// Width in design units the line would take at that height, before shrinking.
float TextWidth(const Pen& pen, const Font& font, const std::string& text, float height);

// Draws an image made at the pen's pixel scale with its top-left corner at `topLeft`.
void BlitImage(const Pen& pen, const Image& src, V2 topLeft);
// Copies an image to an integer pixel position (no resampling).
void CopyImage(Image& dst, const Image& src, int x, int y);
