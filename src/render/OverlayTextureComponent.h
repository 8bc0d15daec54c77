#pragma once
// OverlayTexture: one more textured quad tied to an object, drawn behind it
// (during the object's pass) or in front of it (after the object's quad),
// with its own texture, frame, colour and offsets. The overlay is never
// brighter or more opaque than its object, and the object's visibility
// decides whether it is drawn.
// Uses: base, objects, render.

#include <cstdint>
#include <istream>
#include <ostream>

#include "objects/Component.h"
#include "Enums.h"
#include "base/MathTypes.h"

struct GameObject;

struct OverlayTextureData {
    double OverlayOffsetX = 0.0;  // added to the object's position, world units, not rotated
    double OverlayOffsetY = 0.0;
    double ScaleAddX = 0.0;  // added to the object's Scale
    double ScaleAddY = 0.0;
    double RotationAdd = 0.0;  // radians added to the object's Rotation
    bool InFront = false;
    Texture OverlayTextureSlot = Texture::BoundingBoxRectangle;
    Color4f OverlayColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::uint32_t Frame = 0;  // cell of the texture's frame grid
    QuadVertex OverlayVertexData[4] = {UnitQuad[0], UnitQuad[1], UnitQuad[2], UnitQuad[3]};
    Mat3d OverlayTransform;
    std::uint32_t OverlayVertexBuffer = 0;  // owned
    std::uint32_t OverlayIndexBuffer = 0;
};

bool ConstructOverlayTexture(ComponentRecord& record);
void DestroyOverlayTexture(ComponentRecord& record);
void CopyOverlayTexture(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
// The pass counts the overlay; this raises the in-front flag or, in draw
// mode, draws a behind overlay at once.
bool UpdateOverlayTexture(ComponentRecord& record, ComponentPassContext& context);
void ReadOverlayTexture(ComponentRecord& record, std::istream& in);
void WriteOverlayTexture(std::ostream& out, const OverlayTextureData& data);

void DrawOverlay(OverlayTextureData& overlay, GameObject* object);
// The frame pass's call for an overlay drawn in front of its object.
void DrawFrontOverlay(GameObject* object, int instance);
