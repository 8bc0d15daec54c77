// The quadtree: splitting, midline classification, traversal and stale entries.
#include <gtest/gtest.h>

#include <algorithm>

#include "main/GameSubsystems.h"
#include "physics/Collision.h"
#include "ErrorCapture.h"
#include "physics/Quadtree.h"
#include "WorldFixture.h"

namespace {

// Checks how the quadtree files objects and what its queries return, with places chosen so that
// each outcome can be worked out by hand. The tests make objects through the world fixture, file
// them singly with QuadtreeInsert or together with RebuildQuadtree, then read the nodes or run a
// query. The tree is state shared between tests, so SetUp empties it. A filed entry does not
// follow its object, so after a move the transform has to be refreshed and the tree rebuilt before
// the two agree again.
class QuadtreeTest : public WorldFixture {
protected:
    // ClearQuadtree also drops the tree kept between rebuilds, so no test starts from another
    // one's nodes.
    void SetUp() override {
        WorldFixture::SetUp();
        InstallCollisionHooks();
        ClearQuadtree();
    }

    // Runs a query with a temporary w x h rectangle centred on (x, y) and nothing excluded. With
    // walkUp the lists of the start node's ancestors are searched too, otherwise just its own
    // subtree.
    static std::vector<GameObject*> Query(QuadtreeNode* start, double x, double y, double w, double h, bool walkUp) {
        GameObject probe;
        probe.Position = {x, y};
        probe.Scale = {w, h};
        probe.Collidable = true;
        // The query reads the collision corners, which have to be worked out from the position and
        // scale first.
        RefreshTransform(&probe, true);
        std::vector<GameObject*> out;
        QuadtreeQuery(start, probe.CollisionCorners, CollisionType::Rectangle, nullptr, nullptr, out, walkUp);
        return out;
    }

    static bool Contains(const std::vector<GameObject*>& list, const GameObject* o) {
        return std::find(list.begin(), list.end(), o) != list.end();
    }
};

TEST_F(QuadtreeTest, TheEleventhObjectSplitsTheLeaf) {
    QuadtreeNode* root = QuadtreeRoot();
    std::vector<GameObject*> objects;
    const double xs[] = {100, 200, -100, -200, 100, -100, 300, -300, 400, 0};
    const double ys[] = {100, 100, 100, -100, -100, -200, 300, 300, -400, 50};  // the last one straddles x = 0
    for (int i = 0; i < 10; ++i) {
        objects.push_back(MakeObject(xs[i], ys[i], 10, 10));
        QuadtreeInsert(root, objects.back());
    }
    // Ten objects still fit in one leaf; the split comes with the insert that exceeds ten.
    EXPECT_FALSE(root->HasChildren());
    EXPECT_EQ(root->count, 10u);

    objects.push_back(MakeObject(500, 500, 10, 10));
    QuadtreeInsert(root, objects.back());
    ASSERT_TRUE(root->HasChildren());
    // objects[9] spans x from -5 to 5, so neither side can hold it and it stays behind when the
    // other ten move down.
    EXPECT_EQ(QuadtreeNodeObjects(root), std::vector<GameObject*>{objects[9]});
    EXPECT_EQ(root->children[3]->count, 4u);  // top right
    EXPECT_EQ(root->children[2]->count, 2u);  // top left
    EXPECT_EQ(root->children[1]->count, 2u);  // bottom left
    EXPECT_EQ(root->children[0]->count, 2u);  // bottom right
    // Insertion order is kept in the children.
    EXPECT_EQ(QuadtreeNodeObjects(root->children[3]),
              (std::vector<GameObject*>{objects[0], objects[1], objects[6], objects[10]}));
    EXPECT_EQ(root->children[0]->depth, 1);
    EXPECT_EQ(root->children[0]->parent, root);
    // Corner 3 is the bottom left one: the bottom right child begins at the vertical midline and
    // reaches down to the root's lower edge.
    EXPECT_DOUBLE_EQ(root->children[0]->corners[3].x, 0.0);
    EXPECT_DOUBLE_EQ(root->children[0]->corners[3].y, -1500.0);
}

TEST_F(QuadtreeTest, MidlineObjectsStayAtTheRoot) {
    QuadtreeNode* root = QuadtreeRoot();
    // Twenty objects split the root beforehand, so the two below stay there because of their place
    // and not because the root is still a leaf.
    for (int i = 0; i < 20; ++i) QuadtreeInsert(root, MakeObject(100 + 10 * i, 100, 5, 5));
    GameObject* onVertical = MakeObject(0, 700, 4, 4);
    GameObject* touching = MakeObject(2, -700, 4, 4);  // minX exactly 0
    QuadtreeInsert(root, onVertical);
    QuadtreeInsert(root, touching);
    EXPECT_EQ(QuadrantOf(root, onVertical), -1);
    // -1 means that no quadrant takes the object. This one spans x from 0 to 4, and touching the
    // midline already counts as crossing it.
    EXPECT_EQ(QuadrantOf(root, touching), -1);
    EXPECT_TRUE(Contains(QuadtreeNodeObjects(root), onVertical));
    EXPECT_TRUE(Contains(QuadtreeNodeObjects(root), touching));
}

TEST_F(QuadtreeTest, ObjectsOutsideTheRootAreStillFound) {
    for (int i = 0; i < 30; ++i) MakeObject(-1000 + 50 * i, -1000, 5, 5);
    GameObject* far = MakeObject(5000, 20, 10, 10);
    RebuildQuadtree();
    GameObject probe;
    // The probe spans x from 5002 to 5004 and the far object from 4995 to 5005, so they overlap
    // well away from the other thirty.
    probe.Position = {5003, 20};
    probe.Scale = {2, 2};
    probe.Collidable = true;
    RefreshTransform(&probe, true);
    std::vector<GameObject*> out;
    QuadtreeQuery(QueryStartNode(&probe), probe.CollisionCorners, CollisionType::Rectangle, nullptr, nullptr, out,
                  true);
    EXPECT_EQ(out, std::vector<GameObject*>{far});
}

TEST_F(QuadtreeTest, QueriesWalkTheSubtreeAndTheAncestors) {
    for (int i = 0; i < 40; ++i) MakeObject(400 + 5 * (i % 8), 400 + 5 * (i / 8), 2, 2);
    GameObject* large = MakeObject(0, 0, 2000, 2000);  // straddles both midlines
    GameObject* small = MakeObject(410.5, 410.5, 0.5, 0.5);
    RebuildQuadtree();
    QuadtreeNode* smallNode = DeepestNode(QuadtreeRoot(), small);
    // Guards the two parent steps below and their meaning: at depth 3 the grandparent is at depth
    // 1, so the root lies outside its subtree. At depth 2 the grandparent would be the root
    // itself, and the query without walkUp would find the large object.
    ASSERT_GE(smallNode->depth, 3);
    EXPECT_TRUE(Contains(QuadtreeNodeObjects(QuadtreeRoot()), large));

    // From a node above the small object's: its subtree is searched.
    QuadtreeNode* above = smallNode->parent->parent;
    auto hits = Query(above, 410.5, 410.5, 1, 1, true);
    EXPECT_TRUE(Contains(hits, small));
    EXPECT_TRUE(Contains(hits, large));
    // Children come first, the ancestors' lists last.
    EXPECT_EQ(hits.back(), large);
    EXPECT_FALSE(Contains(Query(above, 410.5, 410.5, 1, 1, false), large));
}

TEST_F(QuadtreeTest, StaleEntriesLiveUntilTheNextRebuild) {
    for (int i = 0; i < 20; ++i) MakeObject(-500 + 50 * i, 600, 5, 5);
    GameObject* mover = MakeObject(500, 500, 5, 5);
    RebuildQuadtree();
    // The move goes from the top right to the bottom left. The transform is refreshed before the
    // removal, so the removal goes by the new place and misses the old entry.
    mover->Position = {-500, -500};
    RefreshTransform(mover, false);
    QuadtreeRemove(mover);  // looks in the new quadrant, the old entry stays
    QuadtreeInsert(QuadtreeRoot(), mover);
    auto everywhere = Query(QuadtreeRoot(), 0, 0, 4000, 4000, true);
    // A query does not merge duplicates: both entries lead to the same object, which is tested at
    // its present place and reported twice.
    EXPECT_EQ(std::count(everywhere.begin(), everywhere.end(), mover), 2);
    RebuildQuadtree();
    everywhere = Query(QuadtreeRoot(), 0, 0, 4000, 4000, true);
    EXPECT_EQ(std::count(everywhere.begin(), everywhere.end(), mover), 1);
    // The twenty objects of the row plus the mover, each filed once.
    EXPECT_EQ(everywhere.size(), 21u);
}

TEST_F(QuadtreeTest, DepthFiveNodesNeverSplit) {
    std::vector<GameObject*> crowd;
    // The crowd spans x from 9.75 to 69.25 and y from 9.75 to 10.25, so no midline on the way down
    // parts it and all 60 reach the same node, far over the ten a leaf otherwise holds.
    for (int i = 0; i < 60; ++i) crowd.push_back(MakeObject(10 + i, 10, 0.5, 0.5));
    RebuildQuadtree();
    QuadtreeNode* node = DeepestNode(QuadtreeRoot(), crowd[0]);
    EXPECT_EQ(node->depth, 5);
    EXPECT_FALSE(node->HasChildren());
    EXPECT_EQ(node->count, 60u);
}

TEST_F(QuadtreeTest, DestroyedAndExcludedObjectsAreSkipped) {
    GameObject* a = MakeObject(0, 0, 2, 2);
    GameObject* b = MakeObject(0.5, 0, 2, 2);
    GameObject* c = MakeObject(-0.5, 0, 2, 2);
    RebuildQuadtree();
    // Destroyed after the rebuild, when the tree had already been filled with it. All three
    // overlap at the origin, so just the exclusion of a and the destruction of c can keep them out
    // of the result.
    DestroyObject(c);
    std::vector<GameObject*> out;
    QuadtreeQuery(QuadtreeRoot(), a->CollisionCorners, CollisionType::Rectangle, a, nullptr, out, true);
    EXPECT_EQ(out, std::vector<GameObject*>{b});
}

TEST_F(QuadtreeTest, NonRectanglesReportAndStayPut) {
    // With the oval this makes thirteen objects, enough for a split, which is when the shape gets
    // classified. As a rectangle the oval would fit the top right quadrant.
    for (int i = 0; i < 12; ++i) MakeObject(100 + 10 * i, 100, 5, 5);
    GameObject* oval = MakeObject(300, 300, 5, 5);
    oval->CollisionType = CollisionType::Oval;
    ErrorCapture cap;
    RebuildQuadtree();
    EXPECT_TRUE(cap.Has("Did not account for this Collision Type.", "src\\Quadtree", 223));
    EXPECT_TRUE(Contains(QuadtreeNodeObjects(QuadtreeRoot()), oval));
}

// A misspelt shape is met every frame by the tree, the pair tests and the
// transform; each says so once for that object until the next load, and a
// second such object gets its own lines.
TEST_F(QuadtreeTest, MisspeltShapeIsReportedOncePerObjectUntilTheNextLoad) {
    for (int i = 0; i < 12; ++i) MakeObject(100 + 10 * i, 100, 5, 5);
    // Gives the object a value that names no shape, so each switch over the type falls through to
    // its report.
    auto misspell = [](GameObject* o) { o->CollisionType = static_cast<CollisionType>(-1); };
    GameObject* first = MakeObject(300, 300, 5, 5);
    GameObject* second = MakeObject(320, 300, 5, 5);
    misspell(first);
    misspell(second);
    const Vec2d probe[4] = {{300, 300}, {300, 300}, {300, 300}, {300, 300}};
    // Each simulated frame passes both objects through the rebuild, the pair test and the
    // transform. The pointers are captured by reference, so the later call works on the objects
    // made after the release.
    auto frames = [&](int count) {
        for (int frame = 0; frame < count; ++frame) {
            RebuildQuadtree();
            for (GameObject* o : {first, second}) {
                ShapeTest(probe, CollisionType::Rectangle, o);
                RefreshTransform(o, true);
            }
        }
    };
    ErrorCapture cap;
    frames(200);
    EXPECT_EQ(cap.Count("Did not account for this Collision Type."), 4);  // tree and pair test, each object
    EXPECT_EQ(cap.Count("Did not account for this collision type"), 2);   // the transform, each object
    cap.Clear();
    // Stands for the next load. The old pointers are dead from here on and are replaced before
    // frames runs again.
    ReleaseAllObjects();
    for (int i = 0; i < 12; ++i) MakeObject(100 + 10 * i, 100, 5, 5);  // the tree splits again
    first = MakeObject(300, 300, 5, 5);
    second = MakeObject(0, 0, 1, 1);
    misspell(first);
    frames(50);
    // Just the first object is misspelt this time: one line from the tree and one from the pair
    // test.
    EXPECT_EQ(cap.Count("Did not account for this Collision Type."), 2);
    EXPECT_EQ(cap.Count("Did not account for this collision type"), 1);
}

}  // namespace

// The tree as a list of (depth, objects) per node, depth first, children in
// index order: two trees with the same list answer every query alike.
std::vector<std::pair<int, std::vector<GameObject*>>> TreeShape(const QuadtreeNode* node) {
    // The depths make the flat list unambiguous, since a node with children is followed by their
    // subtrees in a fixed order. A leaf gives a single entry.
    std::vector<std::pair<int, std::vector<GameObject*>>> shape{{node->depth, QuadtreeNodeObjects(node)}};
    if (node->HasChildren()) {
        for (const QuadtreeNode* c : node->children) {
            auto sub = TreeShape(c);
            shape.insert(shape.end(), sub.begin(), sub.end());
        }
    }
    return shape;
}

// Every frame's rebuild, which starts from the kept tree of unchanged
// scenery, must equal a rebuild from nothing, whatever changed: scenery
// moved, hidden, destroyed or made, movers moving, a mover's probe left in
// the tree.
TEST_F(QuadtreeTest, EachRebuildEqualsAFullRebuildWhateverChanged) {
    // Scenery on the back layers, then movers, then more scenery in front.
    std::vector<GameObject*> scenery;
    for (int i = 0; i < 300; ++i)
        scenery.push_back(MakeObject(-600 + 4.0 * i, (i % 7) * 9.0, 3, 3, Layer::Background1));
    std::vector<GameObject*> movers;
    for (int i = 0; i < 20; ++i) {
        movers.push_back(MakeObject(-300 + 30.0 * i, 20, 2, 2, Layer::NormalLayerFront));
        AddComponent(movers.back(), ComponentType::Physics);
    }
    for (int i = 0; i < 100; ++i) scenery.push_back(MakeObject(-200 + 4.0 * i, -40, 3, 3, Layer::Foreground1));

    // Builds the tree twice from the same objects, first on top of the kept tree and then from
    // nothing, and compares them node by node. The full tree is left in place as the start for the
    // next step.
    auto expectFullRebuildShape = [&](const char* step) {
        RebuildQuadtree();
        const auto incremental = TreeShape(QuadtreeRoot());
        ClearQuadtree();  // forgets the kept tree
        RebuildQuadtree();
        EXPECT_EQ(incremental, TreeShape(QuadtreeRoot())) << step;
    };
    // Each step is a captureless function that gets the scenery, the movers and a number counting
    // up from 1. In the second step f is 2, so the movers shift by 3.
    const struct Step {
        const char* name;
        void (*change)(std::vector<GameObject*>&, std::vector<GameObject*>&, int);
    } steps[] = {
        {"nothing changed", [](auto&, auto&, int) {}},
        {"movers moved", [](auto&, auto& m, int f) {
             for (GameObject* o : m) {
                 o->Position.x += 1.5 * f;
                 RefreshTransform(o, true);
             }
         }},
        {"a back tile moved", [](auto& s, auto&, int f) {
             s[10]->Position.y += 100 + f;
             RefreshTransform(s[10], true);
         }},
        {"a back tile hidden", [](auto& s, auto&, int) { s[20]->Ghost = true; }},
        {"a back tile shown again", [](auto& s, auto&, int) { s[20]->Ghost = false; }},
        {"a back tile destroyed", [](auto& s, auto&, int) {
             // The destroyed tile's pointer stays in the list so that the later indices hold; no
             // later step may use s[30].
             QueueDestroy(s[30]);
             EndFrames(1);
         }},
        {"a back tile made", [](auto& s, auto&, int) { s.push_back(MakeObject(5, 5, 3, 3, Layer::Background1)); }},
        {"a probe left filed", [](auto&, auto& m, int) { QuadtreeInsert(QuadtreeRoot(), m[0]); }},
        {"a front tile moved", [](auto& s, auto&, int f) {
             // Index 350 lies in the second batch, the Foreground1 tiles, which start at 300.
             s[350]->Position.x -= 7 + f;
             RefreshTransform(s[350], true);
         }},
    };
    // Gives the first step a kept tree to start from.
    RebuildQuadtree();
    int frame = 0;
    for (const Step& step : steps) {
        for (int repeat = 0; repeat < 3; ++repeat) {  // the change, then frames after it
            if (repeat == 0) step.change(scenery, movers, ++frame);
            expectFullRebuildShape(step.name);
        }
    }
}
