// The bitonal image action: packed 1-bit rows copied into the 1-bit page raster as they
// are. Rows in another bitonal format than the device's go back to the host, which
// converts them and hands them to this action again.

#include <algorithm>
#include <cstdint>

#include "device/draw_callbacks.h"
#include "device/draw_prologue.h"

namespace {

// The raster rectangle between two corners, smaller column and row first.
struct Raster_Rectangle {
    Raster_Position first;
    Raster_Position last;
};

Raster_Rectangle raster_rectangle(const RASTER_Driver& driver, const HT_DCI_Point& a, const HT_DCI_Point& b)
{
    const Raster_Position p = raster_position(driver, a);
    const Raster_Position q = raster_position(driver, b);
    return Raster_Rectangle{{std::min(p.column, q.column), std::min(p.row, q.row)},
                            {std::max(p.column, q.column), std::max(p.row, q.row)}};
}

// Writes the part of one source row that falls on the raster's columns. The row starts at
// `column`; a row reaching left of the raster starts at the first whole source byte that
// holds a visible pixel, the few pixels of that byte left of the raster being dropped by
// the raster itself.
void put_visible_row(RASTER_Driver& driver, std::int64_t row, std::int64_t column, std::int64_t last_column,
                     const std::uint8_t* bits)
{
    const std::int64_t last = std::min<std::int64_t>(last_column, driver.m_raster_width);
    const std::int64_t skipped = std::max<std::int64_t>(0, -column);
    const std::int64_t start = column + (skipped / 8) * 8;
    if (last < std::max<std::int64_t>(column, 0)) {
        return;
    }
    driver.m_raster.put_row(static_cast<std::int32_t>(start), static_cast<std::int32_t>(row),
                            static_cast<std::int32_t>(last - start + 1), bits + skipped / 8);
}

}  // namespace

void raster_plotter_draw_bitonal_image(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                       const HT_DCI_Point* first, const HT_DCI_Point* second, std::int32_t row_bytes,
                                       const std::uint8_t* rows, const HT_Bitonal_Format* format)
{
    RASTER_Driver& driver = raster_drawing_device(device);
    if (!raster_draw_prologue(driver) || first == nullptr || second == nullptr || rows == nullptr ||
        format == nullptr) {
        return;
    }
    if (format->format != driver.working_renderer_options().bitonal_format().format) {
        HD_Standard_Draw_DCI_Bitonal_Image(device, rendition, first, second, row_bytes, rows, format);
        return;
    }
    // Packed rows go only into a 1-bit page raster: another raster would read whole bytes or
    // words per pixel out of them, past the end of the host's rows.
    if (!raster_point_in_raster(driver, *first) || !driver.m_raster.holds_1_bit_pixels()) {
        return;
    }
    const Raster_Rectangle area = raster_rectangle(driver, *first, *second);
    // Only the first corner is known to lie in the raster: rows and columns of the second
    // corner beyond it are not written.
    const std::int64_t first_row = std::max<std::int64_t>(area.first.row, 0);
    const std::int64_t last_row = std::min<std::int64_t>(area.last.row, driver.m_raster_height);
    for (std::int64_t row = first_row; row <= last_row; ++row) {
        const std::uint8_t* bits = rows + (row - area.first.row) * row_bytes;
        put_visible_row(driver, row, area.first.column, area.last.column, bits);
    }
}
