/*
 * Rasterises a line of text into an image with fill, outline and shadow, and draws such images
 * through a pen. DrawText is the full path: TextWidth measures the line, the height is shrunk to
 * fit, RenderText builds the picture in pixels and BlitImage resamples it through the pen's
 * transform. A Font has to pass LoadFont first, and its ok flag guards the measuring and
 * rendering. Colours are multiplied by their alpha before blending. Strings are read byte by byte,
 * each byte being one code point from 0 to 255, so multi-byte encodings are not decoded.
 */
#include "Text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "stb_truetype.h"

namespace {

// The stb struct lives in a plain byte vector, so the header needs no stb include. The vector has
// its full size only once LoadFont has read the file.
const stbtt_fontinfo* Info(const Font& font) { return reinterpret_cast<const stbtt_fontinfo*>(font.info.data()); }

// Exact squared Euclidean distance transform of one row/column (Felzenszwalb).
void Distance1D(const float* f, int n, float* d, std::vector<int>& v, std::vector<float>& z) {
    // Each sample is a parabola of height f[i] centred on i, and d is their lower envelope. v
    // holds the centres of the parabolas on the envelope, and z[k] to z[k + 1] is the stretch
    // where number k is lowest. The input {1e20, 0, 1e20} gives {1, 0, 1}. n must be at least 1,
    // and d must not overlap f, which is still read while d is written.
    v.resize(n);
    z.resize(n + 1);
    int k = 0;
    v[0] = 0;
    z[0] = -1e20f;
    z[1] = 1e20f;
    for (int q = 1; q < n; ++q) {
        // Where the new parabola crosses the last one kept. If that is at or before the start of
        // the last one's stretch, the last one is hidden everywhere and is dropped.
        float s = ((f[q] + q * q) - (f[v[k]] + v[k] * v[k])) / (2.0f * q - 2.0f * v[k]);
        // Stops at k = 0 at the latest: inputs go up to 1e20 and the divisor is at least 2, so s
        // stays near -5e19 or above, greater than z[0].
        while (s <= z[k]) {
            --k;
            s = ((f[q] + q * q) - (f[v[k]] + v[k] * v[k])) / (2.0f * q - 2.0f * v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = 1e20f;
    }
    // q only grows, so k only moves forwards and the whole transform takes linear time.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < q) ++k;
        d[q] = (q - v[k]) * static_cast<float>(q - v[k]) + f[v[k]];
    }
}

// Distance in pixels from each pixel to the nearest pixel with coverage >= 0.5.
std::vector<float> DistanceToInk(const std::vector<float>& cover, int w, int h) {
    std::vector<float> grid(static_cast<size_t>(w) * h);
    // Ink starts at distance zero, everything else at a value larger than any real squared
    // distance. Without any ink the result stays huge and no outline appears.
    for (size_t i = 0; i < grid.size(); ++i) grid[i] = cover[i] >= 0.5f ? 0.0f : 1e20f;
    std::vector<float> f(std::max(w, h)), d(std::max(w, h));
    std::vector<int> v;
    std::vector<float> z;
    // Columns first, then rows over the squared column results, which gives the exact distance in
    // two dimensions. The root has to wait for the second pass, because the first must hand over
    // squares.
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[y] = grid[static_cast<size_t>(y) * w + x];
        Distance1D(f.data(), h, d.data(), v, z);
        for (int y = 0; y < h; ++y) grid[static_cast<size_t>(y) * w + x] = d[y];
    }
    for (int y = 0; y < h; ++y) {
        Distance1D(&grid[static_cast<size_t>(y) * w], w, d.data(), v, z);
        for (int x = 0; x < w; ++x) grid[static_cast<size_t>(y) * w + x] = std::sqrt(d[x]);
    }
    return grid;
}

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

}  // namespace

// Reads the whole file and sets ok only after stb accepts it. stbtt_fontinfo keeps a pointer into
// font.data, so that buffer must stay alive and in place as long as the font is used.
bool LoadFont(Font& font, const std::string& path) {
    font.ok = false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // A failed ftell gives -1, which becomes an empty buffer and is rejected below.
    font.data.resize(size > 0 ? static_cast<size_t>(size) : 0);
    const size_t got = std::fread(font.data.data(), 1, font.data.size(), f);
    std::fclose(f);
    if (got != font.data.size() || font.data.empty()) return false;
    font.info.assign(sizeof(stbtt_fontinfo), 0);
    stbtt_fontinfo* info = reinterpret_cast<stbtt_fontinfo*>(font.info.data());
    font.ok = stbtt_InitFont(info, font.data.data(), stbtt_GetFontOffsetForIndex(font.data.data(), 0)) != 0;
    return font.ok;
}

// Adds up advances and kerning exactly as the drawing loop of RenderText does. The two must stay
// in step, or the image would be too narrow or too wide for its letters.
static float LineWidthPixels(const Font& font, const std::string& text, float scale) {
    const stbtt_fontinfo* info = Info(font);
    float x = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const int cp = static_cast<unsigned char>(text[i]);
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(info, cp, &advance, &lsb);
        x += advance * scale;
        if (i + 1 < text.size())
            x += stbtt_GetCodepointKernAdvance(info, cp, static_cast<unsigned char>(text[i + 1])) * scale;
    }
    return x;
}

Image RenderText(const Font& font, const std::string& text, float pixelHeight, const TextStyle& style) {
    // Callers still get a valid image when there is nothing to draw.
    if (!font.ok || text.empty() || pixelHeight < 1) return MakeImage(1, 1);
    const stbtt_fontinfo* info = Info(font);
    const float scale = stbtt_ScaleForPixelHeight(info, pixelHeight);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    // Room on every side for outline and shadow, plus two pixels for soft edges: outline 1.5 and
    // shadow 2 give 6. DrawText repeats this formula to find the letters inside the image, so
    // change both together.
    const int pad = static_cast<int>(std::ceil(style.outlineWidth + std::fabs(style.shadowOffset))) + 2;
    const int lineW = static_cast<int>(std::ceil(LineWidthPixels(font, text, scale)));
    // descent is negative below the baseline, so subtracting it adds to the height.
    const int lineH = static_cast<int>(std::ceil((ascent - descent) * scale));
    const int w = lineW + 2 * pad, h = lineH + 2 * pad;
    std::vector<float> cover(static_cast<size_t>(w) * h, 0.0f);

    const float baseline = pad + ascent * scale;
    float x = static_cast<float>(pad);
    std::vector<unsigned char> glyph;
    for (size_t i = 0; i < text.size(); ++i) {
        const int cp = static_cast<unsigned char>(text[i]);
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(info, cp, &advance, &lsb);
        // The fraction goes to the rasteriser and the whole part to ox, so spacing is not rounded
        // to pixels: x = 12.25 draws the glyph shifted by 0.25 from column 12.
        const float shiftX = x - std::floor(x);
        int gx0, gy0, gx1, gy1;
        stbtt_GetCodepointBitmapBoxSubpixel(info, cp, scale, scale, shiftX, 0, &gx0, &gy0, &gx1, &gy1);
        const int gw = gx1 - gx0, gh = gy1 - gy0;
        // A space has an empty box and only moves x on.
        if (gw > 0 && gh > 0) {
            glyph.assign(static_cast<size_t>(gw) * gh, 0);
            stbtt_MakeCodepointBitmapSubpixel(info, glyph.data(), gw, gh, gw, scale, scale, shiftX, 0, cp);
            const int ox = static_cast<int>(std::floor(x)) + gx0;
            const int oy = static_cast<int>(std::floor(baseline)) + gy0;
            for (int gy = 0; gy < gh; ++gy)
                for (int gx = 0; gx < gw; ++gx) {
                    const int tx = ox + gx, ty = oy + gy;
                    if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                    float& c = cover[static_cast<size_t>(ty) * w + tx];
                    // Boxes of neighbouring glyphs can overlap, so coverage is added and capped at
                    // 1 instead of overwritten.
                    c = std::min(1.0f, c + glyph[static_cast<size_t>(gy) * gw + gx] / 255.0f);
                }
        }
        x += advance * scale;
        if (i + 1 < text.size())
            x += stbtt_GetCodepointKernAdvance(info, cp, static_cast<unsigned char>(text[i + 1])) * scale;
    }

    std::vector<float> outline(cover.size(), 0.0f);
    if (style.outlineWidth > 0) {
        const std::vector<float> dist = DistanceToInk(cover, w, h);
        // Full up to half a pixel inside the width, gone half a pixel outside: with width 2,
        // distances 1, 2 and 3 give 1, 0.5 and 0. Taking the larger of this and the coverage keeps
        // the outline under the letters' soft edges.
        for (size_t i = 0; i < cover.size(); ++i)
            outline[i] = std::max(cover[i], Clamp01(style.outlineWidth + 0.5f - dist[i]));
    }

    Image img = MakeImage(w, h);
    // Whole pixels only, so a shadow offset that rounds to zero is not drawn.
    const int so = static_cast<int>(std::lround(style.shadowOffset));
    for (int y = 0; y < h; ++y) {
        // The gradient runs over the line height without the padding.
        const float t = Clamp01((y - pad) / std::max(1.0f, static_cast<float>(lineH)));
        const Color fill = Mix(style.top, style.bottom, t);
        for (int xx = 0; xx < w; ++xx) {
            const size_t i = static_cast<size_t>(y) * w + xx;
            // Shadow, outline and fill are blended in this order, each over the one before. The
            // shadow is cast by letters and outline together.
            if (so != 0 && style.shadow.a > 0) {
                const int sx = xx - so, sy = y - so;
                if (sx >= 0 && sy >= 0 && sx < w && sy < h) {
                    const size_t si = static_cast<size_t>(sy) * w + sx;
                    const float a = std::max(cover[si], outline[si]) * style.shadow.a;
                    if (a > 0) BlendPixel(img, xx, y, {style.shadow.r * a, style.shadow.g * a, style.shadow.b * a, a});
                }
            }
            if (outline[i] > 0) {
                const float a = outline[i] * style.outline.a;
                BlendPixel(img, xx, y, {style.outline.r * a, style.outline.g * a, style.outline.b * a, a});
            }
            if (cover[i] > 0) {
                const float a = cover[i] * fill.a;
                BlendPixel(img, xx, y, {fill.r * a, fill.g * a, fill.b * a, a});
            }
        }
    }
    return img;
}

// Measures at the pen's pixel scale and converts back to design units, giving 0 for a font that is
// not loaded.
float TextWidth(const Pen& pen, const Font& font, const std::string& text, float height) {
    if (!font.ok) return 0;
    const float ppu = pen.PixelsPerUnit();
    const float scale = stbtt_ScaleForPixelHeight(Info(font), height * ppu);
    return LineWidthPixels(font, text, scale) / ppu;
}

void DrawText(const Pen& pen, const Font& font, const std::string& text, V2 center, float maxWidth, float height,
              const TextStyle& style, float anchorX) {
    const float ppu = pen.PixelsPerUnit();
    float h = height;
    const float w = TextWidth(pen, font, text, h);
    if (w > maxWidth && w > 0) h *= maxWidth / w;
    TextStyle px = style;
    // Outlines and shadows keep their proportion to the letters actually drawn.
    const float k = std::clamp(h / 13.0f, 0.35f, 1.0f);
    px.outlineWidth = style.outlineWidth * ppu * k;
    px.shadowOffset = style.shadowOffset * ppu * k;
    const Image img = RenderText(font, text, h * ppu, px);
    const int pad = static_cast<int>(std::ceil(px.outlineWidth + std::fabs(px.shadowOffset))) + 2;
    const float textW = (img.width - 2 * pad) / ppu;
    const float textH = (img.height - 2 * pad) / ppu;
    // The anchor applies to the letters without padding. For text 40 wide at center.x = 100,
    // anchors 0, 0.5 and 1 start the letters at 100, 80 and 60.
    const V2 topLeft{center.x - textW * anchorX - pad / ppu, center.y - textH * 0.5f - pad / ppu};
    BlitImage(pen, img, topLeft);
}

void BlitImage(const Pen& pen, const Image& src, V2 topLeft) {
    Image& dst = *pen.image;
    const float ppu = pen.PixelsPerUnit();
    const float sw = src.width / ppu, sh = src.height / ppu;
    const V2 corners[4] = {topLeft, {topLeft.x + sw, topLeft.y}, {topLeft.x, topLeft.y + sh},
                           {topLeft.x + sw, topLeft.y + sh}};
    const PixelRect covered = CoveredPixels(pen, corners);
    const int x0 = covered.x0, y0 = covered.y0, x1 = covered.x1, y1 = covered.y1;
    const float* m = pen.m;
    // Inverts the pen's transform, so each target pixel looks up its source point and rotation
    // leaves no holes. The determinant must not be zero.
    const float det = m[0] * m[4] - m[1] * m[3];
    const float i0 = m[4] / det, i1 = -m[1] / det, i3 = -m[3] / det, i4 = m[0] / det;
    const float i2 = -(i0 * m[2] + i1 * m[5]), i5 = -(i3 * m[2] + i4 * m[5]);
    // Outside the image counts as transparent, which lets the borders fade out smoothly.
    auto texel = [&](int x, int y, int k) -> float {
        if (x < 0 || y < 0 || x >= src.width || y >= src.height) return 0.0f;
        return src.px[(static_cast<size_t>(y) * src.width + x) * 4 + k];
    };
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const V2 p{i0 * fx + i1 * fy + i2, i3 * fx + i4 * fy + i5};
            // Texel centres lie at half positions, hence the 0.5: a point 10 pixels from the left
            // edge gives 9.5, an equal mix of texels 9 and 10.
            const float sx = (p.x - topLeft.x) * ppu - 0.5f, sy = (p.y - topLeft.y) * ppu - 0.5f;
            const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
            // Index -1 is let through because its right or lower neighbour is still texel 0.
            if (ix < -1 || iy < -1 || ix >= src.width || iy >= src.height) continue;
            const float tx = sx - ix, ty = sy - iy;
            float c[4];
            for (int k = 0; k < 4; ++k) {
                const float top = texel(ix, iy, k) * (1 - tx) + texel(ix + 1, iy, k) * tx;
                const float bottom = texel(ix, iy + 1, k) * (1 - tx) + texel(ix + 1, iy + 1, k) * tx;
                c[k] = top * (1 - ty) + bottom * ty;
            }
            if (c[3] > 0) BlendPixel(dst, x, y, {c[0], c[1], c[2], c[3]});
        }
}

// Blends instead of overwriting, so transparent source pixels leave the target as it was. Parts
// beyond the target's borders are skipped.
void CopyImage(Image& dst, const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy)
        for (int sx = 0; sx < src.width; ++sx) {
            const int tx = x + sx, ty = y + sy;
            if (tx < 0 || ty < 0 || tx >= dst.width || ty >= dst.height) continue;
            const float* s = &src.px[(static_cast<size_t>(sy) * src.width + sx) * 4];
            if (s[3] > 0) BlendPixel(dst, tx, ty, {s[0], s[1], s[2], s[3]});
        }
}
