/*
 * Turns a dot's colour into the page raster's stored value once, so it can be written to many
 * pixels. Colour system 0 keeps the colour's low byte, system 1 converts it to a 32-bit pixel, and
 * system 2 reduces it to one bit.
 */
#include "device/draw_dot_writer.h"

#include "device/draw_pixel_values.h"
#include "plugin/driver_errors.h"
#include "ui/resources/resource.h"

void raster_raise_color_system_error(const wchar_t* label)
{
    raster_raise_severe_error(IDS_ERR_DEVICE_INIT, label, IDS_ERR_COLOR_SYSTEM, RASTER_UNIT_RASTERDRAW);
}

Raster_Dot_Writer::Raster_Dot_Writer(RASTER_Driver& driver, const HT_Rendition& rendition, const std::uint32_t* color,
                                     const wchar_t* label)
    : m_driver(driver)
{
    const std::uint32_t dot_color = raster_dot_color(driver, rendition, color);
    // Any other colour system raises the error before m_value is ever used.
    switch (driver.m_color_system) {
    case 0: m_value = dot_color & 0xFFu; break;
    case 1: m_value = raster_pixel_from_host_color(dot_color); break;
    case 2: m_value = static_cast<std::uint32_t>(raster_bit_from_host_color(driver, dot_color)); break;
    default: raster_raise_color_system_error(label);
    }
}
