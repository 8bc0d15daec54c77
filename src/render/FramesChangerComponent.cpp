/*
 * Adds up frame time and, once it passes FrameTime, moves either an overlay's Frame or the
 * object's AnimationFrame to the next grid cell. The pass enters through UpdateFramesChanger,
 * which hands the record's data and the object to AdvanceFrames. The overlay is looked up anew on
 * each call, so no pointer to it outlives a change of the component list.
 */
#include "render/FramesChangerComponent.h"

#include "render/EffectDraw.h"
#include "base/LevelText.h"
#include "objects/Object.h"
#include "render/OverlayTextureComponent.h"
#include "physics/PhysicsComponent.h"
#include "base/FrameClock.h"

void AdvanceFrames(FramesChangerData& changer, GameObject* object) {
    OverlayTextureData* overlay =
        changer.OverlayInstance != 0
            ? GetComponentData<OverlayTextureData>(object, ComponentType::OverlayTexture, changer.OverlayInstance)
            : nullptr;
    if (!changer.Stopped) {
        changer.FrameElapsed += FrameDelta;
        // The test is strict: with FrameTime 1.0 and a delta of 0.25, the fourth call reaches
        // exactly 1.0 and holds, and the fifth advances.
        if (changer.FrameElapsed > changer.FrameTime) {
            changer.FrameElapsed = 0.0f;  // a remainder is dropped: one cell per call at most
            std::uint32_t columns = 1, rows = 1;
            FrameGridOfSlot(overlay != nullptr ? overlay->OverlayTextureSlot : object->TextureSlot, &columns, &rows);
            // A grid of 4 columns and 2 rows gives last cell 7, so frame 7 steps to 8 and wraps to
            // 0.
            const std::uint64_t lastCell = static_cast<std::uint64_t>(columns) * rows - 1;
            if (overlay != nullptr) {
                overlay->Frame += 1;
                if (overlay->Frame > lastCell) overlay->Frame = 0;
            } else {
                object->AnimationFrame += 1;
                // The cast makes a negative frame compare as a huge one, so it restarts at 0 as
                // well.
                if (static_cast<std::uint32_t>(object->AnimationFrame) > lastCell) object->AnimationFrame = 0;
            }
        }
    }
    // The new frame's texture coordinates are built before the next draw.
    object->Moved = true;
}

bool ConstructFramesChanger(ComponentRecord& record) { return ConstructRecordData<FramesChangerData>(record); }
void DestroyFramesChanger(ComponentRecord& record) { DestroyRecordData<FramesChangerData>(record); }
void CopyFramesChanger(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<FramesChangerData>(target, source);
}

bool UpdateFramesChanger(ComponentRecord& record, ComponentPassContext& context) {
    AdvanceFrames(RecordData<FramesChangerData>(record), context.object);
    return false;
}

// Fields are read in the order WriteFramesChanger writes them; a change to one order needs the
// same change in the other.
void ReadFramesChanger(ComponentRecord& record, std::istream& in) {
    FramesChangerData& f = RecordData<FramesChangerData>(record);
    ReadValue(in, f.Stopped);
    ReadValue(in, f.OverlayInstance);
    ReadValue(in, f.FrameTime);
}

void WriteFramesChanger(std::ostream& out, const FramesChangerData& f) {
    WriteBool(out, f.Stopped);
    WriteInt(out, f.OverlayInstance);
    WriteFloat(out, f.FrameTime);
}
