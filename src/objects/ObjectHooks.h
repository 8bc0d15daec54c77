#pragma once
// The services the object model needs from modules built on top of it: GPU
// buffers and textures (renderer), camera views (cameras), the rectangle
// overlap test (collision) and the level-wide state that must forget its
// objects when every object is released (players, pause menu, level select,
// quadtree). Each module installs its own entries at start-up; the defaults
// let the object model run without a display: no buffers, every texture
// loaded with a 1 x 1 grid, no camera on any layer.

#include <cstdint>
#include <vector>

#include "Enums.h"
#include "base/MathTypes.h"

struct GameObject;
struct ComponentPassContext;

struct ObjectHooks {
    // Copies the unit quad into vertexData and creates the slot's two buffers.
    void (*createQuadBuffers)(std::uint32_t* vertexBuffer, std::uint32_t* indexBuffer, QuadVertex vertexData[4]);
    void (*deleteQuadBuffers)(std::uint32_t vertexBuffer, std::uint32_t indexBuffer);

    bool (*isTextureLoaded)(Texture slot);
    void (*loadTexture)(Texture slot);
    void (*frameGridOf)(Texture slot, std::uint32_t* columns, std::uint32_t* rows);

    // False when the layer has no camera; otherwise writes the camera's four
    // view corners (top-left, top-right, bottom-right, bottom-left).
    bool (*extendedViewCorners)(Layer layer, Vec2d corners[4]);
    bool (*viewCorners)(Layer layer, Vec2d corners[4]);
    // Overlap of two oriented rectangles given by their collision corners.
    bool (*rectanglesOverlap)(const Vec2d a[4], const Vec2d b[4]);

    // Selects the layer's default program for the object of the pass.
    void (*useDefaultProgram)(const ComponentPassContext& context);

    // The spawner's list of identifiers of its live copies, or null.
    std::vector<std::int32_t>* (*spawnedIdsOf)(GameObject* spawner);

    void (*forgetPlayerObjects)();
    void (*forgetPauseMenuObjects)();
    void (*releaseLevelSelectLabels)();
    void (*clearQuadtree)();
};

extern ObjectHooks ObjectHookTable;

// Puts every entry back to its display-free default.
void ResetObjectHooks();
