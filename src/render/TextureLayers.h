#pragma once
// Texture slots of one image size copied into the layers of one
// GL_TEXTURE_2D_ARRAY, so a merged quad draw can move from one texture to
// the next without binding another texture. A software GL driver copies its
// whole sampler state into the frame for every texture bound between two
// draws; with many small textures in a row that copy was most of the frame.
// The layers sample exactly like the slot's own texture (same filters, same
// repeat wrap, no mipmaps).
// Uses: base, render; GL.

#include <GL/glew.h>

#include "Enums.h"

struct TextureLayer {
    GLuint array = 0;  // 0: the slot has no layer; draw it from its own texture
    float layer = 0.0f;
};

// The slot's layer, copied from the slot's loaded texture on first use.
// Slots not loaded yet, without image content or larger than 512 x 512
// pixels get none.
TextureLayer TextureLayerOf(Texture slot);

// Binds an array to GL_TEXTURE_2D_ARRAY on unit 0, skipping a repeat.
void BindTextureArray(GLuint name);
void ForgetBoundTextureArray();

// Deletes the arrays (renderer release) or forgets them without GL calls
// (their context is gone); every slot's layer is made again on next use.
void DeleteTextureLayers();
void ForgetTextureLayers();
