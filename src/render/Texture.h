#pragma once
// Texture slots: one GL texture per slot of the Texture enumeration, named
// at start-up and filled from its file under art/ on the slot's first use.
// A picture copied into an array layer is kept there only, until something
// draws from the slot's own texture; pictures preloaded ahead of use can be
// released while no screen shows them, and load again on their next use.
// Uses: base, objects, render; GL, stb_image.

#include <GL/glew.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Enums.h"
#include "render/TextureTable.h"

struct FrameGrid {
    std::uint32_t columns = 0;
    std::uint32_t rows = 0;
};

// Turns blending on, names every slot and preloads the debug markers and
// the playable characters' animations.
void InitTextureTable();
// Deletes the GL textures of the slots that were loaded.
void DeleteLoadedTextures();

// All decoded images together stay within a budget (384 MiB of RGBA pixels;
// the game's own art takes about 185 MiB): an image that would pass it is
// refused with a message and its slot stays empty. Tests lower the budget.
void SetDecodedImageBudget(std::uint64_t bytes);
std::uint64_t DecodedImageBytesInUse();

// Loads one slot; callers check IsTextureLoaded first. A missing or broken
// file leaves the slot loaded without image content.
void LoadTexture(Texture slot);
void EnsureTextureLoaded(Texture slot);
// Loads a slot ahead of its use (the title's background preload). It gets
// its array layer only once something draws it, and it may be released
// again while no screen uses it.
void PreloadTexture(Texture slot);
bool IsTexturePreloadedOnly(Texture slot);
// Frees a slot's image and layer; the slot is unloaded, so its next use
// loads it again from its file.
void ReleaseTexture(Texture slot);
// Preloaded slots not in `inUse` are released; those in it are kept for
// good and get their layers. Returns how many were released.
int ReleasePreloadedTexturesNotIn(const bool (&inUse)[TextureTableSize]);
// The same for the slots the live objects show (with keepWhatObjectsShow;
// without it every preloaded slot goes: the screens change). Packs the
// layers at once, so call it where nothing is being drawn.
int ReleasePreloadedTexturesNotOnScreen(bool keepWhatObjectsShow);
bool IsTextureLoaded(Texture slot);  // false for a value outside the table
// 0 for a value outside the table. A slot kept only in its array layer has
// its own texture filled again from the layer first (and kept from then on).
GLuint TextureName(Texture slot);
// Once a slot's picture is copied into its array layer, its own texture is
// emptied: drawing from the layer needs no second copy.
void KeepTextureOnlyInLayer(Texture slot);
// Fills the slot's own texture from its layer again without keeping it so
// (the layers are about to be copied anew).
void RefillOwnTexture(Texture slot);
FrameGrid FrameGridOf(Texture slot); // 0 x 0 until loaded

// Binds a GL texture to GL_TEXTURE_2D on unit 0, skipping a repeat of the
// last bind made through here.
// Decodes a PNG file into 8-bit RGBA rows, top row first; empty (and 0 x 0)
// when the file cannot be read (the window icon).
std::vector<unsigned char> ReadPngRgba(const std::string& path, int& width, int& height);

void BindTexture2D(GLuint name);
void ForgetBoundTexture();
