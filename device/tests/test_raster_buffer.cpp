/*
 * Unit tests for Raster_Buffer, the device's pixel store. Each test builds a raster with create or
 * create_indexed, writes pixels through put1, put8, put32 and the row writers, and reads them back
 * through the image's pixelAt, tileCount and row provider. Together they fix these rules: an empty
 * or failed raster ignores writes, a new create destroys the previous image, tiles appear only
 * once pixels are written, and a writer whose pixel width does not match the image writes nothing.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "device/raster_buffer.h"
#include "platform/imaging/data_buffer.h"
#include "platform/imaging/rgb_palette_model.h"
#include "platform/imaging/row_provider.h"

using Imaging::PixelType;

namespace {

// Passed as the data type of every create call; the tests only check that the image's data model
// reports it back unchanged.
constexpr std::int32_t kDataType = 3;  // what the device passes

// The packed palette the device builds: word i = 0xFF000000 | B << 16 | G << 8 | R.
std::array<std::uint32_t, 256> packedPalette()
{
    std::array<std::uint32_t, 256> words{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        // Each index gets distinct channels, so a wrong entry is visible: for i = 10 the word
        // holds red 10, green 10 / 2 = 5, blue 255 - 10 = 245 and alpha 0xFF, the values
        // CreateIndexedKeepsThePalette reads back.
        words[i] = 0xFF000000u | (255 - i) << 16 | (i / 2) << 8 | i;
    }
    return words;
}

const Imaging::RgbColor* asColors(const std::array<std::uint32_t, 256>& words)
{
    // The words are handed over as RgbColor entries with no conversion;
    // CreateIndexedKeepsThePalette checks that red comes from the low byte and alpha from the high
    // one.
    return reinterpret_cast<const Imaging::RgbColor*>(words.data());
}

std::vector<std::vector<std::uint8_t>> readAllRows(const Raster_Buffer& raster)
{
    std::vector<std::vector<std::uint8_t>> rows;
    auto provider = raster.image()->createRowProvider();
    Imaging::DataBuffer buffer;
    // Four bytes per pixel fits a row of the widest kind, 32 bits; the product is taken in 64 bits
    // so a large width cannot overflow int.
    buffer.setSize(static_cast<std::int64_t>(raster.width()) * 4);  // as the output side sizes it
    // Stops at the last row or at the first row the provider fails to deliver, so a failing
    // provider ends the list early instead of looping.
    while (provider->rowsLeft() > 0 && provider->nextRow(buffer)) {
        // Only rowBytes() of the buffer belong to the row, so 1-bit and 8-bit rows come back
        // shorter than the buffer.
        rows.emplace_back(buffer.data(), buffer.data() + provider->rowBytes());
    }
    return rows;
}

bool allZero(const std::vector<std::vector<std::uint8_t>>& rows)
{
    for (const auto& row : rows) {
        for (const std::uint8_t byte : row) {
            if (byte != 0) {
                return false;
            }
        }
    }
    // True for no rows at all, so the row count has to be checked separately, as the per-kind loop
    // does.
    return true;
}

}  // namespace

TEST(RasterBuffer, StartsEmptyAndReleaseOnEmptyDoesNothing)
{
    Raster_Buffer raster;
    EXPECT_EQ(raster.image(), nullptr);
    EXPECT_EQ(raster.image_access(), nullptr);
    // Releasing a raster that never held an image, twice in a row, must leave it unchanged.
    raster.release();
    raster.release();
    EXPECT_EQ(raster.image(), nullptr);
    EXPECT_EQ(raster.width(), 0);
    // Pixel writes into an empty raster go nowhere.
    raster.put1(0, 0, 1);
    raster.put8(0, 0, 1);
    raster.put32(0, 0, 1);
    const std::uint32_t word = 1;
    raster.put32_row(0, 0, 1, &word);
    raster.put_row(0, 0, 1, &word);
}

TEST(RasterBuffer, CreatesEachPixelKindWithTheHostsSettings)
{
    struct Case {
        std::int32_t kind;
        PixelType type;
        std::int32_t bits;
    };
    // Pixel kinds 0, 1 and 3 map to 1, 8 and 32 bits per pixel; kind 2 is rejected, as
    // FailedCreationsLeaveNoImageAndNoAccess shows.
    const Case cases[] = {{0, PixelType::Bits1, 1}, {1, PixelType::Bits8, 8}, {3, PixelType::Bits32, 32}};
    for (const Case& c : cases) {
        Raster_Buffer raster;
        raster.create(300, 200, c.kind, 3, kDataType);
        ASSERT_NE(raster.image(), nullptr) << c.kind;
        ASSERT_NE(raster.image_access(), nullptr) << c.kind;
        EXPECT_TRUE(raster.image()->isValid());
        EXPECT_EQ(raster.width(), 300);
        EXPECT_EQ(raster.height(), 200);
        EXPECT_EQ(raster.image()->size().width, 300);
        EXPECT_EQ(raster.image()->size().height, 200);
        EXPECT_EQ(raster.image()->pixelType(), c.type);
        EXPECT_EQ(raster.image()->dataModel().bitsPerPixel(), c.bits);
        EXPECT_EQ(raster.image()->dataModel().dataType(), kDataType);
        // Tile size, access mode and hint are the same for every kind; the test only compares them
        // with fixed expected values.
        EXPECT_EQ(raster.image()->tileSizeValue(), 5);
        EXPECT_EQ(raster.image_access()->accessMode(), 1);
        EXPECT_EQ(raster.image_access()->hint(), 4);
        // Tiles are allocated on the first write, so creation alone leaves none.
        EXPECT_EQ(raster.image()->tileCount(), 0u) << "a fresh raster holds no tiles";
    }
}

TEST(RasterBuffer, CreateIndexedKeepsThePalette)
{
    const auto words = packedPalette();
    Raster_Buffer raster;
    raster.create_indexed(64, 32, asColors(words));
    ASSERT_NE(raster.image(), nullptr);
    ASSERT_NE(raster.image_access(), nullptr);
    const auto* palette = dynamic_cast<const Imaging::RgbPaletteModel*>(&raster.image()->dataModel());
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->entryCount(), 256);
    const Imaging::RgbColor entry = palette->entry(10);
    EXPECT_EQ(entry.red, 10);
    EXPECT_EQ(entry.green, 5);
    EXPECT_EQ(entry.blue, 245);
    EXPECT_EQ(entry.alpha, 255);
}

TEST(RasterBuffer, AFreshImageReadsZeroAtEveryPixel)
{
    const auto words = packedPalette();
    Raster_Buffer indexed;
    indexed.create_indexed(77, 41, asColors(words));
    ASSERT_NE(indexed.image(), nullptr);
    EXPECT_TRUE(allZero(readAllRows(indexed)));
    for (const std::int32_t kind : {0, 1, 3}) {
        Raster_Buffer raster;
        // 77 by 41 is not a multiple of the 32-pixel tile width, so partial edge tiles are read
        // too.
        raster.create(77, 41, kind, kind, kDataType);
        ASSERT_NE(raster.image(), nullptr);
        const auto rows = readAllRows(raster);
        EXPECT_EQ(rows.size(), 41u);
        EXPECT_TRUE(allZero(rows)) << "kind " << kind;
    }
}

TEST(RasterBuffer, CreateAfterCreateIndexedReplacesTheImageAndFreesTheOld)
{
    const auto words = packedPalette();
    Raster_Buffer raster;
    raster.create_indexed(50, 40, asColors(words));
    ASSERT_NE(raster.image(), nullptr);
    // This write creates a tile in the indexed image; after the replacement pixel (3, 4) must read
    // 0, so nothing of the old image carries over.
    raster.put8(3, 4, 200);
    // A reader of the old image notices when that image is destroyed.
    auto oldReader = raster.image()->createRowProvider();
    // rowsLeft equals the old height here, so its drop to 0 below can only come from the old image
    // being destroyed.
    ASSERT_EQ(oldReader->rowsLeft(), 40);

    raster.create(20, 10, 3, 3, kDataType);
    ASSERT_NE(raster.image(), nullptr);
    ASSERT_NE(raster.image_access(), nullptr);
    EXPECT_EQ(oldReader->rowsLeft(), 0) << "the old image must be gone";
    EXPECT_EQ(raster.image()->pixelType(), PixelType::Bits32);
    EXPECT_EQ(dynamic_cast<const Imaging::RgbPaletteModel*>(&raster.image()->dataModel()), nullptr);
    EXPECT_EQ(raster.width(), 20);
    EXPECT_EQ(raster.height(), 10);
    EXPECT_EQ(raster.image()->pixelAt(3, 4), 0u);
    // The bottom-right pixel, (width - 1, height - 1), checks that writes follow the new size.
    raster.put32(19, 9, 0xFF0A141Eu);
    EXPECT_EQ(raster.image()->pixelAt(19, 9), 0xFF0A141Eu);
}

TEST(RasterBuffer, FailedCreationsLeaveNoImageAndNoAccess)
{
    const auto words = packedPalette();
    struct Case {
        const char* what;
        std::int32_t width;
        std::int32_t height;
        std::int32_t kind;  // -1: create_indexed with no palette
    };
    // INT_MAX pixels of 32 bits need four times INT_MAX bytes per row, more than an int32 holds,
    // so that create must fail even though width and height are positive.
    const Case cases[] = {
        {"pixel kind 2", 10, 10, 2},   {"pixel kind 4", 10, 10, 4},   {"pixel kind -1", 10, 10, -7},
        {"no palette", 10, 10, -1},    {"zero width", 0, 10, 3},      {"negative height", 10, -1, 1},
        {"row too long", INT_MAX, 2, 3},
    };
    for (const Case& c : cases) {
        Raster_Buffer raster;
        // Each case starts from a raster that already holds an image, so a failing create must
        // also drop the earlier image.
        raster.create_indexed(8, 8, asColors(words));  // an earlier picture's raster
        ASSERT_NE(raster.image(), nullptr);
        if (c.kind == -1) {
            raster.create_indexed(c.width, c.height, nullptr);
        } else {
            raster.create(c.width, c.height, c.kind, c.kind, kDataType);
        }
        EXPECT_EQ(raster.image(), nullptr) << c.what;
        EXPECT_EQ(raster.image_access(), nullptr) << c.what;
        raster.put8(1, 1, 1);  // and writing afterwards is harmless
    }
}

TEST(RasterBuffer, ReleaseKeepsWidthAndHeight)
{
    Raster_Buffer raster;
    raster.create(30, 20, 1, 1, kDataType);
    raster.release();
    EXPECT_EQ(raster.image(), nullptr);
    EXPECT_EQ(raster.image_access(), nullptr);
    // Release drops the image and its access but keeps the dimensions.
    EXPECT_EQ(raster.width(), 30);
    EXPECT_EQ(raster.height(), 20);
}

TEST(RasterBuffer, RowWritersPlacePixelsFromTheGivenColumn)
{
    Raster_Buffer bytes;
    bytes.create(100, 10, 1, 1, kDataType);
    const std::vector<std::uint8_t> run = {1, 2, 3, 4, 5};
    bytes.put8_row(30, 2, 5, run.data());  // crosses the tile border at 32
    bytes.put8_row(0, 3, 0, run.data());   // a count of 0 writes nothing
    // Two tiles: pixels 30 and 31 fall in the first 32-wide tile and 32 to 34 in the second; the
    // zero-count write on row 3 allocated none.
    EXPECT_EQ(bytes.image()->tileCount(), 2u);
    for (std::int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(bytes.image()->pixelAt(30 + i, 2), run[i]);
    }
    // Pixel 35 stays zero, so the run wrote exactly count pixels.
    EXPECT_EQ(bytes.image()->pixelAt(35, 2), 0u);

    Raster_Buffer words;
    words.create(100, 10, 3, 3, kDataType);
    const std::vector<std::uint32_t> colors = {0xFF030201u, 0xFF060504u};
    words.put32_row(15, 9, 2, colors.data());
    EXPECT_EQ(words.image()->pixelAt(15, 9), 0xFF030201u);
    EXPECT_EQ(words.image()->pixelAt(16, 9), 0xFF060504u);

    Raster_Buffer bits;
    bits.create(100, 10, 0, 0, kDataType);
    const std::uint8_t packed[] = {0xA0, 0x01};  // pixels 0, 2 and 15 of the run
    // Bits are taken most significant first: 0xA0 is 1010 0000 and sets run pixels 0 and 2, and
    // 0x01 sets the last bit of the second byte, run pixel 15; with the run at column 5 that gives
    // columns 5, 7 and 20.
    bits.put_row(5, 1, 16, packed);
    for (std::int32_t x = 0; x < 100; ++x) {
        const bool set = x == 5 || x == 7 || x == 20;
        EXPECT_EQ(bits.image()->pixelAt(x, 1), set ? 1u : 0u) << x;
    }
}

TEST(RasterBuffer, TypedRowWritersIgnoreImagesOfAnotherWidth)
{
    // A byte run handed to a 32-bit raster must not be read as words (beyond its end).
    Raster_Buffer words;
    words.create(100, 10, 3, 3, kDataType);
    const std::vector<std::uint8_t> run(5, 0xEE);
    words.put8_row(0, 0, 5, run.data());
    // No tile means the mismatched writer returned before touching the image.
    EXPECT_EQ(words.image()->tileCount(), 0u);

    Raster_Buffer bytes;
    bytes.create(100, 10, 1, 1, kDataType);
    const std::vector<std::uint32_t> colors(3, 0xFFFFFFFFu);
    bytes.put32_row(0, 0, 3, colors.data());
    // A single put32 into an 8-bit image is dropped as well.
    bytes.put32(0, 0, 1);
    EXPECT_EQ(bytes.image()->tileCount(), 0u);
}

TEST(RasterBuffer, ClearOfTheImageReturnsEveryPixelToZero)
{
    Raster_Buffer raster;
    raster.create(64, 64, 3, 3, kDataType);
    raster.put32(10, 10, 0xFFFFFFFFu);
    raster.image()->clear();
    // clear() leaves no tiles, and the raster stays writable afterwards.
    EXPECT_EQ(raster.image()->tileCount(), 0u);
    raster.put32(11, 10, 5);
    EXPECT_EQ(raster.image()->pixelAt(10, 10), 0u);
    EXPECT_EQ(raster.image()->pixelAt(11, 10), 5u);
}
