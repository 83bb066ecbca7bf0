#pragma once

// Scan conversion of filled polygons into horizontal spans of lattice points.
//
// Fill rule. A device dot (x, y) is a lattice point. A polygon owns the lattice points
// strictly inside it, and of the points on its boundary those on a top edge or a left
// edge, "top" as the page is printed (device y grows upward, so a top edge is one the
// interior lies below). Concretely, a scanline y meets an edge when y_low < y <= y_high,
// and on a scanline the points from the left crossing (included) to the right crossing
// (excluded) are inside; several crossings pair up by the even-odd rule. Two polygons
// that share an edge therefore leave no gap along it and never both own a point of it, and
// a polygon of no area owns no point at all.
//
// Several polygons added to one scan are united: each scanline's spans are merged, so no
// point is emitted twice. Spans are limited to a window of lattice points and, when a clip
// region is given, to the points that HT_Contour_Set_Data::point_inside calls inside. Only
// the scanlines of the window are visited, whatever the polygon's coordinates.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/host/ht_api.h"
#include "platform/host/ht_draw.h"

namespace ht_fill {

struct Point {
    std::int64_t x = 0, y = 0;
};

// Inclusive bounds of the lattice points that may be filled.
struct Window {
    std::int64_t left = 0, bottom = 0, right = -1, top = -1;
    bool is_empty() const { return left > right || bottom > top; }
};

// The points left .. right (inclusive) of scanline y.
struct Span {
    std::int32_t y = 0, left = 0, right = 0;
    friend bool operator==(const Span&, const Span&) = default;
};

class HT_API Span_Scanner {
public:
    // Forgets the polygons added so far (keeps the memory for the next shape).
    void clear();
    // Adds a closed polygon; fewer than three points add nothing.
    void add_polygon(const Point* points, std::size_t count);

    // Calls emit(Span) for every span, scanline by scanline from the bottom up.
    template <class Emit>
    void scan(const Window& window, const HT_Contour_Set_Data* clip, Emit&& emit)
    {
        std::int64_t first = 0, last = -1;
        if (!scanline_range(window, first, last)) {
            return;
        }
        for (std::int64_t y = first; y <= last; ++y) {
            collect_scanline(y, window, clip);
            for (const Interval& run : m_runs) {
                emit(Span{static_cast<std::int32_t>(y), static_cast<std::int32_t>(run.left),
                          static_cast<std::int32_t>(run.right)});
            }
        }
    }

private:
    struct Edge {
        std::int64_t x_low, y_low, x_high, y_high;  // y_low < y_high
    };
    struct Polygon {
        std::size_t first_edge, end_edge;
        std::int64_t y_low, y_high;
    };
    struct Interval {
        std::int64_t left, right;
    };

    bool scanline_range(const Window& window, std::int64_t& first, std::int64_t& last) const;
    // Leaves the scanline's spans in m_runs, sorted and disjoint.
    void collect_scanline(std::int64_t y, const Window& window, const HT_Contour_Set_Data* clip);
    void add_polygon_runs(const Polygon& polygon, std::int64_t y);
    void merge_runs();
    void limit_runs_to_window(const Window& window);
    void limit_runs_to_clip(std::int64_t y, const Window& window, const HT_Contour_Set_Data& clip);

    std::vector<Edge> m_edges;
    std::vector<Polygon> m_polygons;
    std::vector<std::int64_t> m_crossings;
    std::vector<double> m_clip_crossings;
    std::vector<Interval> m_runs;
    std::vector<Interval> m_clipped;
};

}  // namespace ht_fill
