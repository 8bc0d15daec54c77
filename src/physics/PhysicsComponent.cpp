/*
 * Creates, copies, reads, writes and updates the data behind the movement components. The updates
 * work through the object that owns the record: a force changes the velocity in the object's
 * Physics data, and the physics update passes the object on to PhysicsStep. For one frame's
 * contacts to stay together, the tracker has to be updated before that step fills it. Each pair of
 * read and write functions handles its fields in the same fixed order, which makes that order part
 * of the level format.
 */
#include "physics/PhysicsComponent.h"

#include "base/LevelText.h"
#include "objects/Object.h"
#include "physics/Physics.h"
#include "base/FrameClock.h"

// Force -----------------------------------------------------------------

bool ConstructForce(ComponentRecord& record) { return ConstructRecordData<ForceData>(record); }
void DestroyForce(ComponentRecord& record) { DestroyRecordData<ForceData>(record); }
// Assigns the whole record and does nothing when either side has no data; the two integers are not
// used.
void CopyForce(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<ForceData>(target, source);
}

ForceType ForceTypeOf(const ComponentRecord& record) {
    // A record without data answers Last, so callers can ask before construction or after
    // destruction.
    return record.data != nullptr ? static_cast<const ForceData*>(record.data)->Type : ForceType::Last;
}

void ApplyForce(const ForceData& force, PhysicsData* physics, float dt) {
    if (physics == nullptr) return;
    // Gravity is an acceleration and ignores Mass. With a value of 100, dt 0.01 and Mass 2,
    // gravity adds 1 to the velocity and another force adds 0.5. Mass must not be zero for those
    // other forces.
    const double scale = force.Type == ForceType::Gravity ? dt : dt / physics->Mass;
    physics->Velocity.x += force.Value.x * scale;
    physics->Velocity.y += force.Value.y * scale;
}

bool UpdateForce(ComponentRecord& record, ComponentPassContext& context) {
    GameObject* object = context.object;
    // Off screen, only players still receive forces. An off-screen FooFighter is still moved by
    // UpdatePhysics, but at an unchanged velocity.
    if (!IsOnScreen(object) && FindComponent(object, ComponentType::Player) == nullptr) return false;
    ApplyForce(RecordData<ForceData>(record), GetComponentData<PhysicsData>(object, ComponentType::Physics),
                       FrameDelta);
    return false;
}

void ReadForce(ComponentRecord& record, std::istream& in) {
    ForceData& f = RecordData<ForceData>(record);
    ReadEnum(in, "ForceType", f.Type);
    ReadValue(in, f.Value.x);
    ReadValue(in, f.Value.y);
}

// Writes the type by its spelling, then x and y, as ReadForce expects them.
void WriteForce(std::ostream& out, const ForceData& f) {
    WriteSpelling(out, ForceTypeEnumMacroRecord, f.Type);
    WriteDouble(out, f.Value.x);
    WriteDouble(out, f.Value.y);
}

// CollisionTracker ------------------------------------------------------

bool ConstructCollisionTracker(ComponentRecord& record) { return ConstructRecordData<CollisionTrackerData>(record); }
void DestroyCollisionTracker(ComponentRecord& record) { DestroyRecordData<CollisionTrackerData>(record); }

bool UpdateCollisionTracker(ComponentRecord& record, ComponentPassContext&) {
    CollisionTrackerData& t = RecordData<CollisionTrackerData>(record);
    // Swapping hands last frame's contacts over without copying, and clearing afterwards drops the
    // list from two frames ago. Reversing the two lines would lose last frame's contacts.
    t.PreviousContacts.swap(t.Contacts);
    t.Contacts.clear();
    return false;
}

// Contacts are gathered anew while objects move, so there is nothing to save.
void WriteCollisionTracker(std::ostream&, const CollisionTrackerData&) {}

// Physics ---------------------------------------------------------------

bool ConstructPhysics(ComponentRecord& record) { return ConstructRecordData<PhysicsData>(record); }
void DestroyPhysics(ComponentRecord& record) { DestroyRecordData<PhysicsData>(record); }
void CopyPhysics(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<PhysicsData>(target, source);
}

bool UpdatePhysics(ComponentRecord&, ComponentPassContext& context) {
    GameObject* object = context.object;
    // Far parts of a level cost nothing, except for players and the enemies that chase them.
    if (IsOnScreen(object) || FindComponent(object, ComponentType::Player) != nullptr ||
        FindComponent(object, ComponentType::FooFighter) != nullptr) {
        // Objects skipped here keep their velocity and resume with it when they come back on
        // screen.
        PhysicsStep(object);
    }
    return false;
}

// Takes plain values instead of a GameObject, so a particle needs no components of its own. All
// three pointers must be valid; the scale goes through AdvanceScale and therefore keeps its sign
// as it does for objects.
void StepParticlePhysics(const PhysicsData& physics, Vec2d* position, double* rotation, Vec2d* scale, float dt) {
    position->x += physics.Velocity.x * dt;
    position->y += physics.Velocity.y * dt;
    *rotation += physics.AngularVelocity * dt;
    AdvanceScale(scale, physics.ScaleVelocity, dt);
}

// Values are read by position, so a field added or moved here needs the same change in
// WritePhysics.
void ReadPhysics(ComponentRecord& record, std::istream& in) {
    PhysicsData& p = RecordData<PhysicsData>(record);
    ReadValue(in, p.PassThrough);
    ReadValue(in, p.Velocity.x);
    ReadValue(in, p.Velocity.y);
    ReadValue(in, p.ScaleVelocity.x);
    ReadValue(in, p.ScaleVelocity.y);
    ReadValue(in, p.AngularVelocity);
    ReadValue(in, p.Mass);
    ReadValue(in, p.Slide);
    ReadValue(in, p.KeepVelocityOnGround);
    ReadValue(in, p.ApplyFriction);
    // Must still be consumed, or ImpulseImmune would receive its value.
    ReadValue(in, p.SpareFlag);
    ReadValue(in, p.ImpulseImmune);
}

// Follows the order of ReadPhysics field by field, SpareFlag included.
void WritePhysics(std::ostream& out, const PhysicsData& p) {
    WriteBool(out, p.PassThrough);
    WriteDouble(out, p.Velocity.x);
    WriteDouble(out, p.Velocity.y);
    WriteDouble(out, p.ScaleVelocity.x);
    WriteDouble(out, p.ScaleVelocity.y);
    WriteDouble(out, p.AngularVelocity);
    WriteDouble(out, p.Mass);
    WriteBool(out, p.Slide);
    WriteBool(out, p.KeepVelocityOnGround);
    WriteBool(out, p.ApplyFriction);
    WriteBool(out, p.SpareFlag);
    WriteBool(out, p.ImpulseImmune);
}

// Material --------------------------------------------------------------

bool ConstructMaterial(ComponentRecord& record) { return ConstructRecordData<MaterialData>(record); }
void DestroyMaterial(ComponentRecord& record) { DestroyRecordData<MaterialData>(record); }
void CopyMaterial(ComponentRecord& target, const ComponentRecord& source, int, int) {
    CopyRecordData<MaterialData>(target, source);
}
void ReadMaterial(ComponentRecord& record, std::istream& in) {
    // The single value multiplies the velocity of a sliding object: 1 leaves it unchanged, and
    // smaller values brake it.
    ReadValue(in, RecordData<MaterialData>(record).FrictionFactor);
}
void WriteMaterial(std::ostream& out, const MaterialData& m) { WriteDouble(out, m.FrictionFactor); }
