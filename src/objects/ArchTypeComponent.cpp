/*
 * Ties a spawned object to its spawner through two identifiers, so that destroying the link also
 * strikes the object off the spawner's list of live copies.
 */
#include "objects/ArchTypeComponent.h"

#include <algorithm>

#include "base/ErrorLog.h"
#include "objects/Object.h"
#include "objects/ObjectHooks.h"

namespace {

// The spawner forgets this copy, so it may spawn again.
void Unlink(const ArchTypeData& link) {
    if (link.spawnerId == -1) return;
    GameObject* spawner = GetObject(link.spawnerId);
    // A spawner may go before its copies do, or lose its Spawner component; in either case there
    // is no list left to correct.
    if (spawner == nullptr || spawner->PoolIndex == -1) return;
    if (FindComponent(spawner, ComponentType::Spawner, 1) == nullptr) return;
    std::vector<std::int32_t>* alive = ObjectCalls().spawnedIdsOf(spawner);
    if (alive == nullptr) return;
    auto it = std::find(alive->begin(), alive->end(), link.selfId);
    if (it != alive->end()) alive->erase(it);
}

}  // namespace

bool ConstructArchType(ComponentRecord& record) {
    record.data = new ArchTypeData();
    // Both identifiers start at -1, so a link destroyed before it is filled in touches no spawner.
    return true;
}

void DestroyArchType(ComponentRecord& record) {
    auto* link = static_cast<ArchTypeData*>(record.data);
    // Must come before the delete, because it reads the identifiers.
    Unlink(*link);
    delete link;
    record.data = nullptr;
}

void CopyArchType(ComponentRecord& target, const ComponentRecord& source, int, int) {
    if (target.data == nullptr || source.data == nullptr) return;
    *static_cast<ArchTypeData*>(target.data) = *static_cast<const ArchTypeData*>(source.data);
}

void ReadArchType(ComponentRecord&, std::istream&) {
    ReportError("ArchTypes should never be exported!", "src\\ArchTypeComponent", 23);
}
