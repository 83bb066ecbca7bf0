#include <gtest/gtest.h>

#include <cstdint>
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
