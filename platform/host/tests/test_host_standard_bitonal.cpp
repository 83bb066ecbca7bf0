/*
 * Checks HD_Standard_Draw_DCI_Bitonal_Image against a recording device. A packed one-bit image is
 * converted from the source bit format to the device's, clipped to the device window and handed to
 * the device's bitonal image action, or drawn dot by dot when the device has no such action. Every
 * test draws the same 10 x 3 image, two bytes per row. A corner pair given in either order must
 * give the same placement.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/ht_draw.h"
#include "platform/host/tests/host_balance.h"
#include "platform/host/tests/recording_device.h"

namespace {

class Standard_Bitonal_Test : public Host_Balance {
protected:
    HT_Rendition rendition;
};

// A 10 x 3 image: row 0 (the top) 0b1100000000, row 1 0b0000000001, row 2 all clear.
const std::vector<std::uint8_t> ROWS{0xC0, 0x00, 0x00, 0x40, 0x00, 0x00};
// Ten bits round up to two bytes per row.
constexpr std::int32_t ROW_BYTES = 2;

void draw(Recording_Device& device, const HT_Rendition& rendition, HT_DCI_Point first, HT_DCI_Point second,
          std::int32_t format)
{
    const HT_Bitonal_Format source{format};
    HD_Standard_Draw_DCI_Bitonal_Image(&device, &rendition, &first, &second, ROW_BYTES, ROWS.data(), &source);
}

TEST_F(Standard_Bitonal_Test, RowsAreConvertedToTheDevicesFormatAndHandedToItsAction)
{
    struct Case {
        std::int32_t source_format, device_format;
        std::uint32_t set, clear;  // what a set and a clear source bit arrive as
    };
    // Source formats 1 and 3 cross over to each other by inverting every bit, equal formats pass
    // bits unchanged, and the last case expects source format 0 to be treated like format 1.
    const Case cases[] = {{1, 3, 0, 1}, {3, 1, 0, 1}, {1, 1, 1, 0}, {3, 3, 1, 0}, {0, 1, 1, 0}};
    for (const Case& c : cases) {
        auto device = make_recording_device(2, 50, 50, c.device_format);
        // Corners given bottom-right first: the image still spans (5, 20)-(14, 22).
        draw(*device, rendition, {14, 20, 0}, {5, 22, 0}, c.source_format);
        SCOPED_TRACE(testing::Message() << c.source_format << " to " << c.device_format);
        EXPECT_EQ(device->calls(ACTION_DRAW_BITONAL_IMAGE), 1);
        EXPECT_EQ(device->last_bitonal_format(), c.device_format);
        // 10 columns by 3 rows gives 30 points.
        EXPECT_EQ(device->painted_points(), 30);
        // The image's first row lands on the higher y, y = 22, because device y grows upward.
        EXPECT_EQ(device->value(5, 22), c.set);    // top row, first bit
        EXPECT_EQ(device->value(6, 22), c.set);
        EXPECT_EQ(device->value(7, 22), c.clear);
        EXPECT_EQ(device->value(14, 21), c.set);   // middle row, last bit
        // The bottom row (y = 20) is all clear.
        EXPECT_EQ(device->value(5, 20), c.clear);
    }
}

TEST_F(Standard_Bitonal_Test, OnlyThePartInsideTheWindowIsHandedOn)
{
    // The window is 0..10 by 0..21 with both ends included, so columns 5..10 (6 of them) on
    // scanlines 20 and 21 survive: 12 points.
    auto device = make_recording_device(2, 10, 21, 3);
    draw(*device, rendition, {5, 22, 0}, {14, 20, 0}, 1);
    // Columns 5..10 of the scanlines 20 and 21; the top row at y = 22 is outside.
    EXPECT_EQ(device->painted_points(), 6 * 2);
    EXPECT_EQ(device->outside_writes(), 0);
    // Source format 1 on a format-3 device inverts, so these clear bits arrive as 1.
    EXPECT_EQ(device->value(5, 21), 1);   // the middle row's first bit, clear, inverted
    EXPECT_EQ(device->value(10, 21), 1);

    draw(*device, rendition, {-40, -5, 0}, {-31, -3, 0}, 1);  // wholly outside
    // The count stays at 1 from the first draw: an image wholly outside the window causes no
    // action call.
    EXPECT_EQ(device->calls(ACTION_DRAW_BITONAL_IMAGE), 1);
}

TEST_F(Standard_Bitonal_Test, WithoutABitonalActionTheForegroundIsDrawnDotByDot)
{
    struct Case {
        std::int32_t format;
        std::int32_t dots;
    };
    // Format 1 draws a dot for each of the 3 set bits; format 3 draws one for each of the other 27
    // of the 30 bits.
    for (const Case& c : {Case{1, 3}, Case{3, 27}}) {
        auto device = make_recording_device(1, 50, 50);
        draw(*device, rendition, {5, 22, 0}, {14, 20, 0}, c.format);
        EXPECT_EQ(device->calls(ACTION_DRAW_DCI_DOT), c.dots) << c.format;
        if (c.format == 1) {
            EXPECT_EQ(device->paints(5, 22), 1);
            EXPECT_EQ(device->paints(6, 22), 1);
            EXPECT_EQ(device->paints(14, 21), 1);
        }
    }
}

TEST_F(Standard_Bitonal_Test, MissingArgumentsDrawNothing)
{
    auto device = make_recording_device(2, 50, 50, 3);
    const HT_DCI_Point a{0, 0, 0}, b{9, 2, 0};
    const HT_Bitonal_Format format{1};
    // Null rows, a null format and a null first corner each draw nothing.
    HD_Standard_Draw_DCI_Bitonal_Image(device.get(), &rendition, &a, &b, ROW_BYTES, nullptr, &format);
    HD_Standard_Draw_DCI_Bitonal_Image(device.get(), &rendition, &a, &b, ROW_BYTES, ROWS.data(), nullptr);
    HD_Standard_Draw_DCI_Bitonal_Image(device.get(), &rendition, nullptr, &b, ROW_BYTES, ROWS.data(), &format);
    EXPECT_EQ(device->painted_points(), 0);
}

}  // namespace
