#pragma once

// The page raster's form of a drawing colour in each colour system:
//   0 - an 8-bit palette index;
//   1 - a 32-bit pixel, from the lowest byte R, G, B, alpha, with pure black and pure white
//       exchanged so that a cleared (all-zero) raster prints white;
//   2 - a bit whose meaning follows the background: on a light background a set bit is
//       black, on a black background a set bit is any colour but black.
// Host colour words hold B in bits 0..7, G 8..15, R 16..23 and alpha 24..31.

#include <cstdint>

#include "device/raster_driver.h"
#include "platform/host/ht_draw.h"

inline constexpr std::uint32_t RASTER_RGB_MASK = 0x00FFFFFFu;
inline constexpr std::uint32_t RASTER_ALPHA_MASK = 0xFF000000u;

// Pure black and pure white exchanged, alpha kept; the same in either byte order.
inline std::uint32_t raster_exchange_black_and_white(std::uint32_t color)
{
    const std::uint32_t rgb = color & RASTER_RGB_MASK;
    if (rgb == 0) {
        return color | RASTER_RGB_MASK;
    }
    if (rgb == RASTER_RGB_MASK) {
        return color & RASTER_ALPHA_MASK;
    }
    return color;
}

// A host colour word as a 32-bit raster pixel.
inline std::uint32_t raster_pixel_from_host_color(std::uint32_t color)
{
    const std::uint32_t turned = raster_exchange_black_and_white(color);
    return (turned & 0xFF00FF00u) | (turned & 0xFFu) << 16 | (turned >> 16 & 0xFFu);
}

// The bit of a colour in a 1-bit raster with the device's background.
inline std::int32_t raster_bit_from_host_color(const RASTER_Driver& driver, std::uint32_t color)
{
    const bool light_background =
        driver.m_background_rgb[0] != 0 || driver.m_background_rgb[1] != 0 || driver.m_background_rgb[2] != 0;
    const bool black = (color & RASTER_RGB_MASK) == 0;
    return light_background ? black : !black;
}

// The colour of a dot: the host's colour word when given, else the rendition's colour (its
// palette index in colour system 0).
inline std::uint32_t raster_dot_color(const RASTER_Driver& driver, const HT_Rendition& rendition,
                                      const std::uint32_t* color)
{
    if (color != nullptr) {
        return *color;
    }
    return driver.m_color_system == 0 ? static_cast<std::uint32_t>(rendition.palette_index()) : rendition.color();
}
