/*
 * Draws an RGBA image into the device window by nearest-pixel sampling, in one of two ways. draw()
 * clips the placement to the window and then either builds one HT_Shared_Image of the visible part
 * or sends the visible rows through m_actions. Rows are sent in the device's colour system: 8-bit
 * palette indices (0), one bit per pixel (2) or 32-bit host colours (any other). Device_Rows
 * converts each sampled source row only once. With a clip outline of three or more points, each
 * device row is cut into spans and sent one span at a time.
 */
#include "host/image_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "host/device_colors.h"
#include "host/png_row_decoder.h"
#include "platform/host/ht_shared_image.h"

namespace {

// Weights are in percent, so the test is a weighted sum below half of 255. For example, grey
// (100,100,100) gives 10000 < 12800 and counts as dark.
bool is_dark(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return r * 30 + g * 59 + b * 11 < 128 * 100; }

// The source pixel that device pixel `offset` (0 = first) of `device_count` samples.
std::int32_t source_of(std::int64_t offset, std::int32_t device_count, std::int32_t source_count) {
    // Samples at the centre of each device pixel. With 4 device pixels over 2 source pixels,
    // offsets 0..3 give 2/8, 6/8, 10/8 and 14/8, which are source pixels 0, 0, 1 and 1; the clamp
    // covers offsets outside the placement.
    const std::int64_t s = (2 * offset + 1) * source_count / (2 * std::int64_t{device_count});
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(s, 0, source_count - 1));
}

std::int32_t row_bytes_of(std::int32_t color_system, std::int32_t pixels) {
    switch (color_system) {
    case 0: return pixels;
    // One bit per pixel, rounded up to whole bytes: 10 pixels take 2 bytes.
    case 2: return (pixels + 7) / 8;
    default: return pixels * 4;
    }
}

// Columns [first, last] of device row y that lie inside the clip outline (even-odd rule; a
// pixel on a left edge is inside, on a right edge outside, as the device tests points).
void clip_spans(const std::vector<Dot_Point>& clip, double y, std::vector<double>& crossings,
                std::vector<std::pair<std::int32_t, std::int32_t>>& spans) {
    crossings.clear();
    spans.clear();
    // j trails i, so the last pass takes the closing edge from the final point back to the first.
    for (std::size_t i = 0, j = clip.size() - 1; i < clip.size(); j = i++) {
        const Dot_Point& a = clip[j];
        const Dot_Point& b = clip[i];
        // The half-open test counts a vertex on row y for only one of its two edges, and it skips
        // horizontal edges, so the division never has a zero divisor.
        if ((a.y > y) != (b.y > y))
            crossings.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
        // Crossings pair up as entry and exit. Crossings at 2.3 and 5.5 give columns 3..5, while
        // 2.0 and 5.0 give 2..4, so a left-edge pixel is kept and a right-edge pixel is dropped.
        const double first = std::ceil(crossings[k]);
        const double last = std::ceil(crossings[k + 1]) - 1.0;
        // Spans that fall wholly outside the int32 range are dropped before conversion, and the
        // others are clamped to it.
        if (last >= first && last >= INT32_MIN && first <= INT32_MAX)
            spans.emplace_back(static_cast<std::int32_t>(std::max<double>(first, INT32_MIN)),
                               static_cast<std::int32_t>(std::min<double>(last, INT32_MAX)));
    }
}

// Row y (0 the top row) of the image's 8-bit R, G, B, A; an image still being decoded is
// waited for until the row is there.
const std::uint8_t* rgba_row(const Rgba_Image& image, std::int32_t y) {
    if (image.decoding)
        return image.decoding->row(y);
    return image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 4;
}

// Source rows in the device's form (a palette index, a host colour or a bit to a pixel),
// converted when first sampled. Rows are sampled top to bottom, so only the last one is kept.
class Device_Rows {
public:
    Device_Rows(const Rgba_Image& image, const Image_Device& device)
        : m_image(image), m_color_system(device.color_system),
          m_set_bit_is_dark(device.bitonal_format.format != 1),
          m_row(static_cast<std::size_t>(image.width)) {
        // Without a palette, every pixel in palette mode gets index 0.
        if (m_color_system == 0 && device.palette)
            m_matcher = std::make_unique<Palette_Matcher>(*device.palette);
    }

    const std::uint32_t* row(std::int32_t y) {
        // m_current starts at -1, so the first request always converts.
        if (y != m_current) {
            convert(rgba_row(m_image, y));
            m_current = y;
        }
        return m_row.data();
    }

private:
    void convert(const std::uint8_t* rgba) {
        std::uint32_t* out = m_row.data();
        for (std::int32_t i = 0; i < m_image.width; ++i, rgba += 4) {
            const std::uint8_t r = over_white(rgba[0], rgba[3]), g = over_white(rgba[1], rgba[3]),
                               b = over_white(rgba[2], rgba[3]);
            switch (m_color_system) {
            case 0: out[i] = m_matcher ? m_matcher->nearest(r, g, b) : 0; break;
            case 2: out[i] = is_dark(r, g, b) == m_set_bit_is_dark ? 1 : 0; break;
            default: out[i] = host_color(r, g, b); break;
            }
        }
    }

    const Rgba_Image& m_image;
    std::int32_t m_color_system;
    bool m_set_bit_is_dark;
    std::unique_ptr<Palette_Matcher> m_matcher;
    std::vector<std::uint32_t> m_row;
    std::int32_t m_current = -1;
};

}  // namespace

void Image_Renderer::draw(const Drawing_Image& image, const Image_Placement& placement,
                          const HT_Rendition& rendition, const std::vector<Dot_Point>& clip) {
    if (!image.image)
        return;
    bool completed = true;
    // 64-bit sums keep left + width - 1 from overflowing. A placement with left -10 and width 30
    // ends at 19 and is visible from column 0.
    const std::int64_t right = std::int64_t{placement.left} + placement.width - 1;
    const std::int64_t top = std::int64_t{placement.bottom} + placement.height - 1;
    Visible visible{std::max(placement.left, 0), static_cast<std::int32_t>(std::min<std::int64_t>(right, m_device.window_width)),
                    std::max(placement.bottom, 0), static_cast<std::int32_t>(std::min<std::int64_t>(top, m_device.window_height))};
    // Empty images, empty placements and placements entirely outside the window draw nothing, but
    // a completed drawing still waits for decoding below.
    if (image.image->width > 0 && image.image->height > 0 && placement.width > 0 && placement.height > 0 &&
        visible.left <= visible.right && visible.bottom <= visible.top) {
        if (image.transfer == Image_Transfer::shared_image)
            draw_shared(*image.image, placement, visible, rendition);
        else
            completed = draw_rows(*image.image, placement, visible, rendition, clip);
    }
    // Damage in rows that were not drawn (outside the page, or past the last row) fails the
    // drawing just as damage in drawn rows does.
    if (completed && image.image->decoding)
        image.image->decoding->wait_for_all_rows();
}

void Image_Renderer::send_rows(const HT_Rendition& rendition, std::int32_t left, std::int32_t right,
                               std::int32_t top, std::int32_t bottom, std::int32_t row_bytes,
                               const std::uint32_t* rows) {
    const HT_DCI_Point first{left, top, 0};
    const HT_DCI_Point second{right, bottom, 0};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(rows);
    switch (m_device.color_system) {
    case 0: m_actions.index8_image(rendition, first, second, row_bytes, bytes); break;
    case 2: m_actions.bitonal_image(rendition, first, second, row_bytes, bytes, m_device.bitonal_format); break;
    // The 32-bit form takes the words directly; the other forms take the same buffer as bytes.
    default: m_actions.rgb32_image(rendition, first, second, row_bytes, rows); break;
    }
}

bool Image_Renderer::draw_rows(const Rgba_Image& image, const Image_Placement& placement, const Visible& visible,
                               const HT_Rendition& rendition, const std::vector<Dot_Point>& clip) {
    Device_Rows device_rows(image, m_device);
    const std::int32_t columns = visible.right - visible.left + 1;
    std::vector<std::int32_t> source_column(static_cast<std::size_t>(columns));
    // Source columns are computed once for the visible width and shared by every row and span.
    for (std::int32_t c = 0; c < columns; ++c)
        source_column[static_cast<std::size_t>(c)] =
            source_of(std::int64_t{visible.left} - placement.left + c, placement.width, image.width);
    const std::int64_t placement_top = std::int64_t{placement.bottom} + placement.height - 1;
    // Device rows count upward, while image rows count downward from 0 at the top. With a
    // placement bottom of 0 and height 4 over a 2-row image, device row 3 samples row 0 and device
    // row 0 samples row 1.
    auto source_row_of = [&](std::int32_t y) { return source_of(placement_top - y, placement.height, image.height); };
    const std::int32_t color_system = m_device.color_system;
    // Device pixels `first` .. `first + count - 1` of the row that samples `source` into `out`.
    auto fill_row = [&](std::uint8_t* out, const std::uint32_t* source, std::int32_t first, std::int32_t count) {
        const std::int32_t* columns_of = source_column.data() + (first - visible.left);
        // Bitonal bytes are cleared first because pixels are ORed into them.
        if (color_system == 2)
            std::memset(out, 0, static_cast<std::size_t>(row_bytes_of(2, count)));
        for (std::int32_t i = 0; i < count; ++i) {
            const std::uint32_t value = source[columns_of[i]];
            if (color_system == 0)
                out[i] = static_cast<std::uint8_t>(value);
            else if (color_system == 2)
                out[i >> 3] = static_cast<std::uint8_t>(out[i >> 3] | (value ? 0x80u >> (i & 7) : 0u));
            else
                std::memcpy(out + 4 * i, &value, 4);
        }
    };

    const std::int32_t row_bytes = row_bytes_of(color_system, columns);
    const std::int32_t rows = visible.top - visible.bottom + 1;
    // Without a clip, a band holds as many rows as IMAGE_BAND_BYTES allows, at least 1 and at most
    // the visible rows. Any clip at all forces one row at a time, and a clip of one or two points
    // still takes the unclipped path below.
    const std::int32_t band_rows =
        clip.empty() ? static_cast<std::int32_t>(std::clamp<std::int64_t>(IMAGE_BAND_BYTES / row_bytes, 1, rows)) : 1;
    // The band is rounded up to whole 32-bit words: 10 bytes in one row take 3 words.
    std::vector<std::uint32_t> band(static_cast<std::size_t>((std::int64_t{row_bytes} * band_rows + 3) / 4));
    auto* band_bytes = reinterpret_cast<std::uint8_t*>(band.data());

    if (clip.size() >= 3) {
        std::vector<double> crossings;
        std::vector<std::pair<std::int32_t, std::int32_t>> spans;
        for (std::int32_t y = visible.top; y >= visible.bottom; --y) {
            // The interruption check runs once per device row; returning false skips the final
            // wait in draw().
            if (m_interrupted && m_interrupted())
                return false;
            clip_spans(clip, y, crossings, spans);
            for (auto [first, last] : spans) {
                first = std::max(first, visible.left);
                last = std::min(last, visible.right);
                if (first > last)
                    continue;
                fill_row(band_bytes, device_rows.row(source_row_of(y)), first, last - first + 1);
                // Each span is sent as its own one-row image taken from the band's start, with a
                // row size that matches its width.
                send_rows(rendition, first, last, y, y, row_bytes_of(color_system, last - first + 1), band.data());
            }
        }
        return true;
    }
    // An enlarged image samples one source row for several device rows in a row: the row
    // sampled last, and where it is in the band, are kept from band to band.
    std::int32_t previous_source = -1;
    const std::uint8_t* previous_row = nullptr;
    for (std::int32_t top = visible.top; top >= visible.bottom; top -= band_rows) {
        if (m_interrupted && m_interrupted())
            return false;
        const std::int32_t bottom = std::max(visible.bottom, top - band_rows + 1);
        for (std::int32_t y = top; y >= bottom; --y) {
            // Band row 0 is the band's top device row.
            std::uint8_t* out = band_bytes + static_cast<std::size_t>(top - y) * static_cast<std::size_t>(row_bytes);
            const std::int32_t source = source_row_of(y);
            // When a device row samples the same source row as the one before it, the earlier
            // bytes are copied. With one-row bands, out is the same buffer and is already filled.
            if (source != previous_source)
                fill_row(out, device_rows.row(source), visible.left, columns);
            else if (out != previous_row)
                std::memcpy(out, previous_row, static_cast<std::size_t>(row_bytes));
            previous_source = source;
            previous_row = out;
        }
        // The band goes out as one image covering device rows top down to bottom.
        send_rows(rendition, visible.left, visible.right, top, bottom, row_bytes, band.data());
    }
    return true;
}

void Image_Renderer::draw_shared(const Rgba_Image& image, const Image_Placement& placement, const Visible& visible,
                                 const HT_Rendition& rendition) {
    const std::int32_t width = visible.right - visible.left + 1;
    const std::int32_t height = visible.top - visible.bottom + 1;
    // The product is taken in 64 bits, and a visible area over the limit throws instead of being
    // shared.
    if (std::int64_t{width} * height > SHARED_IMAGE_MAX_PIXELS)
        throw Render_Error("an image is too large to be shared with the device at this resolution (" +
                           std::to_string(width) + " x " + std::to_string(height) + " dots)");
    std::vector<HT_RGBA> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    bool transparent = false;
    const std::int64_t placement_top = std::int64_t{placement.bottom} + placement.height - 1;
    for (std::int32_t row = 0; row < height; ++row) {
        // Row 0 of the shared pixels is the visible top device row.
        const std::int32_t sy = source_of(placement_top - (visible.top - row), placement.height, image.height);
        const std::uint8_t* source_row = rgba_row(image, sy);
        for (std::int32_t c = 0; c < width; ++c) {
            const std::int32_t sx = source_of(std::int64_t{visible.left} - placement.left + c, placement.width,
                                              image.width);
            const std::uint8_t* p = source_row + 4 * static_cast<std::size_t>(sx);
            HT_RGBA& out = pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                                  static_cast<std::size_t>(c)];
            // Fully transparent pixels become transparent white, and the image is marked as having
            // transparency.
            if (p[3] == 0) {
                transparent = true;
                out = HT_RGBA{255, 255, 255, 0};
            } else {
                out = HT_RGBA{over_white(p[0], p[3]), over_white(p[1], p[3]), over_white(p[2], p[3]), 255};
            }
        }
    }
    std::unique_ptr<HT_Shared_Image> shared(
        new HT_Shared_Image(HT_Shared_Image::FORMAT_ROW_SOURCE, width, height, std::move(pixels)));
    if (!shared)
        throw Render_Error("out of memory for a shared image");
    shared->set_transparent(transparent);
    // Source rows count upward from the bottom row; the transform places them on the page.
    shared->set_transform({1, 0, static_cast<double>(visible.left), 0, 1, static_cast<double>(visible.bottom), 0, 0, 1});
    // The image is anchored at the visible area's top-left corner.
    m_actions.dci_image(rendition, HT_DCI_Point{visible.left, visible.top, 0}, *shared);
}
