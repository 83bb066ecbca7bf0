/*
 * Checks the standard fill path. HD_Fill_2DI_Polygon and HD_Standard_Draw_DCI_Polytriangle scan
 * shapes into spans and hand each span to the image action that matches the device's colour
 * system. The tests cover splitting long spans into pieces within the window, falling back to
 * dots, thickening thin shapes to a weight, and clipping to the rendition's clip region. The
 * fixture's rendition carries a fixed colour and palette index. TearDown detaches any clip region
 * before Host_Balance's own teardown runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/host/ht_draw.h"
#include "platform/host/ht_span_painter.h"
#include "platform/host/tests/host_balance.h"
#include "platform/host/tests/recording_device.h"

namespace {

class Standard_Fill_Test : public Host_Balance {
protected:
    HT_Rendition rendition;

    void SetUp() override
    {
        Host_Balance::SetUp();
        rendition.set_color(0xFF102030u);
        rendition.set_palette_index(0x1A7);  // the low byte is the index
    }
    void TearDown() override
    {
        // The polytriangle test attaches a clip region and expects it to hold one reference;
        // detaching it here undoes that attachment.
        rendition.set_clip_region(nullptr);
        Host_Balance::TearDown();
    }
};

void fill(Recording_Device& device, const HT_Rendition& rendition, std::vector<HT_DCI_Point> points,
          std::int32_t weight = 1, bool wide = false)
{
    HD_Fill_2DI_Polygon(&device, &rendition, static_cast<std::int32_t>(points.size()), points.data(), 1, weight, wide,
                        false);
}

struct Route_Case {
    std::int32_t color_system;
    std::int32_t bitonal_format;
    std::int32_t action;
    std::uint32_t color;
    std::uint32_t value;  // what each filled point receives
};

TEST_F(Standard_Fill_Test, SpansGoThroughTheImageActionOfTheWorkingColourSystem)
{
    // Colour system 0 receives the palette index's low byte, 0xA7, and system 1 receives the
    // 32-bit colour. System 2 with format 1 sets bits for a non-black colour and clears them for
    // black; format 3 reverses that.
    const Route_Case cases[] = {
        {0, 1, ACTION_DRAW_INDEX8_IMAGE, 0xFF102030u, 0xA7},
        {1, 1, ACTION_DRAW_RGB32_IMAGE, 0xFF102030u, 0xFF102030u},
        {2, 1, ACTION_DRAW_BITONAL_IMAGE, 0xFF102030u, 1},  // black background: colours set bits
        {2, 1, ACTION_DRAW_BITONAL_IMAGE, 0xFF000000u, 0},
        {2, 3, ACTION_DRAW_BITONAL_IMAGE, 0xFF000000u, 1},  // inverted: black sets bits
        {2, 3, ACTION_DRAW_BITONAL_IMAGE, 0xFFFF0000u, 0},
    };
    for (const Route_Case& c : cases) {
        auto device = make_recording_device(c.color_system, 200, 100, c.bitonal_format);
        rendition.set_color(c.color);
        fill(*device, rendition, {{10, 10}, {30, 10}, {30, 20}, {10, 20}});
        SCOPED_TRACE(testing::Message() << "colour system " << c.color_system << ", format " << c.bitonal_format);
        // The rectangle owns scanlines 11..20, each one span over columns 10..29: 10 calls and 20
        // x 10 points. (10, 20) is its top-left corner and (29, 11) its lowest rightmost owned
        // point.
        EXPECT_EQ(device->calls(c.action), 10);  // one call per span
        EXPECT_EQ(device->calls(ACTION_DRAW_DCI_DOT), 0);
        EXPECT_EQ(device->painted_points(), 20 * 10);
        EXPECT_EQ(device->value(10, 20), c.value);
        EXPECT_EQ(device->value(29, 11), c.value);
    }
}

TEST_F(Standard_Fill_Test, LongSpansArriveInPiecesWithinTheWindow)
{
    auto device = make_recording_device(1, 3000, 10);
    // The span is clipped to columns 0..3000 inclusive, 3001 points on each of scanlines 1 and 2.
    // Each row splits into 1024 + 1024 + 953, giving 3 calls a row and 6 in all.
    fill(*device, rendition, {{-500, 0}, {5000, 0}, {5000, 2}, {-500, 2}});
    // Columns 0..3000 of two scanlines, in pieces of at most 1024 dots.
    EXPECT_EQ(device->painted_points(), 2 * 3001);
    EXPECT_EQ(device->most_paints(), 1);
    EXPECT_EQ(device->outside_writes(), 0);
    EXPECT_EQ(device->calls(ACTION_DRAW_RGB32_IMAGE), 2 * 3);
}

TEST_F(Standard_Fill_Test, WithoutAnImageActionSpansAreDrawnDotByDot)
{
    auto device = make_recording_device(0, 50, 50);
    // With the index image action gone, the fill must fall back to dots.
    device->remove_action(ACTION_DRAW_INDEX8_IMAGE);
    // The square owns columns 0..3 on scanlines 1..3: 12 dots.
    fill(*device, rendition, {{0, 0}, {4, 0}, {4, 3}, {0, 3}});
    EXPECT_EQ(device->calls(ACTION_DRAW_DCI_DOT), 12);
    // A dot carries the full colour, not the palette index that the image action would have
    // received.
    EXPECT_EQ(device->value(0, 3), 0xFF102030u);  // the dot takes the rendition's colour

    device->remove_action(ACTION_DRAW_DCI_DOT);
    // With neither action left, this triangle paints nothing, so the total stays at the square's
    // 12.
    fill(*device, rendition, {{20, 20}, {30, 20}, {30, 30}});
    EXPECT_EQ(device->painted_points(), 12);
}

struct Weight_Case {
    const char* name;
    std::vector<HT_DCI_Point> shape;
    std::int32_t weight;
    bool wide;
    std::int32_t points;
};

TEST_F(Standard_Fill_Test, ThinShapesAreThickenedToTheWeightAcrossTheirShorterExtent)
{
    const Weight_Case cases[] = {
        // A horizontal line of 40 columns becomes 5 scanlines thick.
        {"horizontal line", {{10, 50}, {50, 50}, {30, 50}}, 5, true, 40 * 5},
        // A vertical line of 30 scanlines becomes 4 columns thick.
        {"vertical line", {{20, 10}, {20, 40}, {20, 25}}, 4, false, 30 * 4},
        // A rectangle 2 high and 40 wide is 6 thick with weight 6.
        {"thin rectangle", {{10, 10}, {50, 10}, {50, 12}, {10, 12}}, 6, true, 40 * 6},
        // Shapes at least as thick as the weight are filled as they are.
        {"thick rectangle", {{10, 10}, {50, 10}, {50, 20}, {10, 20}}, 6, true, 40 * 10},
        {"weight 0", {{10, 50}, {50, 50}, {30, 50}}, 0, true, 0},
        // A shape collapsed to a point has no extent to thicken along.
        {"point", {{30, 30}, {30, 30}, {30, 30}}, 7, false, 0},
    };
    for (const Weight_Case& c : cases) {
        auto device = make_recording_device(1, 100, 100);
        fill(*device, rendition, c.shape, c.weight, c.wide);
        EXPECT_EQ(device->painted_points(), c.points) << c.name;
        // Any painted shape must paint each point once; an empty result has a largest count of 0.
        EXPECT_EQ(device->most_paints(), c.points ? 1 : 0) << c.name;
    }
}

TEST_F(Standard_Fill_Test, LineThickenedToAnOddWeightIsCentredOnTheLine)
{
    auto device = make_recording_device(1, 100, 100);
    fill(*device, rendition, {{10, 50}, {50, 50}, {30, 50}}, 5, true);
    fill(*device, rendition, {{70, 10}, {70, 40}, {70, 25}}, 5, false);
    // Two scanlines (columns) either side of the line's own.
    for (std::int64_t d = -2; d <= 2; ++d) {
        // Weight 5 spans scanlines 48..52 at x = 30 and columns 68..72 at y = 25, two on each side
        // of the line.
        EXPECT_EQ(device->paints(30, 50 + d), 1) << d;
        EXPECT_EQ(device->paints(70 + d, 25), 1) << d;
    }
    EXPECT_EQ(device->paints(30, 47), 0);
    EXPECT_EQ(device->paints(30, 53), 0);
    EXPECT_EQ(device->paints(67, 25), 0);
    EXPECT_EQ(device->paints(73, 25), 0);
}

TEST_F(Standard_Fill_Test, PolytriangleStripIsClippedToTheRenditionsClipRegion)
{
    // Allocated with new and handed to the rendition, which the test expects to hold its one
    // reference; TearDown detaches it.
    auto* clip = new HT_Contour_Set_Data({{20, 20}, {60, 20}, {60, 60}, {20, 60}});
    rendition.set_clip_region(clip);
    auto device = make_recording_device(0, 100, 100);
    // Four points make two triangles that together cover the square 0..100 by 0..100, wider than
    // the clip region.
    const std::vector<HT_DCI_Point> strip{{0, 0}, {0, 100}, {100, 0}, {100, 100}};
    HD_Standard_Draw_DCI_Polytriangle(device.get(), &rendition, 4, strip.data());
    // The clip square owns columns 20..59 and scanlines 20..59 of its own interior and
    // edges by the clip region's point test (left and bottom edges in, right and top out).
    EXPECT_EQ(device->painted_points(), 40 * 40);
    EXPECT_EQ(device->paints(20, 20), 1);
    EXPECT_EQ(device->paints(59, 59), 1);
    EXPECT_EQ(device->paints(60, 30), 0);
    EXPECT_EQ(device->most_paints(), 1);
    EXPECT_EQ(SPMP()->reference_count(clip), 1);
}

TEST_F(Standard_Fill_Test, PolytriangleCountsBelowThreeDrawNothing)
{
    auto device = make_recording_device(1, 100, 100);
    const std::vector<HT_DCI_Point> strip{{0, 0}, {0, 100}, {100, 0}};
    // A count of 2, a negative count and null points each draw nothing.
    HD_Standard_Draw_DCI_Polytriangle(device.get(), &rendition, 2, strip.data());
    HD_Standard_Draw_DCI_Polytriangle(device.get(), &rendition, -5, strip.data());
    HD_Standard_Draw_DCI_Polytriangle(device.get(), &rendition, 3, nullptr);
    EXPECT_EQ(device->painted_points(), 0);
}

TEST_F(Standard_Fill_Test, WindowIsTheWorkingOptionsWindowWithBothEndsIncluded)
{
    auto device = make_recording_device(1, 40, 30);
    // For a 40 x 30 device the window is 0..40 by 0..30, both ends included.
    const ht_fill::Window window = ht_fill::device_window(*device);
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.right, 40);
    EXPECT_EQ(window.bottom, 0);
    EXPECT_EQ(window.top, 30);
    // The square covers the whole window, so exactly 41 x 31 = 1271 points are painted and none
    // fall outside.
    fill(*device, rendition, {{-10, -10}, {100, -10}, {100, 100}, {-10, 100}});
    EXPECT_EQ(device->painted_points(), 41 * 31);
    EXPECT_EQ(device->outside_writes(), 0);
}

}  // namespace
