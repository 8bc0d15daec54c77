#pragma once
// Game objects, their per-layer pools and the object table.
//
// Every object lives in a pool record of its layer; records are reused and
// freed only by ReleaseAllObjects. A live object's Id is its index in
// ObjectTable; freed identifiers are handed out again lowest first. Objects
// are never destroyed while a pass iterates: destruction, cloning under a
// reserved identifier and re-creation are queued and carried out by
// ProcessDeferredObjects at the end of the frame.
// Uses: base, objects.

#include <cstdint>
#include <vector>

#include "objects/Component.h"
#include "Enums.h"
#include "base/MathTypes.h"

struct GameObject {
    GameObject() = default;
    GameObject(const GameObject&) = default;
    GameObject& operator=(const GameObject&) = default;
    virtual ~GameObject();  // releases the component array only, never the components' data

    std::int32_t PoolIndex = -1;  // slot in the layer pool; -1 = free (dead)
    ::Layer Layer = ::Layer::None;
    std::int32_t Id = -1;  // kept after destruction
    QuadVertex VertexData[4] = {UnitQuad[0], UnitQuad[1], UnitQuad[2], UnitQuad[3]};
    std::uint32_t VertexBuffer = 0;
    std::uint32_t IndexBuffer = 0;
    Texture TextureSlot = static_cast<Texture>(0);
    Vec2d Position;
    Vec2d Scale;  // negative x mirrors the sprite
    double Rotation = 0.0;
    Color4f Color;
    std::int32_t AnimationFrame = 0;
    Mat3d ObjectTransform;
    Mat3d CollisionTransform;  // valid when HasCollisionBox
    bool Moved = false;
    bool HasCollisionBox = false;
    ::CollisionType CollisionType = ::CollisionType::Rectangle;
    ::CollisionLayer CollisionLayer = ::CollisionLayer::Not_Specified;
    Vec2d CollisionOffset;
    Vec2d CollisionSize;
    double CollisionRotation = 0.0;
    Vec2d CollisionCorners[4];  // unit-square corners (+,+), (-,+), (+,-), (-,-) in world space
    std::vector<ComponentRecord> Components;  // sorted by type
    bool Collidable = false;
    bool Ghost = false;
    bool Networked = false;
};

constexpr int LayerCount = EnumValue(Layer::Last);

// Pool records of one layer, in slot order. The pools own the records.
using LayerPool = std::vector<GameObject*>;
extern LayerPool LayerPools[LayerCount];

// Indexed by identifier; null is a free identifier.
extern std::vector<GameObject*> ObjectTable;
extern int LiveObjectCount;

struct TimedDestruction {
    GameObject* object;
    float secondsLeft;
};
struct QueuedClone {
    GameObject* snapshot;  // owned by the queue, with its own component data
    int reservedId;
};
extern std::vector<GameObject*> DestructionQueue;
extern std::vector<TimedDestruction> TimedDestructions;
extern std::vector<QueuedClone> CloneQueue;
extern std::vector<GameObject*> RecreationQueue;

GameObject* CreateObject(Texture textureSlot, Layer layer, int animationFrame, CollisionType collisionType,
                         bool useRequestedId, int requestedId, CollisionLayer collisionLayer, double x, double y,
                         double scaleX, double scaleY, float red, float green, float blue, float alpha,
                         double rotation);
GameObject* CloneObject(GameObject* source, bool useRequestedId, int requestedId, int copyContextA, int copyContextB);
void DestroyObject(GameObject* object);
GameObject* RecreateObject(GameObject* object);
GameObject* GetObject(int id);

int AllocateObjectId(GameObject* object);
void ResizeObjectTable(int count);

void QueueDestroy(GameObject* object);
void DestroyAfter(GameObject* object, float seconds);
GameObject* QueueCloneWithId(GameObject* object);
void QueueRecreate(GameObject* object);
// The end-of-frame work: destructions, timed destructions, clones, re-creations.
void ProcessDeferredObjects();

void RefreshTransform(GameObject* object, bool keepVertices);
bool IsOnScreen(const GameObject* object);
bool TouchesCameraView(const GameObject* object);

// Frees every object and record of every pool (level load and shutdown).
void ReleaseAllObjects();
// How many times ReleaseAllObjects has run: an identifier kept across frames
// denotes the same object only while this count is unchanged, as a release
// gives every identifier out again.
extern std::uint64_t PoolReleaseCount;

inline bool IsScreenFixedLayer(Layer layer) { return layer <= Layer::HudLast; }
