/*
 * Checks the small value types that describe image data: which pixel-type and bit-count pairs a
 * DataModel accepts, how an RgbColor's fields line up in memory, and how ImagePixel cuts values to
 * fit its type. It also checks RgbPaletteModel, which copies the colours it is given, rejects bad
 * counts and returns an all-zero colour outside its range. The last palette test shows that an
 * Image built from a palette model keeps its own palette model after the original is destroyed.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/imaging/data_model.h"
#include "platform/imaging/image.h"
#include "platform/imaging/image_pixel.h"
#include "platform/imaging/rgb_color.h"
#include "platform/imaging/rgb_palette_model.h"

using Imaging::DataModel;
using Imaging::ImagePixel;
using Imaging::PixelType;
using Imaging::RgbColor;
using Imaging::RgbPaletteModel;

TEST(DataModel, IsValidOnlyWhenBitsAgreeWithThePixelType)
{
    struct Case {
        std::int32_t pixelType;
        std::int32_t bits;
        bool valid;
    };
    // Only three pairs are valid: type 0 with 1 bit, 1 with 8 and 3 with 32. Casting 2, 4 or -1 to
    // PixelType gives values with no matching type, and those must be rejected too.
    const Case cases[] = {
        {0, 1, true}, {1, 8, true}, {3, 32, true},    // the driver's three kinds
        {0, 8, false}, {1, 32, false}, {3, 8, false},  // bits that disagree
        {2, 16, false}, {4, 32, false}, {-1, 1, false}, // values that name no type
    };
    for (const Case& c : cases) {
        const DataModel model(3, static_cast<PixelType>(c.pixelType), c.bits);
        EXPECT_EQ(model.isValid(), c.valid) << "pixel type " << c.pixelType << ", bits " << c.bits;
    }
}

TEST(RgbColor, LiesInMemoryAsAPackedPaletteWord)
{
    // The device packs entries as 0xFF000000 | B << 16 | G << 8 | R and hands them over as colours.
    const std::uint32_t packed = 0xFF000000u | 0x30u << 16 | 0x20u << 8 | 0x10u;
    RgbColor color;
    // Copying raw bytes checks field order. On a little-endian host, red must be the struct's
    // first byte and alpha its last.
    std::memcpy(&color, &packed, sizeof color);
    EXPECT_EQ(color.red, 0x10);
    EXPECT_EQ(color.green, 0x20);
    EXPECT_EQ(color.blue, 0x30);
    EXPECT_EQ(color.alpha, 0xFF);
}

TEST(RgbPaletteModel, CopiesItsColoursAndAnswersZeroOutsideThePalette)
{
    std::array<RgbColor, 256> colors{};
    for (int i = 0; i < 256; ++i) {
        // Entry i has red i, green 255 - i and blue 7, so entry 0 has green 255 and entry 200 has
        // red 200.
        colors[i] = RgbColor{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7, 255};
    }
    const RgbPaletteModel model(256, colors.data());
    colors.fill(RgbColor{});  // the model holds its own copy

    ASSERT_TRUE(model.isValid());
    EXPECT_EQ(model.pixelType(), PixelType::Bits8);
    EXPECT_EQ(model.bitsPerPixel(), 8);
    EXPECT_EQ(model.entryCount(), 256);
    EXPECT_EQ(model.entry(0).green, 255);
    EXPECT_EQ(model.entry(200).red, 200);
    EXPECT_EQ(model.entry(255).blue, 7);
    // The four fields OR to zero only if every one of them is zero.
    for (const std::int32_t outside : {-1, 256, 100000}) {
        const RgbColor c = model.entry(outside);
        EXPECT_EQ(c.red | c.green | c.blue | c.alpha, 0) << outside;
    }
}

TEST(RgbPaletteModel, IsInvalidWithoutColoursOrWithABadCount)
{
    const std::array<RgbColor, 256> colors{};
    EXPECT_FALSE(RgbPaletteModel(256, nullptr).isValid());
    EXPECT_FALSE(RgbPaletteModel(0, colors.data()).isValid());
    EXPECT_FALSE(RgbPaletteModel(-3, colors.data()).isValid());
    EXPECT_FALSE(RgbPaletteModel(257, colors.data()).isValid());
    // All-zero colours with a count of 16 are accepted, so validity depends on the count and the
    // pointer, not on the colour values.
    EXPECT_TRUE(RgbPaletteModel(16, colors.data()).isValid());
}

TEST(RgbPaletteModel, AnImageKeepsItsOwnCopyOfThePalette)
{
    std::array<RgbColor, 256> colors{};
    colors[9] = RgbColor{1, 2, 3, 255};
    std::unique_ptr<Imaging::Image> image;
    {
        const RgbPaletteModel model(256, colors.data());
        // The zero pixel takes the model's own type, Bits8, so create does not reject the pair.
        ImagePixel zero(model.pixelType());
        zero.setToZero();
        image = Imaging::Image::create(Imaging::Size{8, 8}, model, zero, 5);
    }  // the model is gone; the image's copy must still be a palette model
    ASSERT_TRUE(image);
    // The dynamic_cast fails if the image kept only a plain DataModel. Entry 9 still having blue 3
    // shows the colours were kept.
    const auto* palette = dynamic_cast<const RgbPaletteModel*>(&image->dataModel());
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->entry(9).blue, 3);
}

TEST(ImagePixel, CutsValuesToItsPixelType)
{
    struct Case {
        PixelType type;
        std::uint32_t given;
        std::uint32_t kept;
    };
    const Case cases[] = {
        {PixelType::Bits1, 0, 0},          {PixelType::Bits1, 1, 1},          {PixelType::Bits1, 2, 1},
        {PixelType::Bits8, 0x1234, 0x34},  {PixelType::Bits32, 0xDEADBEEF, 0xDEADBEEF},
    };
    for (const Case& c : cases) {
        ImagePixel pixel(c.type);
        pixel.setValue(c.given);
        EXPECT_EQ(pixel.value(), c.kept) << c.given;
        pixel.setToZero();
        EXPECT_EQ(pixel.value(), 0u);
    }
}
