// The triangle-strip action. The device leaves the filling to the host, which draws the
// spans back through the device's own image and dot actions; it only tells the host how
// thick a thin triangle must be at least (about a tenth of an inch per unit of line weight).

#include <algorithm>
#include <cstdint>

#include "device/draw_callbacks.h"
#include "device/draw_prologue.h"

namespace {

// The style code of primitives the host must draw with its standard strip drawing.
constexpr std::int32_t STANDARD_STRIP_STYLE = 64;

// m_dpi x 0.1 x the weight value (1 when it is not positive), in single precision and
// truncated, at least 1. A weight too large for 32 bits is taken as the largest there is.
std::int32_t triangle_weight(std::int32_t dpi, float weight_value)
{
    const float w = weight_value > 0.0f ? weight_value : 1.0f;
    const float weight = static_cast<float>(dpi) * 0.1f * w;
    if (!(weight >= 1.0f)) {
        return 1;
    }
    if (weight >= 2147483648.0f) {
        return INT32_MAX;
    }
    return static_cast<std::int32_t>(weight);
}

// Whether a triangle is wider than high.
bool is_wide(const HT_DCI_Point* t)
{
    const auto [x_low, x_high] = std::minmax({t[0].x, t[1].x, t[2].x});
    const auto [y_low, y_high] = std::minmax({t[0].y, t[1].y, t[2].y});
    return std::int64_t{x_high} - x_low > std::int64_t{y_high} - y_low;
}

}  // namespace

void raster_plotter_draw_dci_polytriangle(HT_Renderer_Data* device, const HT_Rendition* rendition, std::int32_t count,
                                          const HT_DCI_Point* points)
{
    RASTER_Driver& driver = raster_drawing_device(device);
    if (!raster_draw_prologue(driver) || points == nullptr) {
        return;
    }
    if (rendition->clip_region() != nullptr || rendition->style_code() == STANDARD_STRIP_STYLE) {
        HD_Standard_Draw_DCI_Polytriangle(device, rendition, count, points);
        return;
    }
    const std::int32_t weight = triangle_weight(driver.m_dpi, rendition->weight());
    for (std::int32_t t = 0; t + 2 < count; ++t) {
        HD_Fill_2DI_Polygon(device, rendition, 3, points + t, 1, weight, is_wide(points + t), false);
    }
}
