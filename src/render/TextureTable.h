#pragma once
// The fixed table behind the texture slots: for every slot the image file
// under art/ (relative to the game folder) and its grid of animation cells.
// The art tool links this table too, so the files it draws are exactly the
// files the game looks for.
// Uses: base, render.

#include <cstdint>

#include "Enums.h"

struct TextureTableRow {
    Texture slot;
    const char* path;  // nullptr for a slot without an image
    uint32_t columns;  // animation cells across
    uint32_t rows;     // animation cells down
};

constexpr int TextureTableSize = EnumValue(Texture::Last);

// The picture every screen-wide shade draws tinted black (the fade through
// black, the pause and level-end dimmers): opaque in every pixel, so the
// whole view darkens evenly however far it is magnified.
constexpr Texture ScreenShadeTexture = Texture::NeonTrees_Filling;

// nullptr for a slot outside the table.
const TextureTableRow* TextureTableRowOf(Texture slot);
