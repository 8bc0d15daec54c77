/*
 * Decides whether a set of corners overlaps an object's collision shape, and whether two collision
 * layers stop each other. The two answers are independent: the shape test never looks at layers,
 * so code that wants a blocking contact has to ask both. Pairs of shapes without a test end in one
 * reporting helper and count as not touching.
 */
#include "physics/Collision.h"

#include "base/ErrorLog.h"
#include "objects/Object.h"
#include "objects/ObjectHooks.h"
#include "physics/Quadtree.h"
#include "physics/SimpleCollision.h"

namespace {

constexpr const char* kModule = "src\\Collision";
constexpr const char* kUnsupported = "Did not account for this Collision Type.";

// Tested every frame for every pair that meets: said once per object and
// line until the next level load.
bool Unsupported(const GameObject* b, int line) {
    ReportErrorOnceFor(b->Id, kUnsupported, kModule, line);
    return false;
}

}  // namespace

// The order of the pair matters: a Point A against a Rectangle b is tested, while a Rectangle A
// against a Point b is reported.
bool ShapeTest(const Vec2d* cornersA, CollisionType typeA, const GameObject* b) {
    const Vec2d* cornersB = b->CollisionCorners;
    switch (typeA) {
        case CollisionType::Rectangle:
            switch (b->CollisionType) {
                case CollisionType::Rectangle: return RectOverlap(cornersA, cornersB);
                case CollisionType::Oval: return Unsupported(b, 49);
                case CollisionType::Point: return Unsupported(b, 53);
                default: return Unsupported(b, 57);
            }
        case CollisionType::Oval:
            switch (b->CollisionType) {
                case CollisionType::Rectangle: return Unsupported(b, 67);
                case CollisionType::Oval: return Unsupported(b, 71);
                case CollisionType::Point: return Unsupported(b, 75);
                default: return Unsupported(b, 79);
            }
        case CollisionType::Point:
            switch (b->CollisionType) {
                case CollisionType::Rectangle: return PointInRect(cornersA[0], cornersB);
                case CollisionType::Oval: return Unsupported(b, 91);
                // Exact equality without tolerance: 1.0 and 1.0001 do not meet.
                case CollisionType::Point: return cornersA[0].x == cornersB[0].x && cornersA[0].y == cornersB[0].y;
                default: return Unsupported(b, 107);
            }
        default: return Unsupported(b, 113);
    }
}

// Not_Specified on either side blocks with every layer. Otherwise only equal layers block, except
// that two Only_Collide_With_Not_Specified objects pass through each other.
bool BlocksWith(CollisionLayer a, CollisionLayer b) {
    if (a == CollisionLayer::Not_Specified || b == CollisionLayer::Not_Specified) return true;
    return a == b && a != CollisionLayer::Only_Collide_With_Not_Specified;
}

