#pragma once
// The one broad phase: a region quadtree of every live, non-Ghost object by
// its collision corners. Rebuilt from the layer pools at the start of every
// frame (the unchanged scenery from a kept copy); movers re-file themselves
// (remove, insert) after moving. An object
// filed under corners it no longer has stays as a stale entry until the next
// rebuild.
// Uses: base, objects, physics.

#include <vector>

#include "Enums.h"
#include "base/MathTypes.h"

struct GameObject;

inline constexpr double kQuadtreeHalfExtent = 1500.0;  // root covers -1500..1500 on both axes
inline constexpr unsigned kQuadtreeSplitCount = 11;    // an insertion reaching this count splits
inline constexpr int kQuadtreeDeepestSplit = 4;        // nodes below this depth never split

struct QuadtreeNode {
    int head = -1;  // entry list in insertion order (indices into the entry pool)
    int tail = -1;
    unsigned count = 0;
    QuadtreeNode* parent = nullptr;
    int depth = 0;
    Vec2d corners[4];  // C0 top right, C1 top left, C2 bottom right, C3 bottom left
    Vec2d centre;      // where the midlines cross
    // 0 bottom right, 1 bottom left, 2 top left, 3 top right; all null or all set.
    QuadtreeNode* children[4] = {nullptr, nullptr, nullptr, nullptr};

    bool HasChildren() const { return children[0] != nullptr; }
};

QuadtreeNode* QuadtreeRoot();

// Child index that wholly contains the object's corners (strict midlines), or -1.
int QuadrantOf(const QuadtreeNode* node, const GameObject* object);
QuadtreeNode* DeepestNode(QuadtreeNode* node, const GameObject* object);
// Where queries for the probe start (and where Remove looks for an object).
QuadtreeNode* QueryStartNode(const GameObject* probe);

void QuadtreeInsert(QuadtreeNode* node, GameObject* object);
void QuadtreeRemove(GameObject* object);

// Appends every live object other than excludedA and excludedB that the probe
// shape overlaps: the subtree of start (children 0..3 first), then start's own
// list, then with walkUp the lists of its ancestors up to the root.
void QuadtreeQuery(QuadtreeNode* start, const Vec2d* probeCorners, CollisionType probeType,
                   const GameObject* excludedA, const GameObject* excludedB, std::vector<GameObject*>& out,
                   bool walkUp);

// Empties the root and drops every other node; the root keeps its bounds.
// Also forgets the kept tree of the unchanged scenery (objects are released).
void ClearQuadtree();
// Files every live non-Ghost object, layers from the back, as into an empty
// tree. The leading run of objects that only draw is filed once and kept:
// while none of them changes, later rebuilds start from the kept tree.
void RebuildQuadtree();

// The objects filed at one node, front to back.
std::vector<GameObject*> QuadtreeNodeObjects(const QuadtreeNode* node);
