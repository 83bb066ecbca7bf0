// Drawing a shared image strip by strip from its row source. The row source answers each
// request with a block of rows in the pixel form asked for; the strips are taken from the
// image's top down and copied into the page raster with transparent pixels left out.

#include "device/draw_shared_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "device/draw_image_window.h"
#include "device/raster_driver.h"
#include "device/raster_round.h"
#include "platform/imaging/rgb_color.h"
#include "plugin/driver_errors.h"
#include "ui/resources/resource.h"

namespace {

// The name under which every error raised in this file is reported.
constexpr const wchar_t* LABEL = L"raster_plotter_draw_dci_ism_image";

// A strip holds at most this many bytes of pixel rows.
constexpr std::int64_t STRIP_BYTES = 524288;

// The colour the row source gives transparent pixels in 32-bit rows, and the index it gives
// them in 8-bit rows.
constexpr std::uint8_t KEY_RGB[3] = {0x2A, 0x4E, 0x57};
// The packed palette gives this index alpha 0, and copy_8_bit_row skips pixels with this value
// when the source is transparent or clipped.
constexpr std::uint16_t KEY_INDEX_8_BIT = 254;
// Set as the key index of every bitonal request, in both the 1-bit and the 2-bit form.
constexpr std::uint16_t KEY_INDEX_BITONAL = 0;

constexpr std::uint8_t WHITE[3] = {255, 255, 255};
constexpr std::uint8_t BLACK[3] = {0, 0, 0};
// Colour tables of the bitonal requests, by index.
constexpr const std::uint8_t* ONE_BIT_TABLE[2] = {WHITE, BLACK};
// Index 1 is black and indexes 0, 2 and 3 are white; copy_2_bit_row writes bit 1 for value 1 and
// bit 0 for values 2 and 3.
constexpr const std::uint8_t* TWO_BIT_TABLE[4] = {WHITE, BLACK, WHITE, WHITE};

// The low three bytes of a 32-bit pixel, its colour without alpha.
constexpr std::uint32_t RGB_MASK = 0x00FFFFFFu;

// Next image serial number; 0 never occurs.
void advance_serial_number(std::int32_t& serial)
{
    // The step is taken in unsigned arithmetic so that it wraps without signed overflow:
    // 0x7FFFFFFF becomes 0x80000000, a negative value, and -1 becomes 0, which is then turned into
    // 1.
    serial = static_cast<std::int32_t>(static_cast<std::uint32_t>(serial) + 1u);
    if (serial == 0)
        serial = 1;
}

// Writes a 16-bit index low byte first into the first two bytes of a four-byte request field;
// bytes 2 and 3 keep what fill_common_fields put there.
void put_index(std::uint8_t (&field)[4], std::uint16_t index)
{
    field[0] = static_cast<std::uint8_t>(index & 0xFF);
    field[1] = static_cast<std::uint8_t>(index >> 8);
}

// Rounds up for a positive b: (5, 4) gives 2 and (8, 4) gives 2. Strip heights use it to pad a row
// to whole four-byte groups or 32-pixel words.
std::int64_t ceiling_division(std::int64_t a, std::int64_t b)
{
    return (a + b - 1) / b;
}

// One drawing of a shared image: the request, the buffers that live for the call and the
// geometry of the strips.
class Shared_Image_Drawing {
public:
    // The source bounds are inclusive, so x0 = 0 and x1 = 99 give a width of 100. m_column and
    // m_bottom are the image's left column and its bottom row in device y, both shifted by the
    // raster origin. A null rendition means no clip region.
    Shared_Image_Drawing(RASTER_Driver& driver, const HT_Rendition* rendition, const HT_DCI_Point& point,
                         HT_Image_Row_Source& source)
        : m_driver(driver),
          m_rendition(rendition),
          m_source(source),
          m_clip_region(rendition != nullptr ? rendition->clip_region() : nullptr),
          m_window(driver),
          m_column(std::int64_t{point.x} + driver.m_origin_x),
          m_bottom(std::int64_t{point.y} + driver.m_origin_y),
          m_width(std::int64_t{source.x1} - source.x0 + 1),
          m_remaining(std::int64_t{source.y1} - source.y0 + 1)
    {
    }

    // Draws the whole image: it sets up the request once, then asks for and copies one strip at a
    // time until no rows remain, an abort is seen or a step fails.
    void draw();

private:
    void set_up_request();
    void set_up_indexed();
    void set_up_rgb();
    void set_up_bitonal();
    void fill_common_fields();
    void set_up_clip_polygon();
    bool prepare_scratch_raster(std::int64_t rows);
    bool request_and_copy(std::int64_t rows);
    void hand_back(HT_Image_Row_Block* block);
    void copy_strip(const HT_Image_Row_Block& block, std::int32_t bits, std::int64_t rows);
    void copy_1_bit_row(const std::uint8_t* source, std::int32_t row);
    void copy_2_bit_row(const std::uint8_t* source, std::int32_t row);
    void copy_8_bit_row(const std::uint8_t* source, std::int32_t row);
    void copy_32_bit_row(const std::uint8_t* source, std::int32_t bytes, std::int32_t row);
    bool is_clipped() const { return m_clip_region != nullptr; }
    bool is_aborted() const;

    RASTER_Driver& m_driver;
    const HT_Rendition* m_rendition;
    HT_Image_Row_Source& m_source;
    const HT_Contour_Set_Data* m_clip_region;
    // Decides which raster rows a strip row may go to and clips each row's pixels to the raster as
    // a skip and a count.
    const Raster_Window m_window;
    const std::int64_t m_column;  // x'
    const std::int64_t m_bottom;  // y'
    const std::int64_t m_width;   // W
    // Rows not yet drawn. Because strips are taken from the top down, these are always source rows
    // y0 .. y0 + R - 1.
    std::int64_t m_remaining;     // R

    // Passed to the row source for every strip. The set_up functions fill it once, and draw
    // rewrites the row range, the strip number and the reserved bytes before each request.
    HT_Image_Row_Request m_request{};
    // 256 RGB triples. The request points at this array, so it must outlive every request.
    std::uint8_t m_color_table[256 * 3] = {};
    // The palette of the indexed scratch raster; the key index gets alpha 0.
    Imaging::RgbColor m_packed_palette[256] = {};
    std::int64_t m_strip_height = 0;  // S
    // Whether prepare_scratch_raster runs before each strip. In the 32-bit path it also means the
    // whole clipped span is written with no key test.
    bool m_uses_scratch = false;
    std::int32_t m_scratch_kind = -1;  // -1: indexed with the packed palette
    Raster_Buffer m_scratch;
    // The height the scratch raster was made for. It starts at 0, so the first strip always makes
    // one.
    std::int64_t m_scratch_rows = 0;
    // Rounded x, y pairs of the clip region. They are held for the whole drawing because the
    // request points at them.
    std::unique_ptr<std::int32_t[]> m_clip_polygon;
    // Holds a copy of one 32-bit block row, so the black and white exchange never writes into the
    // row source's block.
    std::unique_ptr<std::uint32_t[]> m_row_buffer;  // W + 1 words
};

// The serial number is advanced before set_up_request, so the request carries the new number. In
// colour system 0, and in the 2-bit bitonal form, the set-up step advances it once more.
void Shared_Image_Drawing::draw()
{
    advance_serial_number(m_driver.m_serial_number);
    set_up_request();
    // A source rectangle without pixels, or wider than any row can be, draws nothing.
    if (m_width <= 0 || m_width > std::numeric_limits<std::int32_t>::max() || m_remaining <= 0)
        return;
    // Rows of 512 KiB or more still go one row to a strip.
    m_strip_height = std::clamp<std::int64_t>(m_strip_height, 1, m_remaining);
    // For example, with R = 1000 and S = 300 there are 4 strips: three full ones and a last one of
    // 100 rows.
    const double strips = std::ceil(static_cast<double>(m_remaining) / static_cast<double>(m_strip_height));
    m_request.strip_count = static_cast<std::int16_t>(static_cast<std::int64_t>(strips));
    set_up_clip_polygon();

    // Strip numbers start at 1. Each pass takes the topmost rows still left.
    for (std::int64_t strip_number = 1; m_remaining > 0; ++strip_number) {
        const bool full = m_strip_height <= m_remaining;
        const std::int64_t rows = full ? m_strip_height : m_remaining;
        // With y0 = 0, R = 1000 and S = 300, the strips ask for rows 700..999, 400..699 and
        // 100..399, and then 0..99. A short last strip starts at y0.
        const std::int64_t first = std::int64_t{m_source.y0} + (full ? m_remaining - m_strip_height : 0);
        const std::int64_t last = std::int64_t{m_source.y0} + m_remaining - 1;
        m_request.first = m_request.first_again = static_cast<std::int32_t>(first);
        m_request.last = m_request.last_again = static_cast<std::int32_t>(last);
        // These reserved bytes are cleared before every request, not only once.
        std::fill(std::begin(m_request.reserved_180), std::end(m_request.reserved_180), 0);
        m_request.strip_number = static_cast<std::int16_t>(strip_number);

        // The scratch raster is checked before the abort test and the request, so a strip is never
        // asked for without a valid target.
        if (m_uses_scratch && !prepare_scratch_raster(rows))
            return;
        // An abort is seen only between strips. Strips already copied stay in the raster.
        if (is_aborted())
            return;
        if (!request_and_copy(rows))
            return;
        m_remaining -= rows;
    }
}

// The pixel form, colours, colour table and strip height that suit the colour system.
void Shared_Image_Drawing::set_up_request()
{
    // The colour systems are those of the page raster: 0 is indexed, 1 is 32-bit and 2 is one bit
    // per pixel.
    switch (m_driver.m_color_system) {
    case 0: set_up_indexed(); break;
    case 1: set_up_rgb(); break;
    case 2: set_up_bitonal(); break;
    default: raster_raise_severe_error(IDS_ERR_DEVICE_INIT, LABEL, IDS_ERR_COLOR_SYSTEM, RASTER_UNIT_RASTERDRAW);
    }
}

// Fields shared by every pixel form. The background and key get RGB triples and the image colour
// gets the source's colour; the indexed and bitonal set-ups then overwrite their first two bytes
// with indexes through put_index.
void Shared_Image_Drawing::fill_common_fields()
{
    m_request.x0 = m_request.x0_again = m_source.x0;
    m_request.x1 = m_request.x1_again = m_source.x1;
    m_request.value = m_source.value;
    m_request.reserved_40 = 0;
    m_request.format_code = m_source.format_code;
    std::memcpy(m_request.background, m_driver.m_background_rgb, 3);
    std::memcpy(m_request.key, KEY_RGB, 3);
    m_request.image_color[0] = static_cast<std::uint8_t>(m_source.color_r);
    m_request.image_color[1] = static_cast<std::uint8_t>(m_source.color_g);
    m_request.image_color[2] = static_cast<std::uint8_t>(m_source.color_b);
    m_request.serial_number = m_driver.m_serial_number;
    m_request.color_table = m_color_table;
    m_request.reserved_68 = 0;
    m_request.scale = 1.0;
    std::copy(std::begin(m_source.transform), std::end(m_source.transform), m_request.transform);
    m_request.reserved_152 = 0;
    std::fill(std::begin(m_request.reserved_156), std::end(m_request.reserved_156), 0);
}

// The device palette goes both into the request's colour table and into the scratch raster's
// palette. The request then asks for background index 0, key 254 and the rendition's palette index
// as the image colour.
void Shared_Image_Drawing::set_up_indexed()
{
    advance_serial_number(m_driver.m_serial_number);
    fill_common_fields();
    for (int i = 0; i < 256; ++i) {
        const HT_RGBA entry = m_driver.m_palette.entry(i);
        m_color_table[3 * i] = entry.r;
        m_color_table[3 * i + 1] = entry.g;
        m_color_table[3 * i + 2] = entry.b;
        m_packed_palette[i] = Imaging::RgbColor{entry.r, entry.g, entry.b, 255};
    }
    m_packed_palette[KEY_INDEX_8_BIT].alpha = 0;
    m_request.pixel_kind = HT_ROW_PIXELS_INDEXED;
    m_request.bits_per_pixel = 8;
    put_index(m_request.background, 0);
    put_index(m_request.key, KEY_INDEX_8_BIT);
    put_index(m_request.image_color,
              static_cast<std::uint16_t>(m_rendition != nullptr ? m_rendition->palette_index() : 0));
    // Rows are one byte per pixel padded to four bytes. W = 1000 gives 524288 / 1000 = 524 rows; W
    // = 1001 pads to 1004 and gives 522 rows.
    m_strip_height = STRIP_BYTES / (4 * ceiling_division(std::max<std::int64_t>(m_width, 1), 4));
    m_uses_scratch = true;
    m_scratch_kind = -1;
}

// Rows are four bytes per pixel, so W = 1000 gives 131 rows per strip. The scratch raster and
// whole-span writes are used only for an opaque, unclipped source; otherwise transparent pixels
// are left out.
void Shared_Image_Drawing::set_up_rgb()
{
    fill_common_fields();
    m_request.pixel_kind = HT_ROW_PIXELS_32_BIT;
    m_request.bits_per_pixel = 32;
    m_strip_height = STRIP_BYTES / (4 * std::max<std::int64_t>(m_width, 1));
    m_uses_scratch = m_source.transparent != 1 && !is_clipped();
    m_scratch_kind = Raster_Buffer::KIND_32_BIT;
}

// The packed 1-bit form is used only with a light background, a source whose transparent flag is 0
// and a clip region. Every other case asks for indexed rows with 2 bits of colour.
void Shared_Image_Drawing::set_up_bitonal()
{
    const bool light_background =
        (m_driver.m_background_rgb[0] | m_driver.m_background_rgb[1] | m_driver.m_background_rgb[2]) != 0;
    if (light_background && m_source.transparent == 0 && is_clipped()) {
        fill_common_fields();
        for (int i = 0; i < 2; ++i)
            std::memcpy(m_color_table + 3 * i, ONE_BIT_TABLE[i], 3);
        m_request.pixel_kind = HT_ROW_PIXELS_1_BIT;
        m_request.bits_per_pixel = 1;
        put_index(m_request.background, 0);
        put_index(m_request.image_color, 1);
        // Rows are packed in 32-pixel words, so W = 1000 gives 32 words, which is 128 bytes, and
        // 4096 rows per strip.
        m_strip_height = STRIP_BYTES / (4 * ceiling_division(std::max<std::int64_t>(m_width, 1), 32));
        m_uses_scratch = true;
        m_scratch_kind = Raster_Buffer::KIND_1_BIT;
    } else {
        advance_serial_number(m_driver.m_serial_number);
        fill_common_fields();
        for (int i = 0; i < 4; ++i)
            std::memcpy(m_color_table + 3 * i, TWO_BIT_TABLE[i], 3);
        m_request.pixel_kind = HT_ROW_PIXELS_INDEXED;
        m_request.bits_per_pixel = 2;
        // On a light background the background is index 2 and the image colour is 1 (black); on a
        // black background they are 1 and 2.
        put_index(m_request.background, light_background ? 2 : 1);
        put_index(m_request.image_color, light_background ? 1 : 2);
        // The 2-bit rows are sized at one byte per pixel, which is how copy_2_bit_row reads them.
        m_strip_height = STRIP_BYTES / (4 * ceiling_division(std::max<std::int64_t>(m_width, 1), 4));
        m_uses_scratch = false;
    }
    put_index(m_request.key, KEY_INDEX_BITONAL);
}

// The rendition's clip region as whole device dots, which the row source clips the rows to.
void Shared_Image_Drawing::set_up_clip_polygon()
{
    // Without a clip region the request carries no polygon and zero clip values.
    if (!is_clipped()) {
        m_request.clip_polygon = nullptr;
        m_request.clip_values[0] = m_request.clip_values[1] = 0;
        return;
    }
    // A negative point count is taken as 0. The array has room for one pair more than the points.
    const std::int32_t count = std::max(m_clip_region->point_count(), 0);
    m_clip_polygon.reset(new (std::nothrow) std::int32_t[2 * static_cast<std::size_t>(count) + 2]);
    if (!m_clip_polygon) {
        const std::wstring detail = raster_load_string(IDS_ERR_MEMORY_ALLOCATION);
        raster_raise_error(IDS_ERR_MEMORY_ALLOCATION, LABEL, detail.c_str(), RASTER_UNIT_RASTERDRAW);
    }
    const HT_Contour_Set_Data::Point* points = m_clip_region->points();
    for (std::int32_t i = 0; i < count; ++i) {
        // Each float coordinate is rounded to a whole device dot through raster_plotter_round.
        raster_plotter_round(&points[i].x, &m_clip_polygon[2 * i]);
        raster_plotter_round(&points[i].y, &m_clip_polygon[2 * i + 1]);
    }
    m_request.clip_polygon = m_clip_polygon.get();
    m_request.clip_values[0] = m_clip_region->first_value();
    m_request.clip_values[1] = m_clip_region->second_value();
}

// A raster of the strip's size in the device's pixel form, made again when the strip
// height changes. False when it cannot be made: the drawing then ends.
bool Shared_Image_Drawing::prepare_scratch_raster(std::int64_t rows)
{
    // A new scratch raster is made only when the strip height changes, which happens for the first
    // strip and for a shorter last one.
    if (rows != m_scratch_rows) {
        const auto width = static_cast<std::int32_t>(m_width);
        const auto height = static_cast<std::int32_t>(std::min<std::int64_t>(rows, std::numeric_limits<std::int32_t>::max()));
        if (m_scratch_kind < 0)
            m_scratch.create_indexed(width, height, m_packed_palette);
        else
            m_scratch.create(width, height, m_scratch_kind, m_scratch_kind == Raster_Buffer::KIND_1_BIT ? 0 : 3, 3);
        m_scratch_rows = rows;
    }
    // Validity is checked for every strip, even when the raster was not made again. A failure
    // releases it and ends the drawing.
    if (m_scratch.image() == nullptr || !m_scratch.image()->isValid() || m_scratch.image_access() == nullptr) {
        m_scratch.release();
        return false;
    }
    return true;
}

bool Shared_Image_Drawing::is_aborted() const
{
    return m_driver.is_plot_aborted();
}

// Asks the row source for one strip, copies it and hands the block back. False when the
// drawing ends here.
bool Shared_Image_Drawing::request_and_copy(std::int64_t rows)
{
    // The source is marked busy before the request. hand_back clears the mark again.
    m_source.busy = 1;
    if (m_source.request == nullptr)
        return false;
    // The source receives the request, its own context and the address of its state, which
    // hand_back later passes on to release by value.
    HT_Image_Row_Block* block = m_source.request(&m_request, m_source.context, &m_source.state);
    if (block == nullptr)
        return false;
    // A nonzero status in either word ends the drawing after the block is handed back.
    if (block->status[0] != 0 || block->status[1] != 0) {
        hand_back(block);
        return false;
    }
    // The bit depth comes from the request built by the set-up step, which uses only 1, 2, 8 or
    // 32.
    const std::int32_t bits = m_request.bits_per_pixel;
    if (bits != 1 && bits != 2 && bits != 8 && bits != 32) {
        hand_back(block);
        raster_raise_severe_error(IDS_ERR_DEVICE_INIT, LABEL, IDS_ERR_COLOR_SYSTEM, RASTER_UNIT_RASTERDRAW);
    }
    // The 32-bit row buffer is made once per image, before any row of the block is copied,
    // so that a failed allocation hands the block back like every other end.
    if (bits == 32 && !m_row_buffer)
        m_row_buffer.reset(new (std::nothrow) std::uint32_t[static_cast<std::size_t>(m_width) + 1]());
    if (bits == 32 && !m_row_buffer) {
        hand_back(block);
        const std::wstring detail = raster_load_string(IDS_ERR_MEMORY_ALLOCATION);
        raster_raise_error(IDS_ERR_MEMORY_ALLOCATION, LABEL, detail.c_str(), RASTER_UNIT_RASTERDRAW);
    }
    // Every block that is copied is handed back right afterwards, before the next strip is
    // requested.
    copy_strip(*block, bits, rows);
    hand_back(block);
    return true;
}

void Shared_Image_Drawing::hand_back(HT_Image_Row_Block* block)
{
    m_source.busy = 0;
    if (m_source.release != nullptr)
        m_source.release(block, m_source.context, m_source.state);
}

void Shared_Image_Drawing::copy_strip(const HT_Image_Row_Block& block, std::int32_t bits, std::int64_t rows)
{
    if (block.rows == nullptr)
        return;
    // Strips follow each other down the raster from the image's top row.
    const std::int64_t first_row = std::int64_t{m_driver.m_raster_height} + 1 - m_remaining - m_bottom;
    for (std::int64_t r = 0; r < rows; ++r) {
        const std::int64_t row = first_row + r;
        // Rows outside the raster are skipped but still counted, so the rows after them keep their
        // place.
        if (!m_window.holds_row(row))
            continue;
        const std::uint8_t* source = block.rows + r * block.bytes_per_row;
        const auto raster_row = static_cast<std::int32_t>(row);
        switch (bits) {
        case 1: copy_1_bit_row(source, raster_row); break;
        case 2: copy_2_bit_row(source, raster_row); break;
        case 8: copy_8_bit_row(source, raster_row); break;
        case 32: copy_32_bit_row(source, block.bytes_per_row, raster_row); break;
        }
    }
}

// A packed row is written from the image's left column with skip + count pixels, so its first bit
// lines up with that column; the raster's image access drops whatever lies outside.
void Shared_Image_Drawing::copy_1_bit_row(const std::uint8_t* source, std::int32_t row)
{
    // The image access takes the packed row as it is and leaves out what lies outside. Only a
    // 1-bit raster takes packed rows: any other would read whole pixels from the packed bits.
    if (!m_driver.m_raster.holds_1_bit_pixels())
        return;
    const Raster_Window::Span span = m_window.clip(m_column, m_width);
    if (span.count == 0)
        return;
    m_driver.m_raster.put_row(static_cast<std::int32_t>(m_column), row, static_cast<std::int32_t>(span.skip + span.count),
                              source);
}

// One byte per pixel. Value 1 writes bit 1 and values 2 and 3 write bit 0; value 0, the key index,
// leaves the pixel as it is.
void Shared_Image_Drawing::copy_2_bit_row(const std::uint8_t* source, std::int32_t row)
{
    const Raster_Window::Span span = m_window.clip(m_column, m_width);
    for (std::int64_t i = span.skip; i < span.skip + span.count; ++i) {
        const std::uint8_t value = source[i];
        if (value == 1)
            m_driver.m_raster.put1(static_cast<std::int32_t>(m_column + i), row, 1);
        else if (value == 2 || value == 3)
            m_driver.m_raster.put1(static_cast<std::int32_t>(m_column + i), row, 0);
    }
}

void Shared_Image_Drawing::copy_8_bit_row(const std::uint8_t* source, std::int32_t row)
{
    const Raster_Window::Span span = m_window.clip(m_column, m_width);
    const std::int64_t end = span.skip + span.count;
    // An opaque, unclipped source writes the whole clipped span at once. Otherwise runs without
    // the key are written one by one: the row 5, 254, 254, 7, 8 writes one pixel at the image
    // column and then two pixels three columns to the right.
    if (m_source.transparent != 1 && !is_clipped()) {
        m_driver.m_raster.put8_row(static_cast<std::int32_t>(m_column + span.skip), row,
                                   static_cast<std::int32_t>(span.count), source + span.skip);
        return;
    }
    for (std::int64_t i = span.skip; i < end;) {
        if (source[i] == KEY_INDEX_8_BIT) {
            ++i;
            continue;
        }
        std::int64_t run_end = i + 1;
        while (run_end < end && source[run_end] != KEY_INDEX_8_BIT)
            ++run_end;
        m_driver.m_raster.put8_row(static_cast<std::int32_t>(m_column + i), row, static_cast<std::int32_t>(run_end - i),
                                   source + i);
        i = run_end;
    }
}

void Shared_Image_Drawing::copy_32_bit_row(const std::uint8_t* source, std::int32_t bytes, std::int32_t row)
{
    const std::size_t buffer_words = static_cast<std::size_t>(m_width) + 1;
    // A block row longer than the buffer is cut to it.
    const std::size_t copied = std::min<std::size_t>(static_cast<std::size_t>(std::max(bytes, 0)), buffer_words * 4);
    std::memcpy(m_row_buffer.get(), source, copied);

    const Raster_Window::Span span = m_window.clip(m_column, m_width);
    const std::int64_t end = span.skip + span.count;
    std::uint32_t* pixels = m_row_buffer.get();
    for (std::int64_t i = span.skip; i < end; ++i) {
        // Pure black and pure white are exchanged with alpha kept, as in the page raster's 32-bit
        // form, and only within the clipped span.
        const std::uint32_t rgb = pixels[i] & RGB_MASK;
        if (rgb == 0)
            pixels[i] |= RGB_MASK;
        else if (rgb == RGB_MASK)
            pixels[i] &= ~RGB_MASK;
    }
    if (m_uses_scratch) {
        m_driver.m_raster.put32_row(static_cast<std::int32_t>(m_column + span.skip), row,
                                    static_cast<std::int32_t>(span.count), pixels + span.skip);
        return;
    }
    // The key is rebuilt from the request's key bytes with key[0] as the low byte. Because the
    // exchange has already run, the key test sees the exchanged colours.
    const std::uint32_t key = std::uint32_t{m_request.key[0]} | std::uint32_t{m_request.key[1]} << 8 |
                              std::uint32_t{m_request.key[2]} << 16;
    // A pixel counts as transparent when its alpha byte is 0 or its colour equals the key.
    const auto transparent = [key](std::uint32_t pixel) { return (pixel >> 24) == 0 || (pixel & RGB_MASK) == key; };
    for (std::int64_t i = span.skip; i < end;) {
        if (transparent(pixels[i])) {
            ++i;
            continue;
        }
        std::int64_t run_end = i + 1;
        while (run_end < end && !transparent(pixels[run_end]))
            ++run_end;
        m_driver.m_raster.put32_row(static_cast<std::int32_t>(m_column + i), row, static_cast<std::int32_t>(run_end - i),
                                    pixels + i);
        i = run_end;
    }
}

}  // namespace

// Draws nothing when the device, the point or the source is null. Otherwise it makes this device
// the output driver and draws the image in one Shared_Image_Drawing.
void raster_plotter_draw_dci_ism_image(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                       const HT_DCI_Point* point, HT_Image_Row_Source* source)
{
    auto* driver = static_cast<RASTER_Driver*>(device);
    if (driver == nullptr || point == nullptr || source == nullptr)
        return;
    driver->set_output_driver(driver);
    Shared_Image_Drawing(*driver, rendition, *point, *source).draw();
}
