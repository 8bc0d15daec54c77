/*
 * Runs the checkpoint's state machine and the flag that shows it is reached. Entering Active adds
 * a flag overlay to the object, each update raises, fades in and blinks it, and leaving takes it
 * off again. Between frames the flag is known only by the instance number in CheckPointData, so
 * each use looks the overlay up afresh. Unavailable swaps the object's texture and puts the old
 * one back on exit. The handlers are reached through the table that UpdateCheckPointBehaviour
 * hands to the state machine once a frame.
 */
#include "levelobjects/CheckPoint.h"

#include "base/FrameClock.h"
#include "levelobjects/CheckPointComponent.h"
#include "objects/Object.h"
#include "render/OverlayTextureComponent.h"

namespace {

// The flag: blinks between its two frames, rises from its start offset to
// its top offset in kFlagRiseSeconds and fades in over kFlagFadeSeconds.
constexpr double kFlagBlinkSeconds = 0.2;
constexpr double kFlagRiseSeconds = 0.8;
constexpr double kFlagFadeSeconds = 0.4;
constexpr double kFlagStartOffset = -1.0;
constexpr double kFlagTopOffset = -0.22;
constexpr double kFlagOffsetDivisor = 3.5;  // horizontal offset = object x scale / this
constexpr double kFlagScaleAdd = -4.0;

CheckPointData& Data(void* component) { return *static_cast<CheckPointData*>(component); }

// Gives null when no flag was added (instance 0) or the lookup finds none, so callers have to test
// the result.
OverlayTextureData* Flag(CheckPointData& checkpoint, GameObject* object) {
    if (checkpoint.flagOverlay <= 0) return nullptr;
    return GetComponentData<OverlayTextureData>(object, ComponentType::OverlayTexture, checkpoint.flagOverlay);
}

int OverlayCount(GameObject* object) {
    int count = 0;
    for (const ComponentRecord& record : object->Components) count += record.type == ComponentType::OverlayTexture;
    return count;
}

void ActiveEnter(void* component, GameObject* object) {
    CheckPointData& checkpoint = Data(component);
    // The rise and the fade are both computed from this timer, so it has to start at zero on every
    // entry.
    checkpoint.header.timer = 0.0f;
    checkpoint.blinkTimer = 0.0;
    checkpoint.flagStartOffset = kFlagStartOffset;
    ComponentRecord* record = AddComponent(object, ComponentType::OverlayTexture);
    if (record == nullptr || record->data == nullptr) return;
    checkpoint.flagOverlay = record->instance;
    auto& flag = *static_cast<OverlayTextureData*>(record->data);
    flag.OverlayTextureSlot = Texture::LevelElement_Flag;
    // Starts fully transparent; the updates fade it in.
    flag.OverlayColor.a = 0.0f;
    // An x scale of 7 puts the flag 2 to the side.
    flag.OverlayOffsetX = object->Scale.x / kFlagOffsetDivisor;
    flag.OverlayOffsetY = kFlagStartOffset;
    flag.ScaleAddX = kFlagScaleAdd;
    flag.ScaleAddY = kFlagScaleAdd;
    flag.Frame = 0;
}

void ActiveUpdate(void* component, GameObject* object) {
    CheckPointData& checkpoint = Data(component);
    checkpoint.header.timer += FrameDelta;
    checkpoint.blinkTimer += FrameDelta;
    OverlayTextureData* flag = Flag(checkpoint, object);
    if (flag == nullptr) return;
    // The timer restarts at zero and drops the excess: with frames of 0.06 s the switch comes on
    // the fourth, at 0.24 s.
    if (checkpoint.blinkTimer > kFlagBlinkSeconds) {
        checkpoint.blinkTimer = 0.0;
        flag->Frame = flag->Frame == 0 ? 1 : 0;
    }
    const double t = checkpoint.header.timer;
    // Linear rise from start to top: at 0.4 s half the way is done, 0.5 * 0.78 - 1 = -0.61. By
    // then the shorter fade has already made the flag opaque.
    if (t < kFlagRiseSeconds) {
        const double start = checkpoint.flagStartOffset;
        flag->OverlayOffsetY = t / kFlagRiseSeconds * (kFlagTopOffset - start) + start;
    } else {
        flag->OverlayOffsetY = kFlagTopOffset;
    }
    flag->OverlayColor.a = t < kFlagFadeSeconds ? static_cast<float>(t / kFlagFadeSeconds) : 1.0f;
}

void ActiveExit(void* component, GameObject* object) {
    CheckPointData& checkpoint = Data(component);
    // Removes the overlay only if it is still found and its number is within the count of overlays
    // on the object.
    if (Flag(checkpoint, object) != nullptr && checkpoint.flagOverlay <= OverlayCount(object)) {
        RemoveComponent(object, ComponentType::OverlayTexture, checkpoint.flagOverlay);
    }
    checkpoint.flagOverlay = 0;
}

// The texture has to be saved here, before the first update overwrites it, or the exit would
// restore the empty post.
void UnavailableEnter(void* component, GameObject* object) { Data(component).savedTexture = object->TextureSlot; }
void UnavailableUpdate(void*, GameObject* object) { object->TextureSlot = Texture::LevelElement_PrimeTime_Empty; }
void UnavailableExit(void* component, GameObject* object) { object->TextureSlot = Data(component).savedTexture; }

// NonActive has no work of its own: it is left when a touch or a restore writes nextState from
// outside.
constexpr StateHandlerRow kRows[] = {
    {DoNothingHandler, DoNothingHandler, DoNothingHandler},  // NonActive
    {ActiveEnter, ActiveUpdate, ActiveExit},                 // Active
    {UnavailableEnter, UnavailableUpdate, UnavailableExit},  // Unavailable
};
constexpr StateHandlerTable kTable = {kRows, static_cast<int>(sizeof(kRows) / sizeof(kRows[0])), "src\\CheckPoint", 60};

}  // namespace

const StateHandlerTable& CheckPointStates() { return kTable; }

void UpdateCheckPointBehaviour(ComponentRecord& behaviour, GameObject* object) {
    if (behaviour.data == nullptr) return;
    StepStateMachine(Data(behaviour.data).header.machine, behaviour.data, object, kTable);
}
