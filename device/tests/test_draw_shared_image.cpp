/*
 * Exercises the shared-image drawing call, raster_plotter_draw_dci_ism_image, against a row source
 * the test builds itself. Test_Row_Source plays the host side: its record goes to the draw call,
 * whose request and release callbacks reach the object through the record's context pointer; serve
 * records each request and answers a freshly built block of rows. Shared_Image_Test wraps the draw
 * call and sets up clip regions and the device background. The tests cover how images are cut into
 * strips, the pixel form asked for, serial numbers, transparency, placement and clipping, silent
 * endings and severe errors.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "device/draw_shared_image.h"
#include "device/tests/image_device_fixture.h"
#include "platform/host/ht_exception.h"

namespace {

// The raster every test makes; a pixel drawn at device row y is checked at raster row H - y, so
// drawing at row 3 lands on row H - 3.
constexpr std::int32_t W = 20;
constexpr std::int32_t H = 10;

// A row source of the test's own. It records every request (with copies of the colour table
// and the clip polygon), the state of the busy flag at each call, and answers blocks of the
// requested rows whose bytes a fill function writes: by default every row is `row`, repeated
// or cut to the row length.
class Test_Row_Source {
public:
    // The rectangle is inclusive: columns 0..width-1 and rows y0..y0+height-1, so a width or
    // height of 0 leaves an empty rectangle. Because context is this, the object must stay where
    // it is while a draw runs. The value, format code and transform are markers that the
    // pixel-form test expects to find copied into each request.
    Test_Row_Source(std::int32_t width, std::int32_t height, std::int32_t y0 = 0)
    {
        record.x0 = 0;
        record.y0 = y0;
        record.x1 = width - 1;
        record.y1 = y0 + height - 1;
        record.request = &Test_Row_Source::answer;
        record.release = &Test_Row_Source::take_back;
        record.value = 0x5150;
        record.format_code = 8;
        for (int i = 0; i < 9; ++i)
            record.transform[i] = i + 0.25;
        record.context = this;
    }

    // Value-initialised, so the fields the constructor leaves alone (transparent, the colour
    // fields, busy and state) start at zero.
    HT_Image_Row_Source record{};
    std::vector<std::uint8_t> row{0};
    // When set, it replaces the row pattern and receives the source row number that belongs to
    // each block row.
    std::function<void(std::int64_t source_row, std::uint8_t* bytes, std::int32_t length)> fill;
    // Lengthens every block row beyond what its pixels need, to test that the device follows
    // bytes_per_row.
    std::int32_t extra_row_bytes = 0;
    // Counted from 1 like null_on_request, so 0 matches no request.
    int status_on_request = 0;  // 1 = the first request
    int null_on_request = 0;
    // Because the request is recorded before this rewrite, requests keeps the bits per pixel the
    // device asked for.
    std::int16_t bits_answered = 0;  // the host rewrites the request's bits per pixel

    // busy_faults counts callbacks that saw the record's busy flag in the wrong state: it must be
    // 1 during a request and 0 during a release.
    std::vector<HT_Image_Row_Request> requests;
    std::vector<std::vector<std::uint8_t>> color_tables;
    std::vector<std::int32_t> clip_polygon;
    int releases = 0;
    int busy_faults = 0;

    // Rows are inclusive: a request for rows 1476..1999 is a strip of 524 rows.
    std::vector<std::int32_t> strip_heights() const
    {
        std::vector<std::int32_t> heights;
        for (const HT_Image_Row_Request& r : requests)
            heights.push_back(r.last - r.first + 1);
        return heights;
    }

private:
    // The device must pass the address of the record's own state field, which serve then points at
    // the block.
    static HT_Image_Row_Block* answer(HT_Image_Row_Request* request, void* context, void** state)
    {
        auto* self = static_cast<Test_Row_Source*>(context);
        EXPECT_EQ(state, &self->record.state);
        return self->serve(*request, state);
    }
    // A release must hand back exactly the block that was served, together with the state that
    // serve stored.
    static void take_back(HT_Image_Row_Block* block, void* context, void* state)
    {
        auto* self = static_cast<Test_Row_Source*>(context);
        EXPECT_EQ(block, &self->m_block);
        EXPECT_EQ(state, &self->m_block);
        self->busy_faults += self->record.busy != 0;
        ++self->releases;
    }

    // The request is recorded before any refusal, so a request answered with nullptr still counts.
    // The colour table is copied as 256 entries of three bytes.
    HT_Image_Row_Block* serve(HT_Image_Row_Request& request, void** state)
    {
        busy_faults += record.busy != 1;
        requests.push_back(request);
        if (request.color_table != nullptr)
            color_tables.emplace_back(request.color_table, request.color_table + 256 * 3);
        // clip_values[0] is the number of points, each point taking two ints; only the last
        // polygon seen is kept.
        if (request.clip_polygon != nullptr && request.clip_values[0] > 0)
            clip_polygon.assign(request.clip_polygon, request.clip_polygon + 2 * request.clip_values[0]);
        const int number = static_cast<int>(requests.size());
        if (number == null_on_request)
            return nullptr;
        if (bits_answered != 0)
            request.bits_per_pixel = bits_answered;

        // Widths and heights are computed in 64 bits so that extreme rectangles cannot overflow.
        const std::int64_t width = std::int64_t{request.x1} - request.x0 + 1;
        const std::int64_t rows = std::int64_t{request.last} - request.first + 1;
        std::int64_t row_bytes = 0;
        // Mirrors aligned_row_bytes: 5 pixels take 20 bytes at 32 bits, 4 bytes at 1 bit and 8
        // bytes at 8 or 2 bits.
        switch (request.bits_per_pixel) {
        case 32: row_bytes = 4 * width; break;
        case 1: row_bytes = 4 * ((width + 31) / 32); break;
        default: row_bytes = 4 * ((width + 3) / 4); break;
        }
        row_bytes += extra_row_bytes;
        // Each request reuses m_bytes and m_block, so a block stays valid only until the next
        // request.
        m_bytes.assign(static_cast<std::size_t>(row_bytes * rows), 0);
        for (std::int64_t r = 0; r < rows; ++r) {
            std::uint8_t* out = m_bytes.data() + r * row_bytes;
            if (fill) {
                // Block rows run from the top down: for a request of rows 5..7, block rows 0, 1
                // and 2 carry source rows 7, 6 and 5.
                fill(request.last - r, out, static_cast<std::int32_t>(row_bytes));
                continue;
            }
            for (std::int64_t i = 0; i < row_bytes; ++i)
                out[i] = row[static_cast<std::size_t>(i) % row.size()];
        }
        // Reset for each strip, so the status stays zero unless status_on_request picks this
        // request.
        m_block = HT_Image_Row_Block{};
        m_block.rows = m_bytes.data();
        m_block.bytes_per_row = static_cast<std::int32_t>(row_bytes);
        if (number == status_on_request)
            m_block.status[1] = 1;
        *state = &m_block;
        return &m_block;
    }

    std::vector<std::uint8_t> m_bytes;
    HT_Image_Row_Block m_block{};
};

// The bytes of one row of a strip: 32-bit pixels; 1-bit pixels in 4-byte words; one byte a
// pixel otherwise, the row filled up to a multiple of 4 bytes.
std::int64_t aligned_row_bytes(std::int32_t bits, std::int64_t width)
{
    // For example, 1001 8-bit pixels take 1004 bytes, 1000 1-bit pixels take 128 and 1000 32-bit
    // pixels take 4000.
    return bits == 32 ? 4 * width : bits == 1 ? 4 * ((width + 31) / 32) : 4 * ((width + 3) / 4);
}

class Shared_Image_Test : public Image_Device_Test {
protected:
    // Draws with the source's lower-left corner at the device point.
    void draw(Test_Row_Source& source, std::int32_t x, std::int32_t y, const HT_Rendition* rendition = nullptr)
    {
        const HT_DCI_Point point{x, y, 0};
        // The rendition may be null, which draws without a clip region.
        raster_plotter_draw_dci_ism_image(renderer(), rendition, &point, &source.record);
    }

    // A rendition whose clip region is the given polygon.
    static void clip(HT_Rendition& rendition, std::vector<HT_Contour_Set_Data::Point> points = {{0, 0}, {1, 0}, {1, 1}},
                     std::int32_t first_value = 3, std::int32_t second_value = 0)
    {
        // The default polygon is one triangle whose first value, 3, is its point count. Setting
        // any clip region is enough to switch the device to its clipped handling.
        rendition.set_clip_region(new HT_Contour_Set_Data(std::move(points), first_value, second_value));
    }

    // These bytes show up in each request's background field, as the pixel-form cases check.
    void set_background(std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        device().m_background_rgb[0] = r;
        device().m_background_rgb[1] = g;
        device().m_background_rgb[2] = b;
    }
};

// Strip heights follow from 524288 bytes divided by the row size: 1000 8-bit pixels give 524 rows,
// and 2000 = 3 × 524 + 428. 1000 32-bit pixels give 131 rows, 1000 1-bit pixels 4096 rows, and
// 2-bit rows are laid out one byte a pixel, giving 524. A row of 800000 or 600000 bytes alone
// exceeds the limit, so it becomes a strip of its own.
TEST_F(Shared_Image_Test, strips_of_at_most_512_kib_are_requested_from_the_top_down)
{
    struct Case {
        const char* name;
        std::int32_t color_system;
        bool light_background, clipped;
        std::int32_t width, height;
        std::vector<std::int32_t> strips;
    };
    const Case cases[] = {
        {"8-bit 1000 x 2000", 0, true, false, 1000, 2000, {524, 524, 524, 428}},
        // Rows of 1001 pixels take 1004 bytes (4-byte aligned): 524288 / 1004 = 522 rows.
        {"8-bit 1001 wide", 0, true, false, 1001, 2000, {522, 522, 522, 434}},
        {"32-bit 1000 wide", 1, true, false, 1000, 300, {131, 131, 38}},
        {"10 rows", 1, true, false, 1000, 10, {10}},
        {"1-bit", 2, true, true, 1000, 5000, {4096, 904}},
        {"2-bit", 2, false, false, 1000, 600, {524, 76}},
        {"32-bit rows of 512 KiB or more", 1, true, false, 200000, 3, {1, 1, 1}},
        {"8-bit rows of 512 KiB or more", 0, true, false, 600000, 2, {1, 1}},
    };
    constexpr std::int32_t y0 = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_device(c.color_system, W, H);
        set_background(c.light_background ? 255 : 0, c.light_background ? 255 : 0, c.light_background ? 255 : 0);
        HT_Rendition rendition;
        if (c.clipped)
            clip(rendition);
        Test_Row_Source source(c.width, c.height, y0);
        draw(source, 0, 0, &rendition);
        ASSERT_EQ(source.strip_heights(), c.strips);
        std::int32_t next_last = y0 + c.height - 1;
        // Each strip must begin just below the previous one, so together they cover the image from
        // its top row down without gaps.
        for (std::size_t i = 0; i < source.requests.size(); ++i) {
            const HT_Image_Row_Request& r = source.requests[i];
            EXPECT_EQ(r.last, next_last);
            next_last = r.first - 1;
            EXPECT_EQ(r.strip_count, static_cast<std::int16_t>(c.strips.size()));
            EXPECT_EQ(r.strip_number, static_cast<std::int16_t>(i + 1));
            EXPECT_EQ(r.x0, 0);
            EXPECT_EQ(r.x1, c.width - 1);
            EXPECT_EQ(r.x0_again, r.x0);
            EXPECT_EQ(r.first_again, r.first);
            EXPECT_EQ(r.x1_again, r.x1);
            EXPECT_EQ(r.last_again, r.last);
            EXPECT_EQ(r.reserved_180[0] | r.reserved_180[1] | r.reserved_180[2], 0);
            // A strip of several rows stays within the 512 KiB the request allows, its rows
            // counted as the row source lays them out.
            const std::int64_t rows = std::int64_t{r.last} - r.first + 1;
            // A single row is allowed to exceed the limit, since it cannot be split.
            if (rows > 1) {
                EXPECT_LE(rows * aligned_row_bytes(r.bits_per_pixel, c.width), 524288) << "strip " << i + 1;
            }
        }
        // After the last strip the rows must have run down exactly to y0.
        EXPECT_EQ(next_last, y0 - 1);
        EXPECT_EQ(source.releases, static_cast<int>(c.strips.size()));
        EXPECT_EQ(source.busy_faults, 0);
    }
    // The 8-bit image's first and last requests, as rows of the source.
    make_device(0, W, H);
    Test_Row_Source source(1000, 2000, y0);
    draw(source, 0, 0);
    ASSERT_EQ(source.requests.size(), 4u);
    EXPECT_EQ(source.requests.front().first, y0 + 1476);
    EXPECT_EQ(source.requests.front().last, y0 + 1999);
    EXPECT_EQ(source.requests.back().first, y0);
    EXPECT_EQ(source.requests.back().last, y0 + 427);
}

// In these cases colour system 2 asks for 1 bit per pixel only when the background is light and a
// clip region is set. color_r is wider than a byte, and the 32-bit case expects only its low byte,
// 0x34.
TEST_F(Shared_Image_Test, requests_ask_for_the_pixel_form_of_the_colour_system)
{
    struct Case {
        const char* name;
        std::int32_t color_system;
        std::uint8_t background;  // R = G = B of the device background
        bool clipped;
        std::int32_t kind;
        std::int16_t bits;
        std::uint8_t background_bytes[3], key_bytes[3], image_color_bytes[3];
        std::vector<std::uint8_t> table_start;  // the colour table's first entries
    };
    const Case cases[] = {
        {"8-bit", 0, 200, false, 1, 8, {0, 0, 200}, {254, 0, 0x57}, {0x05, 0x01, 0x78}, {0, 0, 0, 1, 2, 3}},
        {"32-bit", 1, 200, false, 3, 32, {200, 200, 200}, {0x2A, 0x4E, 0x57}, {0x34, 0x56, 0x78}, {}},
        {"1-bit", 2, 200, true, 0, 1, {0, 0, 200}, {0, 0, 0x57}, {1, 0, 0x78}, {255, 255, 255, 0, 0, 0}},
        {"2-bit, light background", 2, 200, false, 1, 2, {2, 0, 200}, {0, 0, 0x57}, {1, 0, 0x78},
         {255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255}},
        {"2-bit, black background", 2, 0, true, 1, 2, {1, 0, 0}, {0, 0, 0x57}, {2, 0, 0x78},
         {255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RASTER_Driver& d = make_device(c.color_system, W, H);
        // Palette entry 1 appears as the colour table's second entry, 1, 2, 3, in the 8-bit case.
        d.m_palette.set_entry(1, HT_RGBA{1, 2, 3, 255});
        set_background(c.background, c.background, c.background);
        HT_Rendition rendition;
        rendition.set_palette_index(0x0105);
        if (c.clipped)
            clip(rendition);
        Test_Row_Source source(4, 2);
        source.record.color_r = 0x1234;
        source.record.color_g = 0x56;
        source.record.color_b = 0x78;
        draw(source, 0, 0, &rendition);
        ASSERT_EQ(source.requests.size(), 1u);
        const HT_Image_Row_Request& r = source.requests[0];
        EXPECT_EQ(r.pixel_kind, c.kind);
        EXPECT_EQ(r.bits_per_pixel, c.bits);
        EXPECT_EQ(std::vector<std::uint8_t>(r.background, r.background + 3),
                  std::vector<std::uint8_t>(c.background_bytes, c.background_bytes + 3));
        EXPECT_EQ(std::vector<std::uint8_t>(r.key, r.key + 3), std::vector<std::uint8_t>(c.key_bytes, c.key_bytes + 3));
        EXPECT_EQ(std::vector<std::uint8_t>(r.image_color, r.image_color + 3),
                  std::vector<std::uint8_t>(c.image_color_bytes, c.image_color_bytes + 3));
        ASSERT_EQ(source.color_tables.size(), 1u);
        EXPECT_EQ(std::vector<std::uint8_t>(source.color_tables[0].begin(),
                                            source.color_tables[0].begin() + c.table_start.size()),
                  c.table_start);
        if (c.color_system == 0) {
            // Entry 254 of the 8-bit table has first byte 254; the copy test leaves out 254 as the
            // transparent value.
            EXPECT_EQ(source.color_tables[0][3 * 254], 254);
        }
        EXPECT_EQ(r.value, 0x5150);
        EXPECT_EQ(r.format_code, 8);
        EXPECT_EQ(r.reserved_40, 0);
        EXPECT_EQ(r.scale, 1.0);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(r.transform[i], i + 0.25);
        // The serial number in a request equals the device's counter after the draw.
        EXPECT_EQ(r.serial_number, d.m_serial_number);
    }
}

// Starting from -1, a step of one would give 0, so 1 is used; starting from -2, a step of two
// gives 0, which is skipped to 1, and the next image gets 3.
TEST_F(Shared_Image_Test, every_image_takes_new_serial_numbers_and_never_0)
{
    struct Case {
        const char* name;
        std::int32_t color_system;
        bool clipped;
        std::int32_t start, first, second;
    };
    const Case cases[] = {
        {"32-bit images differ by one", 1, false, 5, 6, 7},
        {"8-bit images differ by two", 0, false, 5, 7, 9},
        {"32-bit, 0 skipped", 1, false, -1, 1, 2},
        {"8-bit, 0 skipped", 0, false, -2, 1, 3},
        {"1-bit", 2, true, 5, 6, 7},
        {"2-bit", 2, false, 5, 7, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RASTER_Driver& d = make_device(c.color_system, W, H);
        d.m_serial_number = c.start;
        HT_Rendition rendition;
        if (c.clipped)
            clip(rendition);
        Test_Row_Source first(2, 2), second(2, 2);
        draw(first, 0, 0, &rendition);
        draw(second, 0, 0, &rendition);
        ASSERT_EQ(first.requests.size(), 1u);
        ASSERT_EQ(second.requests.size(), 1u);
        EXPECT_EQ(first.requests[0].serial_number, c.first);
        EXPECT_EQ(second.requests[0].serial_number, c.second);
        // The device keeps the last serial number it handed out.
        EXPECT_EQ(d.m_serial_number, c.second);
    }
}

// Five pixels of one row drawn at raster columns 2..6 of raster row H - 3 over a raster
// filled beforehand: what each pixel form leaves out shows the old value.
TEST_F(Shared_Image_Test, strips_are_copied_leaving_out_transparent_pixels)
{
    // Packs red into the low byte and alpha into the high byte, the order the 32-bit expectations
    // use.
    auto rgba = [](std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
        return r | g << 8 | b << 16 | a << 24;
    };
    auto bytes_of = [](std::vector<std::uint32_t> words) {
        std::vector<std::uint8_t> bytes(words.size() * 4);
        std::memcpy(bytes.data(), words.data(), bytes.size());
        return bytes;
    };
    const std::uint32_t old32 = rgba(9, 9, 9, 9);
    struct Case {
        const char* name;
        std::int32_t color_system;
        bool transparent, clipped;
        std::uint32_t old_value;
        std::vector<std::uint8_t> row;
        std::vector<std::uint32_t> expected;
    };
    // In 32-bit form, alpha 0 and the colour 42, 78, 87 (the key from the pixel-form test) are
    // left out when transparent or clipped, and black and white swap even when opaque. In 2-bit
    // form, values 0 and 4 keep the old pixel, 1 sets it and 2 and 3 clear it. A 1-bit row of 0xB0
    // reads from the high bit first: 1, 0, 1, 1, 0.
    const Case cases[] = {
        {"8-bit transparent: 254 left out", 0, true, false, 9, {254, 3, 254, 254, 4}, {9, 3, 9, 9, 4}},
        {"8-bit clipped: 254 left out", 0, false, true, 9, {3, 254, 5, 254, 6}, {3, 9, 5, 9, 6}},
        {"8-bit opaque: all written", 0, false, false, 9, {254, 3, 254, 254, 4}, {254, 3, 254, 254, 4}},
        {"32-bit transparent", 1, true, false, old32,
         bytes_of({rgba(1, 2, 3, 0), rgba(42, 78, 87, 255), rgba(0, 0, 0, 255), rgba(255, 255, 255, 7),
                   rgba(1, 2, 3, 255)}),
         {old32, old32, rgba(255, 255, 255, 255), rgba(0, 0, 0, 7), rgba(1, 2, 3, 255)}},
        {"32-bit clipped", 1, false, true, old32,
         bytes_of({rgba(1, 2, 3, 255), rgba(42, 78, 87, 255), rgba(5, 5, 5, 0), rgba(0, 0, 0, 1), rgba(4, 4, 4, 4)}),
         {rgba(1, 2, 3, 255), old32, old32, rgba(255, 255, 255, 1), rgba(4, 4, 4, 4)}},
        {"32-bit opaque: all written", 1, false, false, old32,
         bytes_of({rgba(1, 2, 3, 0), rgba(42, 78, 87, 255), rgba(0, 0, 0, 255), rgba(7, 7, 7, 7), rgba(8, 8, 8, 8)}),
         {rgba(1, 2, 3, 0), rgba(42, 78, 87, 255), rgba(255, 255, 255, 255), rgba(7, 7, 7, 7), rgba(8, 8, 8, 8)}},
        {"2-bit over set bits", 2, true, false, 1, {0, 2, 3, 4, 1}, {1, 0, 0, 1, 1}},
        {"2-bit over clear bits", 2, true, false, 0, {0, 1, 4, 1, 2}, {0, 1, 0, 1, 0}},
        {"1-bit packed rows", 2, false, true, 1, {0xB0}, {1, 0, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_device(c.color_system, W, H);
        fill_raster(c.old_value);
        HT_Rendition rendition;
        if (c.clipped)
            clip(rendition);
        Test_Row_Source source(5, 1);
        source.record.transparent = c.transparent ? 1 : 0;
        source.row = c.row;
        draw(source, 2, 3, &rendition);
        ASSERT_EQ(source.requests.size(), 1u);
        for (std::int32_t i = 0; i < 5; ++i)
            EXPECT_EQ(pixel(2 + i, H - 3), c.expected[i]) << "pixel " << i;
        // The pixels beside, above and below the drawn row must keep the old value.
        EXPECT_EQ(pixel(7, H - 3), c.old_value);
        EXPECT_EQ(pixel(2, H - 4), c.old_value);
        EXPECT_EQ(pixel(2, H - 2), c.old_value);
    }
}

// Strips land one below the other from the raster row of the image's top, each block's first
// row being the strip's highest source row; the origin moves them.
TEST_F(Shared_Image_Test, strips_follow_each_other_down_the_raster)
{
    // The origin of 1, 1 is added to the draw point, which puts the image's lower-left corner at x
    // = -199995, y = 2, so its last five columns fall on raster columns 0..4.
    RASTER_Driver& d = make_device(1, W, H);
    d.m_origin_x = 1;
    d.m_origin_y = 1;
    // Rows of 800 000 bytes: one row to a strip. Only the image's last five columns reach the
    // raster, at columns 0..4.
    constexpr std::int32_t width = 200000;
    Test_Row_Source source(width, 3);
    source.fill = [](std::int64_t source_row, std::uint8_t* bytes, std::int32_t length) {
        for (std::int32_t i = 0; i + 3 < length; i += 4) {
            bytes[i] = static_cast<std::uint8_t>(10 + source_row);
            bytes[i + 3] = 255;
        }
    };
    draw(source, -(width - 5) - 1, 2 - 1);
    ASSERT_EQ(source.requests.size(), 3u);
    for (std::int32_t row = 0; row < 3; ++row) {
        // The top raster row, H - 4, holds source row 2, the highest one, whose first byte is 10 +
        // 2 = 12; the rows below count down to 10.
        const std::uint32_t expected = static_cast<std::uint32_t>(12 - row) | 0xFF000000u;
        for (std::int32_t column = 0; column < 5; ++column)
            EXPECT_EQ(pixel(column, H - 4 + row), expected) << "row " << row << " column " << column;
        EXPECT_EQ(pixel(5, H - 4 + row), 0u);
    }
    EXPECT_EQ(pixel(0, H - 5), 0u);
    EXPECT_EQ(pixel(0, H - 1), 0u);
}

// Nothing in the strip drawing tests the image's position: images reaching past every edge
// of the raster, and blocks whose rows are longer than the row buffer, write only inside.
TEST_F(Shared_Image_Test, images_beyond_the_raster_write_only_inside_it)
{
    // A W + 41 by H + 41 image drawn at -20, -20 overhangs every edge of the raster, and its 61
    // rows still fit in a single strip.
    struct Case {
        const char* name;
        std::int32_t color_system;
        bool transparent, clipped;
        std::uint8_t fill;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"8-bit", 0, false, false, 7, 7},
        {"8-bit with transparency", 0, true, false, 7, 7},
        {"32-bit", 1, false, false, 7, 0x07070707u},
        {"32-bit with transparency", 1, true, false, 7, 0x07070707u},
        {"2-bit", 2, true, false, 1, 1},
        {"1-bit", 2, false, true, 0xFF, 1},
    };
    for (const Case& c : cases) {
        for (const std::int32_t extra : {0, 64}) {
            SCOPED_TRACE(std::string(c.name) + (extra ? ", long block rows" : ""));
            make_device(c.color_system, W, H);
            HT_Rendition rendition;
            if (c.clipped)
                clip(rendition);
            Test_Row_Source source(W + 41, H + 41);
            source.record.transparent = c.transparent ? 1 : 0;
            source.row = {c.fill};
            source.extra_row_bytes = extra;
            draw(source, -20, -20, &rendition);
            ASSERT_EQ(source.requests.size(), 1u);
            // A 32-bit fill byte of 7 gives 0x07070707; a 2-bit value of 1 and 1-bit 0xFF both set
            // the pixel.
            EXPECT_EQ(pixel(0, 0), c.expected);
            EXPECT_EQ(pixel(W, H), c.expected);
            EXPECT_EQ(pixel(W, 0), c.expected);
        }
    }
}

// Halves are rounded up: 1.5 becomes 2, 2.5 becomes 3, -0.5 becomes 0 and -1.5 becomes -1, while
// 10.49 becomes 10 and -2.51 becomes -3. The second clip value passes through unchanged.
TEST_F(Shared_Image_Test, the_clip_region_goes_to_the_row_source_as_rounded_dots)
{
    make_device(1, W, H);
    HT_Rendition rendition;
    clip(rendition, {{1.5f, 2.5f}, {-0.5f, -1.5f}, {10.49f, -2.51f}}, 3, 77);
    Test_Row_Source source(2, 2);
    draw(source, 0, 0, &rendition);
    ASSERT_EQ(source.requests.size(), 1u);
    EXPECT_EQ(source.clip_polygon, (std::vector<std::int32_t>{2, 3, 0, -1, 10, -3}));
    EXPECT_EQ(source.requests[0].clip_values[0], 3);
    EXPECT_EQ(source.requests[0].clip_values[1], 77);

    Test_Row_Source unclipped(2, 2);
    draw(unclipped, 0, 0);
    ASSERT_EQ(unclipped.requests.size(), 1u);
    EXPECT_EQ(unclipped.requests[0].clip_polygon, nullptr);
    EXPECT_EQ(unclipped.requests[0].clip_values[0] | unclipped.requests[0].clip_values[1], 0);
}

// What ends a drawing silently, keeping what was drawn: each case draws an image of three
// one-row strips (rows of 800 000 bytes) whose pixels all reach raster column 0.
TEST_F(Shared_Image_Test, the_drawing_ends_silently_on_a_refusal_or_an_abort)
{
    // Strips are drawn from the top, so strips_drawn counts raster rows from H - 2 downwards. A
    // status word stops the drawing after its block has been released; a missing block or a
    // missing request function leaves busy at 1; without a release function all three strips are
    // drawn and busy returns to 0.
    struct Case {
        const char* name;
        std::function<void(Test_Row_Source&, Image_Device_Test&)> arrange;
        std::size_t requests;
        int releases;
        std::uint8_t busy_after;
        int strips_drawn;
    };
    const Case cases[] = {
        {"status word on the second strip", [](Test_Row_Source& s, Image_Device_Test&) { s.status_on_request = 2; }, 2,
         2, 0, 1},
        {"no block for the first strip", [](Test_Row_Source& s, Image_Device_Test&) { s.null_on_request = 1; }, 1, 0,
         1, 0},
        {"no request function", [](Test_Row_Source& s, Image_Device_Test&) { s.record.request = nullptr; }, 0, 0, 1, 0},
        {"no release function", [](Test_Row_Source& s, Image_Device_Test&) { s.record.release = nullptr; }, 3, 0, 0,
         3},
    };
    constexpr std::int32_t width = 200000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_device(1, W, H);
        Test_Row_Source source(width, 3);
        source.row = {5, 5, 5, 255};
        c.arrange(source, *this);
        // Only the last image column reaches the raster, at column 0, on rows H - 2 to H.
        draw(source, -(width - 1), 0);
        EXPECT_EQ(source.requests.size(), c.requests);
        EXPECT_EQ(source.releases, c.releases);
        EXPECT_EQ(source.record.busy, c.busy_after);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(pixel(0, H - 2 + row) != 0, row < c.strips_drawn) << "row " << row;
    }
}

// An abort requested before drawing prevents any request, and the page raster stays in place.
TEST_F(Shared_Image_Test, an_abort_request_ends_the_drawing_and_keeps_the_page_raster)
{
    make_device(1, W, H);
    progress().request_abort();
    Test_Row_Source source(4, 4);
    draw(source, 0, 0);
    EXPECT_TRUE(source.requests.empty());
    EXPECT_NE(device().m_raster.image(), nullptr);
}

// A width of 1 << 30 pixels is refused before any request is made.
TEST_F(Shared_Image_Test, an_image_too_wide_for_the_scratch_raster_makes_no_request)
{
    make_device(1, W, H);
    Test_Row_Source source(1 << 30, 1);
    draw(source, 0, 0);
    EXPECT_TRUE(source.requests.empty());
}

// A width or height of 0 gives an inclusive rectangle with no pixels, in every colour system.
TEST_F(Shared_Image_Test, a_rectangle_without_pixels_makes_no_request)
{
    for (const std::int32_t system : {0, 1, 2}) {
        make_device(system, W, H);
        Test_Row_Source no_columns(0, 4), no_rows(4, 0);
        draw(no_columns, 0, 0);
        draw(no_rows, 0, 0);
        EXPECT_TRUE(no_columns.requests.empty());
        EXPECT_TRUE(no_rows.requests.empty());
    }
}

// Colour system 5 fails before any request. When the row source rewrites the bits to 16, the block
// is released and busy cleared before the severe error is raised.
TEST_F(Shared_Image_Test, failures_raise_severe_errors_after_handing_the_block_back)
{
    make_device(5, W, H);
    Test_Row_Source source(4, 4);
    try {
        draw(source, 0, 0);
        ADD_FAILURE() << "no error for colour system 5";
    } catch (const HT_Severe_Error& e) {
        EXPECT_EQ(e.id(), 102);
        EXPECT_STREQ(e.label(), L"raster_plotter_draw_dci_ism_image");
        EXPECT_STREQ(e.detail(), L"Invalid color system or palette depth");
    }
    EXPECT_TRUE(source.requests.empty());

    make_device(1, W, H);
    Test_Row_Source rewritten(4, 4);
    rewritten.bits_answered = 16;
    try {
        draw(rewritten, 0, 0);
        ADD_FAILURE() << "no error for 16 bits per pixel";
    } catch (const HT_Severe_Error& e) {
        EXPECT_EQ(e.id(), 102);
        EXPECT_STREQ(e.detail(), L"Invalid color system or palette depth");
    }
    EXPECT_EQ(rewritten.releases, 1);
    EXPECT_EQ(rewritten.record.busy, 0);
}

}  // namespace
