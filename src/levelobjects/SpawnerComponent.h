#pragma once
// Spawner: turns its object into a source of copies of the template objects it
// carries (enemy blocks, guns, the enemies' and characters' shots), with a
// limit on live copies. Uses: base, objects, physics.

#include <cstdint>
#include <istream>
#include <ostream>
#include <vector>

#include "Enums.h"
#include "objects/Component.h"
#include "physics/KeyFrameComponent.h"

struct GameObject;

constexpr int kSpawnerConditionCount = 3;

struct SpawnerCondition {
    SpawnerConditionType type = SpawnerConditionType::None;
    // Stored but never evaluated; the first condition's values double as the
    // aim direction a SleepyHead writes before it spits.
    std::vector<float> values;
};

struct SpawnerData {
    std::uint32_t maxAlive = 0;  // at most this many copies alive at once
    bool manual = false;         // false: fires by itself every interval
    bool spawnNow = false;       // fire at the next update
    float timer = 0.0f;          // seconds since the last shot (timed mode)
    float interval = 1.0f;       // seconds between timed shots
    std::int32_t code = 0;       // for the spawner's users: a shooter's shot direction
    SpawnerCondition conditions[kSpawnerConditionCount];
    std::vector<Snapshot> templates;  // positions relative to the spawner
    std::vector<std::int32_t> alive;  // identifiers of live copies (run time only)
};

bool ConstructSpawner(ComponentRecord& record);
void DestroySpawner(ComponentRecord& record);
void CopySpawner(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
// Counts time and fires; the pass calls it only while its object is on screen.
bool UpdateSpawner(ComponentRecord& record, ComponentPassContext& context);
void ReadSpawner(ComponentRecord& record, std::istream& in);
void WriteSpawner(std::ostream& out, const SpawnerData& data);

// Queues one copy of every template (when the live limit allows) linked back
// to the spawner; resets the timer either way.
void FireSpawner(GameObject* spawner, SpawnerData& data);

// The object's first Spawner's list of live copies, or null (object hook).
std::vector<std::int32_t>* SpawnedIdsOf(GameObject* spawner);
