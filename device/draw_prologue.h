#pragma once

// The steps every draw callback begins with, and the mapping of device points to the page
// raster that they share.
//
// Device y grows upward and raster rows grow downward: the device point (x, y) is the
// raster pixel at column x + m_origin_x, row m_raster_height - (y + m_origin_y). The raster
// has the columns 0 .. m_raster_width and the rows 0 .. m_raster_height.

#include <cstdint>

#include "device/raster_driver.h"
#include "platform/host/ht_draw.h"

// The device a callback was installed by; the host passes it as its renderer data.
inline RASTER_Driver& raster_drawing_device(HT_Renderer_Data* device)
{
    return *static_cast<RASTER_Driver*>(device);
}

// This device becomes the one whose drawing the engine's output belongs to; then an abort
// request releases the page raster and ends the drawing. True when drawing may go on.
inline bool raster_draw_prologue(RASTER_Driver& driver)
{
    driver.set_output_driver(&driver);
    if (driver.m_progress != nullptr && driver.is_plot_aborted()) {
        driver.m_raster.release();
        return false;
    }
    return true;
}

// Whether a device point lies in the raster: 0 <= x <= m_raster_width, 0 <= y <= m_raster_height.
inline bool raster_point_in_raster(const RASTER_Driver& driver, const HT_DCI_Point& point)
{
    return point.x >= 0 && point.x <= driver.m_raster_width && point.y >= 0 && point.y <= driver.m_raster_height;
}

// A position in the page raster, wide enough for any device point and origin.
struct Raster_Position {
    std::int64_t column = 0;
    std::int64_t row = 0;
};

inline Raster_Position raster_position(const RASTER_Driver& driver, const HT_DCI_Point& point)
{
    return Raster_Position{std::int64_t{point.x} + driver.m_origin_x,
                           std::int64_t{driver.m_raster_height} - (std::int64_t{point.y} + driver.m_origin_y)};
}

// Whether a raster position is one of the raster's pixels.
inline bool raster_position_in_raster(const RASTER_Driver& driver, const Raster_Position& position)
{
    return position.column >= 0 && position.column <= driver.m_raster_width && position.row >= 0 &&
           position.row <= driver.m_raster_height;
}
