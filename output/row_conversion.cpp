#include "output/row_conversion.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "device/plot_state.h"

namespace {

constexpr std::uint32_t ENGINE_WHITE = 0x00FFFFFFu;
constexpr std::uint32_t ENGINE_BLACK = 0x00000000u;

// An engine pixel from its colour bytes: R, G, B, 0 in memory order.
inline std::uint32_t engine_pixel(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return red | green << 8 | blue << 16;
}


// The luminance grey of a colour: (R x 30 + G x 59 + B x 11) / 100, which cannot exceed 255.
inline std::uint32_t luminance(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return std::min<std::uint32_t>((red * 30 + green * 59 + blue * 11) / 100, 255);
}

inline std::uint32_t load_word(const std::uint8_t* source)
{
    std::uint32_t word;
    std::memcpy(&word, source, 4);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap32(word);
    }
    return word;
}

inline void store_word(std::uint8_t* destination, std::uint32_t word)
{
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap32(word);
    }
    std::memcpy(destination, &word, 4);
}

// The colour bytes of a raster word (R, G, B from the lowest byte) with pure black and pure
// white exchanged back, alpha dropped: the engine pixel.
inline std::uint32_t exchanged_back(std::uint32_t word)
{
    const std::uint32_t rgb = word & ENGINE_WHITE;
    return rgb == ENGINE_BLACK ? ENGINE_WHITE : rgb == ENGINE_WHITE ? ENGINE_BLACK : rgb;
}

// The engine pixel of a raster word; with `grey`, a colour that is not a grey already becomes
// the grey of its luminance.
template <bool grey>
inline std::uint32_t rgb_engine_pixel(std::uint32_t word)
{
    const std::uint32_t pixel = exchanged_back(word);
    if constexpr (!grey) {
        return pixel;
    } else {
        const std::uint32_t red = pixel & 0xFF, green = pixel >> 8 & 0xFF, blue = pixel >> 16;
        const bool is_grey = red == green && green == blue;
        return is_grey ? pixel : luminance(red, green, blue) * 0x010101u;
    }
}

template <bool grey>
inline void convert_rgb_pixels(const std::uint8_t* source, std::int32_t count, std::uint8_t* destination)
{
    for (std::int32_t i = 0; i < count; ++i) {
        store_word(destination + 4 * i, rgb_engine_pixel<grey>(load_word(source + 4 * i)));
    }
}

// The palette's engine pixels, once per row.
struct Index_Colors {
    std::uint32_t colors[256];
    Index_Colors()
    {
        for (int i = 0; i < 256; ++i) {
            const RASTER_Index_Rgb& entry = raster_index_rgb_table[i];
            colors[i] = engine_pixel(entry.r & 0xFF, entry.g & 0xFF, entry.b & 0xFF);
        }
    }
};

inline void convert_index_pixels(const Index_Colors& table, const std::uint8_t* source, std::int32_t count,
                          std::uint8_t* destination)
{
    for (std::int32_t i = 0; i < count; ++i, destination += 4) {
        store_word(destination, table.colors[source[i]]);
    }
}

// The bits go 32 at a time through a little-endian word of four source bytes, in the
// order the bit tables give; a set bit is black, a clear one white.
inline void convert_bit_pixels(const std::uint8_t* source, std::int32_t count, std::uint8_t* destination)
{
    for (std::int32_t first = 0; first < count; first += 32) {
        const std::int32_t in_word = std::min(32, count - first);
        const std::uint8_t* bytes = source + first / 8;
        std::uint32_t word = 0;
        for (std::int32_t b = 0; b < (in_word + 7) / 8; ++b) {
            word |= std::uint32_t{bytes[b]} << (8 * b);
        }
        std::uint8_t* out = destination + 4 * static_cast<std::size_t>(first);
        for (std::int32_t j = 0; j < in_word; ++j) {
            // The bit RASTER_BIT_MASKS[RASTER_BIT_SHIFTS[j]] is bit 31 - RASTER_BIT_SHIFTS[j] of
            // the word. Without a branch (ink is unpredictable): a set bit leaves all zeros
            // (black), a clear bit all ones cut to white.
            const std::uint32_t bit = word >> (31 - RASTER_BIT_SHIFTS[static_cast<std::size_t>(j)]) & 1u;
            store_word(out + 4 * j, (bit - 1u) & ENGINE_WHITE);
        }
    }
}

void fill_pixels(std::uint8_t* destination, std::int32_t count, std::uint32_t pixel)
{
    for (std::int32_t i = 0; i < count; ++i) {
        store_word(destination + 4 * static_cast<std::size_t>(i), pixel);
    }
}

// The engine pixel that the image's background converts to.
std::uint32_t background_pixel(std::int32_t bits_per_pixel, bool grey, std::uint32_t background)
{
    switch (bits_per_pixel) {
    case 24: return grey ? rgb_engine_pixel<true>(background) : rgb_engine_pixel<false>(background);
    case 8: {
        const RASTER_Index_Rgb& entry = raster_index_rgb_table[background & 0xFF];
        return engine_pixel(entry.r & 0xFF, entry.g & 0xFF, entry.b & 0xFF);
    }
    case 1: return background != 0 ? ENGINE_BLACK : ENGINE_WHITE;
    default: return ENGINE_WHITE;
    }
}

// Converts `held` pixels of a row, tile by tile where they lie; the parts of tiles never
// written are the background.
template <typename Convert>
void convert_tiles(const Imaging::RowView& row, std::int32_t held, std::uint32_t background, std::uint8_t* destination,
                   Convert convert)
{
    if (row.blank) {
        fill_pixels(destination, held, background);
        return;
    }
    // Runs of untouched tiles (most of a drawing's row) are filled in one go.
    std::int32_t column = 0;
    std::int32_t x = 0;
    for (std::int32_t run = 0; run < row.runCount && x < held; ++run) {
        const std::int32_t length = row.runs[run];
        if (run % 2 == 0) {
            const auto count = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{length} * row.tileEdge, held - x));
            fill_pixels(destination + 4 * static_cast<std::size_t>(x), count, background);
            x += count;
        } else {
            for (std::int32_t k = 0; k < length && x < held; ++k) {
                const std::int32_t count = std::min(row.tileEdge, held - x);
                convert(row.tiles[column + k] + row.offset, count, destination + 4 * static_cast<std::size_t>(x));
                x += count;
            }
        }
        column += length;
    }
}

// How many pixels of the kind a row of `row_bytes` bytes holds.
std::int64_t pixels_in_row(std::int64_t row_bytes, std::int32_t bits_per_pixel)
{
    switch (bits_per_pixel) {
    case 24: return row_bytes / 4;
    case 8: return row_bytes;
    case 1: return row_bytes * 8;
    default: return 0;
    }
}

}  // namespace

bool raster_plotter_convert_row(Imaging::RowProvider& rows, Imaging::DataBuffer& /*buffer*/, std::int32_t bits_per_pixel,
                                std::int32_t grey, std::int32_t pixel_count, std::uint8_t* destination,
                                const std::uint8_t* row_above)
{
    // The row is read where it lies in the image's tiles and converted in the same pass.
    Imaging::RowView row;
    if (rows.rowsLeft() <= 0 || !rows.nextRowView(row)) {
        return false;
    }
    if (destination == nullptr || pixel_count <= 0) {
        return true;
    }
    // Enlarged images repeat rows: copying the row above costs far less than converting.
    if (row.likeRowAbove && row_above != nullptr) {
        std::memmove(destination, row_above, static_cast<std::size_t>(pixel_count) * 4);
        return true;
    }
    const auto held = static_cast<std::int32_t>(
        std::min<std::int64_t>(pixel_count, pixels_in_row(rows.rowBytes(), bits_per_pixel)));
    const std::uint32_t background = background_pixel(bits_per_pixel, grey != 0, row.background);
    // The converters go in as lambdas, so that each tile's conversion is inlined, not called
    // through a pointer.
    switch (bits_per_pixel) {
    case 24:
        if (grey != 0) {
            convert_tiles(row, held, background, destination,
                          [](const std::uint8_t* source, std::int32_t count, std::uint8_t* out) {
                              convert_rgb_pixels<true>(source, count, out);
                          });
        } else {
            convert_tiles(row, held, background, destination,
                          [](const std::uint8_t* source, std::int32_t count, std::uint8_t* out) {
                              convert_rgb_pixels<false>(source, count, out);
                          });
        }
        break;
    case 8: {
        const Index_Colors table;
        convert_tiles(row, held, background, destination,
                      [&table](const std::uint8_t* source, std::int32_t count, std::uint8_t* out) {
                          convert_index_pixels(table, source, count, out);
                      });
        break;
    }
    case 1:
        convert_tiles(row, held, background, destination,
                      [](const std::uint8_t* source, std::int32_t count, std::uint8_t* out) {
                          convert_bit_pixels(source, count, out);
                      });
        break;
    default: break;
    }
    for (std::int32_t i = std::max(held, 0); i < pixel_count; ++i) {
        store_word(destination + 4 * static_cast<std::size_t>(i), ENGINE_WHITE);
    }
    return true;
}
