// Shape dispatch, layer rules, collision corners and the CollisionBox component.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "main/GameSubsystems.h"
#include "physics/Collision.h"
#include "physics/CollisionBoxComponent.h"
#include "objects/Component.h"
#include "ErrorCapture.h"
#include "levels/LevelWrite.h"
#include "physics/Quadtree.h"
#include "WorldFixture.h"

namespace {

// The base SetUp runs first, then the collision hooks go in, then the tree is emptied. Every test
// therefore starts with no tree entries, and a test that searches the tree has to call
// RebuildQuadtree once its objects are placed.
class CollisionTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        InstallCollisionHooks();
        ClearQuadtree();
    }
};

// The same layer on both sides isn't enough to block: Foreground and Environment block themselves,
// but Only_Collide_With_Not_Specified doesn't even block its own kind.
TEST(BlocksWith, LayerTable) {
    using L = CollisionLayer;
    struct Case {
        L a, b;
        bool blocks;
    } cases[] = {
        {L::Foreground, L::Foreground, true},
        {L::Foreground, L::Background, false},
        {L::Only_Collide_With_Not_Specified, L::Only_Collide_With_Not_Specified, false},
        {L::Only_Collide_With_Not_Specified, L::Foreground, false},
        {L::Environment, L::Environment, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlocksWith(c.a, c.b), c.blocks) << EnumValue(c.a) << " " << EnumValue(c.b);
    }
    // Not_Specified has to block every layer value below Last, on either side of the call, so a
    // newly added layer is covered without touching this test.
    for (int x = 0; x < EnumValue(L::Last); ++x) {
        EXPECT_TRUE(BlocksWith(L::Not_Specified, static_cast<L>(x)));
        EXPECT_TRUE(BlocksWith(static_cast<L>(x), L::Not_Specified));
    }
}

// The third column is the line number the error must carry. All ten numbers differ, so a pair that
// reached another pair's report would fail here.
TEST_F(CollisionTest, UnsupportedShapePairsReportTheirLine) {
    using T = CollisionType;
    struct Case {
        T a, b;
        int line;
    } cases[] = {
        {T::Rectangle, T::Oval, 49},  {T::Rectangle, T::Point, 53}, {T::Rectangle, T::ObjectCollisionEnd, 57},
        {T::Oval, T::Rectangle, 67},  {T::Oval, T::Oval, 71},       {T::Oval, T::Point, 75},
        {T::Oval, T::ObjectCollisionEnd, 79}, {T::Point, T::Oval, 91}, {T::Point, T::ObjectCollisionEnd, 107},
        {T::ObjectCollisionEnd, T::Rectangle, 113},
    };
    GameObject* b = MakeObject(0, 0);
    const Vec2d probe[4] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
    for (const Case& c : cases) {
        // A new capture for each pair starts the error count at zero, so the size check of 1
        // covers this pair alone.
        ErrorCapture cap;
        b->CollisionType = c.b;
        EXPECT_FALSE(ShapeTest(probe, c.a, b));
        ASSERT_EQ(cap.errors().size(), 1u);
        EXPECT_TRUE(cap.Has("Did not account for this Collision Type.", "src\\Collision", c.line)) << c.line;
    }
}

// A point shape uses slot 0 of the four-corner array. The 99s in the other slots lie far outside
// the 2 by 2 rectangle, which spans -1 to 1, so reading them as corners would give a different
// shape.
TEST_F(CollisionTest, PointShapesReadTheFirstCornerSlot) {
    GameObject* rect = MakeObject(0, 0, 2, 2);
    Vec2d point[4] = {{0.5, 0.5}, {99, 99}, {99, 99}, {99, 99}};
    EXPECT_TRUE(ShapeTest(point, CollisionType::Point, rect));
    point[0] = {1.0, 0.0};  // on the edge
    EXPECT_FALSE(ShapeTest(point, CollisionType::Point, rect));

    // The object stands at (5, 5) but its corner slot is overwritten with (1, 0), and the hit
    // shows that the test reads the stored corner and not the position. Two points must coincide:
    // a gap of 1e-12 is already a miss.
    GameObject* other = MakeObject(5, 5);
    other->CollisionType = CollisionType::Point;
    other->CollisionCorners[0] = {1.0, 0.0};
    EXPECT_TRUE(ShapeTest(point, CollisionType::Point, other));
    other->CollisionCorners[0] = {1.0, 1e-12};
    EXPECT_FALSE(ShapeTest(point, CollisionType::Point, other));
}

TEST_F(CollisionTest, CornerOrderFollowsTheMatrix) {
    GameObject* facingRight = MakeObject(0, 0, 2, 1);
    EXPECT_DOUBLE_EQ(facingRight->CollisionCorners[0].x, 1.0);  // C0 top right
    EXPECT_DOUBLE_EQ(facingRight->CollisionCorners[3].x, -1.0);
    // A negative width mirrors the corners instead of reordering the array. C0 is half the width
    // from the centre, so -2 puts it at x = -1 while its y stays 0.5; code that takes C0 for the
    // right side is wrong for a mirrored object.
    GameObject* facingLeft = MakeObject(0, 0, -2, 1);
    EXPECT_DOUBLE_EQ(facingLeft->CollisionCorners[0].x, -1.0);  // C0 now at the left
    EXPECT_DOUBLE_EQ(facingLeft->CollisionCorners[0].y, 0.5);
    EXPECT_DOUBLE_EQ(facingLeft->CollisionCorners[1].x, 1.0);
}

// The record's data pointer is untyped, so the cast must match the kind given to AddComponent. The
// returned reference points into the component itself, so later edits through it change the
// owner's box.
CollisionBoxData& AddBox(GameObject* owner, Vec2d offset, Vec2d size) {
    auto& box = *static_cast<CollisionBoxData*>(AddComponent(owner, ComponentType::CollisionBox)->data);
    box.Offset = offset;
    box.Size = size;
    return box;
}

// Calls the box update directly instead of going through RunComponentPass, so pause rules and
// other kinds play no part. The tree must be rebuilt beforehand, because the contacts are found
// there.
void RunBoxes(GameObject* owner) {
    ComponentPassContext context;
    context.object = owner;
    for (ComponentRecord& r : owner->Components) {
        if (r.type == ComponentType::CollisionBox) UpdateCollisionBox(r, context);
    }
}

// The owner is turned by 90 degrees and its box is offset by (10, 0). If the offset turned too,
// the box would land at (0, 10) on `above`; the single contact with `right` shows that it stays at
// (10, 0).
TEST_F(CollisionTest, BoxOffsetIsNotRotatedWithItsOwner) {
    GameObject* owner = MakeObject(0, 0);
    owner->Rotation = M_PI / 2;
    RefreshTransform(owner, false);
    AddBox(owner, {10, 0}, {1, 1});
    GameObject* right = MakeObject(10, 0, 0.5, 0.5);
    GameObject* above = MakeObject(0, 10, 0.5, 0.5);
    RebuildQuadtree();
    RunBoxes(owner);
    const auto& contacts = GetComponentData<CollisionBoxData>(owner, ComponentType::CollisionBox)->Contacts;
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].object, right);
    EXPECT_NE(contacts[0].object, above);
    // A contact found by overlap has no moment or place of impact, so it carries -1 here; a reader
    // must not take the value for a real time.
    EXPECT_EQ(contacts[0].timeOfImpact, -1.0);
    EXPECT_EQ(contacts[0].point.x, -1.0);
}

// The 4 by 4 box spans -2 to 2, so it reaches the objects at 1 and -1 but not the one at 50. It
// also covers its owner, which must be left out all the same.
TEST_F(CollisionTest, BoxListsEveryLayerButNeverItsOwner) {
    GameObject* owner = MakeObject(0, 0, 2, 2);
    AddBox(owner, {0, 0}, {4, 4});
    GameObject* a = MakeObject(1, 0);
    a->CollisionLayer = CollisionLayer::Background;
    GameObject* b = MakeObject(-1, 0);
    b->CollisionLayer = CollisionLayer::Only_Collide_With_Not_Specified;
    GameObject* far = MakeObject(50, 0);
    RebuildQuadtree();
    RunBoxes(owner);
    auto& box = *GetComponentData<CollisionBoxData>(owner, ComponentType::CollisionBox);
    ASSERT_EQ(box.Contacts.size(), 2u);
    for (const ContactRecord& c : box.Contacts) {
        EXPECT_NE(c.object, owner);
        EXPECT_NE(c.object, far);
    }
    // The owner is back in the quadtree afterwards, the probe is not.
    std::vector<GameObject*> found;
    // This query area holds the owner, `a`, `b` and `far`, which makes four. A probe left in the
    // tree would make five, and an owner that was not put back would make three.
    const Vec2d everywhere[4] = {{100, 100}, {-100, 100}, {100, -100}, {-100, -100}};
    QuadtreeQuery(QuadtreeRoot(), everywhere, CollisionType::Rectangle, nullptr, nullptr, found, true);
    EXPECT_EQ(found.size(), 4u);
    EXPECT_NE(std::find(found.begin(), found.end(), owner), found.end());

    // Cloning keeps the current contacts.
    GameObject* clone = CloneObject(owner, false, 0, -1, -1);
    EXPECT_EQ(GetComponentData<CollisionBoxData>(clone, ComponentType::CollisionBox)->Contacts.size(), 2u);
}

// The values are compared exactly, so the writer must print enough digits for 1/3 and -2.5e-7 to
// come back as the same doubles.
TEST_F(CollisionTest, BoxReadsBackWhatItWrites) {
    CollisionBoxData box;
    box.Type = CollisionType::Point;
    box.Layer = CollisionLayer::PrimeTime;
    box.Offset = {0.1, -2.5e-7};
    box.Size = {1.0 / 3.0, 4};
    box.Rotation = 0.7f;
    std::ostringstream out;
    WriteCollisionBox(out, box);
    // Type and layer are written as names, each followed by a space, a comma and a space: 8
    // characters for the first and 12 for the second give the 20 compared here.
    EXPECT_EQ(out.str().substr(0, 20), "Point , PrimeTime , ");
    GameObject* o = MakeObject(0, 0);
    // The written text starts at the type and doesn't name the component kind, so the record has
    // to exist with its kind before ReadComponent can fill it.
    ComponentRecord* r = AddComponent(o, ComponentType::CollisionBox);
    std::istringstream in(out.str());
    ReadComponent(*r, in);
    const auto& read = *static_cast<CollisionBoxData*>(r->data);
    EXPECT_EQ(read.Type, box.Type);
    EXPECT_EQ(read.Layer, box.Layer);
    EXPECT_EQ(read.Offset.x, box.Offset.x);
    EXPECT_EQ(read.Offset.y, box.Offset.y);
    EXPECT_EQ(read.Size.x, box.Size.x);
    EXPECT_EQ(read.Size.y, box.Size.y);
    EXPECT_EQ(read.Rotation, box.Rotation);
}

TEST_F(CollisionTest, DefaultsAndParticleNote) {
    GameObject* o = MakeObject(0, 0);
    const auto& box = *static_cast<CollisionBoxData*>(AddComponent(o, ComponentType::CollisionBox)->data);
    EXPECT_EQ(box.Type, CollisionType::Rectangle);
    EXPECT_EQ(box.Layer, CollisionLayer::Not_Specified);
    EXPECT_EQ(box.Size.x, 1.0);
    EXPECT_EQ(box.Size.y, 1.0);
    EXPECT_TRUE(box.Contacts.empty());
    // The capture starts after the component is added, so the one expected error can only come
    // from the particle call.
    ErrorCapture cap;
    UpdateParticleCollisionBox();
    ASSERT_EQ(cap.errors().size(), 1u);
    EXPECT_EQ(cap.errors()[0].module, "src\\CollisionBoxComponent");
    EXPECT_EQ(cap.errors()[0].line, 108);
}

}  // namespace
