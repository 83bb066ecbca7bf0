/*
 * Holds an RGBA picture and serves its pixels through a C-style row source whose request and
 * release callbacks are static functions that receive the image as context. serve records each
 * request, counts breaks of the busy-flag protocol, applies the armed test controls, and then
 * converts the requested rows into a heap block. That block stays in m_held_blocks, and its
 * address is also written through state, until release_block matches both and frees it. Faults are
 * counted for inspection and never thrown.
 */
#include "platform/host/ht_shared_image.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

// block.rows points into bytes, so bytes must not be resized once it is served; holding each
// Served_Block by unique_ptr keeps that address fixed while m_held_blocks grows.
struct HT_Shared_Image::Served_Block {
    HT_Image_Row_Block block{};
    std::vector<std::uint8_t> bytes;
};

namespace {

// A request's rows may hold at most this many bytes; larger ones are not answered.
constexpr std::int64_t MAX_BLOCK_BYTES = std::int64_t{1} << 30;

// Reads a little-endian 16-bit index from the first two bytes and ignores the last two; for
// example {5, 1, x, x} gives 261.
std::uint16_t index_field(const std::uint8_t (&field)[4])
{
    return static_cast<std::uint16_t>(field[0] | (field[1] << 8));
}

// Row length rounded up to a multiple of 4 bytes; 8-bit and 2-bit pixels both take one byte each.
// Width 10 gives 40 bytes at 32 bits, 12 bytes at 8 or 2 bits, and 4 bytes at 1 bit. Any other
// depth answers -1, which serve rejects.
std::int64_t row_bytes_for(std::int32_t bits_per_pixel, std::int64_t width)
{
    switch (bits_per_pixel) {
    case 32: return 4 * width;
    case 8:
    case 2: return 4 * ((width + 3) / 4);
    case 1: return 4 * ((width + 31) / 32);
    default: return -1;
    }
}

// Even-odd test of a device point against the request's clip polygon.
bool inside_polygon(const std::int32_t* xy, std::int32_t count, double x, double y)
{
    bool inside = false;
    // j trails i, so the first pass tests the closing edge from the last point to the first. A
    // count of 0 or less skips the loop and the point counts as outside. The y test ensures yi
    // differs from yj, so the division never divides by zero.
    for (std::int32_t i = 0, j = count - 1; i < count; j = i++) {
        const double xi = xy[2 * i], yi = xy[2 * i + 1];
        const double xj = xy[2 * j], yj = xy[2 * j + 1];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) {
            inside = !inside;
        }
    }
    return inside;
}

// Nearest colour of a request's colour table, remembered per colour for the request.
class Nearest_Index {
public:
    // The table holds 3 bytes (R, G, B) per entry. An excluded value of -1 excludes no entry.
    Nearest_Index(const std::uint8_t* table, int entries, int excluded)
        : m_table(table), m_entries(entries), m_excluded(excluded)
    {
        m_cache.fill(EMPTY);
    }

    std::uint8_t operator()(HT_RGBA c)
    {
        const std::uint32_t rgb = std::uint32_t{c.r} | std::uint32_t{c.g} << 8 | std::uint32_t{c.b} << 16;
        // The product wraps in 32 bits and its top 12 bits choose one of 4096 slots. A slot holds
        // the RGB value in bits 0-23 and the index in bits 24-31, so colours that share a slot
        // overwrite each other.
        std::uint64_t& slot = m_cache[(rgb * 2654435761u) >> 20];
        // An empty slot has all its low 24 bits set, which equals white (FFFFFF), so the EMPTY
        // test keeps white from being served an invalid cached index.
        if ((slot & 0xFFFFFFu) == rgb && slot != EMPTY) {
            return static_cast<std::uint8_t>(slot >> 24);
        }
        const std::uint8_t index = search(c);
        slot = rgb | std::uint64_t{index} << 24;
        return index;
    }

private:
    static constexpr std::uint64_t EMPTY = ~std::uint64_t{0};

    std::uint8_t search(HT_RGBA c) const
    {
        // This is the fallback when no entry gets compared, for example when there are no entries
        // or the only entry is excluded; it avoids answering an excluded index 0. Because the test
        // is strict, a tie keeps the lower index.
        int best = m_excluded == 0 ? 1 : 0;
        int best_distance = std::numeric_limits<int>::max();
        for (int i = 0; i < m_entries; ++i) {
            if (i == m_excluded) {
                continue;
            }
            const int dr = c.r - m_table[3 * i], dg = c.g - m_table[3 * i + 1], db = c.b - m_table[3 * i + 2];
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < best_distance) {
                best_distance = distance;
                best = i;
            }
        }
        return static_cast<std::uint8_t>(best);
    }

    const std::uint8_t* m_table;
    int m_entries;
    int m_excluded;
    std::array<std::uint64_t, 4096> m_cache;
};

}  // namespace

HT_Shared_Image::HT_Shared_Image(std::int32_t format_code, std::int32_t width, std::int32_t height,
                                 std::vector<HT_RGBA> pixels)
    : m_format_code(format_code),
      m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_pixels(std::move(pixels)),
      m_row_source(std::make_unique<HT_Image_Row_Source>())
{
    // Cuts the pixel vector or pads it with transparent black to exactly width x height.
    m_pixels.resize(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), HT_RGBA{});
    HT_Image_Row_Source& source = *m_row_source;
    // Zeroes the whole record, including busy and state, before the fields below are set.
    source = HT_Image_Row_Source{};
    // Inclusive bounds; an empty image gives the rectangle (0, 0, -1, -1).
    set_source_rectangle(0, 0, m_width - 1, m_height - 1);
    source.request = &HT_Shared_Image::answer_request;
    source.release = &HT_Shared_Image::take_back;
    source.value = 1;
    source.format_code = static_cast<std::int16_t>(format_code);
    set_transform({1, 0, 0, 0, 1, 0, 0, 0, 1});
    set_image_color(HT_RGBA{0, 0, 0, 255});
    // The callbacks find the image through this pointer. Copying is deleted so the address stays
    // valid, but the image must still outlive every device that holds row_source().
    source.context = this;
}

HT_Shared_Image::~HT_Shared_Image() = default;

HT_RGBA HT_Shared_Image::pixel(std::int32_t x, std::int32_t y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return HT_RGBA{};
    }
    return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
}

void HT_Shared_Image::set_image_color(HT_RGBA color)
{
    m_row_source->color_r = color.r;
    m_row_source->color_g = color.g;
    m_row_source->color_b = color.b;
}

void HT_Shared_Image::set_source_rectangle(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    m_row_source->x0 = x0;
    m_row_source->y0 = y0;
    m_row_source->x1 = x1;
    m_row_source->y1 = y1;
}

void HT_Shared_Image::set_transform(const double (&transform)[9])
{
    std::copy(std::begin(transform), std::end(transform), m_row_source->transform);
}

void HT_Shared_Image::answer_status_on_request(int n, std::int16_t first_status, std::int16_t second_status)
{
    m_status_request = n;
    m_status[0] = first_status;
    m_status[1] = second_status;
}

void HT_Shared_Image::answer_null_on_request(int n)
{
    m_null_request = n;
}

HT_Image_Row_Block* HT_Shared_Image::answer_request(HT_Image_Row_Request* request, void* context, void** state)
{
    auto* image = static_cast<HT_Shared_Image*>(context);
    if (image == nullptr || request == nullptr) {
        return nullptr;
    }
    return image->serve(*request, state);
}

void HT_Shared_Image::take_back(HT_Image_Row_Block* block, void* context, void* state)
{
    if (auto* image = static_cast<HT_Shared_Image*>(context)) {
        image->release_block(block, state);
    }
}

HT_Image_Row_Block* HT_Shared_Image::serve(const HT_Image_Row_Request& request, void** state)
{
    // Logs a copy with its pointers cleared, so the log never points into caller memory that may
    // be gone later.
    HT_Image_Row_Request seen = request;
    seen.color_table = nullptr;
    seen.clip_polygon = nullptr;
    m_requests.push_back(seen);
    // The device must set busy to 1 before it calls and must pass the row source's own state
    // field.
    if (m_row_source->busy != 1 || state != &m_row_source->state) {
        ++m_protocol_faults;
    }
    // Both countdowns step on every request. Armed with n = 2, the first request counts down to 1
    // and the second fires. When both fire together, the null answer wins and the status countdown
    // is used up.
    const bool answer_null = m_null_request > 0 && --m_null_request == 0;
    const bool answer_status = m_status_request > 0 && --m_status_request == 0;
    if (answer_null) {
        return nullptr;
    }

    const std::int32_t bits = request.bits_per_pixel;
    // Inclusive bounds widened to 64 bits: x0 0 and x1 9 give 10 pixels.
    const std::int64_t width = std::int64_t{request.x1} - request.x0 + 1;
    const std::int64_t rows = std::int64_t{request.last} - request.first + 1;
    const std::int64_t row_bytes = row_bytes_for(bits, width) + m_extra_row_bytes;
    const bool indexed = bits != 32;
    // Only an unknown depth can leave row_bytes at or below the extra bytes. Dividing the limit by
    // rows tests the size without overflowing row_bytes * rows. Indexed forms need a colour table.
    if (width <= 0 || rows <= 0 || row_bytes <= m_extra_row_bytes || row_bytes > MAX_BLOCK_BYTES / rows ||
        (indexed && request.color_table == nullptr)) {
        return nullptr;
    }

    auto served = std::make_unique<Served_Block>();
    served->bytes.assign(static_cast<std::size_t>(row_bytes * rows), 0);
    served->block.rows = served->bytes.data();
    served->block.bytes_per_row = static_cast<std::int32_t>(row_bytes);
    // Status words are written only on the armed request; otherwise they keep their
    // value-initialised state.
    if (answer_status) {
        served->block.status[0] = m_status[0];
        served->block.status[1] = m_status[1];
    }

    // 1-bit output is never keyed, so a transparent 1-bit pixel takes the background index.
    const bool keyed = bits == 8 || bits == 2 || bits == 32;
    const bool clipped = request.clip_polygon != nullptr;
    const bool key_transparent = m_row_source->transparent == 1 || clipped;
    // With a clip polygon but a point count of 0, no point test is made, yet transparent pixels
    // still take the key.
    const std::int32_t clip_count = clipped ? request.clip_values[0] : 0;
    const int entries = bits == 8 ? 256 : bits == 2 ? 4 : 2;
    // Key index for 8-bit and 2-bit output only; for other depths -1, so no table entry is
    // excluded from the nearest search.
    const int key_index = keyed && indexed ? index_field(request.key) : -1;
    Nearest_Index nearest(request.color_table, indexed ? entries : 0, key_index);
    const double* m = request.transform;

    for (std::int64_t r = 0; r < rows; ++r) {
        std::uint8_t* out = served->bytes.data() + r * row_bytes;
        // Block row 0 is source row last. With height 4 and last 3, block row 0 has sy 3, which is
        // picture row 4 - 1 - 3 = 0, the top row.
        const std::int64_t sy = std::int64_t{request.last} - r;
        for (std::int64_t c = 0; c < width; ++c) {
            const std::int64_t sx = request.x0 + c;
            HT_RGBA p{};
            // A pixel outside the image stays transparent black, so it is treated as transparent.
            if (sx >= 0 && sx < m_width && sy >= 0 && sy < m_height) {
                p = pixel(static_cast<std::int32_t>(sx), static_cast<std::int32_t>(m_height - 1 - sy));
            }
            bool transparent = p.a == 0;
            if (clip_count > 0) {
                // Applies the first two rows of the 3x3 row-major transform to the source point to
                // get its device position.
                const double dx = m[0] * sx + m[1] * sy + m[2];
                const double dy = m[3] * sx + m[4] * sy + m[5];
                transparent = transparent || !inside_polygon(request.clip_polygon, clip_count, dx, dy);
            }
            const bool as_key = transparent && keyed && key_transparent;
            if (bits == 32) {
                std::uint8_t* px = out + 4 * c;
                if (as_key) {
                    std::memcpy(px, request.key, 3);
                    px[3] = 0;
                } else if (transparent) {
                    std::memcpy(px, request.background, 3);
                    px[3] = 255;
                } else {
                    px[0] = p.r, px[1] = p.g, px[2] = p.b, px[3] = p.a;
                }
                continue;
            }
            const int index = as_key ? key_index : transparent ? index_field(request.background) : nearest(p);
            if (bits == 1) {
                // Only the low bit of the index is used, and bit 7 of each byte is the leftmost
                // pixel: c = 10 sets mask 0x20 in byte 1.
                if (index & 1) {
                    out[c >> 3] = static_cast<std::uint8_t>(out[c >> 3] | (0x80u >> (c & 7)));
                }
            } else {
                out[c] = static_cast<std::uint8_t>(index);
            }
        }
    }

    // The state handed back is the Served_Block itself; release_block requires it to match the
    // block that was served.
    HT_Image_Row_Block* block = &served->block;
    *state = served.get();
    m_held_blocks.push_back(std::move(served));
    return block;
}

void HT_Shared_Image::release_block(HT_Image_Row_Block* block, void* state)
{
    // When a device releases a block it must already have cleared busy back to 0.
    if (m_row_source->busy != 0) {
        ++m_protocol_faults;
    }
    const auto held = std::find_if(m_held_blocks.begin(), m_held_blocks.end(),
                                   [&](const std::unique_ptr<Served_Block>& b) { return &b->block == block; });
    // A block that was never served, was already released, or comes with a different state is
    // counted as a fault and frees nothing.
    if (held == m_held_blocks.end() || held->get() != state) {
        ++m_protocol_faults;
        return;
    }
    m_held_blocks.erase(held);
}
