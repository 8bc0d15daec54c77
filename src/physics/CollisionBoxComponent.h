#pragma once
// A secondary rectangle attached to an object (hit boxes, trigger areas).
// Every frame it lists each object it overlaps, on every collision layer;
// consumers filter the list themselves. The box never lists its owner.
// Uses: base, objects, physics.

#include <istream>
#include <ostream>

#include "physics/Collision.h"
#include "objects/Component.h"
#include "Enums.h"
#include "base/MathTypes.h"

struct CollisionBoxData {
    CollisionType Type = CollisionType::Rectangle;
    CollisionLayer Layer = CollisionLayer::Not_Specified;
    Vec2d Offset;              // from the owner's Position, not rotated with the owner
    Vec2d Size{1.0, 1.0};
    float Rotation = 0.0f;     // radians, independent of the owner's rotation
    ContactList Contacts;      // overlap-only records, in quadtree traversal order
};

bool ConstructCollisionBox(ComponentRecord& record);
void DestroyCollisionBox(ComponentRecord& record);
void CopyCollisionBox(ComponentRecord& target, const ComponentRecord& source, int contextA, int contextB);
bool UpdateCollisionBox(ComponentRecord& record, ComponentPassContext& context);
void ReadCollisionBox(ComponentRecord& record, std::istream& in);
void WriteCollisionBox(std::ostream& out, const CollisionBoxData& data);

// Refills box.Contacts for the box attached to owner.
void RefreshCollisionBoxContacts(GameObject* owner, CollisionBoxData& box);

// Particles cannot carry a collision box; their update only reports that.
void UpdateParticleCollisionBox();
