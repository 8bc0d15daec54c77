/*
 * Holds the touch rules of checkpoints and the construction, copying, reading and writing of their
 * component. A touch records the object's id in CurrentLevelProgress and writes the nextState of
 * its own machine and of the earlier checkpoints' machines. It never runs a state itself: the
 * handlers act when each machine is next stepped, and until then the pending state tells that a
 * change is on its way.
 */
#include "levelobjects/CheckPointComponent.h"

#include "audio/SoundComponent.h"
#include "base/LevelText.h"
#include "levelobjects/CheckPoint.h"
#include "objects/Object.h"
#include "persistence/LevelInfoIO.h"
#include "physics/PhysicsComponent.h"

namespace {

int Pending(const CheckPointData& checkpoint) { return checkpoint.header.machine.nextState; }
int Current(const CheckPointData& checkpoint) { return checkpoint.header.machine.state; }

constexpr int kNonActive = EnumValue(CheckPointState::NonActive);
constexpr int kActive = EnumValue(CheckPointState::Active);
constexpr int kUnavailable = EnumValue(CheckPointState::Unavailable);

}  // namespace

// With orders 1, 2 and 3, touching 2 activates it, makes 1 unavailable even if it was skipped, and
// leaves 3 open to a later touch. Checkpoints of equal order do not affect each other.
void TouchCheckPoint(CheckPointData& checkpoint, GameObject* object) {
    // A checkpoint already touched this frame has its change pending.
    if (Current(checkpoint) != kNonActive || Pending(checkpoint) != kNonActive) return;
    CurrentLevelProgress.activeCheckpointId = object->Id;
    checkpoint.header.machine.nextState = kActive;
    PlayObjectSoundEffect(object, soundFX::Action_Checkpoint_Get);
    for (int id : CurrentLevelProgress.checkpointIds) {
        GameObject* other = GetObject(id);
        // An id in the level's list may have no object at the moment; such entries are passed
        // over.
        if (other == nullptr || other == object) continue;
        auto* data = GetComponentData<CheckPointData>(other, ComponentType::CheckPoint);
        if (data != nullptr && data->order < checkpoint.order) data->header.machine.nextState = kUnavailable;
    }
}

void TouchCheckPointObject(GameObject* object) {
    if (object == nullptr) return;
    if (auto* checkpoint = GetComponentData<CheckPointData>(object, ComponentType::CheckPoint)) {
        TouchCheckPoint(*checkpoint, object);
    }
}

// A pending Unavailable is reported at once, but a pending Active still reads as NonActive until
// the machine has stepped. A null object or one without the component gives -1.
int CheckPointStateOf(GameObject* object) {
    auto* checkpoint = object ? GetComponentData<CheckPointData>(object, ComponentType::CheckPoint) : nullptr;
    if (checkpoint == nullptr) return -1;
    return Pending(*checkpoint) == kUnavailable ? kUnavailable : Current(*checkpoint);
}

int CheckPointOrderOf(const void* checkpointData) {
    return checkpointData ? static_cast<const CheckPointData*>(checkpointData)->order : 0;
}

// Restored states take effect at the checkpoint's next update, with their
// enter handlers (the flag of an active one, the empty picture otherwise).
void SetCheckPointState(void* checkpointData, CheckPointState state) {
    if (checkpointData == nullptr) return;
    static_cast<CheckPointData*>(checkpointData)->header.machine.nextState = EnumValue(state);
}

// On failure seconds is left untouched, so the caller must check the result before using it.
bool CheckPointPathTime(GameObject* object, double* seconds) {
    auto* checkpoint = object ? GetComponentData<CheckPointData>(object, ComponentType::CheckPoint) : nullptr;
    if (checkpoint == nullptr || seconds == nullptr) return false;
    *seconds = checkpoint->pathTime;
    return true;
}

bool ConstructCheckPoint(ComponentRecord& record) { return ConstructRecordData<CheckPointData>(record); }
void DestroyCheckPoint(ComponentRecord& record) { DestroyRecordData<CheckPointData>(record); }
void CopyCheckPoint(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<CheckPointData>(target, source);
}

// Reads the fields in the order WriteCheckPoint puts them out; change both together. The flag and
// texture fields are not stored, because the enter handlers of Active and Unavailable fill them.
void ReadCheckPoint(ComponentRecord& record, std::istream& in) {
    CheckPointData& checkpoint = RecordData<CheckPointData>(record);
    ReadStateSpellings(in, "CheckPointState", checkpoint.header.machine, CheckPointStates());
    ReadValue(in, checkpoint.header.timer);
    ReadValue(in, checkpoint.order);
    ReadValue(in, checkpoint.pathTime);
}

void WriteCheckPoint(std::ostream& out, const CheckPointData& checkpoint) {
    WriteStateSpellings(out, "CheckPointState", checkpoint.header.machine);
    WriteFloat(out, checkpoint.header.timer);
    WriteInt(out, checkpoint.order);
    WriteDouble(out, checkpoint.pathTime);
}
