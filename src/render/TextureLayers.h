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

// Merged draws ask here instead: the slot's layer if it was made already,
// none otherwise (the run is then drawn from the slot's own texture, which
// paints the same). Making a layer writes into an array that the frame's
// earlier draws may still be reading, and a software GL driver then finishes
// every draw queued so far before it copies; so layers are made only where
// nothing is queued, by PrepareTextureLayers.
TextureLayer PreparedTextureLayerOf(Texture slot);
// The texture loader tells of each slot it loads; the next preparation
// gives it its layer.
void NoteTextureLoaded(Texture slot);
// Takes a slot off the list of those waiting for a layer (a preloaded slot
// waits until it is drawn: a merged draw that finds it without a layer asks
// for one then).
void ForgetTextureLoaded(Texture slot);
// A released slot gives its layer up. The arrays are then packed again by
// the next preparation, so the freed layers do not stay taken.
void ForgetTextureLayer(Texture slot);
// Slots loaded since the last preparation get their layers, in load order,
// each size's array grown at most once for all of them. The level loader
// calls this once the level's objects are made, and the frame pass before it
// draws anything, for slots first loaded during the frame before.
void PrepareTextureLayers();

// Fills a GL texture (bound to GL_TEXTURE_2D on unit 0 afterwards) with the
// slot's layer, sampled as the slot's own texture was; nothing without one.
void FillTextureFromLayer(Texture slot, GLuint texture);

// Binds an array to GL_TEXTURE_2D_ARRAY on unit 0, skipping a repeat.
void BindTextureArray(GLuint name);
void ForgetBoundTextureArray();

// Deletes the arrays (renderer release) or forgets them without GL calls
// (their context is gone); every slot's layer is made again on next use.
void DeleteTextureLayers();
void ForgetTextureLayers();
