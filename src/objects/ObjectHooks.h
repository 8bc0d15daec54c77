#pragma once
// The services the object model needs from modules built on top of it: GPU
// buffers and textures (renderer), camera views (cameras), the rectangle
// overlap test (collision), the spawners' lists, and the listeners that
// forget their objects when every object is released. The game's wiring
// installs the entries at start-up (Uses: base, objects); the defaults
// let the object model run without a display: no buffers, every texture
// loaded with a 1 x 1 grid, no camera on any layer.

#include <cstdint>
#include <vector>

#include "Enums.h"
#include "base/MathTypes.h"

struct GameObject;
struct ComponentPassContext;

struct ObjectCallTable {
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

};

ObjectCallTable& ObjectCalls();

// Puts every entry back to its display-free default and drops the release
// listeners.
void ResetObjectHooks();

// Called when every object is released (each level load and shutdown),
// before the pools are freed: the modules that keep identifiers or pointers
// of objects across frames (player slots, the pause menu, screens, the
// quadtree) forget them. A listener is kept once however often it is added.
using ReleaseListener = void (*)();
void AddReleaseListener(ReleaseListener listener);
void NotifyReleaseListeners();
