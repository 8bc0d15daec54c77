#pragma once
// The movement kinds: Force, CollisionTracker, Physics and Material. Each
// frame an object's forces add to its velocity, its tracker is emptied and
// its physics step moves it (Physics.h); obstacles carrying a Material set
// the friction a slide over them applies.
// Uses: base, objects, physics.

#include <istream>
#include <ostream>

#include "physics/Collision.h"
#include "objects/Component.h"
#include "Enums.h"
#include "base/MathTypes.h"

// Data handling shared by the kinds whose data is one plain record.
template <class T>
bool ConstructRecordData(ComponentRecord& record) {
    record.data = new T();
    return true;
}
template <class T>
void DestroyRecordData(ComponentRecord& record) {
    delete static_cast<T*>(record.data);
    record.data = nullptr;
}
template <class T>
void CopyRecordData(ComponentRecord& target, const ComponentRecord& source) {
    if (target.data != nullptr && source.data != nullptr) {
        *static_cast<T*>(target.data) = *static_cast<const T*>(source.data);
    }
}
template <class T>
T& RecordData(ComponentRecord& record) {
    return *static_cast<T*>(record.data);
}

struct PhysicsData {
    bool PassThrough = false;   // move without collision
    Vec2d Velocity;             // units per second
    Vec2d ScaleVelocity;        // change of Scale per second
    double AngularVelocity = 0.0;  // radians per second
    double Mass = 1.0;          // divides every force but gravity
    bool Slide = true;          // on contact slide along the surface, else stop dead
    bool KeepVelocityOnGround = false;
    bool ApplyFriction = true;  // the first contact of a step applies the obstacle's Material
    bool SpareFlag = false;     // carried along, never read
    bool ImpulseImmune = false; // knock-back and pushes from other objects skip this object
};

struct ForceData {
    ForceType Type = ForceType::None;
    Vec2d Value;  // acceleration in units/s² (gravity) or force (divided by Mass)
};

struct CollisionTrackerData {
    ContactList Contacts;          // filled by this frame's physics step
    ContactList PreviousContacts;  // the contacts of the frame before
};

struct MaterialData {
    double FrictionFactor = static_cast<double>(0.88f);  // 0.8799999952316284
};

bool ConstructForce(ComponentRecord& record);
void DestroyForce(ComponentRecord& record);
void CopyForce(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
bool UpdateForce(ComponentRecord& record, ComponentPassContext& context);
void ReadForce(ComponentRecord& record, std::istream& in);
void WriteForce(std::ostream& out, const ForceData& data);
ForceType ForceTypeOf(const ComponentRecord& record);

bool ConstructCollisionTracker(ComponentRecord& record);
void DestroyCollisionTracker(ComponentRecord& record);
bool UpdateCollisionTracker(ComponentRecord& record, ComponentPassContext& context);
void WriteCollisionTracker(std::ostream& out, const CollisionTrackerData& data);

bool ConstructPhysics(ComponentRecord& record);
void DestroyPhysics(ComponentRecord& record);
void CopyPhysics(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
bool UpdatePhysics(ComponentRecord& record, ComponentPassContext& context);
void ReadPhysics(ComponentRecord& record, std::istream& in);
void WritePhysics(std::ostream& out, const PhysicsData& data);

bool ConstructMaterial(ComponentRecord& record);
void DestroyMaterial(ComponentRecord& record);
void CopyMaterial(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
void ReadMaterial(ComponentRecord& record, std::istream& in);
void WriteMaterial(std::ostream& out, const MaterialData& data);

// Velocity change of one frame of the force (objects and particles alike).
void ApplyForce(const ForceData& force, PhysicsData* physics, float dt);
// The particles' reduced step: position, rotation and scale, no collision.
void StepParticlePhysics(const PhysicsData& physics, Vec2d* position, double* rotation, Vec2d* scale, float dt);
