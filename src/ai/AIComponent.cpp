/*
 * Runs the behaviour of an object that has an AI component. The component's data holds only an
 * AI_ID; each update turns that id into a component kind, finds the component of that kind on the
 * same object, decides whether the object may act now, and calls the function stored for the id in
 * a shared table. That table has to be filled through AICalls before updates have any effect,
 * since an empty slot is skipped. The remaining functions construct, destroy, copy, read and write
 * the id.
 */
#include "ai/AIComponent.h"

#include "ai/Enemy.h"
#include "base/ErrorLog.h"
#include "base/LevelText.h"
#include "objects/Object.h"
#include "render/Camera.h"
#include "physics/PhysicsComponent.h"

namespace {

constexpr const char* kModule = "src\\AIComponent";
// Last is one past the final id, so this is 12: None plus eleven behaviours.
constexpr int kAICount = EnumValue(AI_ID::Last);


// Indexed by AI_ID, so the entries must stand in exactly that enum's order; AI_ID::Stoopid is 2
// and finds ComponentType::Stoopid in the third place. An id added without an entry here would
// leave a zero at the end of the table, and a swapped pair would make UpdateAI look for the wrong
// component.
constexpr ComponentType kBehaviourKinds[kAICount] = {
    ComponentType::None,        ComponentType::SleepyHead,  ComponentType::Stoopid,
    ComponentType::IHeartShark, ComponentType::Desperado,   ComponentType::FooFighter,
    ComponentType::PsychoKiller, ComponentType::CheckPoint, ComponentType::PumpBalloon,
    ComponentType::PumpButton,  ComponentType::Projectile, ComponentType::Sign,
};

// State of a behaviour whose data begins with the enemy header; 0 is Still.
int HeaderState(const ComponentRecord& behaviour) {
    // Without data the behaviour counts as Still, so a shark is not destroyed and a FooFighter has
    // to pass the camera test.
    if (behaviour.data == nullptr) return 0;
    // The cast is valid only if EnemyStateHeader is the first thing in the data, so call this just
    // for kinds laid out that way; UpdateAI does so for IHeartShark and FooFighter.
    return static_cast<const EnemyStateHeader*>(behaviour.data)->machine.state;
}

// Tests against the camera of the object's own layer. A layer that has no camera counts as in
// view, so its objects are not held back.
bool InLayerCameraView(GameObject* object) {
    const Camera* camera = CameraOfLayer(object->Layer);
    return camera == nullptr || InCameraView(*camera, object);
}

}  // namespace

// The table is created empty on the first call, which lets other code fill it during start-up
// without depending on the order in which globals are initialised. Callers get a reference and
// write their functions straight into it.
AICallTable& AICalls() {
    static AICallTable table{};
    return table;
}

// Assigns over the same table object, so references obtained earlier from AICalls stay valid but
// now see empty slots. UpdateAI then runs no behaviour until the slots are filled again.
void ResetAIBehaviours() { AICalls() = AICallTable{}; }

// The range check covers Last and any stray number, which give None just as AI_ID::None does. For
// example, 12 fails i < kAICount, while 11 gives Sign.
ComponentType BehaviourKindOf(AI_ID id) {
    const int i = EnumValue(id);
    return i >= 0 && i < kAICount ? kBehaviourKinds[i] : ComponentType::None;
}

bool ConstructAI(ComponentRecord& record) { return ConstructRecordData<AIData>(record); }
void DestroyAI(ComponentRecord& record) { DestroyRecordData<AIData>(record); }
// The two int arguments have no effect on the copy.
void CopyAI(ComponentRecord& target, const ComponentRecord& source, int, int) { CopyRecordData<AIData>(target, source); }

// Returns false on every path, so the result does not tell the caller whether a behaviour ran.
bool UpdateAI(ComponentRecord& record, ComponentPassContext& context) {
    GameObject* object = context.object;
    const AI_ID id = RecordData<AIData>(record).aiId;
    // An object with no id chosen is reported once for its Id instead of on every update, and
    // nothing is run for it.
    if (id == AI_ID::None) {
        ReportErrorOnceFor(object->Id, "We need to be assigned an specific AI component!", kModule, 133);
        return false;
    }
    const ComponentType kind = BehaviourKindOf(id);
    // Past this point id is between 1 and 11, because anything outside the table has become None.
    // The lookup by id in the call table further down relies on this.
    if (kind == ComponentType::None) return false;
    // The AI component only names the behaviour; its state lives in a separate component on the
    // same object. If that one is absent, the update ends quietly.
    ComponentRecord* behaviour = FindComponent(object, kind);
    if (behaviour == nullptr) return false;

    bool run = false;
    switch (id) {
        case AI_ID::SleepyHead:
        case AI_ID::Stoopid:
        case AI_ID::Desperado:
        // These enemies freeze while off screen and carry on from their stored state when they are
        // visible again.
        case AI_ID::PsychoKiller: run = IsOnScreen(object); break;
        case AI_ID::IHeartShark:
            // A shark still in state 0 merely waits off screen. One in MovingForward, which is 2,
            // is queued for destruction, and as run stays false its behaviour is not called in
            // this pass.
            run = IsOnScreen(object);
            // A shark that has set off and scrolled away is gone for good.
            if (!run && HeaderState(*behaviour) != 0) QueueDestroy(object);
            break;
        // The state is tested first: once it has left Still, a FooFighter keeps updating wherever
        // it is, so an action under way is not cut off at the screen edge. Until then it needs to
        // be in view of its layer's camera.
        case AI_ID::FooFighter: run = HeaderState(*behaviour) != 0 || InLayerCameraView(object); break;
        case AI_ID::CheckPoint:
        case AI_ID::PumpBalloon:
        case AI_ID::PumpButton:
        // These four update regardless of the screen, so a projectile goes on being updated after
        // leaving the view.
        case AI_ID::Projectile: run = true; break;
        case AI_ID::Sign: run = IsOnScreen(object); break;
        case AI_ID::None:
        case AI_ID::Last:
        default: break;
    }
    const AIBehaviourUpdate update = AICalls().behaviours[EnumValue(id)];
    // The update gets the behaviour's own record, not the AI record, so it works on the state of
    // that component. An id with no function installed is passed over.
    if (run && update != nullptr) update(*behaviour, object);
    return false;
}

// Stores the id directly in the record. No kind is cached, so the next UpdateAI already follows
// the new id.
void ReadAI(ComponentRecord& record, std::istream& in) { ReadEnum(in, "AI_ID", RecordData<AIData>(record).aiId); }

// Writes the id by name, not by number, so reordering AI_ID leaves written text readable while
// renaming a value does not.
void WriteAI(std::ostream& out, const AIData& data) { WriteSpelling(out, AI_IDEnumMacroRecord, data.aiId); }
