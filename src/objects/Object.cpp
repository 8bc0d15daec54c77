#include "objects/Object.h"

#include <algorithm>
#include <functional>
#include <queue>

#include "base/ErrorLog.h"
#include "base/GameFlags.h"
#include "objects/ObjectHooks.h"
#include "base/FrameClock.h"

LayerPool LayerPools[LayerCount];
std::vector<GameObject*> ObjectTable;
int LiveObjectCount = 0;

std::vector<GameObject*> DestructionQueue;
std::vector<TimedDestruction> TimedDestructions;
std::vector<QueuedClone> CloneQueue;
std::vector<GameObject*> RecreationQueue;

GameObject::~GameObject() = default;

namespace {

constexpr const char* ObjectModule = "src\\Object";
constexpr int CreateIdLine = 161;
constexpr int CloneIdLine = 295;
// Far above any level's object count; a larger requested identifier (a
// corrupt level file) would make the table take gigabytes.
constexpr int MaxRequestedId = 1 << 20;

using LowestFirst = std::priority_queue<int, std::vector<int>, std::greater<int>>;

// Free slot indices of each layer. A slot is pushed when its record dies;
// entries whose record was revived meanwhile are skipped.
LowestFirst FreeSlots[LayerCount];

// Free identifiers. Every null table entry is in the heap; entries that were
// filled or cut off since are skipped when they surface.
LowestFirst FreeIds;

void MarkSlotFree(GameObject* object) {
    if (object->PoolIndex < 0) return;
    const int layer = EnumValue(object->Layer);
    if (layer >= 0 && layer < LayerCount) FreeSlots[layer].push(object->PoolIndex);
    object->PoolIndex = -1;
}

GameObject* NewPoolRecord() {
    GameObject* record = new GameObject();
    ObjectCalls().createQuadBuffers(&record->VertexBuffer, &record->IndexBuffer, record->VertexData);
    return record;
}

// Lowest free slot of the layer's pool, or a new slot at the end.
GameObject* TakePoolSlot(Layer layer) {
    const int l = std::clamp(EnumValue(layer), 0, LayerCount - 1);
    LayerPool& pool = LayerPools[l];
    LowestFirst& free = FreeSlots[l];
    while (!free.empty()) {
        const int index = free.top();
        free.pop();
        if (index < static_cast<int>(pool.size()) && pool[index]->PoolIndex == -1) {
            pool[index]->PoolIndex = index;
            pool[index]->Layer = static_cast<Layer>(l);
            return pool[index];
        }
    }
    GameObject* record = NewPoolRecord();
    record->PoolIndex = static_cast<int>(pool.size());
    record->Layer = static_cast<Layer>(l);
    pool.push_back(record);
    return record;
}

void FreeObjectId(GameObject* object) {
    const int id = object->Id;
    if (id < 0) return;
    if (id >= static_cast<int>(ObjectTable.size())) ResizeObjectTable(id + 1);
    // Only the object's own entry: a stale record must not free an identifier
    // that has since been handed to another object.
    if (ObjectTable[id] != object) return;
    ObjectTable[id] = nullptr;
    --LiveObjectCount;
    FreeIds.push(id);
}

void AssignObjectId(GameObject* object, bool useRequestedId, int requestedId, int messageLine) {
    if (!useRequestedId) {
        AllocateObjectId(object);
        return;
    }
    const bool insideTable = requestedId < static_cast<int>(ObjectTable.size());
    if (requestedId < 0 || requestedId > MaxRequestedId || (insideTable && ObjectTable[requestedId] != nullptr)) {
        ReportError("Requested ID was not free!", ObjectModule, messageLine);
        AllocateObjectId(object);
        return;
    }
    if (!insideTable) ResizeObjectTable(requestedId + 1);
    ObjectTable[requestedId] = object;
    object->Id = requestedId;
    ++LiveObjectCount;
}

void EnsureTextureLoaded(Texture slot) {
    if (!ObjectCalls().isTextureLoaded(slot)) ObjectCalls().loadTexture(slot);
}

// Steps shared by cloning and the queued clone: a record of the source's
// layer with the source's fields and identifier rules, without components.
GameObject* CloneFields(GameObject* source, bool useRequestedId, int requestedId) {
    GameObject* object = TakePoolSlot(source->Layer);
    object->AnimationFrame = source->AnimationFrame;
    object->Position = source->Position;
    object->Scale = source->Scale;
    object->Rotation = source->Rotation;
    object->Color = source->Color;
    object->CollisionType = source->CollisionType;
    object->CollisionSize = source->CollisionSize;
    object->CollisionRotation = source->CollisionRotation;
    object->CollisionOffset = source->CollisionOffset;
    object->HasCollisionBox = source->HasCollisionBox;
    object->Collidable = source->Collidable;
    object->Networked = source->Networked;
    object->TextureSlot = source->TextureSlot;
    EnsureTextureLoaded(object->TextureSlot);
    AssignObjectId(object, useRequestedId, requestedId, CloneIdLine);
    object->CollisionLayer = source->CollisionLayer;
    object->Ghost = source->Ghost;
    DestroyAllComponents(object);
    return object;
}

void FinishObject(GameObject* object) {
    RefreshTransform(object, false);
    object->Moved = false;
}

void RemoveFirstTimedDestruction(GameObject* object) {
    auto it = std::find_if(TimedDestructions.begin(), TimedDestructions.end(),
                           [object](const TimedDestruction& t) { return t.object == object; });
    if (it != TimedDestructions.end()) TimedDestructions.erase(it);
}

// The queued clone becomes a pool object. The snapshot's component records
// were copied when it was queued; they are handed over rather than copied a
// second time, so links such as ArchType are neither duplicated nor undone.
void MaterialiseClone(const QueuedClone& entry) {
    GameObject* snapshot = entry.snapshot;
    FreeObjectId(snapshot);
    GameObject* object = CloneFields(snapshot, true, entry.reservedId);
    object->Components = std::move(snapshot->Components);
    snapshot->Components.clear();
    FinishObject(object);
    delete snapshot;
}

void DiscardQueuedClone(const QueuedClone& entry) {
    FreeObjectId(entry.snapshot);
    DestroyAllComponents(entry.snapshot);
    delete entry.snapshot;
}

void ProcessTimedDestructions() {
    for (std::size_t i = 0; i < TimedDestructions.size(); ++i) {
        TimedDestruction& entry = TimedDestructions[i];
        entry.secondsLeft -= FrameDelta;
        if (entry.secondsLeft > 0.0f) continue;
        GameObject* object = entry.object;
        const std::size_t before = TimedDestructions.size();
        if (object != nullptr && object->Id != -1) DestroyObject(object);
        // An entry that destruction did not remove would block the list forever.
        if (TimedDestructions.size() == before) TimedDestructions.erase(TimedDestructions.begin() + i);
        return;
    }
}

}  // namespace

int AllocateObjectId(GameObject* object) {
    int id = static_cast<int>(ObjectTable.size());
    while (!FreeIds.empty()) {
        const int candidate = FreeIds.top();
        FreeIds.pop();
        if (candidate < static_cast<int>(ObjectTable.size()) && ObjectTable[candidate] == nullptr) {
            id = candidate;
            break;
        }
    }
    if (id == static_cast<int>(ObjectTable.size())) {
        ObjectTable.push_back(object);
    } else {
        ObjectTable[id] = object;
    }
    ++LiveObjectCount;
    object->Id = id;
    return id;
}

void ResizeObjectTable(int count) {
    const int n = std::max(count, 0);
    const int old = static_cast<int>(ObjectTable.size());
    ObjectTable.resize(n, nullptr);
    if (n == 0) FreeIds = LowestFirst();
    for (int id = old; id < n; ++id) FreeIds.push(id);
}

GameObject* GetObject(int id) {
    if (id < 0 || id >= static_cast<int>(ObjectTable.size())) return nullptr;
    return ObjectTable[id];
}

GameObject* CreateObject(Texture textureSlot, Layer layer, int animationFrame, CollisionType collisionType,
                         bool useRequestedId, int requestedId, CollisionLayer collisionLayer, double x, double y,
                         double scaleX, double scaleY, float red, float green, float blue, float alpha,
                         double rotation) {
    GameObject* object = TakePoolSlot(layer);
    object->AnimationFrame = animationFrame;
    object->Position = {x, y};
    object->Scale = {scaleX, scaleY};
    object->Color = {red, green, blue, alpha};
    object->Rotation = rotation;
    object->CollisionType = collisionType;
    object->TextureSlot = textureSlot;
    object->CollisionSize = object->Scale;
    object->CollisionRotation = rotation;
    object->CollisionOffset = {0.0, 0.0};
    EnsureTextureLoaded(textureSlot);
    AssignObjectId(object, useRequestedId, requestedId, CreateIdLine);
    object->CollisionLayer = collisionLayer;
    // A reused record must not inherit the previous object's flag; callers
    // that want a ghost set it after creation.
    object->Ghost = false;
    object->Collidable = true;
    object->Networked = false;
    object->HasCollisionBox = false;
    FinishObject(object);
    return object;
}

GameObject* CloneObject(GameObject* source, bool useRequestedId, int requestedId, int copyContextA, int copyContextB) {
    GameObject* object = CloneFields(source, useRequestedId, requestedId);
    CopyComponents(object, source, copyContextA, copyContextB);
    FinishObject(object);
    return object;
}

void DestroyObject(GameObject* object) {
    if (object == nullptr) return;
    DestroyAllComponents(object);
    MarkSlotFree(object);
    FreeObjectId(object);
    RemoveFirstTimedDestruction(object);
}

GameObject* RecreateObject(GameObject* object) {
    // A record that died earlier in the frame has nothing left to recreate,
    // and its slot may already be the one the clone would take.
    if (object == nullptr || object->PoolIndex == -1) return nullptr;
    FreeObjectId(object);
    GameObject* fresh = CloneFields(object, true, object->Id);
    // The object lives on under the same identifier, so its components move
    // with it: tearing down the old ones would undo links such as a
    // spawner's count or a keyframe host's followers.
    fresh->Components = std::move(object->Components);
    object->Components.clear();
    FinishObject(fresh);
    MarkSlotFree(object);
    return fresh;
}

void QueueDestroy(GameObject* object) { DestructionQueue.push_back(object); }

void DestroyAfter(GameObject* object, float seconds) { TimedDestructions.push_back({object, seconds}); }

GameObject* QueueCloneWithId(GameObject* object) {
    GameObject* snapshot = new GameObject(*object);
    // The copied records still point at the source's data; the snapshot gets
    // copies of its own so that it outlives the source.
    snapshot->Components.clear();
    snapshot->PoolIndex = -1;
    snapshot->VertexBuffer = 0;
    snapshot->IndexBuffer = 0;
    const int id = AllocateObjectId(snapshot);
    CopyComponents(snapshot, object, -1, -1);
    CloneQueue.push_back({snapshot, id});
    return snapshot;
}

void QueueRecreate(GameObject* object) { RecreationQueue.push_back(object); }

void ProcessDeferredObjects() {
    if (!GamePaused) {
        while (!DestructionQueue.empty()) {
            GameObject* object = DestructionQueue.back();
            DestructionQueue.pop_back();
            DestroyObject(object);
        }
        ProcessTimedDestructions();
    }
    // Work queued while these run waits for the next frame.
    std::vector<QueuedClone> clones;
    clones.swap(CloneQueue);
    for (auto it = clones.rbegin(); it != clones.rend(); ++it) MaterialiseClone(*it);
    std::vector<GameObject*> recreations;
    recreations.swap(RecreationQueue);
    for (auto it = recreations.rbegin(); it != recreations.rend(); ++it) RecreateObject(*it);
}

void RefreshTransform(GameObject* object, bool keepVertices) {
    object->ObjectTransform = ComposeTransform(object->Position, object->Rotation, object->Scale);
    if (object->HasCollisionBox) {
        const Vec2d centre = {object->Position.x + object->CollisionOffset.x,
                              object->Position.y + object->CollisionOffset.y};
        object->CollisionTransform = ComposeTransform(centre, object->CollisionRotation, object->CollisionSize);
    }
    if (!keepVertices) {
        EnsureTextureLoaded(object->TextureSlot);
        std::uint32_t columns = 1;
        std::uint32_t rows = 1;
        ObjectCalls().frameGridOf(object->TextureSlot, &columns, &rows);
        QuadVerticesForFrame(object->ObjectTransform, columns, rows, static_cast<std::uint32_t>(object->AnimationFrame),
                             object->VertexData);
    }
    if (!object->Collidable || (object->Ghost && IsScreenFixedLayer(object->Layer))) return;
    if (object->CollisionType != CollisionType::Rectangle) {
        ReportErrorOnceFor(object->Id, "Did not account for this collision type", "src\\Draw", 840);
        return;
    }
    static constexpr Vec2d UnitCorners[4] = {{0.5, 0.5}, {-0.5, 0.5}, {0.5, -0.5}, {-0.5, -0.5}};
    const Mat3d& m = object->HasCollisionBox ? object->CollisionTransform : object->ObjectTransform;
    for (int i = 0; i < 4; ++i) object->CollisionCorners[i] = TransformPoint(m, UnitCorners[i]);
}

bool IsOnScreen(const GameObject* object) {
    Vec2d view[4];
    if (!ObjectCalls().extendedViewCorners(object->Layer, view)) return true;
    const double left = std::min(view[0].x, view[1].x);
    const double right = std::max(view[2].x, view[3].x);
    const double bottom = std::min(view[0].y, view[2].y);
    const double top = std::max(view[1].y, view[3].y);
    const double h = object->HasCollisionBox
                         ? 0.5 * std::max(std::abs(object->CollisionSize.x), std::abs(object->CollisionSize.y))
                         : std::max(std::abs(object->Scale.x), std::abs(object->Scale.y));
    const Vec2d c = {object->Position.x + object->CollisionOffset.x, object->Position.y + object->CollisionOffset.y};
    return !(c.x - h > right || left > c.x + h || c.y - h > top || bottom > c.y + h);
}

bool TouchesCameraView(const GameObject* object) {
    Vec2d view[4];
    if (!ObjectCalls().viewCorners(object->Layer, view)) return true;
    // Camera corners run top-left, top-right, bottom-right, bottom-left;
    // collision corners run top-right, top-left, bottom-right, bottom-left.
    const Vec2d asCollisionCorners[4] = {view[1], view[0], view[2], view[3]};
    return ObjectCalls().rectanglesOverlap(asCollisionCorners, object->CollisionCorners);
}

std::uint64_t PoolReleaseCount = 0;

void ReleaseAllObjects() {
    ++PoolReleaseCount;
    ForgetErrorsReportedOnce();  // identifiers are given out again
    NotifyReleaseListeners();
    for (int l = 0; l < LayerCount; ++l) {
        for (GameObject* record : LayerPools[l]) {
            if (record->PoolIndex != -1) {
                FreeObjectId(record);
                DestroyAllComponents(record);
            }
            ObjectCalls().deleteQuadBuffers(record->VertexBuffer, record->IndexBuffer);
            delete record;
        }
        LayerPools[l].clear();
        FreeSlots[l] = LowestFirst();
    }
    // Queued work refers to records that no longer exist.
    DestructionQueue.clear();
    TimedDestructions.clear();
    RecreationQueue.clear();
    for (const QueuedClone& entry : CloneQueue) DiscardQueuedClone(entry);
    CloneQueue.clear();
}
