// Object table, layer pools, deferred work and transforms.

#include <cmath>
#include <numbers>

#include "objects/ArchTypeComponent.h"
#include "render/Draw.h"
#include "ErrorCapture.h"
#include "GlContext.h"
#include "base/GameFlags.h"
#include "objects/ObjectHooks.h"
#include "WorldFixture.h"

namespace {

// Tests for the object table, the per-layer pools, the end-of-frame queues and the transform code,
// all reached through global state such as ObjectTable, LayerPools and the hooks behind
// ObjectCalls(). A test makes objects with MakeObject or MakeWithId, queues work on them, then
// calls EndFrames to run that work, so nearly every check depends on which calls came before it.
// Hooks that a test replaces are reset before the base teardown, which therefore no longer runs
// the test's own lambdas.
class ObjectTest : public WorldFixture {
protected:
    void TearDown() override {
        ResetObjectHooks();
        WorldFixture::TearDown();
    }
};

// The true ahead of requestedId asks for that exact identifier. When it cannot be had, creation
// still succeeds under another one, so callers must read Id from the result.
GameObject* MakeWithId(int requestedId, Layer layer = Layer::NormalLayerFront) {
    return CreateObject(Texture::BoundingBoxRectangle, layer, 0, CollisionType::Rectangle, true, requestedId,
                        CollisionLayer::Not_Specified, 0, 0, 1, 1, 1, 1, 1, 1, 0);
}

TEST_F(ObjectTest, IdentifiersAreReusedLowestFirst) {
    GameObject* a = MakeObject(0, 0);
    GameObject* b = MakeObject(0, 0);
    GameObject* c = MakeObject(0, 0);
    EXPECT_EQ(a->Id, 0);
    EXPECT_EQ(b->Id, 1);
    EXPECT_EQ(c->Id, 2);
    DestroyObject(b);
    EXPECT_EQ(GetObject(1), nullptr);
    EXPECT_EQ(LiveObjectCount, 2);
    // Identifiers are shared by all layers, so an Enemy object takes the 1 that an object on
    // another layer gave up.
    EXPECT_EQ(MakeObject(0, 0, 1, 1, Layer::Enemy)->Id, 1);
    EXPECT_EQ(LiveObjectCount, 3);
}

TEST_F(ObjectTest, RequestedIdentifierBeyondTheTableGrowsIt) {
    for (int i = 0; i < 3; ++i) MakeObject(0, 0);
    // Identifiers 0 to 2 are in use, so asking for 10 stretches the table to 11 entries and leaves
    // 3 to 9 as null gaps.
    GameObject* far = MakeWithId(10);
    EXPECT_EQ(far->Id, 10);
    ASSERT_EQ(ObjectTable.size(), 11u);
    for (int id = 3; id < 10; ++id) EXPECT_EQ(GetObject(id), nullptr) << id;
    EXPECT_EQ(GetObject(10), far);
    // The gaps are filled from the bottom before the table grows again: 3, then 4. That makes 3 +
    // 1 + 2 = 6 live objects.
    EXPECT_EQ(MakeObject(0, 0)->Id, 3);
    EXPECT_EQ(MakeObject(0, 0)->Id, 4);
    EXPECT_EQ(LiveObjectCount, 6);
}

TEST_F(ObjectTest, RequestedIdentifierInUseFallsBackToLowestFree) {
    MakeObject(0, 0);
    GameObject* b = MakeObject(0, 0);
    MakeObject(0, 0);
    DestroyObject(b);
    ErrorCapture errors;
    // 0 and 2 are live and 1 is free, so the request for 2 is reported and falls back to 1.
    GameObject* taken = MakeWithId(2);
    EXPECT_EQ(errors.Count("Requested ID was not free!"), 1);
    EXPECT_TRUE(errors.Has("Requested ID was not free!", "src\\Object", 161));
    EXPECT_EQ(taken->Id, 1);

    // The clone asks for 0, which is in use, and with 0 to 2 now all taken the lowest free
    // identifier is 3. The line number in the report tells this path from the one in creation.
    GameObject* clone = CloneObject(taken, true, 0, -1, -1);
    EXPECT_TRUE(errors.Has("Requested ID was not free!", "src\\Object", 295));
    EXPECT_EQ(clone->Id, 3);
}

TEST_F(ObjectTest, UnusableRequestedIdentifiersFallBack) {
    ErrorCapture errors;
    EXPECT_EQ(MakeWithId(-4)->Id, 0);
    EXPECT_EQ(MakeWithId(2000000000)->Id, 1);  // a corrupt level file
    EXPECT_EQ(errors.Count("Requested ID was not free!"), 2);
    // The huge request must be turned down before the table is resized. Two entries show that
    // neither bad number made it grow.
    EXPECT_EQ(ObjectTable.size(), 2u);
}

TEST_F(ObjectTest, GetObjectRejectsOutOfRangeAndFreeIdentifiers) {
    MakeObject(0, 0);
    EXPECT_EQ(GetObject(-1), nullptr);
    EXPECT_EQ(GetObject(1), nullptr);
    EXPECT_EQ(GetObject(1000), nullptr);
    EXPECT_NE(GetObject(0), nullptr);
}

TEST_F(ObjectTest, DestroyedRecordIsReusedByItsLayer) {
    GameObject* a = MakeObject(1, 2);
    AddComponent(a, ComponentType::ArchType);
    const int oldId = a->Id;
    DestroyObject(a);
    // A pool index of -1 marks a dead record. The record stays allocated in its slot, which is why
    // the old pointer can still be read here.
    EXPECT_EQ(a->PoolIndex, -1);
    EXPECT_TRUE(a->Components.empty());
    EXPECT_EQ(GetObject(oldId), nullptr);

    // Freed identifiers can go to any layer, but a freed record goes only to an object of its own
    // layer.
    GameObject* other = MakeObject(0, 0, 1, 1, Layer::Enemy);
    EXPECT_NE(other, a);
    GameObject* again = MakeObject(7, 8);
    EXPECT_EQ(again, a);
    EXPECT_EQ(again->PoolIndex, 0);
    EXPECT_DOUBLE_EQ(again->Position.x, 7);
    EXPECT_EQ(LayerPools[EnumValue(Layer::NormalLayerFront)].size(), 1u);
}

TEST_F(ObjectTest, LowestFreeSlotIsTakenFirst) {
    GameObject* s[4];
    for (auto& o : s) o = MakeObject(0, 0);
    // Freed in the order 2, 0 but handed out as 0, 2: the slot index decides, not which record
    // died last. Only when no slot is free does the pool append, giving index 4.
    DestroyObject(s[2]);
    DestroyObject(s[0]);
    EXPECT_EQ(MakeObject(0, 0), s[0]);
    EXPECT_EQ(MakeObject(0, 0), s[2]);
    GameObject* fresh = MakeObject(0, 0);
    EXPECT_EQ(fresh->PoolIndex, 4);
}

TEST_F(ObjectTest, ReusedRecordDoesNotInheritGhostOrCollisionBox) {
    GameObject* a = MakeObject(0, 0);
    // These flags are not arguments of the creation call below, so a reused record would keep them
    // unless creation clears them.
    a->Ghost = true;
    a->HasCollisionBox = true;
    a->Networked = true;
    DestroyObject(a);
    GameObject* b = CreateObject(Texture::BoundingBoxRectangle, Layer::NormalLayerFront, 0, CollisionType::Rectangle,
                                 false, 0, CollisionLayer::Environment, 0, 0, 2, 3, 1, 1, 1, 1, 0.5);
    ASSERT_EQ(a, b);
    EXPECT_FALSE(b->Ghost);
    EXPECT_FALSE(b->HasCollisionBox);
    EXPECT_FALSE(b->Networked);
    EXPECT_TRUE(b->Collidable);
    EXPECT_FALSE(b->Moved);
    EXPECT_EQ(b->CollisionLayer, CollisionLayer::Environment);
    // Without a collision box of its own, the object's collision size and rotation come from its
    // scale (2, 3) and rotation 0.5.
    EXPECT_DOUBLE_EQ(b->CollisionSize.y, 3);
    EXPECT_DOUBLE_EQ(b->CollisionRotation, 0.5);
}

TEST_F(ObjectTest, QueuedDestructionWaitsForTheEndOfFrameAndThePause) {
    GameObject* a = MakeObject(0, 0);
    QueueDestroy(a);
    GamePaused = true;
    // A paused frame leaves the queue as it is, so the destruction is delayed rather than lost.
    EndFrames(3);
    EXPECT_EQ(GetObject(0), a);
    GamePaused = false;
    EndFrames(1);
    EXPECT_EQ(GetObject(0), nullptr);
    EXPECT_TRUE(DestructionQueue.empty());
}

TEST_F(ObjectTest, TimedDestructionsExpiringTogetherRunOnConsecutiveFrames) {
    GameObject* a = MakeObject(0, 0);
    GameObject* b = MakeObject(0, 0);
    DestroyAfter(a, 0.05f);
    DestroyAfter(b, 0.05f);
    // Two steps of 0.02 leave 0.01 of the 0.05 seconds, so the next frame is the one on which the
    // first entry runs out.
    EndFrames(2, 0.02f);
    EXPECT_NE(GetObject(0), nullptr);
    EndFrames(1, 0.02f);  // both reach zero; only the first goes
    EXPECT_EQ(GetObject(0), nullptr);
    EXPECT_NE(GetObject(1), nullptr);
    EndFrames(1, 0.02f);
    EXPECT_EQ(GetObject(1), nullptr);
    EXPECT_TRUE(TimedDestructions.empty());
}

TEST_F(ObjectTest, EntriesBehindAnExpiredOneAreNotDecremented) {
    GameObject* a = MakeObject(0, 0);
    GameObject* b = MakeObject(0, 0);
    DestroyAfter(a, 0.01f);
    DestroyAfter(b, 1.0f);
    EndFrames(1, 0.5f);
    ASSERT_EQ(TimedDestructions.size(), 1u);
    // The entry for a expires and ends the pass over the list, so b still has its full 1.0 and not
    // 0.5. An entry can therefore live longer than the time it was given.
    EXPECT_FLOAT_EQ(TimedDestructions[0].secondsLeft, 1.0f);
    // Timers stand still during a pause as well, even over 2.5 seconds of frames.
    GamePaused = true;
    EndFrames(5, 0.5f);
    EXPECT_FLOAT_EQ(TimedDestructions[0].secondsLeft, 1.0f);
}

TEST_F(ObjectTest, ImmediateDestructionRemovesItsTimedEntry) {
    GameObject* a = MakeObject(0, 0);
    GameObject* b = MakeObject(0, 0);
    DestroyAfter(a, 5.0f);
    DestroyAfter(b, 5.0f);
    DestroyAfter(a, 6.0f);
    // The list holds a, b, a. Only the first entry for a is removed, and the others keep their
    // order.
    DestroyObject(a);
    ASSERT_EQ(TimedDestructions.size(), 2u);
    EXPECT_EQ(TimedDestructions[0].object, b);
    EXPECT_EQ(TimedDestructions[1].object, a);
}

TEST_F(ObjectTest, QueuedCloneIsTheSnapshotUntilTheEndOfFrame) {
    GameObject* source = MakeObject(3, 4, 2, 2);
    source->HasCollisionBox = true;
    source->CollisionSize = {1, 1};
    GameObject* snapshot = QueueCloneWithId(source);
    // Read the identifier now: the snapshot answers to it only until the end of the frame, when a
    // pooled object takes its place.
    const int id = snapshot->Id;
    EXPECT_EQ(id, 1);
    EXPECT_EQ(GetObject(id), snapshot);
    // The snapshot is in the table but in no layer pool, hence the -1.
    EXPECT_EQ(snapshot->PoolIndex, -1);
    EXPECT_EQ(MakeObject(0, 0)->Id, 2);  // the reserved identifier stays taken

    EndFrames(1);
    GameObject* clone = GetObject(id);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone, source);
    EXPECT_GE(clone->PoolIndex, 0);
    EXPECT_EQ(clone->Id, id);
    EXPECT_DOUBLE_EQ(clone->Position.x, 3);
    EXPECT_TRUE(clone->HasCollisionBox);
    // The corner comes from the copied collision box: 3 + 1 / 2 = 3.5. The scale of 2 would have
    // given 4.
    EXPECT_DOUBLE_EQ(clone->CollisionCorners[0].x, 3.5);
    EXPECT_EQ(LiveObjectCount, 3);
    EXPECT_TRUE(CloneQueue.empty());
}

TEST_F(ObjectTest, QueuedCloneKeepsItsDataWhenTheSourceDiesThatFrame) {
    GameObject* source = MakeObject(0, 0);
    ComponentRecord* link = AddComponent(source, ComponentType::ArchType);
    // A marker value that shows whether the component data was copied when the clone was queued or
    // read from the source later.
    static_cast<ArchTypeData*>(link->data)->selfId = 42;
    GameObject* snapshot = QueueCloneWithId(source);
    const int id = snapshot->Id;
    QueueDestroy(source);
    DestroyObject(source);
    // By the end of the frame the source pointer leads to a different object, so the clone can
    // only be built from the snapshot.
    MakeObject(9, 9);  // reuses the source's record
    EndFrames(1);
    auto* copied = GetComponentData<ArchTypeData>(GetObject(id), ComponentType::ArchType);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->selfId, 42);
}

TEST_F(ObjectTest, RecreateKeepsTheIdentifier) {
    MakeObject(0, 0);
    GameObject* a = MakeObject(5, 6, 2, 3);
    AddComponent(a, ComponentType::ArchType);
    QueueRecreate(a);
    EndFrames(1);
    GameObject* fresh = GetObject(1);
    ASSERT_NE(fresh, nullptr);
    // A different record means the replacement took its slot while the old object still held its
    // own; otherwise the lowest free slot, the old one, would have been reused.
    EXPECT_NE(fresh, a);
    EXPECT_EQ(a->PoolIndex, -1);
    EXPECT_TRUE(a->Components.empty());
    EXPECT_DOUBLE_EQ(fresh->Position.y, 6);
    EXPECT_NE(FindComponent(fresh, ComponentType::ArchType, 1), nullptr);
    EXPECT_EQ(LiveObjectCount, 2);
}

TEST_F(ObjectTest, RecreatingAnObjectDestroyedThatFrameDoesNothing) {
    GameObject* a = MakeObject(0, 0);
    QueueDestroy(a);
    // Destruction must win over recreation, and the second request for the same object must be
    // harmless too. Otherwise a new object would appear under identifier 0.
    QueueRecreate(a);
    QueueRecreate(a);
    EndFrames(1);
    EXPECT_EQ(GetObject(0), nullptr);
    EXPECT_EQ(LiveObjectCount, 0);
}

TEST_F(ObjectTest, CornersFollowTheUnitSquareOrder) {
    GameObject* o = MakeObject(10, 5, 2, 1);
    // The order is (+,+), (-,+), (+,-), (-,-) around the centre, with half extents 1 and 0.5 from
    // the scale (2, 1).
    const Vec2d expected[4] = {{11, 5.5}, {9, 5.5}, {11, 4.5}, {9, 4.5}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(o->CollisionCorners[i].x, expected[i].x) << i;
        EXPECT_DOUBLE_EQ(o->CollisionCorners[i].y, expected[i].y) << i;
    }
    o->Rotation = std::numbers::pi / 2;
    RefreshTransform(o, false);
    EXPECT_NEAR(o->CollisionCorners[0].x, 9.5, 1e-12);  // (+1, +0.5) turned a quarter
    EXPECT_NEAR(o->CollisionCorners[0].y, 6.0, 1e-12);
    // Vertices start at the top left, unlike the corners: (-1, 0.5) turned a quarter is (-0.5,
    // -1), giving (9.5, 4).
    EXPECT_NEAR(o->VertexData[0].x, 9.5, 1e-12);  // unit quad (-0.5, 0.5) scaled and turned
    EXPECT_NEAR(o->VertexData[0].y, 4.0, 1e-12);

    o->HasCollisionBox = true;
    // The offset is not turned with the object, which is still rotated here. The box centre is
    // (10, 7), and corner 3 lies 2 left and 2 below it, at (8, 5).
    o->CollisionOffset = {0, 2};
    o->CollisionSize = {4, 4};
    o->CollisionRotation = 0;
    RefreshTransform(o, true);
    EXPECT_DOUBLE_EQ(o->CollisionCorners[3].x, 8);
    EXPECT_DOUBLE_EQ(o->CollisionCorners[3].y, 5);
}

TEST_F(ObjectTest, CornersAreKeptForOtherShapesAndScreenFixedGhosts) {
    GameObject* o = MakeObject(0, 0);
    // An unhandled shape is reported and its corners stay where they were, at 0.5 around the
    // origin, although the object moved to 50.
    o->CollisionType = CollisionType::Oval;
    o->Position = {50, 50};
    ErrorCapture errors;
    RefreshTransform(o, false);
    EXPECT_TRUE(errors.Has("Did not account for this collision type", "src\\Draw", 840));
    EXPECT_DOUBLE_EQ(o->CollisionCorners[0].x, 0.5);

    GameObject* hud = MakeObject(0, 0, 1, 1, Layer::Hud1);
    // A ghost on a screen-fixed layer skips the corner update without a report. A ghost on a world
    // layer, below, still gets one: 20 + 0.5.
    hud->Ghost = true;
    hud->Position = {20, 0};
    RefreshTransform(hud, false);
    EXPECT_DOUBLE_EQ(hud->CollisionCorners[0].x, 0.5);

    GameObject* world = MakeObject(0, 0);
    world->Ghost = true;
    world->Position = {20, 0};
    RefreshTransform(world, false);
    EXPECT_DOUBLE_EQ(world->CollisionCorners[0].x, 20.5);
    EXPECT_EQ(errors.Count("Did not account for this collision type"), 1);
}

TEST_F(ObjectTest, TextureCoordinatesSelectTheFrameCell) {
    ObjectCalls().frameGridOf = [](Texture, std::uint32_t* columns, std::uint32_t* rows) {
        *columns = 4;
        *rows = 2;
    };
    GameObject* o = MakeObject(0, 0);
    // In a grid of 4 by 2, column 5 % 4 = 1 spans u from 0.25 to 0.5, and row 5 / 4 = 1 spans v
    // from 0.5 to 1.
    o->AnimationFrame = 5;  // column 1, row 1
    RefreshTransform(o, false);
    EXPECT_DOUBLE_EQ(o->VertexData[0].u, 0.25);
    EXPECT_DOUBLE_EQ(o->VertexData[0].v, 0.5);
    EXPECT_DOUBLE_EQ(o->VertexData[2].u, 0.5);
    EXPECT_DOUBLE_EQ(o->VertexData[2].v, 1.0);
    o->AnimationFrame = 0;
    // Passing true refreshes the corners but leaves the texture coordinates alone, so u stays at
    // 0.25 although frame 0 starts at 0.
    RefreshTransform(o, true);
    EXPECT_DOUBLE_EQ(o->VertexData[0].u, 0.25);
}

TEST_F(ObjectTest, CreationLoadsAMissingTexture) {
    // Static because the hook lambdas capture nothing, and reset by hand because a static keeps
    // its value if the test is repeated in one process.
    static int loads;
    loads = 0;
    ObjectCalls().isTextureLoaded = [](Texture) { return false; };
    ObjectCalls().loadTexture = [](Texture) { ++loads; };
    MakeObject(0, 0);
    EXPECT_GE(loads, 1);
}

// A camera on the world layers whose extended view spans x in [-10, 10], y in [-5, 5].
bool TestCamera(Layer layer, Vec2d corners[4]) {
    // False means that the layer has no camera, and the corners are left unwritten. The order used
    // below runs around the rectangle from the top left.
    if (IsScreenFixedLayer(layer)) return false;
    corners[0] = {-10, 5};
    corners[1] = {10, 5};
    corners[2] = {10, -5};
    corners[3] = {-10, -5};
    return true;
}

TEST_F(ObjectTest, OnScreenTestUsesTheLayerCameraWithAMargin) {
    GameObject* hud = MakeObject(500, 500, 1, 1, Layer::Hud2);
    EXPECT_TRUE(IsOnScreen(hud));  // no camera on the layer
    ObjectCalls().extendedViewCorners = TestCamera;
    EXPECT_TRUE(IsOnScreen(hud));

    struct Case {
        double x, y, scale;
        bool onScreen;
    };
    // The margin is the full scale, not half of it: with scale 2 the limit in x is 10 + 2 = 12, so
    // 11.5 passes and 12.5 fails. The y scale is 1, yet the x scale also widens the limit in y to
    // 5 + 2 = 7.
    const Case cases[] = {{0, 0, 1, true}, {11.5, 0, 2, true}, {12.5, 0, 2, false}, {0, -6.5, 2, true},
                          {0, 7.5, 2, false}, {-12.5, 0, -2, false}};
    for (const Case& c : cases) {
        GameObject* o = MakeObject(c.x, c.y, c.scale, 1);
        EXPECT_EQ(IsOnScreen(o), c.onScreen) << c.x << "," << c.y;
    }
    GameObject* boxed = MakeObject(11.5, 0, 2, 2);
    boxed->HasCollisionBox = true;
    // With a collision box the limit is 10 + 2 / 2 = 11, so the same 11.5 that passed above is now
    // off screen.
    boxed->CollisionSize = {2, 2};  // half extent only
    EXPECT_FALSE(IsOnScreen(boxed));
}

TEST_F(ObjectTest, CameraViewTestHandsCornersInCollisionOrder) {
    static Vec2d seen[4];
    ObjectCalls().viewCorners = TestCamera;
    ObjectCalls().rectanglesOverlap = [](const Vec2d a[4], const Vec2d*) {
        for (int i = 0; i < 4; ++i) seen[i] = a[i];
        return true;
    };
    EXPECT_TRUE(TouchesCameraView(MakeObject(0, 0)));
    // The camera lists its corners around the rectangle, but the overlap test expects them row by
    // row, so they have to be reordered on the way.
    EXPECT_DOUBLE_EQ(seen[0].x, 10);  // top right first
    EXPECT_DOUBLE_EQ(seen[1].x, -10);
    EXPECT_DOUBLE_EQ(seen[3].y, -5);
    EXPECT_TRUE(TouchesCameraView(MakeObject(0, 0, 1, 1, Layer::Hud1)));
}

TEST_F(ObjectTest, ReleaseAllObjectsFreesEverythingAndForgetsQueues) {
    static int deletedBuffers, forgotten;
    deletedBuffers = forgotten = 0;
    ObjectCalls().deleteQuadBuffers = [](std::uint32_t, std::uint32_t) { ++deletedBuffers; };
    AddReleaseListener([] { ++forgotten; });
    // Adding 1 and 10 keeps the listeners apart: 11 is reached only if both ran, once each.
    AddReleaseListener([] { forgotten += 10; });
    GameObject* a = MakeObject(0, 0);
    MakeObject(0, 0, 1, 1, Layer::Background3);
    GameObject* dead = MakeObject(0, 0, 1, 1, Layer::Hud1);
    DestroyObject(dead);
    QueueCloneWithId(a);
    QueueDestroy(a);
    DestroyAfter(a, 1.0f);
    QueueRecreate(a);
    ReleaseAllObjects();
    // The destroyed object counts too, since its slot kept its buffers. The queued snapshot adds
    // none.
    EXPECT_EQ(deletedBuffers, 3);
    EXPECT_EQ(forgotten, 11);  // each listener once
    EXPECT_EQ(LiveObjectCount, 0);
    for (GameObject* entry : ObjectTable) EXPECT_EQ(entry, nullptr);
    for (const auto& pool : LayerPools) EXPECT_TRUE(pool.empty());
    EXPECT_TRUE(CloneQueue.empty() && DestructionQueue.empty() && TimedDestructions.empty() &&
                RecreationQueue.empty());
    // A frame after the release must find no queued work that still refers to the released
    // records.
    EndFrames(1);
    EXPECT_EQ(MakeObject(0, 0)->Id, 0);
}

TEST_F(ObjectTest, StaleRecordDoesNotFreeAnotherObjectsIdentifier) {
    GameObject* a = MakeObject(0, 0);
    DestroyObject(a);
    GameObject* b = MakeObject(0, 0, 1, 1, Layer::Enemy);  // takes identifier 0
    ASSERT_EQ(b->Id, 0);
    // The stale record once held identifier 0, which now belongs to b. Destroying it again must
    // neither clear that table entry nor lower the live count.
    DestroyObject(a);
    EXPECT_EQ(GetObject(0), b);
    EXPECT_EQ(LiveObjectCount, 1);
}

// Pool records own real GL buffers: made with the slot, kept while the slot
// is reused, deleted when the pools are released.
TEST_F(ObjectTest, PoolSlotsOwnTheirGlBuffers) {
    GlContext gl;
    if (!gl.Open(64, 64)) GTEST_SKIP() << gl.Error();
    // Set after the context is open and before the first object, because buffers are created along
    // with the slot.
    ObjectCalls().createQuadBuffers = [](std::uint32_t* vb, std::uint32_t* ib, QuadVertex data[4]) {
        CreateQuadBuffers(vb, ib, data);
    };
    ObjectCalls().deleteQuadBuffers = [](std::uint32_t vb, std::uint32_t ib) { DeleteQuadBuffers(vb, ib); };

    GameObject* a = MakeObject(0, 0);
    GameObject* b = MakeObject(0, 0, 1, 1, Layer::Enemy);
    const GLuint vertexBuffer = a->VertexBuffer;
    const GLuint indexBuffer = a->IndexBuffer;
    // OpenGL reports a name as a buffer only once it has been bound, so this shows more than that
    // a name was generated.
    ASSERT_TRUE(glIsBuffer(vertexBuffer));
    ASSERT_TRUE(glIsBuffer(indexBuffer));
    EXPECT_NE(vertexBuffer, b->VertexBuffer);
    GLint bytes = 0;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    // Four vertices of 32 bytes each.
    EXPECT_EQ(bytes, 128);
    // Filled with a value that the buffer should not hold, so a read that writes nothing cannot
    // pass.
    GLuint indices[4] = {9, 9, 9, 9};
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glGetBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, sizeof indices, indices);
    EXPECT_EQ(indices[0], 0u);
    EXPECT_EQ(indices[3], 3u);

    DestroyObject(a);
    GameObject* again = MakeObject(1, 1);
    ASSERT_EQ(again, a);
    // Destroying the object leaves the buffers with the slot, and its next user gets the same
    // names.
    EXPECT_EQ(again->VertexBuffer, vertexBuffer);

    // This has to happen while the local context is still alive, since deleting the buffers takes
    // GL calls.
    ReleaseAllObjects();
    EXPECT_FALSE(glIsBuffer(vertexBuffer));
    EXPECT_FALSE(glIsBuffer(indexBuffer));
    // An error flag stays set until it is read, so one check at the end also covers the earlier
    // calls.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
