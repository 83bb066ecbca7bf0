// The dot actions: one pixel per dot up to 400 dpi, a block of 2 x 2 pixels up to 600 dpi
// and of 4 x 4 above, so that dots keep their size on the page.

#include <algorithm>
#include <cstdint>

#include "device/draw_callbacks.h"
#include "device/draw_dot_writer.h"
#include "device/draw_prologue.h"

namespace {

constexpr const wchar_t* DOT_LABEL = L"raster_plotter_draw_dci_dot";
constexpr const wchar_t* OVER400DPI_DOT_LABEL = L"raster_plotter_draw_over400dpi_dci_dot";

// The pixels of one high-resolution dot: `edge` x `edge` from (column, row) in the raster.
struct Dot_Block {
    std::int64_t column;
    std::int64_t row;
    std::int64_t edge;
};

// The block covers the device columns x' - 1 .. x' + 2 and rows y' - 1 .. y' + 2 (4 x 4) or
// x' .. x' + 1 and y' .. y' + 1 (2 x 2), moved inward where it would leave the raster at
// its far edges.
Dot_Block dot_block(const RASTER_Driver& driver, std::int64_t x, std::int64_t y)
{
    const std::int64_t width = driver.m_raster_width;
    const std::int64_t height = driver.m_raster_height;
    if (driver.m_dpi > 600) {
        const std::int64_t column = x > width - 3 ? width - 3 : x > 0 ? x - 1 : x;
        const std::int64_t row = std::max<std::int64_t>(0, std::min(height - y - 2, height - 3));
        return Dot_Block{column, row, 4};
    }
    return Dot_Block{std::min(x, width - 1), height - std::min(y + 1, height), 2};
}

}  // namespace

void raster_plotter_draw_dci_dot(HT_Renderer_Data* device, const HT_Rendition* rendition, const HT_DCI_Point* point,
                                 const std::uint32_t* color)
{
    RASTER_Driver& driver = raster_drawing_device(device);
    if (!raster_draw_prologue(driver) || point == nullptr || !raster_point_in_raster(driver, *point)) {
        return;
    }
    if (HT_Contour_Set_Data* region = rendition->clip_region()) {
        const HT_Smart_Pointer<HT_Contour_Set_Data> held(region);
        if (!held->point_inside(static_cast<float>(point->x), static_cast<float>(point->y),
                                static_cast<float>(point->z))) {
            return;
        }
    }
    const Raster_Dot_Writer writer(driver, *rendition, color, DOT_LABEL);
    writer.put(raster_position(driver, *point));
}

void raster_plotter_draw_over400dpi_dci_dot(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                            const HT_DCI_Point* point, const std::uint32_t* color)
{
    RASTER_Driver& driver = raster_drawing_device(device);
    if (!raster_draw_prologue(driver) || point == nullptr) {
        return;
    }
    const Raster_Dot_Writer writer(driver, *rendition, color, OVER400DPI_DOT_LABEL);
    const Dot_Block block = dot_block(driver, std::int64_t{point->x} + driver.m_origin_x,
                                      std::int64_t{point->y} + driver.m_origin_y);
    const HT_Smart_Pointer<HT_Contour_Set_Data> region(rendition->clip_region());
    const std::int64_t height = driver.m_raster_height;
    for (std::int64_t j = 0; j < block.edge; ++j) {
        for (std::int64_t i = 0; i < block.edge; ++i) {
            const Raster_Position pixel{block.column + i, block.row + j};
            // Pixels beyond the raster are left out: the block is clipped, not dropped.
            if (!raster_position_in_raster(driver, pixel)) {
                continue;
            }
            if (region && !region->point_inside(static_cast<float>(pixel.column), static_cast<float>(height - pixel.row),
                                                static_cast<float>(point->z))) {
                continue;
            }
            writer.put(pixel);
        }
    }
}
