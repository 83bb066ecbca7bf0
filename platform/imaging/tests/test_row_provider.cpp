#include <gtest/gtest.h>

#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/imaging/tests/image_test_support.h"

using Imaging::DataBuffer;
using Imaging::PixelType;
using imaging_test::makeImage;
using imaging_test::readAllRows;
using imaging_test::wordAt;

TEST(RowProvider, AssemblesEveryRowFromTopToBottomAcrossTileBorders)
{
    // 70 x 50 pixels in tiles of 8: rows cross nine tile columns, the last one partial.
    auto image = makeImage(PixelType::Bits32, 70, 50);
    ASSERT_TRUE(image);
    auto access = image->createContext(1, 4);
    ASSERT_TRUE(access);
    for (std::int32_t y = 0; y < 50; y += 7) {
        for (std::int32_t x = 0; x < 70; x += 3) {
            access->put32(x, y, static_cast<std::uint32_t>(y << 16 | x) + 1);
        }
    }

    auto provider = image->createRowProvider();
    ASSERT_TRUE(provider);
    EXPECT_EQ(provider->rowsLeft(), 50);
    EXPECT_EQ(provider->rowBytes(), 280);
    DataBuffer buffer;
    ASSERT_TRUE(buffer.setSize(70 * 4));
    for (std::int32_t y = 0; y < 50; ++y) {
        ASSERT_TRUE(provider->nextRow(buffer)) << y;
        EXPECT_EQ(provider->rowsLeft(), 49 - y);
        const std::vector<std::uint8_t> row(buffer.data(), buffer.data() + 280);
        for (std::int32_t x = 0; x < 70; ++x) {
            const bool written = y % 7 == 0 && x % 3 == 0;
            ASSERT_EQ(wordAt(row, x), written ? static_cast<std::uint32_t>(y << 16 | x) + 1 : 0u)
                << "x " << x << ", y " << y;
        }
    }
    EXPECT_EQ(provider->rowsLeft(), 0);
    EXPECT_FALSE(provider->nextRow(buffer));
}

// A row is said to be like the row above only where every pixel is: whole tiles and packed
// ones (written going down, so that they are packed as they are finished), shared ones, and
// a row that differs from the one above in one tile only. Never at the first row of a tile
// row, nor at a row read after the image changed. 8-bit images have 32-byte tile rows too.
TEST(RowProvider, TellsWhichRowsAreLikeTheRowAbove)
{
    const struct {
        const char* name;
        PixelType type;
        std::int32_t width;
    } cases[] = {{"32-bit", PixelType::Bits32, 96}, {"8-bit", PixelType::Bits8, 96}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        constexpr std::int32_t height = 80;
        auto image = makeImage(c.type, c.width, height);
        ASSERT_TRUE(image);
        auto access = image->createContext(1, 4);
        ASSERT_TRUE(access);
        // Rows repeat in runs of five: columns 0..15 change at every pixel (whole tiles), the
        // rest in a few colours (packed tiles), columns 64.. one colour (shared tiles). Row 42
        // differs from row 41 in the last column only.
        std::vector<std::vector<std::uint32_t>> pixels(height, std::vector<std::uint32_t>(c.width));
        for (std::int32_t y = 0; y < height; ++y) {
            const auto run = static_cast<std::uint32_t>(y / 5);
            for (std::int32_t x = 0; x < c.width; ++x) {
                const auto ux = static_cast<std::uint32_t>(x);
                std::uint32_t v = x < 16 ? ux * 3 + run * 50 + 1 : x < 64 ? (ux / 3 + run) % 3 + 200 : 250;
                if (y == 42 && x == c.width - 1) {
                    v = 7;
                }
                pixels[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = c.type == PixelType::Bits8 ? v & 0xFF : v;
            }
            if (c.type == PixelType::Bits8) {
                std::vector<std::uint8_t> bytes(pixels[static_cast<std::size_t>(y)].begin(), pixels[static_cast<std::size_t>(y)].end());
                access->putRow(y, 0, c.width, bytes.data());
            } else {
                access->putRow(y, 0, c.width, pixels[static_cast<std::size_t>(y)].data());
            }
        }
        const std::int32_t edge = image->tileEdge();
        auto provider = image->createRowProvider();
        ASSERT_TRUE(provider);
        std::int32_t said = 0;
        for (std::int32_t y = 0; y < height; ++y) {
            Imaging::RowView view;
            ASSERT_TRUE(provider->nextRowView(view));
            // Row 61 is like row 60 but is read after a packed tile of its tile row was written
            // into (the tile row is looked up again).
            const bool like = y % edge != 0 && y != 61 &&
                              pixels[static_cast<std::size_t>(y)] == pixels[static_cast<std::size_t>(y - 1)];
            EXPECT_EQ(view.likeRowAbove, like) << "row " << y;
            said += view.likeRowAbove ? 1 : 0;
            // Changes between two reads: row 51 in a whole tile, in place; row 62 in a packed tile.
            for (const auto& [after, x, changed] : {std::tuple{50, 0, 51}, std::tuple{60, 40, 62}}) {
                if (y != after) {
                    continue;
                }
                if (c.type == PixelType::Bits8) {
                    access->put8(x, changed, 9);
                } else {
                    access->put32(x, changed, 9);
                }
                pixels[static_cast<std::size_t>(changed)][static_cast<std::size_t>(x)] = 9;
            }
        }
        EXPECT_GT(said, height / 2) << "repeated rows were not told";
    }
}

// 1-bit tiles hold rows of 8 bytes: the packed tiles' 32-byte stretches are four rows each,
// and say nothing of a row and the row above. Rows here differ from the row above while
// every stretch repeats the one before.
TEST(RowProvider, TellsNoRowOfOneBitImagesLikeTheRowAbove)
{
    constexpr std::int32_t width = 128, height = 128;
    auto image = makeImage(PixelType::Bits1, width, height);
    ASSERT_TRUE(image);
    auto access = image->createContext(1, 4);
    ASSERT_TRUE(access);
    const std::uint8_t patterns[4] = {0x0F, 0xF0, 0x3C, 0xC3};
    for (std::int32_t y = 0; y < height; ++y) {
        const std::vector<std::uint8_t> row(width / 8, patterns[y % 4]);
        access->putRow(y, 0, width, row.data());
    }
    EXPECT_LT(image->tileCount(), 4u) << "the tiles were not packed";
    auto provider = image->createRowProvider();
    ASSERT_TRUE(provider);
    for (std::int32_t y = 0; y < height; ++y) {
        Imaging::RowView view;
        ASSERT_TRUE(provider->nextRowView(view));
        EXPECT_FALSE(view.likeRowAbove) << "row " << y;
    }
}

TEST(RowProvider, UntouchedTilesReadAsTheBackgroundOfEachFormat)
{
    struct Case {
        PixelType type;
        std::uint32_t zero;
        std::vector<std::uint8_t> expectedStart;
    };
    const Case cases[] = {
        {PixelType::Bits1, 1, {0xFF, 0xFF}},
        {PixelType::Bits8, 0x7E, {0x7E, 0x7E}},
        {PixelType::Bits32, 0x04030201u, {1, 2, 3, 4, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        auto image = makeImage(c.type, 100, 3, c.zero);
        ASSERT_TRUE(image);
        const auto rows = readAllRows(*image);
        ASSERT_EQ(rows.size(), 3u);
        for (std::size_t i = 0; i < c.expectedStart.size(); ++i) {
            EXPECT_EQ(rows[2][i], c.expectedStart[i]) << "type " << static_cast<int>(c.type) << ", byte " << i;
        }
    }
}

TEST(RowProvider, EnlargesABufferTooSmallForTheRow)
{
    auto image = makeImage(PixelType::Bits8, 300, 2);
    ASSERT_TRUE(image);
    auto access = image->createContext(1, 4);
    access->put8(299, 0, 9);
    auto provider = image->createRowProvider();
    DataBuffer buffer;
    ASSERT_TRUE(buffer.setSize(10));
    ASSERT_TRUE(provider->nextRow(buffer));
    ASSERT_GE(buffer.size(), 300u);
    EXPECT_EQ(buffer.data()[299], 9);
}

TEST(RowProvider, SeesAClearToAnotherFillValueBetweenRows)
{
    auto image = makeImage(PixelType::Bits8, 40, 2);
    ASSERT_TRUE(image);
    auto provider = image->createRowProvider();
    DataBuffer buffer;
    ASSERT_TRUE(provider->nextRow(buffer));
    EXPECT_EQ(buffer.data()[0], 0);
    Imaging::ImagePixel fill(PixelType::Bits8);
    fill.setValue(0x33);
    image->setFillValue(fill);
    image->clear();
    ASSERT_TRUE(provider->nextRow(buffer));
    EXPECT_EQ(buffer.data()[39], 0x33);
}

TEST(DataBuffer, RefusesNegativeSizes)
{
    DataBuffer buffer;
    ASSERT_TRUE(buffer.setSize(16));
    EXPECT_EQ(buffer.size(), 16u);
    EXPECT_FALSE(buffer.setSize(-1));
    EXPECT_EQ(buffer.size(), 0u);
    EXPECT_TRUE(buffer.setSize(0));
}
