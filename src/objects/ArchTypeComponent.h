#pragma once
// ArchType: the link from a spawned object back to the spawner that made it.
// Links exist only at run time and are never written to level files.
// Uses: base, objects.

#include <cstdint>
#include <istream>

#include "objects/Component.h"

struct ArchTypeData {
    std::int32_t spawnerId = -1;  // identifier of the spawner object
    std::int32_t selfId = -1;     // identifier reserved for this object when it was queued
};

bool ConstructArchType(ComponentRecord& record);
// Removes selfId from the spawner's list of live copies, then frees the data.
void DestroyArchType(ComponentRecord& record);
void CopyArchType(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
// Reports the link in a level file and reads nothing.
void ReadArchType(ComponentRecord& record, std::istream& in);
