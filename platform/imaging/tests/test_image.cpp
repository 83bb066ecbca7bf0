#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "platform/imaging/imaging_test_controls.h"
#include "platform/imaging/tests/image_test_support.h"

using Imaging::DataModel;
using Imaging::Image;
using Imaging::ImagePixel;
using Imaging::PixelType;
using Imaging::Size;
using imaging_test::makeImage;
using imaging_test::readAllRows;
using imaging_test::wordAt;

namespace {

// An image with its write access, as the driver holds them.
struct Canvas {
    explicit Canvas(PixelType type, std::int32_t width = 100, std::int32_t height = 70)
        : image(makeImage(type, width, height)), access(image ? image->createContext(1, 4) : nullptr)
    {
    }
    std::unique_ptr<Image> image;
    std::unique_ptr<Imaging::ImageContext> access;
};

class TileAllocationFailure : public ::testing::Test {
protected:
    void TearDown() override { Imaging::testing::failTileAllocationAfter(0); }
};

}  // namespace

TEST(ImageCreation, RejectsAbsurdSizes)
{
    struct Case {
        PixelType type;
        Size size;
    };
    const Case cases[] = {
        {PixelType::Bits32, {0, 10}},
        {PixelType::Bits32, {10, 0}},
        {PixelType::Bits8, {-1, 10}},
        {PixelType::Bits1, {10, -5}},
        {PixelType::Bits32, {INT_MIN, INT_MIN}},
        {PixelType::Bits32, {INT_MAX, 1}},        // a row of 8 GiB: its byte count overflows
        {PixelType::Bits8, {INT_MAX, INT_MAX}},   // far more tiles than any page has
        {PixelType::Bits1, {INT_MAX, INT_MAX}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(makeImage(c.type, c.size.width, c.size.height), nullptr)
            << c.size.width << " x " << c.size.height << ", type " << static_cast<int>(c.type);
    }
}

TEST(ImageCreation, RejectsBadModelsPixelsAndTileSizeValues)
{
    const DataModel good(3, PixelType::Bits32, 32);
    ImagePixel zero32(PixelType::Bits32);
    const Size size{64, 64};
    EXPECT_EQ(Image::create(size, DataModel(3, PixelType::Bits32, 8), zero32, 5), nullptr);
    EXPECT_EQ(Image::create(size, good, ImagePixel(PixelType::Bits8), 5), nullptr);
    for (const std::int32_t value : {-1, 0, 2, 9, 40}) {
        EXPECT_EQ(Image::create(size, good, zero32, value), nullptr) << value;
    }
    for (const std::int32_t value : {3, 5, 8}) {
        EXPECT_NE(Image::create(size, good, zero32, value), nullptr) << value;
    }
}

TEST(ImageCreation, APageOfTheLargePrinterCostsNoTilesUntilWritten)
{
    // 36 x 48 inches at 720 dpi in 32-bit colour: 3.6 GB if it were held whole.
    auto image = makeImage(PixelType::Bits32, 36 * 720, 48 * 720);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->tileCount(), 0u);
    EXPECT_EQ(image->rowBytes(), 36 * 720 * 4);
    EXPECT_EQ(image->pixelAt(20000, 30000), 0u);
}

TEST(ImageTiles, AreAllocatedOnFirstWriteOnly)
{
    Canvas canvas(PixelType::Bits32, 1000, 1000);
    ASSERT_TRUE(canvas.access);
    const std::int32_t edge = canvas.image->tileEdge();
    ASSERT_EQ(edge, 8);

    canvas.access->put32(0, 0, 1);
    canvas.access->put32(edge - 1, edge - 1, 2);  // same tile
    EXPECT_EQ(canvas.image->tileCount(), 1u);
    canvas.access->put32(edge, 0, 3);             // the next tile to the right
    canvas.access->put32(0, edge, 4);             // the next tile down
    canvas.access->put32(999, 999, 5);            // the last, partial tile
    EXPECT_EQ(canvas.image->tileCount(), 4u);

    EXPECT_EQ(canvas.image->pixelAt(0, 0), 1u);
    EXPECT_EQ(canvas.image->pixelAt(edge - 1, edge - 1), 2u);
    EXPECT_EQ(canvas.image->pixelAt(edge, 0), 3u);
    EXPECT_EQ(canvas.image->pixelAt(0, edge), 4u);
    EXPECT_EQ(canvas.image->pixelAt(999, 999), 5u);
    EXPECT_EQ(canvas.image->pixelAt(1, 0), 0u);      // rest of a written tile
    EXPECT_EQ(canvas.image->pixelAt(500, 500), 0u);  // an untouched tile
}

// The edges and sizes the header promises for the host's tile size value 5.
TEST(ImageTiles, EdgeAndSizeAtTheHostsTileSizeValue)
{
    struct Case {
        PixelType type;
        std::int32_t edge;
        std::size_t bytes;
    };
    const Case cases[] = {
        {PixelType::Bits1, 64, 512},
        {PixelType::Bits8, 32, 1024},
        {PixelType::Bits32, 8, 256},
    };
    for (const Case& c : cases) {
        const auto image = makeImage(c.type, 300, 300);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->tileSizeValue(), 5);
        EXPECT_EQ(image->tileEdge(), c.edge) << "type " << static_cast<int>(c.type);
        EXPECT_EQ(image->tileBytes(), c.bytes) << "type " << static_cast<int>(c.type);
    }
}

TEST(ImageTiles, WritesOutsideTheImageOrOfAnotherWidthAreDropped)
{
    Canvas canvas(PixelType::Bits32, 20, 20);  // tiles of 8: the third column and row are partial
    ASSERT_TRUE(canvas.access);
    canvas.access->put32(17, 17, 7);  // remembers the partial tile
    const std::int32_t outside[][2] = {{20, 17}, {17, 20}, {31, 31}, {-1, 0}, {0, -1},
                                       {INT_MIN, 0}, {0, INT_MAX}, {INT_MAX, INT_MIN}};
    for (const auto& p : outside) {
        canvas.access->put32(p[0], p[1], 9);
    }
    canvas.access->put8(1, 1, 9);  // 8-bit and 1-bit writes into a 32-bit image
    canvas.access->put1(1, 1, 1);
    canvas.access->putRow(0, INT_MAX - 2, 50, std::vector<std::uint32_t>(50, 9).data());
    canvas.access->putRow(20, 0, 5, std::vector<std::uint32_t>(5, 9).data());
    canvas.access->putRow(1, 0, 5, nullptr);

    EXPECT_EQ(canvas.image->tileCount(), 1u);
    for (const auto& row : readAllRows(*canvas.image)) {
        for (std::size_t x = 0; x < 20; ++x) {
            EXPECT_TRUE(wordAt(row, x) == 0 || wordAt(row, x) == 7u);
        }
    }
    EXPECT_EQ(canvas.image->pixelAt(17, 17), 7u);
}

TEST(ImageClear, FreesTheTilesAndBringsEveryPixelToTheFillValue)
{
    Canvas canvas(PixelType::Bits32, 100, 100);
    ASSERT_TRUE(canvas.access);
    canvas.access->put32(90, 90, 0x22222222u);
    canvas.access->put32(3, 3, 0x11111111u);  // the access now remembers this tile
    ASSERT_EQ(canvas.image->tileCount(), 2u);

    ImagePixel fill(PixelType::Bits32);
    fill.setValue(0xA0B0C0D0u);
    ASSERT_TRUE(canvas.image->setFillValue(fill));
    EXPECT_EQ(canvas.image->pixelAt(50, 50), 0u);  // the fill value takes effect with the clear
    canvas.image->clear();
    EXPECT_EQ(canvas.image->tileCount(), 0u);
    EXPECT_EQ(canvas.image->pixelAt(3, 3), 0xA0B0C0D0u);
    EXPECT_EQ(canvas.image->pixelAt(50, 50), 0xA0B0C0D0u);

    // The access must not keep writing into the freed tile it remembered.
    canvas.access->put32(4, 3, 0x33333333u);
    EXPECT_EQ(canvas.image->tileCount(), 1u);
    EXPECT_EQ(canvas.image->pixelAt(4, 3), 0x33333333u);
    EXPECT_EQ(canvas.image->pixelAt(3, 3), 0xA0B0C0D0u);  // the new tile starts at the fill value
    const auto rows = readAllRows(*canvas.image);
    ASSERT_EQ(rows.size(), 100u);
    EXPECT_EQ(wordAt(rows[3], 4), 0x33333333u);
    EXPECT_EQ(wordAt(rows[3], 5), 0xA0B0C0D0u);
    EXPECT_EQ(wordAt(rows[99], 99), 0xA0B0C0D0u);

    EXPECT_FALSE(canvas.image->setFillValue(ImagePixel(PixelType::Bits8)));
}

TEST(ImagePixels, OneBitPixelsArePackedMostSignificantBitFirst)
{
    Canvas canvas(PixelType::Bits1, 200, 3);
    ASSERT_TRUE(canvas.access);
    canvas.access->put1(0, 0, 1);
    canvas.access->put1(9, 0, 5);     // any non-zero value sets the bit
    canvas.access->put1(15, 0, 1);
    canvas.access->put1(199, 2, 1);   // the last pixel, in the last, partial byte
    canvas.access->put1(100, 1, 1);
    canvas.access->put1(100, 1, 0);   // and 0 clears it again

    const auto rows = readAllRows(*canvas.image);
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(rows[0].size(), 25u);
    EXPECT_EQ(rows[0][0], 0x80);
    EXPECT_EQ(rows[0][1], 0x41);
    EXPECT_EQ(rows[1], std::vector<std::uint8_t>(25, 0));
    EXPECT_EQ(rows[2][24], 0x01);  // pixel 199 is the last bit of byte 24 (pixels 192..199)
    EXPECT_EQ(canvas.image->pixelAt(9, 0), 1u);
    EXPECT_EQ(canvas.image->pixelAt(10, 0), 0u);
}

TEST(ImagePixels, EightBitPixelsAreBytes)
{
    Canvas canvas(PixelType::Bits8, 50, 40);
    ASSERT_TRUE(canvas.access);
    canvas.access->put8(31, 5, 0xAB);
    canvas.access->put8(32, 5, 0xCD);  // across a tile border (8-bit tiles are 32 wide)
    const auto rows = readAllRows(*canvas.image);
    ASSERT_EQ(rows.size(), 40u);
    ASSERT_EQ(rows[5].size(), 50u);
    EXPECT_EQ(rows[5][31], 0xAB);
    EXPECT_EQ(rows[5][32], 0xCD);
    EXPECT_EQ(rows[5][30], 0);
}

TEST(ImageRows, PutRowWritesAcrossTileBordersAndClipsBothEnds)
{
    struct Case {
        PixelType type;
        std::int32_t column;
        std::int32_t count;
    };
    const Case cases[] = {
        {PixelType::Bits32, 5, 60},   {PixelType::Bits32, -7, 30}, {PixelType::Bits32, 90, 40},
        {PixelType::Bits8, 30, 65},   {PixelType::Bits8, -40, 200},
        {PixelType::Bits1, 3, 150},   {PixelType::Bits1, 64, 64},  {PixelType::Bits1, -11, 100},
        {PixelType::Bits1, 125, 60},  {PixelType::Bits1, -16, 100}, {PixelType::Bits1, 56, 75},
    };
    constexpr std::int32_t width = 131;  // ends inside a tile for every type
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << static_cast<int>(c.type) << ", column " << c.column
                                          << ", count " << c.count);
        Canvas canvas(c.type, width, 40);
        ASSERT_TRUE(canvas.access);
        // Source pixel i has a value that tells i apart (bits: a pattern without long runs).
        auto valueOf = [&](std::int32_t i) -> std::uint32_t {
            switch (c.type) {
            case PixelType::Bits1: return (i % 3 == 0 || i % 7 == 0) ? 1u : 0u;
            case PixelType::Bits8: return static_cast<std::uint32_t>(i % 251 + 1);
            case PixelType::Bits32: return 0x01000000u + static_cast<std::uint32_t>(i) * 0x10001u;
            }
            return 0;
        };
        std::vector<std::uint8_t> data(static_cast<std::size_t>(c.count) * 4, 0);
        for (std::int32_t i = 0; i < c.count; ++i) {
            const std::uint32_t v = valueOf(i);
            if (c.type == PixelType::Bits1) {
                data[i / 8] |= static_cast<std::uint8_t>(v << (7 - i % 8));
            } else if (c.type == PixelType::Bits8) {
                data[i] = static_cast<std::uint8_t>(v);
            } else {
                std::memcpy(&data[i * 4], &v, 4);
            }
        }
        canvas.access->putRow(17, c.column, c.count, data.data());

        for (std::int32_t x = 0; x < width; ++x) {
            const std::int32_t i = x - c.column;
            const std::uint32_t expected = (i >= 0 && i < c.count) ? valueOf(i) : 0u;
            ASSERT_EQ(canvas.image->pixelAt(x, 17), expected) << "x " << x;
            ASSERT_EQ(canvas.image->pixelAt(x, 16), 0u) << "x " << x;
        }
    }
}

TEST(ImageLifetime, AccessAndProviderOutlivingTheirImageDoNothing)
{
    Canvas canvas(PixelType::Bits32, 64, 64);
    ASSERT_TRUE(canvas.access);
    canvas.access->put32(1, 1, 1);
    auto provider = canvas.image->createRowProvider();
    ASSERT_TRUE(provider);
    canvas.image.reset();

    canvas.access->put32(1, 1, 2);  // the remembered tile is gone with the image
    canvas.access->put32(40, 40, 2);
    canvas.access->putRow(0, 0, 1, &provider);
    EXPECT_EQ(canvas.access->image(), nullptr);
    EXPECT_EQ(provider->rowsLeft(), 0);
    Imaging::DataBuffer buffer;
    EXPECT_FALSE(provider->nextRow(buffer));
}

TEST_F(TileAllocationFailure, DropsTheWriteAndMarksTheImageInvalidUntilCleared)
{
    Canvas canvas(PixelType::Bits32, 64, 64);
    ASSERT_TRUE(canvas.access);
    Imaging::testing::failTileAllocationAfter(2);
    canvas.access->put32(0, 0, 1);    // first tile: allocated
    EXPECT_TRUE(canvas.image->isValid());
    canvas.access->put32(20, 0, 2);   // second tile: no memory
    EXPECT_FALSE(canvas.image->isValid());
    EXPECT_EQ(canvas.image->tileCount(), 1u);
    EXPECT_EQ(canvas.image->pixelAt(20, 0), 0u);
    canvas.access->put32(1, 0, 3);    // tiles that exist still take writes
    EXPECT_EQ(canvas.image->pixelAt(1, 0), 3u);
    canvas.access->put32(21, 0, 4);   // the missing tile is tried again and now succeeds
    EXPECT_EQ(canvas.image->pixelAt(21, 0), 4u);
    EXPECT_FALSE(canvas.image->isValid());  // but the dropped write is lost: still invalid

    canvas.image->clear();
    EXPECT_TRUE(canvas.image->isValid());
    EXPECT_EQ(canvas.image->pixelAt(0, 0), 0u);
}

TEST_F(TileAllocationFailure, PutRowSkipsOnlyTheTileWithoutMemory)
{
    Canvas canvas(PixelType::Bits8, 96, 4);  // three tiles across
    ASSERT_TRUE(canvas.access);
    Imaging::testing::failTileAllocationAfter(2);
    const std::vector<std::uint8_t> row(96, 0x5A);
    canvas.access->putRow(0, 0, 96, row.data());
    EXPECT_FALSE(canvas.image->isValid());
    EXPECT_EQ(canvas.image->pixelAt(0, 0), 0x5Au);
    EXPECT_EQ(canvas.image->pixelAt(40, 0), 0u);
    EXPECT_EQ(canvas.image->pixelAt(95, 0), 0x5Au);
}
