/*
 * Tests for the index, 32-bit colour and shared-image drawing callbacks, each run on a fresh
 * Image_Device_Test device made by make_device(colour system, width, height) and checked through
 * pixel(column, raster row). Device y points up, so device point (x, y) lands on raster pixel (x,
 * H - y); for example device row 8 is raster row 2. Each case reads the raster back after one
 * call, covering corner order, colour conversion, row lengths, clipping to the raster, abort
 * handling and the placement of shared images. The host_word and raster_word helpers build the
 * expected 32-bit pixels in the host's and the raster's byte orders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "device/draw_callbacks.h"
#include "device/draw_images.h"
#include "device/tests/image_device_fixture.h"
#include "platform/host/ht_shared_image.h"

namespace {

// The raster's columns run 0 .. W and its rows 0 .. H inclusive: pixel(W, H) and raster row H are
// written below, so H - y stays in range for device y from 0 to H.
constexpr std::int32_t W = 20;
constexpr std::int32_t H = 10;

using Index_Image_Test = Image_Device_Test;

// The index callback writes rows from the smaller raster row and column whatever the order of
// the corners, and the first source row lands on the smaller raster row.
TEST_F(Index_Image_Test, rows_go_from_the_smaller_raster_row_and_column_for_either_corner_order)
{
    // The two corners of the image rectangle in device coordinates, in the order the host passes
    // them.
    struct Case {
        HT_DCI_Point first, second;
    };
    // Device rows 8 and 7 are raster rows 2 and 3.
    const Case cases[] = {
        {{4, 8, 0}, {6, 7, 0}},
        {{6, 7, 0}, {4, 8, 0}},
        {{4, 7, 0}, {6, 8, 0}},
    };
    // Two source rows of three index bytes with row_bytes 3: 11, 12, 13 must land on raster row 2
    // (device row 8) and 21, 22, 23 on raster row 3, columns 4 .. 6.
    const std::vector<std::uint8_t> rows = {11, 12, 13, 21, 22, 23};
    for (const Case& c : cases) {
        make_device(0, W, H);
        raster_plotter_draw_index8_image(renderer(), nullptr, &c.first, &c.second, 3, rows.data());
        EXPECT_EQ(pixel(4, 2), 11u);
        EXPECT_EQ(pixel(6, 2), 13u);
        EXPECT_EQ(pixel(4, 3), 21u);
        EXPECT_EQ(pixel(6, 3), 23u);
        // The neighbours just left, right and below the 3 by 2 rectangle stay 0, so nothing spills
        // past either corner.
        EXPECT_EQ(pixel(3, 2), 0u);
        EXPECT_EQ(pixel(7, 3), 0u);
        EXPECT_EQ(pixel(4, 4), 0u);
    }
}

TEST_F(Index_Image_Test, colour_conversion_rewrites_indices_once_each)
{
    // The seven indices fill m_substitution_index: three compare indices, the three indices that
    // replace them, then the Draw2Black index, of which only the low byte is written (0x1F3 gives
    // 0xF3).
    struct Case {
        const char* name;
        std::int32_t change_color, draw_to_black;
        std::int32_t indices[7];  // compare 1..3, swap 1..3, Draw2Black
        std::vector<std::uint8_t> source, expected;
    };
    const Case cases[] = {
        {"draw2black keeps the background", 1, 1, {-1, -1, -1, 0, 0, 0, 0x1F3}, {0, 5, 0, 200}, {0, 0xF3, 0, 0xF3}},
        {"substitutions 7 to 12 and 12 to 7", 1, 0, {7, 12, -1, 12, 7, -1, 1}, {7, 12, 3, 7}, {12, 7, 3, 12}},
        {"first matching substitution wins", 1, 0, {9, 9, -1, 30, 40, -1, 1}, {9, 8}, {30, 8}},
        {"compare index -1 passes pixels unchanged", 1, 0, {-1, -1, -1, 12, 7, 5, 1}, {7, 12, 255}, {7, 12, 255}},
        {"conversion off", 0, 1, {7, 12, -1, 12, 7, -1, 1}, {7, 12, 3}, {7, 12, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RASTER_Driver& d = make_device(0, W, H);
        d.m_change_color = c.change_color;
        d.m_draw_to_black = c.draw_to_black;
        // Each case starts on a new device, so the table is written whole before the single draw
        // call.
        std::copy(std::begin(c.indices), std::end(c.indices), d.m_substitution_index);
        const auto n = static_cast<std::int32_t>(c.source.size());
        // A single row at device y H, which is raster row 0, from column 0 to column n - 1;
        // row_bytes is n because each index is one byte.
        const HT_DCI_Point first{0, H, 0}, second{n - 1, H, 0};
        raster_plotter_draw_index8_image(renderer(), nullptr, &first, &second, n, c.source.data());
        for (std::int32_t i = 0; i < n; ++i)
            EXPECT_EQ(pixel(i, 0), c.expected[i]) << "pixel " << i;
    }
}

// Only the first corner is tested: a second corner beyond the raster on any side must not
// lead to a write outside the raster or a read beyond the source rows.
TEST_F(Index_Image_Test, pixels_beyond_the_raster_are_neither_written_nor_read)
{
    // The source buffer is sized for the whole rectangle: "right and below" spans (W + 30) - (W -
    // 2) + 1 = 33 columns and 1 - (-40) + 1 = 42 rows. "far away" gives only two rows, because
    // only its first row, raster row H, lies in the raster.
    struct Case {
        const char* name;
        HT_DCI_Point first, second;
        std::int32_t columns, rows;
        std::int32_t corner_column, corner_row;  // raster pixel of the first corner
    };
    const Case cases[] = {
        {"right and below", {W - 2, 1, 0}, {W + 30, -40, 0}, 33, 42, W - 2, H - 1},
        {"left and above", {2, H - 1, 0}, {-30, H + 40, 0}, 33, 42, 2, 1},
        {"far away", {0, 0, 0}, {100000, -100000, 0}, 100001, 2, 0, H},
    };
    // With conversion on and Draw2Black set, the nonzero source index 3 must come out as 7, so the
    // corner pixel shows whether the conversion path was taken as well as whether it was written.
    for (const bool convert : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            RASTER_Driver& d = make_device(0, W, H);
            d.m_change_color = convert;
            d.m_draw_to_black = 1;
            d.m_substitution_index[RASTER_Driver::DRAW2BLACK_INDEX] = 7;
            std::vector<std::uint8_t> rows(static_cast<std::size_t>(c.columns) * c.rows, 3);
            raster_plotter_draw_index8_image(renderer(), nullptr, &c.first, &c.second, c.columns, rows.data());
            EXPECT_EQ(pixel(c.corner_column, c.corner_row), convert ? 7u : 3u);
        }
    }
}

// Each first corner lies one step beyond a raster edge; the whole raster, W + 1 by H + 1 pixels,
// is then checked to be still zero.
TEST_F(Index_Image_Test, a_first_corner_outside_the_raster_draws_nothing)
{
    const HT_DCI_Point outside[] = {{-1, 0, 0}, {W + 1, 0, 0}, {0, -1, 0}, {0, H + 1, 0}};
    const std::vector<std::uint8_t> rows(4, 9);
    for (const HT_DCI_Point& first : outside) {
        make_device(0, W, H);
        const HT_DCI_Point second{1, 1, 0};
        raster_plotter_draw_index8_image(renderer(), nullptr, &first, &second, 2, rows.data());
        for (std::int32_t y = 0; y <= H; ++y)
            for (std::int32_t x = 0; x <= W; ++x)
                ASSERT_EQ(pixel(x, y), 0u);
    }
}

// After the abort request the first call releases the raster; the second call must then run
// against a device with no raster and return without drawing.
TEST_F(Index_Image_Test, an_abort_request_releases_the_page_raster)
{
    make_device(0, W, H);
    progress().request_abort();
    const HT_DCI_Point first{0, 0, 0}, second{1, 0, 0};
    const std::uint8_t rows[2] = {5, 5};
    raster_plotter_draw_index8_image(renderer(), nullptr, &first, &second, 2, rows);
    EXPECT_EQ(device().m_raster.image(), nullptr);
    raster_plotter_draw_index8_image(renderer(), nullptr, &first, &second, 2, rows);
}

using Colour_Image_Test = Image_Device_Test;

// Host order puts blue in the lowest byte, then green, red and alpha: host_word(10, 20, 30, 255)
// is 0xFF0A141E.
std::uint32_t host_word(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    return std::uint32_t{b} | std::uint32_t{g} << 8 | std::uint32_t{r} << 16 | std::uint32_t{a} << 24;
}

// Raster order puts red in the lowest byte: raster_word(10, 20, 30, 255) is 0xFF1E140A, the same
// colour as the host_word example.
std::uint32_t raster_word(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    return std::uint32_t{r} | std::uint32_t{g} << 8 | std::uint32_t{b} << 16 | std::uint32_t{a} << 24;
}

TEST_F(Colour_Image_Test, host_pixels_are_stored_in_raster_order_with_black_and_white_exchanged_and_converted)
{
    using Rgb = RASTER_Driver::Rgb;
    // convert[k] switches substitution k on, compare[k] is matched against the host colour before
    // black and white are exchanged, and swap[k] replaces it and is itself exchanged, so a black
    // swap colour is stored as white.
    struct Case {
        const char* name;
        std::int32_t change_color, draw_to_black;
        std::int32_t convert[3];
        Rgb compare[3], swap[3];
        std::uint32_t host, expected;
    };
    const Case cases[] = {
        {"black prints black", 0, 0, {}, {}, {}, host_word(0, 0, 0, 255), raster_word(255, 255, 255, 255)},
        {"white is stored as black", 0, 0, {}, {}, {}, host_word(255, 255, 255, 128), raster_word(0, 0, 0, 128)},
        {"colours change order only", 0, 0, {}, {}, {}, host_word(10, 20, 30, 255), raster_word(10, 20, 30, 255)},
        {"all to black", 1, 1, {}, {}, {}, host_word(10, 20, 30, 77), raster_word(255, 255, 255, 77)},
        {"compare black, swap red", 1, 0, {1, 0, 0}, {{0, 0, 0}}, {{255, 0, 0}}, host_word(0, 0, 0, 255),
         raster_word(255, 0, 0, 255)},
        {"compare white matches host white", 1, 0, {1, 0, 0}, {{255, 255, 255}}, {{0, 0, 255}},
         host_word(255, 255, 255, 255), raster_word(0, 0, 255, 255)},
        {"compare white leaves host black", 1, 0, {1, 0, 0}, {{255, 255, 255}}, {{0, 0, 255}},
         host_word(0, 0, 0, 255), raster_word(255, 255, 255, 255)},
        {"swap black is stored as white", 1, 0, {0, 1, 0}, {{}, {10, 20, 30}}, {{}, {0, 0, 0}},
         host_word(10, 20, 30, 9), raster_word(255, 255, 255, 9)},
        {"disabled substitution", 1, 0, {0, 0, 1}, {{10, 20, 30}}, {{1, 2, 3}}, host_word(10, 20, 30, 255),
         raster_word(10, 20, 30, 255)},
        {"first match wins", 1, 0, {1, 1, 0}, {{10, 20, 30}, {10, 20, 30}}, {{1, 2, 3}, {4, 5, 6}},
         host_word(10, 20, 30, 255), raster_word(1, 2, 3, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RASTER_Driver& d = make_device(1, W, H);
        d.m_change_color = c.change_color;
        d.m_draw_to_black = c.draw_to_black;
        // All three substitution slots are set in every case; in "disabled substitution" slot 0
        // matches but is switched off, and slot 2 compares black, so the pixel passes unchanged.
        for (int k = 0; k < 3; ++k) {
            d.m_convert_color[k] = c.convert[k];
            d.m_compare_rgb[k] = c.compare[k];
            d.m_swap_rgb[k] = c.swap[k];
        }
        // Both corners are the same point, so exactly one host pixel with row_bytes 4 is drawn, at
        // raster (3, H - 4).
        const HT_DCI_Point at{3, 4, 0};
        raster_plotter_draw_rgb32_image(renderer(), nullptr, &at, &at, 4, &c.host);
        EXPECT_EQ(pixel(3, H - 4), c.expected);
    }
}

TEST_F(Colour_Image_Test, the_row_bytes_decide_the_pixels_per_row)
{
    struct Case {
        std::int32_t row_bytes;
        std::int32_t written;  // pixels per row
    };
    // Corners 10 columns apart, two rows.
    const Case cases[] = {{0, 11}, {-4, 11}, {8, 2}, {4 * 15, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row_bytes);
        make_device(1, W, H);
        const std::int32_t per_row = c.written;
        std::vector<std::uint32_t> rows(static_cast<std::size_t>(per_row) * 2);
        // Pixel i gets red i + 1, which becomes the raster's lowest byte, so each written pixel
        // shows which source pixel it came from.
        for (std::int32_t i = 0; i < per_row * 2; ++i)
            rows[i] = host_word(static_cast<std::uint8_t>(i + 1), 1, 1, 255);
        const HT_DCI_Point first{2, 5, 0}, second{12, 4, 0};
        raster_plotter_draw_rgb32_image(renderer(), nullptr, &first, &second, c.row_bytes, rows.data());
        for (std::int32_t k = 0; k < 2; ++k) {
            for (std::int32_t i = 0; i < per_row; ++i)
                EXPECT_EQ(pixel(2 + i, H - 5 + k) & 0xFF, static_cast<std::uint32_t>(k * per_row + i + 1));
            // The pixel just past each row's count must stay 0, showing the width came from the
            // row bytes and not from the corners.
            EXPECT_EQ(pixel(2 + per_row, H - 5 + k), 0u);
        }
    }
}

// Rows like the one before (an enlarged image) are stored like it; a row that differs from
// the one before in its last pixel only, or in an alpha byte only, is stored as it is.
TEST_F(Colour_Image_Test, repeated_rows_are_stored_like_the_row_before_and_near_repeats_as_they_are)
{
    make_device(1, W, H);
    constexpr std::int32_t width = 5;
    const std::uint32_t a = host_word(10, 20, 30, 255), b = host_word(40, 50, 60, 255);
    // Rows 0 and 1 are equal, rows 2 and 3 differ from row 1 only in the last pixel, row 4 differs
    // from row 3 only in its last alpha byte, and row 5 differs in its first pixel.
    const std::uint32_t rows[][width] = {
        {a, a, a, a, a}, {a, a, a, a, a}, {a, a, a, a, b}, {a, a, a, a, b}, {a, a, a, a, b & 0x00FFFFFFu}, {b, a, a, a, a},
    };
    const std::int32_t count = static_cast<std::int32_t>(std::size(rows));
    // Six rows from device y 10 down to 10 - 6 + 1 = 5, which are raster rows 0 .. 5, with a
    // stride of 4 * width = 20 bytes.
    const HT_DCI_Point first{2, 10, 0}, second{2 + width - 1, 10 - count + 1, 0};
    raster_plotter_draw_rgb32_image(renderer(), nullptr, &first, &second, 4 * width, &rows[0][0]);
    const std::uint32_t ra = raster_word(10, 20, 30, 255), rb = raster_word(40, 50, 60, 255);
    const std::uint32_t expected[][width] = {
        {ra, ra, ra, ra, ra}, {ra, ra, ra, ra, ra}, {ra, ra, ra, ra, rb}, {ra, ra, ra, ra, rb}, {ra, ra, ra, ra, rb & 0x00FFFFFFu}, {rb, ra, ra, ra, ra},
    };
    for (std::int32_t k = 0; k < count; ++k)
        for (std::int32_t i = 0; i < width; ++i)
            EXPECT_EQ(pixel(2 + i, H - 10 + k), expected[k][i]) << "row " << k << ", pixel " << i;
}

TEST_F(Colour_Image_Test, long_rows_and_far_corners_stay_inside_the_raster)
{
    make_device(1, W, H);
    // Rows of 100 pixels from column W - 1, and a second corner far below.
    std::vector<std::uint32_t> rows(100 * 50, host_word(1, 2, 3, 255));
    // Row bytes 400 give 100 pixels per row, but only raster columns 19 and 20 exist; device rows
    // 2 down to -47 are raster rows 8 .. 57, of which only 8 .. 10 exist.
    const HT_DCI_Point first{W - 1, 2, 0}, second{W + 5, -47, 0};
    raster_plotter_draw_rgb32_image(renderer(), nullptr, &first, &second, 400, rows.data());
    EXPECT_EQ(pixel(W - 1, H - 2), raster_word(1, 2, 3, 255));
    EXPECT_EQ(pixel(W, H), raster_word(1, 2, 3, 255));
    // The pixel left of the first corner's column stays 0, so the clipped rows start at the first
    // corner.
    EXPECT_EQ(pixel(W - 2, H), 0u);
}

using Shared_Image_Callback_Test = Image_Device_Test;

// A picture h pixels high whose top-left pixel is red and whose other pixels are blue.
std::unique_ptr<HT_Shared_Image> marked_picture(std::int32_t format, std::int32_t w, std::int32_t h)
{
    // Every pixel starts opaque blue; only the top-left one is then made red, so the red pixel
    // marks where the picture's top-left corner lands.
    std::vector<HT_RGBA> pixels(static_cast<std::size_t>(w) * h, HT_RGBA{0, 0, 255, 255});
    pixels[0] = HT_RGBA{255, 0, 0, 255};
    return std::make_unique<HT_Shared_Image>(format, w, h, std::move(pixels));
}

// A shared image is placed by its top-left corner whether the device takes its rows from the
// row source or the host hands it over whole.
TEST_F(Shared_Image_Callback_Test, both_formats_put_the_top_left_pixel_at_the_point)
{
    // The raster is tall enough for a 100-row picture whose top row is device y 300, raster row
    // 20.
    constexpr std::int32_t RW = 40, RH = 320;
    for (const std::int32_t format : {HT_Shared_Image::FORMAT_ROW_SOURCE, HT_Shared_Image::FORMAT_RGBA}) {
        SCOPED_TRACE(format);
        RASTER_Driver& d = make_device(1, RW, RH);
        // The 32-bit image callback is installed under ACTION_DRAW_RGB32_IMAGE before the
        // shared-image callback is called.
        d.set_action(ACTION_DRAW_RGB32_IMAGE, raster_plotter_draw_rgb32_image);
        auto image = marked_picture(format, 3, 100);
        // The picture covers columns 20 .. 22 and device rows 300 down to 201, which are raster
        // rows 20 .. 119; rows just above and below stay 0.
        const HT_DCI_Point at{20, 300, 0};
        raster_plotter_draw_dci_image_action(renderer(), nullptr, &at, image.get());
        EXPECT_EQ(pixel(20, RH - 300), raster_word(255, 0, 0, 255));
        EXPECT_EQ(pixel(22, RH - 300), raster_word(0, 0, 255, 255));
        EXPECT_EQ(pixel(20, RH - 201), raster_word(0, 0, 255, 255));  // the bottom row: device y 201
        EXPECT_EQ(pixel(20, RH - 200), 0u);
        EXPECT_EQ(pixel(20, RH - 301), 0u);
    }
}

TEST_F(Shared_Image_Callback_Test, float_points_are_truncated_toward_zero)
{
    struct Case {
        HT_DCI_Float_Point point;
        std::int32_t column, row;  // raster position of the picture's single pixel
    };
    // 2.9 becomes 2 and -0.5 becomes 0, which is raster row H; 4.7 becomes 4, raster row H - 4.
    const Case cases[] = {{{2.9f, -0.5f, 0.0f}, 2, H}, {{3.99f, 4.7f, 0.0f}, 3, H - 4}};
    for (const Case& c : cases) {
        make_device(1, W, H);
        auto image = marked_picture(HT_Shared_Image::FORMAT_ROW_SOURCE, 1, 1);
        raster_plotter_draw_dci_image_float_action(renderer(), nullptr, &c.point, image.get());
        EXPECT_EQ(pixel(c.column, c.row), raster_word(255, 0, 0, 255));
    }
    // Coordinates without an int32 of their own draw nothing and break nothing.
    make_device(1, W, H);
    auto image = marked_picture(HT_Shared_Image::FORMAT_ROW_SOURCE, 1, 1);
    const float huge = std::numeric_limits<float>::max();
    // NaN and the largest floats have no int32 value; these calls are only required to return.
    const HT_DCI_Float_Point odd[] = {{NAN, NAN, NAN}, {huge, huge, 0}, {-huge, -huge, 0}};
    for (const HT_DCI_Float_Point& p : odd)
        raster_plotter_draw_dci_image_float_action(renderer(), nullptr, &p, image.get());
}

}  // namespace

namespace {

// The host's row source and the strip drawing together: an opaque pixel arrives in the
// raster's own form, and a transparent one leaves the raster as it was.
TEST_F(Shared_Image_Callback_Test, transparent_pixels_of_a_host_picture_leave_the_raster_unchanged)
{
    struct Case {
        const char* name;
        std::int32_t color_system;
        std::uint32_t old_value, opaque;
    };
    // The opaque red pixel is expected as palette index 85 in 8-bit, as raster-order red in
    // 32-bit, and as bit 1 in the one-bit raster with a light background.
    const Case cases[] = {
        {"8-bit: nearest palette entry", 0, 9, 85},
        {"32-bit", 1, 0x09090909u, raster_word(255, 0, 0, 255)},
        {"2-bit: a dark pixel on a light background", 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make_device(c.color_system, W, H);
        fill_raster(c.old_value);
        // The second pixel has alpha 0; with set_transparent(true) it must leave the raster's old
        // value in place.
        auto image = std::make_unique<HT_Shared_Image>(HT_Shared_Image::FORMAT_ROW_SOURCE, 2, 1,
                                                       std::vector<HT_RGBA>{{255, 0, 0, 255}, {0, 255, 0, 0}});
        image->set_transparent(true);
        const HT_DCI_Point at{4, 5, 0};
        raster_plotter_draw_dci_image_action(renderer(), nullptr, &at, image.get());
        EXPECT_EQ(pixel(4, H - 5), c.opaque);
        EXPECT_EQ(pixel(5, H - 5), c.old_value);
        // After drawing, the image must hold no blocks and have counted no protocol faults.
        EXPECT_EQ(image->held_block_count(), 0u);
        EXPECT_EQ(image->protocol_fault_count(), 0);
    }
}

}  // namespace
