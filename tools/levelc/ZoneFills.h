#pragma once
// Zone fills for the level compiler: zones of one kind (the same picture and
// effect on the same layer) that overlap or touch would each lay their tint
// over the other, so overlaps show darker or brighter and every shared edge
// restarts the picture. Such a cluster is drawn once instead, as
// non-overlapping rectangles covering its union. Plain geometry, no engine
// layers used.

#include <cstddef>
#include <vector>

struct ZoneArea {
    int group;  // zones merge only within one group
    int style;  // zones of one style look alike (tint, turn, picture size) and may share a rectangle
    double x0, y0, x1, y1;  // world rectangle, x0 < x1, y0 < y1
};

struct FillPiece {
    size_t owner;  // the zone whose look the piece takes (the earliest covering it)
    double x0, y0, x1, y1;
};

// The pieces that draw every cluster of two or more touching or overlapping
// zones of a group; hidden[i] is set for each zone a piece now draws (its own
// quad should no longer show). Where zones overlap the earlier one's look
// wins. Zones alone in their cluster get no pieces.
std::vector<FillPiece> MergeZoneFills(const std::vector<ZoneArea>& zones, std::vector<bool>* hidden);
