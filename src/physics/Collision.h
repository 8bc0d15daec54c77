#pragma once
// Shape tests between an object's collision corners and another object, the
// rule for which collision layers block each other, and contact records.
// Uses: base, objects, physics.

#include <vector>

#include "Enums.h"
#include "base/MathTypes.h"

struct GameObject;

// One contact of a collision query. Records from a plain overlap test have
// every double at -1.0; a time of impact of -1.0 marks such a record.
struct ContactRecord {
    GameObject* object = nullptr;
    Vec2d point{-1.0, -1.0};
    Vec2d edgeStart{-1.0, -1.0};
    Vec2d edgeEnd{-1.0, -1.0};
    double timeOfImpact = -1.0;
};

using ContactList = std::vector<ContactRecord>;

inline ContactRecord OverlapContact(GameObject* object) {
    ContactRecord r;
    r.object = object;
    return r;
}

inline bool IsOverlapOnly(const ContactRecord& r) { return r.timeOfImpact == -1.0; }

// cornersA with shape typeA against b's collision corners. A Point shape is
// read from the first corner slot. Unsupported pairs report and yield false.
bool ShapeTest(const Vec2d* cornersA, CollisionType typeA, const GameObject* b);

// Pairs that do not block are overlap-only: movement passes through them.
bool BlocksWith(CollisionLayer a, CollisionLayer b);

// Gives the object model the rectangle overlap test and the quadtree reset
// it calls when every object is released. Run once at start-up.
