/*
 * Handles the lifetime, per-frame step and text form of timeline hosts and their followers. A
 * host's update advances CurrentTime and keeps a dialogue in step; a follower's update passes its
 * object to UpdateFollower, which reads that time through the Host identifier. Both sides refer to
 * one another by object identifier, in Followers and in Host, so destroying either record has to
 * repair the other side. Keyframes own full snapshot objects, whose deleter cuts these links
 * before releasing the components. The read and write functions form pairs that must keep the same
 * field order.
 */
#include "physics/KeyFrameComponent.h"

#include <algorithm>

#include "base/ErrorLog.h"
#include "base/GameFlags.h"
#include "physics/Keyframe.h"
#include "base/LevelText.h"
#include "objects/ObjectRecord.h"
#include "objects/Object.h"
#include "physics/PhysicsComponent.h"
#include "base/FrameClock.h"

namespace {

constexpr const char* kModule = "src\\KeyFrameComponent";

void NoEmitterSettings(const ComponentRecord&, const ComponentRecord&) {}
bool NoDialogue(int) { return false; }
bool NoAnyDialogue() { return false; }
void NoDialogueCall(int) {}
// Returning without writing the time lets a caller keep the default it put there.
bool NoCheckpointTime(GameObject*, double*) { return false; }

constexpr KeyframeCallTable kDefaultCalls = {NoDialogue,     NoAnyDialogue,  NoDialogueCall, NoDialogueCall,
                                             NoDialogueCall, NoDialogueCall, NoCheckpointTime,
                                             NoEmitterSettings};

// A function-local static is built on first use, so a module that installs its calls during static
// initialisation finds the table ready.
KeyframeCallTable& Calls() {
    static KeyframeCallTable table = kDefaultCalls;
    return table;
}

// Accepting null lets callers pass the result of GetObject straight in, even for an identifier
// whose object is gone.
KeyframedMovementData* MovementOf(GameObject* object) {
    return object != nullptr ? GetComponentData<KeyframedMovementData>(object, ComponentType::KeyframedMovement)
                             : nullptr;
}

void ReadCondition(std::istream& in, KeyframeCondition& c) {
    unsigned count = 0;
    ReadEnum(in, "KeyframeConditionType", c.Type);
    ReadValue(in, count);
    // Reading replaces the old parameters instead of adding to them.
    c.Parameters.clear();
    // A damaged count must not spin: stop at the first failed value.
    for (unsigned i = 0; i < count && in; ++i) {
        float p = 0.0f;
        if (ReadValue(in, p)) c.Parameters.push_back(p);
    }
}

void WriteCondition(std::ostream& out, const KeyframeCondition& c) {
    WriteSpelling(out, KeyframeConditionTypeEnumMacroRecord, c.Type);
    WriteUnsigned(out, c.Parameters.size());
    for (float p : c.Parameters) WriteFloat(out, p);
}

// The object of the pass whose host record is this one, if the record belongs to it.
bool CarriesHostRecord(GameObject* object, const void* data) {
    for (const ComponentRecord& r : object->Components) {
        // The record does not name the object that carries it, so the address of its data
        // identifies the owner.
        if (r.type == ComponentType::KeyframedHost && r.data == data) return true;
    }
    return false;
}

}  // namespace

KeyframeCallTable& KeyframeCalls() { return Calls(); }
void ResetKeyframeCalls() { Calls() = kDefaultCalls; }


void SnapshotDeleter::operator()(GameObject* snapshot) const {
    if (snapshot == nullptr) return;
    // A snapshot is an inert copy: its keyframe components must not leave a
    // live host's follower list or hand live followers over when released.
    for (ComponentRecord& r : snapshot->Components) {
        if (r.data == nullptr) continue;
        // A Self of -1 makes DestroyKeyframedMovement skip the erase from the host's list; without
        // it, releasing a snapshot could unlink the live object of that identifier.
        if (r.type == ComponentType::KeyframedMovement) static_cast<KeyframedMovementData*>(r.data)->Self = -1;
        // With no followers listed, DestroyKeyframedHost finds no heir and changes no live object.
        if (r.type == ComponentType::KeyframedHost) static_cast<KeyframedHostData*>(r.data)->Followers.clear();
    }
    // This has to come after the links are cut, because destroying the components is what acts on
    // them.
    DestroyAllComponents(snapshot);
    delete snapshot;
}

Snapshot MakeSnapshot() {
    Snapshot s(new GameObject());
    s->Collidable = true;
    return s;
}

Snapshot CopySnapshot(const GameObject& source) {
    Snapshot s(new GameObject(source));
    s->Components.clear();  // the copy shares the source's component data until copied below
    // The two -1 stand for no known identifier and no new host: a KeyframedMovement copied with
    // them gets Self -1 and keeps the source's Host.
    CopyComponents(s.get(), const_cast<GameObject*>(&source), -1, -1);
    return s;
}

// KeyframedHost ---------------------------------------------------------

bool ConstructKeyframedHost(ComponentRecord& record) { return ConstructRecordData<KeyframedHostData>(record); }

void DestroyKeyframedHost(ComponentRecord& record) {
    KeyframedHostData* dying = static_cast<KeyframedHostData*>(record.data);
    // Hand the followers to the first of them that is not a host itself. The
    // object that carries this record is being torn down and is left alone.
    GameObject* heir = nullptr;
    for (int id : dying->Followers) {
        GameObject* f = GetObject(id);
        KeyframedMovementData* m = MovementOf(f);
        // Skipped are identifiers without a KeyframedMovement, objects that follow themselves and
        // the object carrying the dying record. Once chosen, the heir follows itself too, so a
        // second entry for it in the list is passed over.
        if (m == nullptr || m->Host == f->Id || CarriesHostRecord(f, dying)) continue;
        if (heir == nullptr) {
            heir = f;
            // For followers 4, 7 and 9 with none skipped, 4 becomes the heir with Host 4, and 7
            // and 9 are then pointed at 4.
            m->Host = f->Id;
            ComponentRecord* inherited = AddComponent(f, ComponentType::KeyframedHost);
            // Copying the whole record lets the timeline go on from the same CurrentTime with the
            // same settings and follower list. It must happen before the data is released at the
            // end.
            if (inherited != nullptr) *static_cast<KeyframedHostData*>(inherited->data) = *dying;
        } else {
            m->Host = heir->Id;
        }
    }
    // Reached with a null heir when each listed follower was skipped. Just the last one is looked
    // at then, and it loses its KeyframedMovement unless it carries the dying record.
    if (heir == nullptr && !dying->Followers.empty()) {
        GameObject* last = GetObject(dying->Followers.back());
        if (MovementOf(last) != nullptr && !CarriesHostRecord(last, dying)) {
            RemoveComponent(last, ComponentType::KeyframedMovement, 1);
        }
    }
    DestroyRecordData<KeyframedHostData>(record);
}

void CopyKeyframedHost(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<KeyframedHostData>(target, source);
}

bool UpdateKeyframedHost(ComponentRecord& record, ComponentPassContext&) {
    KeyframedHostData& h = RecordData<KeyframedHostData>(record);
    KeyframeCallTable& calls = Calls();
    const bool dialogue =
        h.Condition3.Type == KeyframeConditionType::DialogAttached && !h.Condition3.Parameters.empty();
    // Condition parameters are stored as floats, so the dialogue number is converted back to an
    // integer.
    const int dialogueId = dialogue ? static_cast<int>(h.Condition3.Parameters[0]) : 0;
    // A dialogue that is not playing is handled before the general pause test, so that a paused
    // host can still have it set up as paused. On a running host it is started just in the
    // Cutscene state, while the timeline itself advances in other states too.
    if (dialogue && !calls.isPlayingDialogue(dialogueId)) {
        if (h.Paused) {
            calls.pauseDialogue(dialogueId);
            return false;
        }
        if (CurrentGameState == GameState::Cutscene) calls.startDialogue(dialogueId);
    }
    if (h.Paused) return false;
    // Timeline seconds become milliseconds, so 2.5 gives 2500. The seek comes before the clock
    // advances and therefore uses the time reached in the previous frame.
    if (dialogue && calls.isPlayingAnyDialogue()) calls.seekDialogue(static_cast<int>(h.CurrentTime * 1000));
    // Advancing and looping happen in different frames. With EndTime 1.0, a time of 0.99 and a
    // step of 0.016 the clock reaches 1.006 and stays there for that frame; the next update
    // returns it to StartTime, or leaves it at 1.006 without Loop.
    if (h.CurrentTime < h.EndTime) {
        h.CurrentTime += FrameDelta * h.Speed;
    } else if (h.Loop) {
        h.CurrentTime = h.StartTime;
        if (dialogue) calls.restartDialogueAt(static_cast<int>(h.CurrentTime * 1000));
        for (int id : h.Followers) {
            // UpdateFollower exchanges components when CurrentKeyframe changes. On a path of two
            // keyframes the number would stay 1 across the loop, and the first keyframe's
            // components would not be put back; starting again from 0 forces the change.
            if (KeyframedMovementData* m = MovementOf(GetObject(id))) m->CurrentKeyframe = 0;
        }
    }
    return false;
}

void ReadKeyframedHost(ComponentRecord& record, std::istream& in) {
    // The field order must match WriteKeyframedHost, with the follower count ahead of the
    // identifiers.
    KeyframedHostData& h = RecordData<KeyframedHostData>(record);
    ReadValue(in, h.StartTime);
    ReadValue(in, h.EndTime);
    ReadValue(in, h.CurrentTime);
    ReadValue(in, h.Paused);
    ReadValue(in, h.Loop);
    ReadValue(in, h.Speed);
    ReadEnum(in, "KeyframeCollisionType", h.CollisionBehaviour);
    ReadCondition(in, h.Condition1);
    ReadCondition(in, h.Condition2);
    ReadCondition(in, h.Condition3);
    ReadValue(in, h.OffsetX);
    ReadValue(in, h.OffsetY);
    ReadValue(in, h.OffsetScaleX);
    ReadValue(in, h.OffsetScaleY);
    ReadValue(in, h.OffsetRotation);
    unsigned count = 0;
    ReadValue(in, count);
    h.Followers.clear();
    for (unsigned i = 0; i < count && in; ++i) {
        int id = -1;
        // Identifiers are stored unchecked and looked up on use, so the followers need not exist
        // yet while the host is being read.
        if (ReadValue(in, id)) h.Followers.push_back(id);
    }
}

void WriteKeyframedHost(std::ostream& out, const KeyframedHostData& h) {
    WriteDouble(out, h.StartTime);
    WriteDouble(out, h.EndTime);
    WriteDouble(out, h.CurrentTime);
    WriteBool(out, h.Paused);
    WriteBool(out, h.Loop);
    WriteDouble(out, h.Speed);
    WriteSpelling(out, KeyframeCollisionTypeEnumMacroRecord, h.CollisionBehaviour);
    WriteCondition(out, h.Condition1);
    WriteCondition(out, h.Condition2);
    WriteCondition(out, h.Condition3);
    // The braced list is walked in order, which must stay the order in which ReadKeyframedHost
    // takes the offsets.
    for (double v : {h.OffsetX, h.OffsetY, h.OffsetScaleX, h.OffsetScaleY, h.OffsetRotation}) WriteDouble(out, v);
    WriteUnsigned(out, h.Followers.size());
    for (int id : h.Followers) WriteInt(out, id);
}

// KeyframedMovement -----------------------------------------------------

bool ConstructKeyframedMovement(ComponentRecord& record) {
    return ConstructRecordData<KeyframedMovementData>(record);
}

void DestroyKeyframedMovement(ComponentRecord& record) {
    KeyframedMovementData* m = static_cast<KeyframedMovementData*>(record.data);
    GameObject* host = GetObject(m->Host);
    auto* h = host != nullptr ? GetComponentData<KeyframedHostData>(host, ComponentType::KeyframedHost) : nullptr;
    // The host may already be gone, or the record may not know its own object, as in a snapshot;
    // there is then no list entry to remove.
    if (h != nullptr && m->Self != -1) {
        auto it = std::find(h->Followers.begin(), h->Followers.end(), m->Self);
        if (it != h->Followers.end()) h->Followers.erase(it);
    }
    DestroyRecordData<KeyframedMovementData>(record);
}

void CopyKeyframedMovement(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB) {
    if (target.data == nullptr || source.data == nullptr) return;
    KeyframedMovementData& to = RecordData<KeyframedMovementData>(target);
    const KeyframedMovementData& from = *static_cast<const KeyframedMovementData*>(source.data);
    to.CurrentKeyframe = from.CurrentKeyframe;
    // A clone can be moved to another host: with a source Host of 12, a contextB of 30 gives 30
    // and a contextB of -1 keeps 12.
    to.Host = contextB >= 0 ? contextB : from.Host;
    to.Self = contextA;  // the clone's identifier when the caller knows it; the update fills it in otherwise
    to.AnimateTexture = from.AnimateTexture;
    to.AnimateFrame = from.AnimateFrame;
    to.AnimateColour = from.AnimateColour;
    to.AnimatePosition = from.AnimatePosition;
    to.AnimateRotation = from.AnimateRotation;
    to.AnimateScale = from.AnimateScale;
    to.Keyframes.clear();
    // Snapshots have a single owner, so the keyframes cannot be copied as a plain vector; each
    // gets a deep copy of its object. If a snapshot itself carries a KeyframedMovement, its
    // keyframes are copied the same way.
    for (const Keyframe& k : from.Keyframes) to.Keyframes.push_back({k.Type, k.Time, CopySnapshot(*k.Object)});
}

bool UpdateKeyframedMovement(ComponentRecord& record, ComponentPassContext& context) {
    // The data pointer stays valid while the follower's other components are exchanged.
    KeyframedMovementData* m = static_cast<KeyframedMovementData*>(record.data);
    // Read or copied data may hold another identifier or -1. Refreshing it here gives
    // DestroyKeyframedMovement the right entry to erase.
    m->Self = context.object->Id;
    UpdateFollower(context.object, *m);
    return false;
}

void ReadKeyframedMovement(ComponentRecord& record, std::istream& in) {
    // The field order must match WriteKeyframedMovement: the numbers, the six flags, then the
    // counted keyframes.
    KeyframedMovementData& m = RecordData<KeyframedMovementData>(record);
    ReadValue(in, m.CurrentKeyframe);
    ReadValue(in, m.Host);
    ReadValue(in, m.Self);
    ReadValue(in, m.AnimateTexture);
    ReadValue(in, m.AnimateFrame);
    ReadValue(in, m.AnimateColour);
    ReadValue(in, m.AnimatePosition);
    ReadValue(in, m.AnimateRotation);
    ReadValue(in, m.AnimateScale);
    unsigned count = 0;
    ReadValue(in, count);
    m.Keyframes.clear();
    for (unsigned i = 0; i < count && in; ++i) {
        Keyframe k;
        ReadEnum(in, "KeyframeMovementType", k.Type);
        ReadValue(in, k.Time);
        k.Object = MakeSnapshot();
        // A keyframe that cannot be read in full is dropped and its snapshot released when k goes
        // out of scope; those read before it stay.
        if (!ReadObjectRecord(in, *k.Object)) break;
        if (!ReadComponents(k.Object.get(), in)) break;
        m.Keyframes.push_back(std::move(k));
    }
}

void WriteKeyframedMovement(std::ostream& out, const KeyframedMovementData& m) {
    WriteUnsigned(out, m.CurrentKeyframe);
    WriteInt(out, m.Host);
    WriteInt(out, m.Self);
    for (bool flag : {m.AnimateTexture, m.AnimateFrame, m.AnimateColour, m.AnimatePosition, m.AnimateRotation,
                      m.AnimateScale}) {
        WriteBool(out, flag);
    }
    WriteUnsigned(out, m.Keyframes.size());
    for (const Keyframe& k : m.Keyframes) {
        WriteSpelling(out, KeyframeMovementTypeEnumMacroRecord, k.Type);
        WriteDouble(out, k.Time);
        // The snapshot is dereferenced without a test, so a keyframe put in the list must own one,
        // as the read and copy functions ensure.
        WriteObjectRecord(out, *k.Object);
        WriteComponents(out, *k.Object);
    }
}

void UpdateParticleKeyframedHost() {
    ReportError("Keyframed movement is not implemented for particles.", kModule, 304);
}

void UpdateParticleKeyframedMovement() {
    ReportError("Keyframed movement is not implemented for particles.", kModule, 290);
}
