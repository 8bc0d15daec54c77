#include "physics/Quadtree.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_set>

#include "physics/Collision.h"
#include "base/ErrorLog.h"
#include "objects/Component.h"
#include "objects/Object.h"
#include "physics/SimpleCollision.h"

namespace {

// A link in a node's list. Links are indices with -1 as the end, so they survive when the entry
// vector reallocates; a released entry uses next to chain the free list.
struct Entry {
    GameObject* object;
    int prev;
    int next;
};

// Nodes live in fixed-size chunks so that their addresses stay valid while
// the tree grows; a rebuild reuses the chunks.
constexpr int kChunkNodes = 256;

struct Storage {
    QuadtreeNode root;
    std::vector<std::unique_ptr<QuadtreeNode[]>> chunks;
    int usedNodes = 0;
    std::vector<Entry> entries;
    int freeEntry = -1;

    // The root's bounds are set once here and are kept when the tree is cleared.
    Storage() {
        const double e = kQuadtreeHalfExtent;
        SetBounds(root, -e, -e, 2 * e, 2 * e);
    }

    static void SetBounds(QuadtreeNode& n, double x, double y, double w, double h) {
        n.corners[0] = {x + w, y + h};
        n.corners[1] = {x, y + h};
        n.corners[2] = {x + w, y};
        n.corners[3] = {x, y};
        // Half the size plus the lower left corner: x = -10 with w = 20 gives 20 / 2 - 10 = 0.
        n.centre = {(n.corners[0].x - n.corners[1].x) / 2 + n.corners[3].x,
                    (n.corners[0].y - n.corners[2].y) / 2 + n.corners[3].y};
    }

    QuadtreeNode* NewNode() {
        int chunk = usedNodes / kChunkNodes;
        // With 300 nodes in use, the next one is slot 44 of chunk 1. A new chunk is allocated only
        // when the index runs past those already held.
        if (chunk == static_cast<int>(chunks.size())) chunks.emplace_back(new QuadtreeNode[kChunkNodes]);
        QuadtreeNode* n = &chunks[chunk][usedNodes % kChunkNodes];
        *n = QuadtreeNode{};
        ++usedNodes;
        return n;
    }

    int NewEntry(GameObject* object) {
        int i;
        // Released entries are used before the vector grows, the last released first.
        if (freeEntry != -1) {
            i = freeEntry;
            freeEntry = entries[i].next;
        } else {
            i = static_cast<int>(entries.size());
            entries.push_back({});
        }
        entries[i] = {object, -1, -1};
        return i;
    }

    // New entries go to the tail, so queries meet the objects of a node in insertion order.
    void Append(QuadtreeNode* n, GameObject* object) {
        int i = NewEntry(object);
        entries[i].prev = n->tail;
        if (n->tail != -1) entries[n->tail].next = i;
        else n->head = i;
        n->tail = i;
        ++n->count;
    }

    // Unlinks entry i from n and returns the entry that followed it.
    int Unlink(QuadtreeNode* n, int i) {
        Entry& e = entries[i];
        int next = e.next;
        if (e.prev != -1) entries[e.prev].next = e.next;
        else n->head = e.next;
        if (e.next != -1) entries[e.next].prev = e.prev;
        else n->tail = e.prev;
        --n->count;
        // Overwrites the link, which is why the following index was saved first.
        e.next = freeEntry;
        freeEntry = i;
        return next;
    }
};

Storage& Tree() {
    static Storage storage;
    return storage;
}

bool IsRectangle(const GameObject* object) {
    if (object->CollisionType == CollisionType::Rectangle) return true;
    ReportErrorOnceFor(object->Id, "Did not account for this Collision Type.", "src\\Quadtree", 223);
    return false;
}

// Strict midlines: an object touching one stays in the parent.
int QuadrantOfExtent(const QuadtreeNode* node, const CornerBounds& e) {
    const bool left = e.maxX < node->centre.x;
    const bool right = e.minX > node->centre.x;
    const bool below = e.maxY < node->centre.y;
    const bool above = e.minY > node->centre.y;
    // Both axes must be decided. An object clearly left of the centre but crossing the horizontal
    // midline fits no child.
    if (!(left || right) || !(below || above)) return -1;
    // (left, below): (0, 0) top right 3, (0, 1) bottom right 0, (1, 0) top left 2, (1, 1) bottom left 1.
    static constexpr int kQuadrant[4] = {3, 0, 2, 1};
    return kQuadrant[(left ? 2 : 0) | (below ? 1 : 0)];
}

// Only a hint to the processor: it loads fields the first reject in QueryNode reads and changes no
// result.
void Prefetch(const GameObject* o) {
    __builtin_prefetch(&o->CollisionType);
    __builtin_prefetch(&o->CollisionCorners[3]);
}

void Split(QuadtreeNode* n) {
    Storage& s = Tree();
    double hw = (n->corners[0].x - n->corners[1].x) / 2;
    double hh = (n->corners[0].y - n->corners[2].y) / 2;
    double X = n->corners[3].x, Y = n->corners[3].y;
    const double offsetX[4] = {hw, 0, 0, hw};
    const double offsetY[4] = {0, 0, hh, hh};
    // The order is bottom right, bottom left, top left, top right and must match the numbers in
    // kQuadrant, or objects would be filed in children that do not contain them.
    for (int i = 0; i < 4; ++i) {
        QuadtreeNode* c = s.NewNode();
        c->parent = n;
        c->depth = n->depth + 1;
        Storage::SetBounds(*c, X + offsetX[i], Y + offsetY[i], hw, hh);
        n->children[i] = c;
    }
}

void QueryNode(const QuadtreeNode* n, const Vec2d* corners, CollisionType type, const CornerBounds& probe,
               const GameObject* a, const GameObject* b, std::vector<GameObject*>& out) {
    const Storage& s = Tree();
    for (int i = n->head; i != -1; i = s.entries[i].next) {
        GameObject* o = s.entries[i].object;
        // Objects lie scattered in memory: fetch the next one while this one is tested.
        if (int next = s.entries[i].next; next != -1) {
            Prefetch(s.entries[next].object);
            if (int after = s.entries[next].next; after != -1) Prefetch(s.entries[after].object);
        }
        if (o == a || o == b) continue;
        // The cheap reject first: it reads only the collision fields.
        if (type == CollisionType::Rectangle && o->CollisionType == CollisionType::Rectangle &&
            BoundsApart(probe, BoundsOf(o->CollisionCorners))) {
            continue;
        }
        // Entries whose PoolIndex is -1 can still be in the lists and are not reported.
        if (o->PoolIndex == -1) continue;
        if (ShapeTest(corners, type, o)) out.push_back(o);
    }
}

void QuerySubtree(const QuadtreeNode* n, const Vec2d* corners, CollisionType type, const CornerBounds& probe,
                  const GameObject* a, const GameObject* b, std::vector<GameObject*>& out) {
    // Children are reported before the node's own entries, which fixes the order callers see.
    if (n->HasChildren()) {
        for (const QuadtreeNode* c : n->children) QuerySubtree(c, corners, type, probe, a, b, out);
    }
    QueryNode(n, corners, type, probe, a, b, out);
}

}  // namespace

QuadtreeNode* QuadtreeRoot() { return &Tree().root; }

int QuadrantOf(const QuadtreeNode* node, const GameObject* object) {
    if (!IsRectangle(object)) return -1;
    return QuadrantOfExtent(node, BoundsOf(object->CollisionCorners));
}

// Computes the bounds once and goes down until a node has no children or the object crosses a
// midline.
QuadtreeNode* DeepestNode(QuadtreeNode* node, const GameObject* object) {
    if (!node->HasChildren() || !IsRectangle(object)) return node;
    const CornerBounds e = BoundsOf(object->CollisionCorners);
    while (node->HasChildren()) {
        int i = QuadrantOfExtent(node, e);
        if (i == -1) break;
        node = node->children[i];
    }
    return node;
}

// Returns the root when the probe crosses one of its midlines or the root is not split; otherwise
// the node where an insertion from the root would file the probe.
QuadtreeNode* QueryStartNode(const GameObject* probe) {
    QuadtreeNode* root = QuadtreeRoot();
    int i = QuadrantOf(root, probe);
    if (i != -1 && root->HasChildren()) return DeepestNode(root->children[i], probe);
    return root;
}

void QuadtreeInsert(QuadtreeNode* node, GameObject* object) {
    Storage& s = Tree();
    if (node->HasChildren()) node = DeepestNode(node, object);
    s.Append(node, object);
    // Crowded nodes split up to and including the depth limit, so their children may lie one level
    // deeper and grow without bound.
    if (node->count < kQuadtreeSplitCount || node->depth > kQuadtreeDeepestSplit) return;
    // A node that already has children gets here when many of its objects cross its midlines; its
    // entries are then only examined again.
    if (!node->HasChildren()) Split(node);
    for (int i = node->head; i != -1;) {
        GameObject* entry = s.entries[i].object;
        int q = QuadrantOf(node, entry);
        if (q == -1) {
            i = s.entries[i].next;
            continue;
        }
        // The following index is taken before the recursive insert, which reuses the entry just
        // released.
        i = s.Unlink(node, i);
        QuadtreeInsert(node->children[q], entry);
    }
}

// Searches only the node that the current corners lead to. If the corners have changed since
// insertion so that they lead elsewhere, nothing is removed.
void QuadtreeRemove(GameObject* object) {
    Storage& s = Tree();
    QuadtreeNode* node = QueryStartNode(object);
    for (int i = node->head; i != -1; i = s.entries[i].next) {
        if (s.entries[i].object == object) {
            s.Unlink(node, i);
            return;
        }
    }
}

void QuadtreeQuery(QuadtreeNode* start, const Vec2d* probeCorners, CollisionType probeType,
                   const GameObject* excludedA, const GameObject* excludedB, std::vector<GameObject*>& out,
                   bool walkUp) {
    const CornerBounds probe = BoundsOf(probeCorners);
    QuerySubtree(start, probeCorners, probeType, probe, excludedA, excludedB, out);
    if (!walkUp) return;
    // Ancestors hold objects that cross their midlines and may reach into the start node, so they
    // are checked too, but without their other children. Without walkUp those objects are missed.
    for (const QuadtreeNode* n = start->parent; n != nullptr; n = n->parent) {
        QueryNode(n, probeCorners, probeType, probe, excludedA, excludedB, out);
    }
}

namespace {

void ClearTreeStorage() {
    Storage& s = Tree();
    QuadtreeNode& root = s.root;
    root.head = root.tail = -1;
    root.count = 0;
    for (QuadtreeNode*& c : root.children) c = nullptr;
    s.usedNodes = 0;
    s.entries.clear();
    s.freeEntry = -1;
}

// The rebuild files the layers from the back in pool order, so the tree
// after any leading run of that order is fixed by the run alone. The run of
// scenery and ground at the start (objects that only draw) rarely changes:
// the tree at its end is kept, and the next rebuild starts from the copy
// when every object of the run is still where, and as, it was. Movers are
// filed afresh every frame, in the same order as a full rebuild would, so
// every query sees exactly the tree a full rebuild gives.
struct FiledState {
    GameObject* object;
    std::int32_t poolIndex;
    std::int32_t id;
    bool ghost;
    CollisionType type;
    Vec2d corners[4];

    static FiledState Of(GameObject* o) {
        FiledState f{o, o->PoolIndex, o->Id, o->Ghost, o->CollisionType, {}};
        for (int i = 0; i < 4; ++i) f.corners[i] = o->CollisionCorners[i];
        return f;
    }
    bool Filed() const { return poolIndex != -1 && !ghost; }
    // An object that is not filed (dead or Ghost) may move as it likes.
    bool Matches(const GameObject* o) const {
        if (o != object || o->PoolIndex != poolIndex || o->Id != id || o->Ghost != ghost) return false;
        if (!Filed()) return true;
        if (o->CollisionType != type || o->Moved) return false;
        for (int i = 0; i < 4; ++i) {
            if (o->CollisionCorners[i].x != corners[i].x || o->CollisionCorners[i].y != corners[i].y) return false;
        }
        return true;
    }
};

struct StaticRun {
    std::vector<FiledState> objects;  // the run, in filing order (dead and Ghost ones included)
    bool kept = false;                // a copy of the tree at the run's end exists
    QuadtreeNode root;
    std::vector<QuadtreeNode> nodes;  // the used nodes, in chunk order
    std::vector<Entry> entries;
    int freeEntry = -1;
    // Objects once found changed inside the run: the run stops before them.
    std::unordered_set<GameObject*> seenChanging;
};

StaticRun& Run() {
    static StaticRun run;
    return run;
}

// Objects expected to leave the tree as it is: dead and Ghost ones (never
// filed) and anything without a component that moves objects (physics,
// forces, keyframed paths, collision probes, behaviours). Only where the kept
// run ends depends on this guess; whether it may be reused is checked
// object by object.
bool KeepsTheTree(const GameObject* o) {
    if (o->PoolIndex == -1 || o->Ghost) return true;
    if (o->Moved) return false;
    for (const ComponentRecord& record : o->Components) {
        switch (record.type) {
            case ComponentType::Player:
            case ComponentType::AI:
            case ComponentType::KeyframedHost:
            case ComponentType::KeyframedMovement:
            case ComponentType::Force:
            case ComponentType::Physics:
            case ComponentType::CollisionBox: return false;
            default: break;
        }
    }
    return true;
}

void KeepTree(StaticRun& run) {
    Storage& s = Tree();
    run.root = s.root;
    run.nodes.resize(static_cast<std::size_t>(s.usedNodes));
    for (int n = 0; n < s.usedNodes; ++n) run.nodes[n] = s.chunks[n / kChunkNodes][n % kChunkNodes];
    run.entries = s.entries;
    run.freeEntry = s.freeEntry;
    run.kept = true;
}

// Node addresses stay valid: the chunks that held them are still there.
void RestoreTree(const StaticRun& run) {
    Storage& s = Tree();
    s.root = run.root;
    s.usedNodes = static_cast<int>(run.nodes.size());
    for (int n = 0; n < s.usedNodes; ++n) s.chunks[n / kChunkNodes][n % kChunkNodes] = run.nodes[n];
    s.entries = run.entries;
    s.freeEntry = run.freeEntry;
}

// How many objects at the start of the filing order are as the kept run has
// them; objects found changed are remembered so the next run ends before them.
std::size_t UnchangedRunLength(StaticRun& run) {
    std::size_t k = 0;
    for (int layer = LayerCount - 1; layer >= 0 && k < run.objects.size(); --layer) {
        const std::vector<GameObject*>& pool = LayerPools[layer];
        for (std::size_t i = 0; i < pool.size() && k < run.objects.size(); ++i, ++k) {
            if (!run.objects[k].Matches(pool[i])) {
                run.seenChanging.insert(pool[i]);
                return k;
            }
        }
    }
    return k;
}

}  // namespace

void RebuildQuadtree() {
    StaticRun& run = Run();
    const bool resume = run.kept && UnchangedRunLength(run) == run.objects.size();
    if (resume) {
        RestoreTree(run);
    } else {
        ClearTreeStorage();
        run.objects.clear();
    }
    // Files the filing order from the end of the kept run, extending the run
    // while its objects keep the tree; the tree is kept where the run ends.
    const std::size_t skip = run.objects.size();
    bool inRun = true;
    std::size_t position = 0;
    QuadtreeNode* root = QuadtreeRoot();
    for (int layer = LayerCount - 1; layer >= 0; --layer) {
        const std::vector<GameObject*>& pool = LayerPools[layer];
        if (position + pool.size() <= skip) {
            position += pool.size();
            continue;
        }
        for (std::size_t i = 0; i < pool.size(); ++i, ++position) {
            if (position < skip) continue;
            if (i + 2 < pool.size()) {
                Prefetch(pool[i + 2]);
                __builtin_prefetch(&pool[i + 2]->PoolIndex);
                __builtin_prefetch(&pool[i + 2]->Ghost);
            }
            GameObject* o = pool[i];
            if (inRun && (!KeepsTheTree(o) || run.seenChanging.count(o) != 0)) {
                inRun = false;
                if (!resume || run.objects.size() != skip) KeepTree(run);
            }
            if (inRun) run.objects.push_back(FiledState::Of(o));
            if (o->PoolIndex != -1 && !o->Ghost) QuadtreeInsert(root, o);
        }
    }
    if (inRun && (!resume || run.objects.size() != skip)) KeepTree(run);
}

void ClearQuadtree() {
    ClearTreeStorage();
    StaticRun& run = Run();
    run.objects.clear();
    run.kept = false;
    run.seenChanging.clear();
}

// Copies the node's own entries in list order, without those of its children.
std::vector<GameObject*> QuadtreeNodeObjects(const QuadtreeNode* node) {
    std::vector<GameObject*> out;
    const Storage& s = Tree();
    for (int i = node->head; i != -1; i = s.entries[i].next) out.push_back(s.entries[i].object);
    return out;
}
