/*
 * Decides whether two collision shapes overlap and whether two collision layers block each other.
 * The two questions are independent: ShapeTest looks at corners and shape types and ignores
 * layers, while BlocksWith sees only layers. Shape pairs without a test are reported through the
 * error log and count as not overlapping.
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

// Returning false lets a switch case report and answer in one statement; the number passed tells
// the pairs apart in the log.
bool Unsupported(int line) {
    ReportError(kUnsupported, kModule, line);
    return false;
}

}  // namespace

// The order of the arguments matters: a Point against a Rectangle is tested, but a Rectangle
// against a Point is reported as unsupported. Two points overlap only when both coordinates are
// exactly equal.
bool ShapeTest(const Vec2d* cornersA, CollisionType typeA, const GameObject* b) {
    const Vec2d* cornersB = b->CollisionCorners;
    switch (typeA) {
        case CollisionType::Rectangle:
            switch (b->CollisionType) {
                case CollisionType::Rectangle: return RectOverlap(cornersA, cornersB);
                case CollisionType::Oval: return Unsupported(49);
                case CollisionType::Point: return Unsupported(53);
                default: return Unsupported(57);
            }
        case CollisionType::Oval:
            switch (b->CollisionType) {
                case CollisionType::Rectangle: return Unsupported(67);
                case CollisionType::Oval: return Unsupported(71);
                case CollisionType::Point: return Unsupported(75);
                default: return Unsupported(79);
            }
        case CollisionType::Point:
            switch (b->CollisionType) {
                case CollisionType::Rectangle: return PointInRect(cornersA[0], cornersB);
                case CollisionType::Oval: return Unsupported(91);
                case CollisionType::Point: return cornersA[0].x == cornersB[0].x && cornersA[0].y == cornersB[0].y;
                default: return Unsupported(107);
            }
        default: return Unsupported(113);
    }
}

bool BlocksWith(CollisionLayer a, CollisionLayer b) {
    // This check comes first, so Not_Specified blocks with every layer, including
    // Only_Collide_With_Not_Specified. After it, only equal layers block, and two objects both on
    // Only_Collide_With_Not_Specified pass through each other.
    if (a == CollisionLayer::Not_Specified || b == CollisionLayer::Not_Specified) return true;
    return a == b && a != CollisionLayer::Only_Collide_With_Not_Specified;
}

