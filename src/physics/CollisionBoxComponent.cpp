/*
 * Gives an object an extra collision rectangle and refills its list of overlapped objects on each
 * update. The overlap test borrows the quadtree: a temporary object with the box's shape takes the
 * owner's place, is queried, and is then swapped out again. Shape, layer and placement are stored
 * as text, while the contacts are not, since every refresh rebuilds them.
 */
#include "physics/CollisionBoxComponent.h"

#include <vector>

#include "base/ErrorLog.h"
#include "base/LevelText.h"
#include "objects/Object.h"
#include "physics/PhysicsComponent.h"
#include "physics/Quadtree.h"

bool ConstructCollisionBox(ComponentRecord& record) { return ConstructRecordData<CollisionBoxData>(record); }
void DestroyCollisionBox(ComponentRecord& record) { DestroyRecordData<CollisionBoxData>(record); }
void CopyCollisionBox(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<CollisionBoxData>(target, source);
}

void RefreshCollisionBoxContacts(GameObject* owner, CollisionBoxData& box) {
    // The probe stands in for the owner in the quadtree while the box is tested.
    GameObject probe;
    probe.Position = owner->Position;
    probe.CollisionType = box.Type;
    probe.CollisionLayer = box.Layer;
    probe.HasCollisionBox = true;
    probe.Collidable = true;
    probe.Ghost = false;
    probe.Scale = {0.0, 0.0};
    probe.Rotation = 0.0;
    // With the probe's own rotation at zero, the owner's rotation never enters; only its position
    // does.
    probe.CollisionOffset = box.Offset;
    probe.CollisionSize = box.Size;
    probe.CollisionRotation = box.Rotation;
    // Has to follow the assignments above and precede the query, which is given the probe's
    // CollisionCorners.
    RefreshTransform(&probe, true);

    QuadtreeRemove(owner);
    QuadtreeInsert(QuadtreeRoot(), &probe);
    box.Contacts.clear();
    // Static so that its storage is reused between calls; the contents are cleared before each
    // query.
    static std::vector<GameObject*> found;
    found.clear();
    QuadtreeQuery(QueryStartNode(&probe), probe.CollisionCorners, probe.CollisionType, &probe, owner, found, true);
    for (GameObject* o : found) box.Contacts.push_back(OverlapContact(o));
    // The probe is a local variable, so it must leave the tree before the function returns, or the
    // tree would keep a pointer to a dead object. An early return added above would also leave the
    // owner out of the tree.
    QuadtreeRemove(&probe);
    QuadtreeInsert(QuadtreeRoot(), owner);
}

bool UpdateCollisionBox(ComponentRecord& record, ComponentPassContext& context) {
    RefreshCollisionBoxContacts(context.object, RecordData<CollisionBoxData>(record));
    return false;
}

// Reads the values in the order WriteCollisionBox writes them.
void ReadCollisionBox(ComponentRecord& record, std::istream& in) {
    CollisionBoxData& b = RecordData<CollisionBoxData>(record);
    ReadEnum(in, "CollisionType", b.Type);
    ReadEnum(in, "CollisionLayer", b.Layer);
    ReadValue(in, b.Offset.x);
    ReadValue(in, b.Offset.y);
    ReadValue(in, b.Size.x);
    ReadValue(in, b.Size.y);
    ReadValue(in, b.Rotation);
}

void WriteCollisionBox(std::ostream& out, const CollisionBoxData& b) {
    WriteSpelling(out, CollisionTypeEnumMacroRecord, b.Type);
    WriteSpelling(out, CollisionLayerEnumMacroRecord, b.Layer);
    WriteDouble(out, b.Offset.x);
    WriteDouble(out, b.Offset.y);
    WriteDouble(out, b.Size.x);
    WriteDouble(out, b.Size.y);
    WriteFloat(out, b.Rotation);
}

void UpdateParticleCollisionBox() {
    ReportError("Collision boxes are not implemented for particles.", "src\\CollisionBoxComponent", 108);
}
