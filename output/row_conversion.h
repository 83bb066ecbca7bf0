#pragma once

#include <array>
#include <cstdint>

#include "platform/imaging/data_buffer.h"
#include "platform/imaging/row_provider.h"

// Conversion of page-raster rows into the print engine's pixels: 4 bytes each, in memory
// order red, green, blue, 0.

// The bits of a little-endian 32-bit word made of four 1-bit-pixel bytes, in pixel order:
// pixel j of the word is set when word & RASTER_BIT_MASKS[RASTER_BIT_SHIFTS[j]] is non-zero
// (the most significant bit of each byte first, the bytes in memory order).
inline constexpr std::array<std::uint32_t, 32> RASTER_BIT_MASKS{
    0x80000000u, 0x40000000u, 0x20000000u, 0x10000000u, 0x08000000u, 0x04000000u, 0x02000000u, 0x01000000u,
    0x00800000u, 0x00400000u, 0x00200000u, 0x00100000u, 0x00080000u, 0x00040000u, 0x00020000u, 0x00010000u,
    0x00008000u, 0x00004000u, 0x00002000u, 0x00001000u, 0x00000800u, 0x00000400u, 0x00000200u, 0x00000100u,
    0x00000080u, 0x00000040u, 0x00000020u, 0x00000010u, 0x00000008u, 0x00000004u, 0x00000002u, 0x00000001u,
};
inline constexpr std::array<std::int32_t, 32> RASTER_BIT_SHIFTS{
    24, 25, 26, 27, 28, 29, 30, 31,
    16, 17, 18, 19, 20, 21, 22, 23,
    8,  9,  10, 11, 12, 13, 14, 15,
    0,  1,  2,  3,  4,  5,  6,  7,
};

// Mask i is bit 31 - i, which the conversion tests directly.
static_assert([] {
    for (std::size_t i = 0; i < RASTER_BIT_MASKS.size(); ++i) {
        if (RASTER_BIT_MASKS[i] != 1u << (31 - i)) {
            return false;
        }
    }
    return true;
}());

// Pure white becomes pure black and pure black pure white; every other colour stays. The
// 32-bit page raster stores the two exchanged, so that a cleared raster prints white.
inline void raster_plotter_swap_white_black(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue)
{
    if (red == 255 && green == 255 && blue == 255) {
        red = green = blue = 0;
    } else if (red == 0 && green == 0 && blue == 0) {
        red = green = blue = 255;
    }
}

// Reads the next row of the page image into `buffer` and converts its first `pixel_count`
// pixels into engine pixels at `destination` (room for pixel_count x 4 bytes):
//   24 - 32-bit pixels R, G, B, alpha: black and white exchanged back; with `grey` non-zero
//        a colour (not a grey already) becomes the grey of its luminance;
//    8 - palette indices, through raster_index_rgb_table;
//    1 - packed bits, a set bit black and a clear bit white.
// Pixels the row does not hold are written white. False when the provider has no row left
// (nothing is written then). `row_above`, when given, is the row the provider gave just
// before, converted the same way and still held: a row like it is copied from it.
bool raster_plotter_convert_row(Imaging::RowProvider& rows, Imaging::DataBuffer& buffer, std::int32_t bits_per_pixel,
                                std::int32_t grey, std::int32_t pixel_count, std::uint8_t* destination,
                                const std::uint8_t* row_above = nullptr);
