/*
 * Keeps each object's components as a list sorted by kind, and creates, finds, copies, reads,
 * updates and destroys them there. Within one kind the instance numbers run from 1 without gaps;
 * AddComponent and RemoveComponent maintain this, and the searches and the update pass rely on the
 * order. What a kind actually does is reached through the function table ComponentOps, which holds
 * placeholders until real operations are installed. Records live in a vector, so a pointer to one
 * is good only until the list next changes.
 */
#include "objects/Component.h"

#include <algorithm>
#include <string>

#include "base/ErrorLog.h"
#include "base/GameFlags.h"
#include "base/LevelText.h"
#include "objects/Object.h"
#include "objects/ObjectHooks.h"

ComponentUpdateProbe ComponentUpdateProbeHook = nullptr;
// Set to the receiving object while CopyComponents runs, and put back to its earlier value
// afterwards.
GameObject* ComponentCopyTarget = nullptr;

namespace {

constexpr const char* ComponentModule = "src\\Component";
constexpr int MessageLine = 132;

// Until the kind switch is installed every kind is an empty record that
// reports what it cannot do.
bool ConstructUninstalled(ComponentRecord& record, ComponentType kind) {
    record.type = kind;
    record.data = nullptr;
    return true;
}
void DestroyUninstalled(ComponentRecord&) {}
void CopyUninstalled(ComponentRecord&, const ComponentRecord&, int, int) {}
// False lets RunComponentPass move on; true would hold it on the same record forever.
bool UpdateUninstalled(ComponentRecord&, ComponentPassContext&) { return false; }
void ReadUninstalled(ComponentRecord&, std::istream&) {
    ReportError("No information on how to import this component.", ComponentModule, MessageLine);
}
bool WriteUninstalled(std::ostream&, const ComponentRecord&) {
    ReportError("No information on how to export this component.", ComponentModule, MessageLine);
    return false;
}
ForceType ForceTypeUninstalled(const ComponentRecord&) { return ForceType::Last; }

constexpr ComponentOperations kUninstalledOperations = {ConstructUninstalled, DestroyUninstalled, CopyUninstalled,
                                                        UpdateUninstalled,    ReadUninstalled,    WriteUninstalled,
                                                        ForceTypeUninstalled};

using Records = std::vector<ComponentRecord>;

// The binary search needs the list sorted by kind. When the kind is absent it gives the place
// where it would be inserted, not the end of the list.
Records::iterator FirstOfKind(Records& records, ComponentType kind) {
    return std::lower_bound(records.begin(), records.end(), kind,
                            [](const ComponentRecord& r, ComponentType k) { return r.type < k; });
}

Records::iterator FindRecord(Records& records, ComponentType kind, int instance) {
    for (auto it = FirstOfKind(records, kind); it != records.end() && it->type == kind; ++it) {
        if (it->instance == instance) return it;
    }
    return records.end();
}

}  // namespace

ComponentOperations ComponentOps = kUninstalledOperations;

void ResetComponentOperations() { ComponentOps = kUninstalledOperations; }

bool ConstructComponent(ComponentRecord& record, ComponentType kind) { return ComponentOps.construct(record, kind); }
void DestroyComponent(ComponentRecord& record) { ComponentOps.destroy(record); }
void CopyComponent(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB) {
    ComponentOps.copy(target, source, contextA, contextB);
}
bool UpdateComponent(ComponentRecord& record, ComponentPassContext& context) {
    // Set here so that an update can reach its own record through the context.
    context.component = &record;
    return ComponentOps.update(record, context);
}
void ReadComponent(ComponentRecord& record, std::istream& in) { ComponentOps.read(record, in); }
bool WriteComponent(std::ostream& out, const ComponentRecord& record) { return ComponentOps.write(out, record); }

// Inserts behind the last record of the same kind, which keeps the list sorted and earlier
// instances in place. With two Force records present, end - first is 2 and the new one becomes
// instance 3. Returns null when the kind refuses construction.
ComponentRecord* AddComponent(GameObject* object, ComponentType kind) {
    Records& records = object->Components;
    const auto first = FirstOfKind(records, kind);
    auto end = first;
    while (end != records.end() && end->type == kind) ++end;
    const int instance = static_cast<int>(end - first) + 1;
    auto it = records.insert(end, ComponentRecord{kind, instance, nullptr});
    if (!ConstructComponent(*it, kind)) {
        // Markers and unknown kinds hold nothing and would only report again
        // in every pass; they are not kept.
        records.erase(it);
        return nullptr;
    }
    return &*it;
}

void* GetComponent(GameObject* object, ComponentType kind, int instance) {
    ComponentRecord* record = FindComponent(object, kind, instance);
    return record != nullptr ? record->data : nullptr;
}

ComponentRecord* FindComponent(GameObject* object, ComponentType kind, int instance) {
    Records& records = object->Components;
    // Here the start marker stands for any shader effect: the search crosses all effect kinds and
    // returns the first record with that instance number, so the lowest kind wins when several
    // have it.
    if (kind == ComponentType::Shader_Effect_Start) {
        for (auto it = FirstOfKind(records, kind); it != records.end() && IsShaderEffectKind(it->type); ++it) {
            if (it->instance == instance) return &*it;
        }
        return nullptr;
    }
    auto it = FindRecord(records, kind, instance);
    return it != records.end() ? &*it : nullptr;
}

void* FindForce(GameObject* object, ForceType forceType) {
    Records& records = object->Components;
    for (auto it = FirstOfKind(records, ComponentType::Force); it != records.end() && it->type == ComponentType::Force;
         ++it) {
        if (it->data != nullptr && ComponentOps.forceTypeOf(*it) == forceType) return it->data;
    }
    return nullptr;
}

bool RemoveComponent(GameObject* object, ComponentType kind, int instance) {
    Records& records = object->Components;
    auto it = FindRecord(records, kind, instance);
    if (it == records.end()) return false;
    // Closes the gap in the numbering: removing instance 1 of 1, 2, 3 leaves the others as 1 and
    // 2.
    for (auto later = it + 1; later != records.end() && later->type == kind; ++later) --later->instance;
    // An index is kept because the iterator would dangle if the kind's destroy made the vector
    // reallocate.
    const auto index = it - records.begin();
    DestroyComponent(*it);
    records.erase(records.begin() + index);
    return true;
}

void CopyComponents(GameObject* target, GameObject* source, int contextA, int contextB) {
    // Copying onto itself would destroy the source's components before they were read.
    if (target == source) return;
    DestroyAllComponents(target);
    // The earlier target is kept so that a copy started inside another one does not lose the outer
    // target.
    GameObject* const outer = ComponentCopyTarget;
    ComponentCopyTarget = target;
    for (std::size_t i = 0; i < source->Components.size(); ++i) {
        // The record is taken by value, so it stays usable if the source's list moves during the
        // copy; its data pointer still refers to the source's data.
        const ComponentRecord from = source->Components[i];
        ComponentRecord* to = AddComponent(target, from.type);
        // Adding in the source's order gives the same instance numbers again. Kinds that refuse
        // construction are left out.
        if (to != nullptr) CopyComponent(*to, from, contextA, contextB);
    }
    ComponentCopyTarget = outer;
}

namespace {

bool IsRangeMarkerKind(ComponentType kind) {
    return kind == ComponentType::Shader_Effect_Start || kind == ComponentType::Shader_Effect_End ||
           kind == ComponentType::ComponentsWithUpdatesEnd;
}

}  // namespace

// Reads a count, then that many kinds, each followed by its own fields. False means the rest of
// the list could not be read; components read before that stay on the object. The file's order
// need not be sorted, since AddComponent places each record.
bool ReadComponents(GameObject* object, std::istream& in) {
    // Every value in a level file is followed by one separator character.
    int count = 0;
    char separator;
    if (!(in >> count >> separator)) return false;
    for (int i = 0; i < count; ++i) {
        const int kind = ReadSpelling(in, "ComponentType");
        if (in.fail()) return false;
        if (IsRangeMarkerKind(static_cast<ComponentType>(kind))) {
            // A range marker has no fields, so the list goes on after it;
            // it is no component and is not kept.
            ReportError("No information on how to import this component.", ComponentModule, MessageLine);
            continue;
        }
        ComponentRecord* record = AddComponent(object, static_cast<ComponentType>(kind));
        // The fields of an unknown kind cannot be known, so nothing after it
        // can be read as components.
        if (record == nullptr) return false;
        ReadComponent(*record, in);
    }
    return true;
}

void DestroyAllComponents(GameObject* object) {
    // The size is checked anew on each turn, and destroyed records stay in the list until the
    // clear.
    for (std::size_t i = 0; i < object->Components.size(); ++i) DestroyComponent(object->Components[i]);
    object->Components.clear();
}

// Runs one pass over the object's components in kind order: everything up to the shader effects,
// then the other updating kinds, stopping at the first kind beyond ComponentsWithUpdatesEnd.
// Returns the emitter count and writes the overlay count, each as 0 unless the context marks them
// as in front; overlayCount may be null.
int RunComponentPass(GameObject* object, std::uint8_t mode, int* overlayCount) {
    ComponentPassContext context;
    context.object = object;
    context.mode = mode;
    bool programBound = false;
    // While paused the world stands still; only its shader effects keep running.
    const bool frozen = GamePaused && !IsScreenFixedLayer(object->Layer);
    std::size_t i = 0;
    while (i < object->Components.size()) {
        ComponentRecord& record = object->Components[i];
        // Comes before the stop below, so an object whose only later components have no updates
        // still gets the default program.
        if (record.type > ComponentType::Shader_Effect_End) {
            UseDefaultProgram(context);
            programBound = true;
        }
        if (record.type > ComponentType::ComponentsWithUpdatesEnd) break;
        const bool shaderEffect =
            record.type >= ComponentType::Shader_Effect_Start && record.type <= ComponentType::Shader_Effect_End;
        if (frozen && !shaderEffect) {
            ++i;
            continue;
        }
        // Looked at afresh for each record, so an update that sets it skips the remaining kinds up
        // to Physics while later kinds still run.
        if (context.skipThroughPhysics && record.type <= ComponentType::Physics) {
            ++i;
            continue;
        }
        // True means the record has left the list and the next one has moved into its place: after
        // a removal at index 2, the former index 3 is now at 2, so i must not advance. The record
        // reference may be stale after this call.
        if (!UpdateComponent(record, context)) ++i;
    }
    // Covers objects with nothing beyond the shader effects, including those with no components.
    if (!programBound) UseDefaultProgram(context);
    if (overlayCount != nullptr) *overlayCount = context.overlaysInFront ? context.overlayCount : 0;
    return context.emittersInFront ? context.emitterCount : 0;
}

void UseDefaultProgram(ComponentPassContext& context) {
    // The context can turn the default program off, which makes every call in the pass do nothing.
    if (!context.useDefaultProgram) return;
    ObjectCalls().useDefaultProgram(context);
}
