#pragma once

#include <cstdint>

#include "device/draw_prologue.h"
#include "device/raster_driver.h"
#include "platform/host/ht_draw.h"

// One dot's value in the page raster's form, made once and written to as many pixels as
// the dot covers. Only the colour systems 0, 1 and 2 have a form; the constructor raises
// the device's colour-system error for any other, with the label of the drawing callback.
class Raster_Dot_Writer {
public:
    Raster_Dot_Writer(RASTER_Driver& driver, const HT_Rendition& rendition, const std::uint32_t* color,
                      const wchar_t* label);

    // Writes the value at a raster position; positions outside the raster are skipped.
    void put(const Raster_Position& position) const
    {
        if (!raster_position_in_raster(m_driver, position)) {
            return;
        }
        const auto column = static_cast<std::int32_t>(position.column);
        const auto row = static_cast<std::int32_t>(position.row);
        switch (m_driver.m_color_system) {
        case 0: m_driver.m_raster.put8(column, row, static_cast<std::uint8_t>(m_value)); break;
        case 1: m_driver.m_raster.put32(column, row, m_value); break;
        default: m_driver.m_raster.put1(column, row, static_cast<std::int32_t>(m_value)); break;
        }
    }

private:
    RASTER_Driver& m_driver;
    std::uint32_t m_value = 0;
};

// Raises the device's error for a colour system other than 0, 1 and 2.
[[noreturn]] void raster_raise_color_system_error(const wchar_t* label);
