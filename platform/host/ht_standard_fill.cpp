// The host's standard fills: polygons and triangle strips, scan-converted into spans (see
// ht_span_scanner.h for the fill rule) and drawn through the device's own actions.

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/host/ht_draw.h"
#include "platform/host/ht_span_painter.h"
#include "platform/host/ht_span_scanner.h"

namespace {

using ht_fill::Point;

// A shape thinner than the weight across its shorter extent is thickened to the weight:
// it is swept along that direction (vertically for a wide shape), equally to both sides,
// so that it owns `weight` scanlines (or columns). The swept shape is the polygon united
// with every edge swept over the same distance. A shape owns the scanlines above its
// lower bound but the columns from its left bound on, so the odd half of the sweep goes
// below a wide shape and right of a tall one: a line thickened to an odd weight stays
// centred on its own scanline or column.
void add_thickened_polygon(ht_fill::Span_Scanner& scanner, const Point* points, std::size_t count, std::int32_t weight,
                           bool wide)
{
    std::int64_t low = wide ? points[0].y : points[0].x;
    std::int64_t high = low;
    for (std::size_t i = 1; i < count; ++i) {
        const std::int64_t v = wide ? points[i].y : points[i].x;
        low = std::min(low, v);
        high = std::max(high, v);
    }
    scanner.add_polygon(points, count);
    const std::int64_t thickness = high - low;
    if (weight <= 0 || thickness >= weight) {
        return;
    }
    const std::int64_t missing = weight - thickness;
    const std::int64_t before = wide ? missing - missing / 2 : missing / 2;
    const std::int64_t after = missing - before;
    const Point back = wide ? Point{0, -before} : Point{-before, 0};
    const Point ahead = wide ? Point{0, after} : Point{after, 0};
    for (std::size_t i = 0; i < count; ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % count];
        const std::array<Point, 4> swept_edge{Point{a.x + back.x, a.y + back.y}, Point{b.x + back.x, b.y + back.y},
                                              Point{b.x + ahead.x, b.y + ahead.y},
                                              Point{a.x + ahead.x, a.y + ahead.y}};
        scanner.add_polygon(swept_edge.data(), swept_edge.size());
    }
}

std::array<Point, 3> triangle_at(const HT_DCI_Point* points, std::int32_t t)
{
    return {Point{points[t].x, points[t].y}, Point{points[t + 1].x, points[t + 1].y},
            Point{points[t + 2].x, points[t + 2].y}};
}

}  // namespace

void HD_Fill_2DI_Polygon(HT_Renderer_Data* device, const HT_Rendition* rendition, std::int32_t count,
                         const HT_DCI_Point* points, std::int32_t /*flag*/, std::int32_t weight, bool wide,
                         bool /*antialias*/)
{
    if (device == nullptr || rendition == nullptr || points == nullptr || count < 3) {
        return;
    }
    ht_fill::Span_Painter painter(device, rendition);
    if (!painter.can_paint()) {
        return;
    }
    std::vector<Point> polygon(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        polygon[static_cast<std::size_t>(i)] = Point{points[i].x, points[i].y};
    }
    ht_fill::Span_Scanner scanner;
    add_thickened_polygon(scanner, polygon.data(), polygon.size(), weight, wide);
    scanner.scan(ht_fill::device_window(*device), rendition->clip_region(),
                 [&painter](const ht_fill::Span& span) { painter.paint(span); });
}

void HD_Standard_Draw_DCI_Polytriangle(HT_Renderer_Data* device, const HT_Rendition* rendition, std::int32_t count,
                                       const HT_DCI_Point* points)
{
    if (device == nullptr || rendition == nullptr || points == nullptr || count < 3) {
        return;
    }
    ht_fill::Span_Painter painter(device, rendition);
    if (!painter.can_paint()) {
        return;
    }
    const ht_fill::Window window = ht_fill::device_window(*device);
    ht_fill::Span_Scanner scanner;
    for (std::int32_t t = 0; t + 2 < count; ++t) {
        const std::array<Point, 3> triangle = triangle_at(points, t);
        scanner.clear();
        scanner.add_polygon(triangle.data(), triangle.size());
        scanner.scan(window, rendition->clip_region(), [&painter](const ht_fill::Span& span) { painter.paint(span); });
    }
}
