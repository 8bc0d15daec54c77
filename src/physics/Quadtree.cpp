#include "physics/Quadtree.h"

#include <algorithm>
#include <memory>

#include "physics/Collision.h"
#include "base/ErrorLog.h"
#include "objects/Object.h"
#include "physics/SimpleCollision.h"

namespace {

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

    Storage() {
        const double e = kQuadtreeHalfExtent;
        SetBounds(root, -e, -e, 2 * e, 2 * e);
    }

    static void SetBounds(QuadtreeNode& n, double x, double y, double w, double h) {
        n.corners[0] = {x + w, y + h};
        n.corners[1] = {x, y + h};
        n.corners[2] = {x + w, y};
        n.corners[3] = {x, y};
        n.centre = {(n.corners[0].x - n.corners[1].x) / 2 + n.corners[3].x,
                    (n.corners[0].y - n.corners[2].y) / 2 + n.corners[3].y};
    }

    QuadtreeNode* NewNode() {
        int chunk = usedNodes / kChunkNodes;
        if (chunk == static_cast<int>(chunks.size())) chunks.emplace_back(new QuadtreeNode[kChunkNodes]);
        QuadtreeNode* n = &chunks[chunk][usedNodes % kChunkNodes];
        *n = QuadtreeNode{};
        ++usedNodes;
        return n;
    }

    int NewEntry(GameObject* object) {
        int i;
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
    if (!(left || right) || !(below || above)) return -1;
    // (left, below): (0, 0) top right 3, (0, 1) bottom right 0, (1, 0) top left 2, (1, 1) bottom left 1.
    static constexpr int kQuadrant[4] = {3, 0, 2, 1};
    return kQuadrant[(left ? 2 : 0) | (below ? 1 : 0)];
}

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
        if (o->PoolIndex == -1) continue;
        if (ShapeTest(corners, type, o)) out.push_back(o);
    }
}

void QuerySubtree(const QuadtreeNode* n, const Vec2d* corners, CollisionType type, const CornerBounds& probe,
                  const GameObject* a, const GameObject* b, std::vector<GameObject*>& out) {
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
    if (node->count < kQuadtreeSplitCount || node->depth > kQuadtreeDeepestSplit) return;
    if (!node->HasChildren()) Split(node);
    for (int i = node->head; i != -1;) {
        GameObject* entry = s.entries[i].object;
        int q = QuadrantOf(node, entry);
        if (q == -1) {
            i = s.entries[i].next;
            continue;
        }
        i = s.Unlink(node, i);
        QuadtreeInsert(node->children[q], entry);
    }
}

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
    for (const QuadtreeNode* n = start->parent; n != nullptr; n = n->parent) {
        QueryNode(n, probeCorners, probeType, probe, excludedA, excludedB, out);
    }
}

void ClearQuadtree() {
    Storage& s = Tree();
    QuadtreeNode& root = s.root;
    root.head = root.tail = -1;
    root.count = 0;
    for (QuadtreeNode*& c : root.children) c = nullptr;
    s.usedNodes = 0;
    s.entries.clear();
    s.freeEntry = -1;
}

void RebuildQuadtree() {
    ClearQuadtree();
    QuadtreeNode* root = QuadtreeRoot();
    for (int layer = LayerCount - 1; layer >= 0; --layer) {
        const std::vector<GameObject*>& pool = LayerPools[layer];
        for (std::size_t i = 0; i < pool.size(); ++i) {
            if (i + 2 < pool.size()) {
                Prefetch(pool[i + 2]);
                __builtin_prefetch(&pool[i + 2]->PoolIndex);
                __builtin_prefetch(&pool[i + 2]->Ghost);
            }
            GameObject* o = pool[i];
            if (o->PoolIndex != -1 && !o->Ghost) QuadtreeInsert(root, o);
        }
    }
}

std::vector<GameObject*> QuadtreeNodeObjects(const QuadtreeNode* node) {
    std::vector<GameObject*> out;
    const Storage& s = Tree();
    for (int i = node->head; i != -1; i = s.entries[i].next) out.push_back(s.entries[i].object);
    return out;
}
