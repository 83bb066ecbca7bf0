/*
 * Checks raster_plotter_convert_row, which reads the next row from a row provider and writes
 * four-byte engine pixels for 24-bit colour, 8-bit index and 1-bit rasters, together with the bit
 * tables and the white/black swap it relies on. The fixture builds a raster of one kind, opens its
 * row provider on the first conversion and keeps it, so each later call takes the next row. Before
 * every conversion the output is filled with a marker pixel, so pixels that are never written can
 * be seen. Tests that change the shared raster_index_rgb_table save the entries they touch and put
 * them back at the end.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "device/plot_state.h"
#include "device/raster_buffer.h"
#include "output/row_conversion.h"
#include "platform/imaging/data_buffer.h"
#include "platform/imaging/image.h"
#include "platform/imaging/row_provider.h"
#include "platform/imaging/rgb_color.h"

namespace {

using Engine_Pixel = std::array<std::uint8_t, 4>;

constexpr Engine_Pixel BLACK{0, 0, 0, 0};
constexpr Engine_Pixel WHITE{255, 255, 255, 0};

// A one-row page raster of the given kind, read back through a row provider.
class Row_Conversion_Test : public ::testing::Test {
protected:
    // Dropping the provider means the next convert starts at the top of the new raster. The 8-bit
    // raster gets an all-zero palette, since its colours are checked against
    // raster_index_rgb_table.
    void make_raster(std::int32_t bits_per_pixel, std::int32_t width, std::int32_t height = 1)
    {
        m_bits = bits_per_pixel;
        m_rows.reset();
        if (bits_per_pixel == 8) {
            Imaging::RgbColor palette[256] = {};
            m_raster.create_indexed(width, height, palette);
        } else {
            m_raster.create(width, height, bits_per_pixel == 24 ? 3 : 0, 0, 3);
        }
        ASSERT_NE(m_raster.image(), nullptr);
    }
    // Converts the row: count pixels (default: the raster's width); false when no row was left.
    bool convert(std::vector<Engine_Pixel>& out, std::int32_t grey = 0, std::int32_t count = -1)
    {
        // The scratch buffer is sized to one row of the raster when the provider is opened.
        if (!m_rows) {
            m_rows = m_raster.image()->createRowProvider();
            m_buffer.setSize(m_raster.image()->rowBytes());
        }
        count = count < 0 ? m_raster.width() : count;
        // The marker {1, 2, 3, 4} is a value no conversion here produces, because every expected
        // pixel has a fourth byte of 0.
        out.assign(static_cast<std::size_t>(count), Engine_Pixel{1, 2, 3, 4});
        return raster_plotter_convert_row(*m_rows, m_buffer, m_bits, grey, count,
                                          reinterpret_cast<std::uint8_t*>(out.data()));
    }
    Raster_Buffer& raster() { return m_raster; }

private:
    Raster_Buffer m_raster;
    std::unique_ptr<Imaging::RowProvider> m_rows;
    Imaging::DataBuffer m_buffer;
    std::int32_t m_bits = 24;
};

// A raster pixel of the 32-bit page raster: bytes R, G, B, alpha from the lowest.
std::uint32_t raster_pixel(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t alpha = 255)
{
    return std::uint32_t{r} | std::uint32_t{g} << 8 | std::uint32_t{b} << 16 | std::uint32_t{alpha} << 24;
}

TEST_F(Row_Conversion_Test, ColourPixelsHaveBlackAndWhiteExchangedBackAndGreyOnRequest)
{
    struct Case {
        std::uint32_t pixel;
        std::int32_t grey;
        Engine_Pixel expected;
    };
    // Pure white becomes black, and black becomes white whatever its alpha, including an undrawn
    // pixel with alpha 0. With grey requested, the channels are weighted into one value, for
    // example (10, 20, 30) gives 18 and pure red gives 76. Alpha does not take part, and the
    // fourth output byte is always 0.
    const Case cases[] = {
        {raster_pixel(255, 255, 255), 0, BLACK},
        {raster_pixel(255, 255, 255), 1, BLACK},
        {raster_pixel(0, 0, 0, 0), 0, WHITE},  // a pixel never drawn prints white
        {raster_pixel(0, 0, 0), 1, WHITE},
        {raster_pixel(10, 20, 30), 0, {10, 20, 30, 0}},
        {raster_pixel(10, 20, 30), 1, {18, 18, 18, 0}},
        {raster_pixel(200, 200, 200), 1, {200, 200, 200, 0}},
        {raster_pixel(255, 0, 0, 7), 1, {76, 76, 76, 0}},
        {raster_pixel(254, 255, 255), 0, {254, 255, 255, 0}},
    };
    for (const Case& c : cases) {
        make_raster(24, 3);
        raster().put32(1, 0, c.pixel);
        std::vector<Engine_Pixel> out;
        ASSERT_TRUE(convert(out, c.grey));
        EXPECT_EQ(out[1], c.expected) << std::hex << c.pixel << " grey " << c.grey;
        EXPECT_EQ(out[0], WHITE);
    }
}

TEST_F(Row_Conversion_Test, IndexPixelsTakeTheirColoursFromTheIndexTable)
{
    // The index table is global, so the three entries changed here are saved and restored for the
    // tests that follow.
    const RASTER_Index_Rgb saved[3] = {raster_index_rgb_table[0], raster_index_rgb_table[7], raster_index_rgb_table[255]};
    raster_index_rgb_table[0] = {255, 255, 255};
    raster_index_rgb_table[7] = {1, 2, 3};
    raster_index_rgb_table[255] = {0x1FF, 0x180, 0};  // only the low bytes count
    make_raster(8, 4);
    raster().put8(1, 0, 7);
    raster().put8(2, 0, 255);
    std::vector<Engine_Pixel> out;
    ASSERT_TRUE(convert(out));
    // Undrawn pixels hold index 0, so they take entry 0, which this test set to white.
    EXPECT_EQ(out, (std::vector<Engine_Pixel>{WHITE, {1, 2, 3, 0}, {255, 128, 0, 0}, WHITE}));
    raster_index_rgb_table[0] = saved[0];
    raster_index_rgb_table[7] = saved[1];
    raster_index_rgb_table[255] = saved[2];
}

TEST_F(Row_Conversion_Test, BitsGoMostSignificantFirstSetBitsBlack)
{
    struct Case {
        std::vector<std::int32_t> set;  // the columns whose bit is set
    };
    // The columns chosen straddle byte boundaries (7/8), a 32-bit word boundary (31/32) and the
    // last column of 37. The empty case checks that a row with no bits set is all white.
    const Case cases[] = {{{0}}, {{7, 8}}, {{31, 32}}, {{15, 16, 23, 24}}, {{36}}, {{}}};
    for (const Case& c : cases) {
        make_raster(1, 37);
        for (std::int32_t column : c.set) {
            raster().put1(column, 0, 1);
        }
        std::vector<Engine_Pixel> out;
        ASSERT_TRUE(convert(out));
        std::vector<Engine_Pixel> expected(37, WHITE);
        for (std::int32_t column : c.set) {
            expected[static_cast<std::size_t>(column)] = BLACK;
        }
        EXPECT_EQ(out, expected) << (c.set.empty() ? -1 : c.set[0]);
    }
}

TEST_F(Row_Conversion_Test, BitTablesVisitTheBytesInMemoryOrderMostSignificantBitFirst)
{
    const std::uint8_t bytes[4] = {0x80, 0x01, 0x40, 0x02};
    // The word is built least significant byte first. RASTER_BIT_SHIFTS maps pixel j to a bit of
    // that word, so byte 0's 0x80 is pixel 0 and byte 1's 0x01 is pixel 15. Likewise byte 2's 0x40
    // is pixel 17 and byte 3's 0x02 is pixel 30.
    const std::uint32_t word = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint32_t{bytes[3]} << 24;
    std::vector<std::int32_t> set;
    for (std::int32_t j = 0; j < 32; ++j) {
        if (word & RASTER_BIT_MASKS[static_cast<std::size_t>(RASTER_BIT_SHIFTS[static_cast<std::size_t>(j)])]) {
            set.push_back(j);
        }
    }
    EXPECT_EQ(set, (std::vector<std::int32_t>{0, 15, 17, 30}));
}

TEST_F(Row_Conversion_Test, NoRowLeftConvertsNothing)
{
    make_raster(24, 2);
    std::vector<Engine_Pixel> out;
    ASSERT_TRUE(convert(out));
    // The one-row raster is used up after the first call. The second call returns false and leaves
    // the output as the marker.
    EXPECT_FALSE(convert(out));
    EXPECT_EQ(out[0], (Engine_Pixel{1, 2, 3, 4}));  // untouched
}

TEST_F(Row_Conversion_Test, PixelsBeyondTheRowAreWhite)
{
    // A count of 20 reaches past the 3-pixel row, so the pixels past the row's end must come out
    // white in every form. The 8-bit raster has no ink at column 2, so its black check is skipped.
    for (const std::int32_t bits : {24, 8, 1}) {
        make_raster(bits, 3);
        raster().put32(2, 0, raster_pixel(255, 255, 255));
        raster().put1(2, 0, 1);
        std::vector<Engine_Pixel> out;
        // A 1-bit row holds whole bytes: 8 pixels.
        ASSERT_TRUE(convert(out, 0, 20));
        if (bits != 8) {
            EXPECT_EQ(out[2], BLACK) << bits;
        }
        EXPECT_EQ(out[19], WHITE) << bits;
    }
}

// Rows across three tiles (the last one cut by the raster's edge) of which only the middle
// one was drawn, in its second row: the untouched ones convert as the background of each
// form (white, the index table's entry 0, white), the drawn pixel as itself; so does a row
// far below, in a band of tiles nothing was drawn in.
TEST_F(Row_Conversion_Test, RowAcrossDrawnAndUntouchedTilesConvertsEachPixelOnce)
{
    const RASTER_Index_Rgb saved = raster_index_rgb_table[0];
    const RASTER_Index_Rgb saved9 = raster_index_rgb_table[9];
    // Entry 0 is set to a colour other than white. Untouched index pixels then show that they
    // really come from entry 0.
    raster_index_rgb_table[0] = {40, 50, 60};
    raster_index_rgb_table[9] = {7, 8, 9};
    struct Case {
        std::int32_t bits;
        std::int32_t width;  // three tiles: 8, 32 or 64 pixels each, the last cut
        std::int32_t inked;  // in the middle tile
        Engine_Pixel background;
        Engine_Pixel ink;
    };
    const Case cases[] = {
        {24, 20, 13, {255, 255, 255, 0}, {10, 20, 30, 0}},
        {8, 70, 40, {40, 50, 60, 0}, {7, 8, 9, 0}},
        {1, 140, 100, {255, 255, 255, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        make_raster(c.bits, c.width, 70);
        raster().put32(c.inked, 1, raster_pixel(10, 20, 30));
        raster().put8(c.inked, 1, 9);
        raster().put1(c.inked, 1, 1);
        std::vector<Engine_Pixel> out;
        // The provider only moves forward, so all 70 rows are converted in order. Only row 0, the
        // inked row 1 and the last row 69, which lies in the band of tiles nothing was drawn in,
        // are checked.
        for (std::int32_t row = 0; row < 70; ++row) {
            ASSERT_TRUE(convert(out, 0, c.width));
            if (row != 0 && row != 1 && row != 69)
                continue;
            for (std::int32_t x = 0; x < c.width; ++x) {
                EXPECT_EQ(out[static_cast<std::size_t>(x)], x == c.inked && row == 1 ? c.ink : c.background)
                    << "pixel " << x << " of row " << row;
            }
        }
    }
    raster_index_rgb_table[0] = saved;
    raster_index_rgb_table[9] = saved9;
}

TEST(Swap_White_Black, OnlyPureWhiteAndPureBlackChange)
{
    struct Case {
        std::array<std::uint8_t, 3> in, out;
    };
    // Only exact (255, 255, 255) and (0, 0, 0) are exchanged. Values one step away stay as they
    // are.
    const Case cases[] = {
        {{255, 255, 255}, {0, 0, 0}}, {{0, 0, 0}, {255, 255, 255}}, {{0, 0, 1}, {0, 0, 1}}, {{255, 255, 254}, {255, 255, 254}}};
    for (const Case& c : cases) {
        std::array<std::uint8_t, 3> v = c.in;
        raster_plotter_swap_white_black(v[0], v[1], v[2]);
        EXPECT_EQ(v, c.out);
    }
}

}  // namespace
