/*
 * A spawner carries template objects and releases copies of them through the clone queue.
 * UpdateSpawner runs the timer and raises spawnNow, and FireSpawner acts on it, so a manual
 * spawner fires only after other code has set that flag. The ids in alive are what the limit
 * counts: FireSpawner adds them and SpawnedIdsOf hands out the list itself for others to change.
 * ReadSpawner and WriteSpawner must keep the same field order, because the text carries no field
 * names.
 */
#include "levelobjects/SpawnerComponent.h"

#include <cmath>

#include "base/FrameClock.h"
#include "base/LevelText.h"
#include "objects/ArchTypeComponent.h"
#include "objects/ObjectRecord.h"
#include "objects/Object.h"
#include "physics/PhysicsComponent.h"

namespace {

// A level that names more templates than this is damaged, not designed.
constexpr unsigned kMaxTemplates = 1024;

// Does no null check, so the record must have been through ConstructSpawner and not yet through
// DestroySpawner.
SpawnerData& Data(ComponentRecord& record) { return *static_cast<SpawnerData*>(record.data); }

void ReadCondition(std::istream& in, SpawnerCondition& condition) {
    unsigned count = 0;
    ReadEnum(in, "SpawnerConditionType", condition.type);
    ReadValue(in, count);
    // Reading replaces earlier values instead of adding to them.
    condition.values.clear();
    // A damaged count must not spin: stop at the first failed value.
    for (unsigned i = 0; i < count && in; ++i) {
        float value = 0.0f;
        if (ReadValue(in, value)) condition.values.push_back(value);
    }
}

void WriteCondition(std::ostream& out, const SpawnerCondition& condition) {
    WriteSpelling(out, SpawnerConditionTypeEnumMacroRecord, condition.type);
    // The count goes first because ReadCondition needs it to know where the values end.
    WriteUnsigned(out, condition.values.size());
    for (float value : condition.values) WriteFloat(out, value);
}

// The copy faces the way the spawner faces (art faces left: a negative x
// scale faces right) and flies that way. Friendly bullets set their own
// direction from the shooter's code.
void FollowSpawnerFacing(GameObject* spawner, GameObject* copy) {
    auto* physics = GetComponentData<PhysicsData>(copy, ComponentType::Physics);
    // A copy without physics keeps its template's scale too, not just its motion.
    if (physics == nullptr || FindComponent(copy, ComponentType::Friendly_Bullet) != nullptr) return;
    // A scale of exactly 0 counts as facing left.
    if (spawner->Scale.x < 0.0) {
        // Taking the absolute value first makes the template's own sign irrelevant. With the
        // spawner at scale -1, a template with velocity -5 and scale 2 leaves with velocity 5 and
        // scale -2.
        physics->Velocity.x = std::abs(physics->Velocity.x);
        copy->Scale.x = -std::abs(copy->Scale.x);
    } else {
        physics->Velocity.x = -std::abs(physics->Velocity.x);
        copy->Scale.x = std::abs(copy->Scale.x);
    }
}

}  // namespace

bool ConstructSpawner(ComponentRecord& record) {
    record.data = new SpawnerData();
    return true;
}

void DestroySpawner(ComponentRecord& record) {
    delete static_cast<SpawnerData*>(record.data);
    // Cleared so that a second call deletes null, which does nothing.
    record.data = nullptr;
}

void CopySpawner(ComponentRecord& target, const ComponentRecord& source, int, int) {
    if (target.data == nullptr || source.data == nullptr) return;
    const SpawnerData& from = *static_cast<const SpawnerData*>(source.data);
    SpawnerData& to = Data(target);
    to.maxAlive = from.maxAlive;
    to.manual = from.manual;
    to.spawnNow = from.spawnNow;
    to.timer = from.timer;
    to.interval = from.interval;
    to.code = from.code;
    for (int i = 0; i < kSpawnerConditionCount; ++i) to.conditions[i] = from.conditions[i];
    to.templates.clear();
    // Snapshots are duplicated one by one, so the two spawners do not share templates.
    for (const Snapshot& t : from.templates) to.templates.push_back(CopySnapshot(*t));
    // The copy takes over the ids as well and starts with the same count against its limit.
    to.alive = from.alive;
}

bool UpdateSpawner(ComponentRecord& record, ComponentPassContext& context) {
    SpawnerData& s = Data(record);
    if (!s.manual) {
        // The test comes before the addition, so the shot falls one update after the interval is
        // reached. With interval 1 and frames of 0.25, four updates bring the timer to 1 and the
        // fifth fires.
        if (s.timer < s.interval) {
            s.timer += FrameDelta;
        } else {
            s.spawnNow = true;
        }
    }
    if (s.spawnNow) FireSpawner(context.object, s);
    // Cleared even when the limit refused the shot: a blocked request is dropped, not kept for
    // later.
    s.spawnNow = false;
    return false;
}

void FireSpawner(GameObject* spawner, SpawnerData& s) {
    // Reset before the limit check, so a full timed spawner waits a whole interval before it tries
    // again.
    s.timer = 0.0f;
    // The limit is checked once per shot: a shot releases every template.
    if (s.alive.size() >= s.maxAlive) return;
    for (const Snapshot& t : s.templates) {
        GameObject* copy = QueueCloneWithId(t.get());
        // Must be read straight after queueing, while this clone is still the last entry.
        const int reservedId = CloneQueue.back().reservedId;
        if (ComponentRecord* link = AddComponent(copy, ComponentType::ArchType)) {
            auto* data = static_cast<ArchTypeData*>(link->data);
            data->spawnerId = spawner->Id;
            data->selfId = reservedId;
        }
        // Template positions are offsets: a template at -2 under a spawner at 10 gives 8. The
        // offset is not mirrored when the spawner faces right.
        copy->Position.x = t->Position.x + spawner->Position.x;
        copy->Position.y = t->Position.y + spawner->Position.y;
        FollowSpawnerFacing(spawner, copy);
        // Recorded while the copy is still queued, so it counts against the limit at once.
        s.alive.push_back(reservedId);
    }
}

void ReadSpawner(ComponentRecord& record, std::istream& in) {
    SpawnerData& s = Data(record);
    ReadValue(in, s.maxAlive);
    ReadValue(in, s.manual);
    ReadValue(in, s.spawnNow);
    ReadValue(in, s.timer);
    ReadValue(in, s.interval);
    ReadValue(in, s.code);
    for (SpawnerCondition& c : s.conditions) ReadCondition(in, c);
    unsigned count = 0;
    // Failures in the fields above are not checked one by one; a stream that has failed by then
    // ends here, with the old templates untouched.
    if (!ReadValue(in, count)) return;
    if (count > kMaxTemplates) {
        // The failed stream tells the caller: ReadLevelObjects then destroys the object and stops
        // reading.
        in.setstate(std::ios::failbit);
        return;
    }
    s.templates.clear();
    for (unsigned i = 0; i < count; ++i) {
        Snapshot t = MakeSnapshot();
        if (!ReadObjectRecord(in, *t) || !ReadComponents(t.get(), in)) {
            // The fields after a damaged template cannot be placed.
            in.setstate(std::ios::failbit);
            return;
        }
        s.templates.push_back(std::move(t));
    }
    // Live ids are not part of the text, so a spawner just read counts from zero.
    s.alive.clear();
}

void WriteSpawner(std::ostream& out, const SpawnerData& s) {
    WriteUnsigned(out, s.maxAlive);
    WriteBool(out, s.manual);
    WriteBool(out, s.spawnNow);
    WriteFloat(out, s.timer);
    WriteFloat(out, s.interval);
    WriteInt(out, s.code);
    for (const SpawnerCondition& c : s.conditions) WriteCondition(out, c);
    WriteUnsigned(out, s.templates.size());
    for (const Snapshot& t : s.templates) {
        WriteObjectRecord(out, *t);
        WriteComponents(out, *t);
    }
}

// The pointer leads into the component's own data and is good only as long as that Spawner exists.
std::vector<std::int32_t>* SpawnedIdsOf(GameObject* spawner) {
    auto* s = spawner != nullptr ? GetComponentData<SpawnerData>(spawner, ComponentType::Spawner) : nullptr;
    return s != nullptr ? &s->alive : nullptr;
}
