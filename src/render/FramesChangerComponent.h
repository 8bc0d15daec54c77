#pragma once
// FramesChanger: steps an animation frame through the cells of a texture's
// frame grid at a fixed time per frame, looping. The frame is the object's
// own AnimationFrame, or the Frame of one of its overlays while that
// overlay exists.
// Uses: base, objects, physics, render.

#include <cstdint>
#include <istream>
#include <ostream>

#include "objects/Component.h"

struct GameObject;

struct FramesChangerData {
    bool Stopped = false;              // the frame holds and the elapsed time keeps its value
    std::int32_t OverlayInstance = 0;  // 0: the object's frame; n > 0: OverlayTexture n's frame
    float FrameTime = 1.0f;            // seconds each frame is shown
    float FrameElapsed = 0.0f;         // seconds since the last advance; not stored in files
};

// One frame (FrameDelta): at most one cell forward once FrameElapsed passes
// FrameTime. The object is marked Moved on every call.
void AdvanceFrames(FramesChangerData& changer, GameObject* object);

bool ConstructFramesChanger(ComponentRecord& record);
void DestroyFramesChanger(ComponentRecord& record);
void CopyFramesChanger(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
bool UpdateFramesChanger(ComponentRecord& record, ComponentPassContext& context);
void ReadFramesChanger(ComponentRecord& record, std::istream& in);
void WriteFramesChanger(std::ostream& out, const FramesChangerData& data);
