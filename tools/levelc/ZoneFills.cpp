/*
 * Groups zones that meet, directly or through others, into clusters with a union-find over their
 * indices, then cuts each cluster of two or more into rectangles that don't overlap. Clustering
 * looks at the group alone, so zones of different styles can share a cluster; style matters only
 * when cells are joined into pieces. Zone indices run in source order throughout, and that order
 * settles which zone wins an overlap.
 */
#include "ZoneFills.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr double kEdgeSlack = 1e-6;  // units: edges this close count as shared

// A negative across or down is the gap between the zones. Squares 0..10 and 10..20 over the same
// rows give across 0 and down 10, so they meet; diagonal neighbours give 0 and 0 and don't.
bool Meet(const ZoneArea& a, const ZoneArea& b) {
    if (a.group != b.group) return false;
    const double across = std::min(a.x1, b.x1) - std::max(a.x0, b.x0);
    const double down = std::min(a.y1, b.y1) - std::max(a.y0, b.y0);
    // Overlapping, or sharing a stretch of edge; meeting at a corner is not enough.
    return across > -kEdgeSlack && down > -kEdgeSlack && (across > kEdgeSlack || down > kEdgeSlack);
}

// Halves the path as it climbs, so later lookups are shorter; the root itself doesn't change.
size_t Root(std::vector<size_t>& parent, size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
}

std::vector<double> SortedEdges(const std::vector<ZoneArea>& zones, const std::vector<size_t>& members, bool xs) {
    std::vector<double> edges;
    for (size_t m : members) {
        edges.push_back(xs ? zones[m].x0 : zones[m].y0);
        edges.push_back(xs ? zones[m].x1 : zones[m].y1);
    }
    std::sort(edges.begin(), edges.end());
    // Nearly equal edges would leave sliver cells. 0, 10, 10.0000001, 20 becomes 0, 10, 20, the
    // lowest of each close run staying.
    edges.erase(std::unique(edges.begin(), edges.end(), [](double a, double b) { return b - a < kEdgeSlack; }),
                edges.end());
    return edges;
}

// Splits the cluster's union along every zone edge into cells, gives each
// cell to the earliest zone covering it, then joins cells of one style into
// runs along each row and stacks equal runs of neighbouring rows.
void FillCluster(const std::vector<ZoneArea>& zones, const std::vector<size_t>& members, std::vector<FillPiece>* out) {
    const std::vector<double> xs = SortedEdges(zones, members, true), ys = SortedEdges(zones, members, false);
    const size_t columns = xs.size() - 1, rows = ys.size() - 1;
    constexpr size_t kNone = static_cast<size_t>(-1);
    std::vector<size_t> owner(columns * rows, kNone);
    for (size_t r = 0; r < rows; ++r) {
        for (size_t c = 0; c < columns; ++c) {
            // Testing the cell's middle keeps the strict comparisons clear of edges that were
            // merged within the slack.
            const double x = (xs[c] + xs[c + 1]) / 2, y = (ys[r] + ys[r + 1]) / 2;
            for (size_t m : members) {  // members are in source order
                const ZoneArea& z = zones[m];
                if (x > z.x0 && x < z.x1 && y > z.y0 && y < z.y1) {
                    owner[r * columns + c] = m;
                    break;
                }
            }
        }
    }
    auto style = [&](size_t r, size_t c) {
        const size_t m = owner[r * columns + c];
        // -1 marks a gap in the union, so real styles must be zero or more.
        return m == kNone ? -1 : zones[m].style;
    };
    std::vector<bool> placed(columns * rows, false);
    for (size_t r = 0; r < rows; ++r) {
        for (size_t c = 0; c < columns;) {
            if (placed[r * columns + c] || style(r, c) < 0) {
                ++c;
                continue;
            }
            const int s = style(r, c);
            size_t end = c + 1;
            while (end < columns && !placed[r * columns + end] && style(r, end) == s) ++end;
            // Stack the same run from the rows above while they hold it whole.
            size_t top = r + 1;
            for (; top < rows; ++top) {
                // The run must end at the same columns in the next row; where the style carries on
                // past either side, stacking stops and that wider run becomes its own piece.
                bool same = (c == 0 || style(top, c - 1) != s) && (end == columns || style(top, end) != s);
                for (size_t k = c; k < end && same; ++k) same = !placed[top * columns + k] && style(top, k) == s;
                if (!same) break;
            }
            for (size_t k = r; k < top; ++k)
                for (size_t j = c; j < end; ++j) placed[k * columns + j] = true;
            // Cells of several zones may lie in the piece; its first cell's owner stands for them,
            // as their styles are equal.
            out->push_back({owner[r * columns + c], xs[c], ys[r], xs[end], ys[top]});
            c = end;
        }
    }
}

}  // namespace

std::vector<FillPiece> MergeZoneFills(const std::vector<ZoneArea>& zones, std::vector<bool>* hidden) {
    hidden->assign(zones.size(), false);
    std::vector<size_t> parent(zones.size());
    std::iota(parent.begin(), parent.end(), size_t{0});
    for (size_t i = 0; i < zones.size(); ++i)
        for (size_t j = i + 1; j < zones.size(); ++j)
            if (Meet(zones[i], zones[j])) parent[Root(parent, j)] = Root(parent, i);
    std::vector<FillPiece> pieces;
    std::vector<bool> done(zones.size(), false);
    for (size_t i = 0; i < zones.size(); ++i) {
        const size_t root = Root(parent, i);
        if (done[root]) continue;
        done[root] = true;
        std::vector<size_t> members;
        // Starting at i misses nothing: an earlier member would have marked this root done.
        for (size_t j = i; j < zones.size(); ++j)
            if (Root(parent, j) == root) members.push_back(j);
        if (members.size() < 2) continue;
        for (size_t m : members) (*hidden)[m] = true;
        FillCluster(zones, members, &pieces);
    }
    return pieces;
}
