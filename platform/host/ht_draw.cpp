// Renditions and clip regions.

#include "platform/host/ht_draw.h"

#include <utility>

#include "platform/host/ht_contour_crossing.h"

HT_Contour_Set_Data::HT_Contour_Set_Data(std::vector<Point> points, std::int32_t first_value,
                                         std::int32_t second_value)
    : m_points(std::move(points)), m_first_value(first_value), m_second_value(second_value)
{
}

HT_Contour_Set_Data::~HT_Contour_Set_Data() = default;

// Even-odd rule: a ray from the point towards +x crosses the boundary an odd number of
// times when the point is inside. A point on a left edge (the ray crosses the edge at the
// point itself) is not counted as crossing it, so it is inside; on a right edge it is outside.
bool HT_Contour_Set_Data::point_inside(float x, float y, float /*z*/) const
{
    const std::size_t count = m_points.size();
    if (count < 3) {
        return false;
    }
    const double px = x;
    const double py = y;
    bool inside = false;
    for (std::size_t i = 0, j = count - 1; i < count; j = i++) {
        const Point& a = m_points[j];
        const Point& b = m_points[i];
        if (ht_contour_edge_straddles(a, b, py) && px < ht_contour_crossing_x(a, b, py)) {
            inside = !inside;
        }
    }
    return inside;
}

HT_Rendition::~HT_Rendition() = default;
