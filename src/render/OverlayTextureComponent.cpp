/*
 * Keeps an extra quad for an object and draws it with the object's transform and colour as its
 * base. An overlay behind its object is drawn from UpdateOverlayTexture, while one in front only
 * raises a flag there and is drawn later through DrawFrontOverlay. Both ways end in DrawOverlay,
 * which rebuilds the matrix and vertices from the object's current state on each call, so neither
 * is stored in files.
 */
#include "render/OverlayTextureComponent.h"

#include <algorithm>

#include "render/Draw.h"
#include "base/LevelText.h"
#include "objects/Object.h"
#include "objects/ObjectHooks.h"

bool ConstructOverlayTexture(ComponentRecord& record) {
    OverlayTextureData* overlay = new OverlayTextureData();
    ObjectCalls().createQuadBuffers(&overlay->OverlayVertexBuffer, &overlay->OverlayIndexBuffer,
                                      overlay->OverlayVertexData);
    record.data = overlay;
    return true;
}

void DestroyOverlayTexture(ComponentRecord& record) {
    OverlayTextureData* overlay = static_cast<OverlayTextureData*>(record.data);
    // The struct has no destructor that frees its buffers, so they are handed back here while
    // their names can still be read.
    ObjectCalls().deleteQuadBuffers(overlay->OverlayVertexBuffer, overlay->OverlayIndexBuffer);
    delete overlay;
    record.data = nullptr;
}

// Every stored field; the vertex data and the buffers stay the target's own.
void CopyOverlayTexture(ComponentRecord& target, const ComponentRecord& source, int, int) {
    if (target.data == nullptr || source.data == nullptr) return;
    OverlayTextureData& to = *static_cast<OverlayTextureData*>(target.data);
    const OverlayTextureData& from = *static_cast<const OverlayTextureData*>(source.data);
    to.OverlayOffsetX = from.OverlayOffsetX;
    to.OverlayOffsetY = from.OverlayOffsetY;
    to.ScaleAddX = from.ScaleAddX;
    to.ScaleAddY = from.ScaleAddY;
    to.RotationAdd = from.RotationAdd;
    to.InFront = from.InFront;
    to.OverlayTextureSlot = from.OverlayTextureSlot;
    to.OverlayColor = from.OverlayColor;
    to.Frame = from.Frame;
    to.OverlayTransform = from.OverlayTransform;
}

bool UpdateOverlayTexture(ComponentRecord& record, ComponentPassContext& context) {
    OverlayTextureData& overlay = *static_cast<OverlayTextureData*>(record.data);
    if (overlay.InFront) {
        context.overlaysInFront = true;
    } else if (context.mode == 1) {
        DrawOverlay(overlay, context.object);
    }
    return false;
}

// Takes the fields in exactly the order WriteOverlayTexture puts them out; a field added to one
// must be added at the same place in the other.
void ReadOverlayTexture(ComponentRecord& record, std::istream& in) {
    OverlayTextureData& o = *static_cast<OverlayTextureData*>(record.data);
    ReadValue(in, o.OverlayOffsetX);
    ReadValue(in, o.OverlayOffsetY);
    ReadValue(in, o.ScaleAddX);
    ReadValue(in, o.ScaleAddY);
    ReadValue(in, o.RotationAdd);
    ReadValue(in, o.InFront);
    ReadEnum(in, "Texture", o.OverlayTextureSlot);
    for (float* channel : {&o.OverlayColor.r, &o.OverlayColor.g, &o.OverlayColor.b, &o.OverlayColor.a})
        ReadValue(in, *channel);
    ReadValue(in, o.Frame);
}

void WriteOverlayTexture(std::ostream& out, const OverlayTextureData& o) {
    for (double value : {o.OverlayOffsetX, o.OverlayOffsetY, o.ScaleAddX, o.ScaleAddY, o.RotationAdd})
        WriteDouble(out, value);
    WriteBool(out, o.InFront);
    WriteSpelling(out, TextureEnumMacroRecord, o.OverlayTextureSlot);
    for (float channel : {o.OverlayColor.r, o.OverlayColor.g, o.OverlayColor.b, o.OverlayColor.a})
        WriteFloat(out, channel);
    WriteUnsigned(out, o.Frame);
}

void DrawOverlay(OverlayTextureData& overlay, GameObject* object) {
    const Vec2d scale{object->Scale.x + overlay.ScaleAddX, object->Scale.y + overlay.ScaleAddY};
    // The offset stays on the world axes: an object at (100, 50) with offset (10, 0) has its
    // overlay at (110, 50) whatever its rotation.
    const Vec2d translation{object->Position.x + overlay.OverlayOffsetX, object->Position.y + overlay.OverlayOffsetY};
    const double rotation = object->Rotation + overlay.RotationAdd;
    // The smaller value of each channel wins, with no multiplying: object alpha 0.5 against
    // overlay alpha 1 gives 0.5, and object red 0.8 against overlay red 0.2 gives 0.2, not 0.16.
    const Color4f color{
        std::min(overlay.OverlayColor.r, object->Color.r), std::min(overlay.OverlayColor.g, object->Color.g),
        std::min(overlay.OverlayColor.b, object->Color.b), std::min(overlay.OverlayColor.a, object->Color.a)};
    overlay.OverlayTransform = BuildModelMatrix(scale, translation, rotation);
    BuildQuadVertices(overlay.OverlayTransform, overlay.OverlayTextureSlot, overlay.Frame, overlay.OverlayVertexData);
    DrawObjectQuad(object, overlay.OverlayTextureSlot, color, overlay.OverlayVertexData, overlay.OverlayVertexBuffer,
                   overlay.OverlayIndexBuffer);
}

// Tests InFront again because a behind overlay is drawn in the object's own pass and would
// otherwise be drawn twice.
void DrawFrontOverlay(GameObject* object, int instance) {
    auto* overlay = GetComponentData<OverlayTextureData>(object, ComponentType::OverlayTexture, instance);
    if (overlay != nullptr && overlay->InFront) DrawOverlay(*overlay, object);
}
