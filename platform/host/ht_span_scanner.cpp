/*
 * Turns added polygons into horizontal spans. add_polygon stores each polygon's non-horizontal
 * edges, low end first, with its y extent. scan asks scanline_range for the rows, then
 * collect_scanline builds each row's runs from edge crossings, merges them across polygons, and
 * clamps them to the window and the clip contour. The working vectors are members reused on every
 * scanline.
 */
#include "platform/host/ht_span_scanner.h"

#include <algorithm>
#include <cmath>

#include "platform/host/ht_contour_crossing.h"

namespace ht_fill {

namespace {

// The smallest integer not below n / d, for d > 0.
std::int64_t ceil_divide(__int128 n, __int128 d)
{
    // Division truncates toward zero, which already rounds a negative quotient up. Only a positive
    // one with a remainder needs the step: 7/2 gives 3 then 4, while -7/2 stays -3.
    __int128 q = n / d;
    if (n % d != 0 && n > 0) {
        ++q;
    }
    return static_cast<std::int64_t>(q);
}

// The smallest lattice x at or right of a clip crossing, kept within the window (plus one
// column either side, enough to stand for "beyond the window").
std::int64_t lattice_at_or_right_of(double x, const Window& window)
{
    const double low = static_cast<double>(window.left) - 1.0;
    const double high = static_cast<double>(window.right) + 1.0;
    // Clamping before the ceil keeps the cast to int64 in range for huge crossings. A NaN fails
    // the comparison and lands left of the window.
    if (!(x > low)) {  // also NaN
        return window.left - 1;
    }
    if (x > high) {
        return window.right + 1;
    }
    return static_cast<std::int64_t>(std::ceil(x));
}

}  // namespace

void Span_Scanner::clear()
{
    m_edges.clear();
    m_polygons.clear();
}

void Span_Scanner::add_polygon(const Point* points, std::size_t count)
{
    if (points == nullptr || count < 3) {
        return;
    }
    Polygon polygon{m_edges.size(), m_edges.size(), points[0].y, points[0].y};
    for (std::size_t i = 0; i < count; ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % count];
        polygon.y_low = std::min(polygon.y_low, a.y);
        polygon.y_high = std::max(polygon.y_high, a.y);
        if (a.y == b.y) {
            continue;  // a horizontal edge meets no scanline: the edges beside it decide
        }
        m_edges.push_back(a.y < b.y ? Edge{a.x, a.y, b.x, b.y} : Edge{b.x, b.y, a.x, a.y});
    }
    polygon.end_edge = m_edges.size();
    // A polygon whose edges are all horizontal adds no edges and is dropped.
    if (polygon.end_edge > polygon.first_edge) {
        m_polygons.push_back(polygon);
    }
}

bool Span_Scanner::scanline_range(const Window& window, std::int64_t& first, std::int64_t& last) const
{
    if (window.is_empty() || m_polygons.empty()) {
        return false;
    }
    std::int64_t y_low = m_polygons.front().y_low;
    std::int64_t y_high = m_polygons.front().y_high;
    for (const Polygon& polygon : m_polygons) {
        y_low = std::min(y_low, polygon.y_low);
        y_high = std::max(y_high, polygon.y_high);
    }
    // A scanline must lie strictly above the lowest y: a polygon spanning y 0..4 yields rows 1..4.
    first = std::max(window.bottom, y_low + 1);
    last = std::min(window.top, y_high);
    return first <= last;
}

void Span_Scanner::collect_scanline(std::int64_t y, const Window& window, const HT_Contour_Set_Data* clip)
{
    m_runs.clear();
    for (const Polygon& polygon : m_polygons) {
        if (polygon.y_low < y && y <= polygon.y_high) {
            add_polygon_runs(polygon, y);
        }
    }
    if (m_polygons.size() > 1) {
        merge_runs();
    }
    limit_runs_to_window(window);
    if (clip != nullptr && !m_runs.empty()) {
        limit_runs_to_clip(y, window, *clip);
    }
}

void Span_Scanner::add_polygon_runs(const Polygon& polygon, std::int64_t y)
{
    m_crossings.clear();
    for (std::size_t i = polygon.first_edge; i < polygon.end_edge; ++i) {
        const Edge& e = m_edges[i];
        if (e.y_low < y && y <= e.y_high) {
            const __int128 dy = e.y_high - e.y_low;
            // The crossing is x_low + (y - y_low)(x_high - x_low) / dy, computed exactly in 128
            // bits. Its ceiling is the first lattice point at or right of the edge: an edge
            // (0,0)-(3,2) at y = 1 gives 3/2, so 2.
            const __int128 n = static_cast<__int128>(e.x_low) * dy + static_cast<__int128>(y - e.y_low) * (e.x_high - e.x_low);
            m_crossings.push_back(ceil_divide(n, dy));
        }
    }
    std::sort(m_crossings.begin(), m_crossings.end());
    for (std::size_t i = 0; i + 1 < m_crossings.size(); i += 2) {
        // Each sorted pair gives a run from the left crossing to one before the right. Crossings 0
        // and 4 give 0..3, and equal crossings give nothing.
        if (m_crossings[i] < m_crossings[i + 1]) {
            m_runs.push_back(Interval{m_crossings[i], m_crossings[i + 1] - 1});
        }
    }
}

void Span_Scanner::merge_runs()
{
    std::sort(m_runs.begin(), m_runs.end(), [](const Interval& a, const Interval& b) { return a.left < b.left; });
    std::size_t kept = 0;
    for (const Interval& run : m_runs) {
        // Touching runs join as well: 0..3 and 4..6 become 0..6.
        if (kept > 0 && run.left <= m_runs[kept - 1].right + 1) {
            m_runs[kept - 1].right = std::max(m_runs[kept - 1].right, run.right);
        } else {
            m_runs[kept++] = run;
        }
    }
    m_runs.resize(kept);
}

void Span_Scanner::limit_runs_to_window(const Window& window)
{
    std::size_t kept = 0;
    for (const Interval& run : m_runs) {
        const Interval limited{std::max(run.left, window.left), std::min(run.right, window.right)};
        if (limited.left <= limited.right) {
            m_runs[kept++] = limited;
        }
    }
    m_runs.resize(kept);
}

void Span_Scanner::limit_runs_to_clip(std::int64_t y, const Window& window, const HT_Contour_Set_Data& clip)
{
    const std::int32_t count = clip.point_count();
    const HT_Contour_Set_Data::Point* points = clip.points();
    const double line = static_cast<double>(y);
    m_clip_crossings.clear();
    // j trails i, so every contour edge is tested, including the closing one from the last point
    // to the first. A clip with fewer than three points gives no crossings and so removes every
    // run.
    for (std::int32_t i = 0, j = count - 1; count >= 3 && i < count; j = i++) {
        if (ht_contour_edge_straddles(points[j], points[i], line)) {
            m_clip_crossings.push_back(ht_contour_crossing_x(points[j], points[i], line));
        }
    }
    std::sort(m_clip_crossings.begin(), m_clip_crossings.end());

    // Inside the clip region are the x with c[2k] <= x < c[2k + 1]: the runs keep their
    // intersection with those intervals. Both lists are sorted and disjoint.
    m_clipped.clear();
    std::size_t r = 0;
    // r only skips runs wholly left of the current inside interval. A run reaching across several
    // intervals is therefore split into one part per interval.
    for (std::size_t c = 0; c + 1 < m_clip_crossings.size() && r < m_runs.size(); c += 2) {
        const std::int64_t inside_left = lattice_at_or_right_of(m_clip_crossings[c], window);
        const std::int64_t inside_right = lattice_at_or_right_of(m_clip_crossings[c + 1], window) - 1;
        while (r < m_runs.size() && m_runs[r].right < inside_left) {
            ++r;
        }
        for (std::size_t k = r; k < m_runs.size() && m_runs[k].left <= inside_right; ++k) {
            const Interval part{std::max(m_runs[k].left, inside_left), std::min(m_runs[k].right, inside_right)};
            if (part.left <= part.right) {
                m_clipped.push_back(part);
            }
        }
    }
    // Swapping keeps both buffers' capacity for the next scanline.
    m_runs.swap(m_clipped);
}

}  // namespace ht_fill
