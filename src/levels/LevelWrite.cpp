/*
 * Turns the objects in the layer pools back into level text: the header first, then each object's
 * record followed by its components. WriteLevelFile wraps this for files.
 */
#include "levels/LevelWrite.h"

#include <charconv>
#include <cstdint>
#include <sstream>
#include <vector>

#include "ai/AIComponent.h"
#include "base/AtomicFile.h"
#include "physics/CollisionBoxComponent.h"
#include "render/ColorChangerComponent.h"
#include "base/ErrorLog.h"
#include "render/FramesChangerComponent.h"
#include "ai/HealthComponent.h"
#include "physics/KeyFrameComponent.h"
#include "levels/LevelLoad.h"
#include "objects/Object.h"
#include "render/OverlayTextureComponent.h"
#include "render/ParticleEmitter.h"
#include "physics/PhysicsComponent.h"
#include "players/PlayerComponent.h"
#include "players/Samson.h"
#include "render/ShaderEffects.h"
#include "audio/SoundComponent.h"

// The field order must match ReadLevelHeader, which reads by position.
void WriteLevelHeader(std::ostream& out, const LevelHeader& header) {
    WriteSpelling(out, musicEnumMacroRecord, header.track);
    WriteSpelling(out, CameraTypeEnumMacroRecord, header.cameraType);
    WriteSpelling(out, OffscreenHandlingTypeEnumMacroRecord, header.offscreenHandling);
    WriteBool(out, header.cameraFlag);
    out << '\n';
}

void WriteLevel(std::ostream& out, const LevelHeader& header) {
    WriteLevelHeader(out, header);
    // Counts down from the highest layer index, which is the back.
    for (int layer = LayerCount - 1; layer >= 0; --layer) {
        for (const GameObject* object : LayerPools[layer]) {
            // Entries with pool index -1 are still in the list but do not count as live.
            if (object->PoolIndex == -1) continue;
            WriteObjectRecord(out, *object);
            WriteComponents(out, *object);
        }
    }
}

bool WriteLevelFile(const std::string& path, const LevelHeader& header) {
    // The whole text is built in memory first, so the file is replaced in one step with a finished
    // level.
    std::ostringstream out;
    WriteLevel(out, header);
    return WriteFileAtomically(path, out.str());
}
