#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <vector>

#include "device/draw_callbacks.h"
#include "device/tests/draw_device_fixture.h"

namespace {

class Polytriangle_Test : public Draw_Device_Test {
protected:
    HT_Rendition rendition;

    // A weight value small enough that no triangle with area is thickened at 360 dpi
    // (360 x 0.1 x 0.02 is less than one dot); the weight tests set their own.
    void SetUp() override
    {
        Draw_Device_Test::SetUp();
        rendition.set_weight(0.02f);
    }

    void TearDown() override
    {
        rendition.set_clip_region(nullptr);
        Draw_Device_Test::TearDown();
    }

    void draw(const std::vector<HT_DCI_Point>& points)
    {
        draw(static_cast<std::int32_t>(points.size()), points);
    }
    void draw(std::int32_t count, const std::vector<HT_DCI_Point>& points)
    {
        const HT_Action strip = device().action(ACTION_DRAW_DCI_POLYTRIANGLE);
        reinterpret_cast<HT_Draw_DCI_Polytriangle_Action>(strip.function)(strip.object, &rendition, count,
                                                                          points.data());
    }
    // The set pixels of a raster column.
    std::int32_t column_pixels(std::int64_t column) const
    {
        std::int32_t set = 0;
        for (std::int64_t row = 0; row <= device().m_raster_height; ++row) {
            set += pixel(column, row) != 0;
        }
        return set;
    }
    const RASTER_Driver& device() const { return const_cast<Polytriangle_Test*>(this)->Draw_Device_Test::device(); }
    using Draw_Device_Test::device;
};

// A line drawn as a triangle without area shows how thick the device asks thin
// triangles to be.
TEST_F(Polytriangle_Test, ThinTrianglesAreDrawnAtLeastAsThickAsTheWeight)
{
    struct Case {
        std::int32_t dpi;
        float weight_value;
        std::int32_t thickness;
    };
    const Case cases[] = {
        {720, 0.5f, 36},
        {360, 0.0f, 36},   // no weight: 1
        {360, -2.0f, 36},
        {360, 0.25f, 9},
        {5, 1.0f, 1},      // less than one dot: one
        {100, 1e30f, 81},  // more than the raster: all of it
    };
    for (const Case& c : cases) {
        make_device({.color_system = 1, .width = 100, .height = 80, .dpi = c.dpi});
        rendition.set_weight(c.weight_value);
        draw({{10, 40, 0}, {90, 40, 0}, {50, 40, 0}});
        EXPECT_EQ(column_pixels(50), c.thickness) << c.dpi << " dpi, weight " << c.weight_value;
        EXPECT_EQ(column_pixels(95), 0);
    }
}

// A triangle as wide as it is high is not wide: a diagonal line from (30, 30) to (50, 50),
// 20 dots each way, is thickened to 36 dots across, 8 to the left and 8 to the right of it,
// so that columns 22 to 58 are reached and the rows stay those of the line.
TEST_F(Polytriangle_Test, ATriangleAsWideAsHighIsThickenedAcross)
{
    make_device({.color_system = 1, .width = 100, .height = 80, .dpi = 360});
    rendition.set_weight(1.0f);
    draw({{30, 30, 0}, {50, 50, 0}, {40, 40, 0}});
    EXPECT_GT(column_pixels(23), 0);
    EXPECT_GT(column_pixels(57), 0);
    EXPECT_EQ(column_pixels(20), 0);
    EXPECT_EQ(column_pixels(60), 0);
    std::int32_t rows_reached = 0;
    for (std::int64_t row = 0; row <= device().m_raster_height; ++row) {
        bool set = false;
        for (std::int64_t column = 0; column < device().m_raster_width; ++column)
            set = set || pixel(column, row) != 0;
        rows_reached += set;
    }
    EXPECT_LE(rows_reached, 21);
}

TEST_F(Polytriangle_Test, EveryTriangleOfTheStripIsFilledOnce)
{
    make_device({.color_system = 0, .width = 40, .height = 20});
    rendition.set_palette_index(9);
    // A zig-zag strip: four points fill the rectangle of columns 0 .. 11, the fifth adds a
    // triangle to its right.
    const std::vector<HT_DCI_Point> strip{{0, 0, 0}, {0, 12, 0}, {12, 0, 0}, {12, 12, 0}, {24, 0, 0}};
    draw(4, strip);
    EXPECT_EQ(pixels_set(), 12 * 12);
    draw(5, strip);
    EXPECT_GT(pixels_set(), 12 * 12);
    EXPECT_EQ(pixel(11, 20 - 12), 9u);
    EXPECT_EQ(pixel(13, 20 - 1), 9u);
    for (const std::int32_t count : {2, 0, -3}) {
        make_device({.color_system = 0, .width = 40, .height = 20});
        draw(count, strip);
        EXPECT_EQ(pixels_set(), 0) << count;
    }
}

TEST_F(Polytriangle_Test, FillsTakeEachColourSystemsForm)
{
    struct Case {
        std::int32_t color_system;
        bool light_background;
        std::uint32_t color;
        std::uint32_t pixel;
    };
    const Case cases[] = {
        {0, true, 0x2Au, 0x2A},
        {1, true, 0xFF000000u, 0xFFFFFFFFu},  // black is stored as white
        {1, true, 0xFF0A141Eu, 0xFF1E140Au},
        {2, true, 0xFF000000u, 1},            // black on a white page
        {2, false, 0xFF00FF00u, 1},           // a colour on a black page
    };
    for (const Case& c : cases) {
        make_device({.color_system = c.color_system, .width = 30, .height = 30, .light_background = c.light_background});
        rendition.set_color(c.color);
        rendition.set_palette_index(static_cast<std::int32_t>(c.color));
        draw({{5, 5, 0}, {25, 5, 0}, {5, 25, 0}, {25, 25, 0}});
        EXPECT_EQ(pixel(10, 30 - 10), c.pixel) << c.color_system << " " << std::hex << c.color;
        EXPECT_EQ(pixels_set(), 20 * 20) << c.color_system;
    }
}

TEST_F(Polytriangle_Test, WithoutTheImageActionTheHostDrawsDotByDot)
{
    for (const std::int32_t dpi : {360, 720}) {
        make_device({.color_system = 1, .width = 30, .height = 30, .dpi = dpi});
        device().set_action(ACTION_DRAW_RGB32_IMAGE, HT_Action_Function{nullptr});
        draw({{5, 5, 0}, {25, 5, 0}, {5, 25, 0}, {25, 25, 0}});
        // High-resolution dots are blocks reaching one dot further each way.
        EXPECT_EQ(pixels_set(), dpi == 360 ? 20 * 20 : 23 * 23) << dpi;
    }
}

TEST_F(Polytriangle_Test, ClipRegionAndStandardStyleGoToTheHostsStandardStrip)
{
    // The standard strip does not thicken: a triangle without area draws nothing there.
    const std::vector<HT_DCI_Point> line{{10, 40, 0}, {90, 40, 0}, {50, 40, 0}};
    make_device({.color_system = 1, .width = 100, .height = 80});
    rendition.set_style_code(64);
    draw(line);
    EXPECT_EQ(pixels_set(), 0);

    rendition.set_style_code(0);
    auto* region = new HT_Contour_Set_Data({{20, -1}, {30, -1}, {30, 81}, {20, 81}});
    rendition.set_clip_region(region);
    draw(line);
    EXPECT_EQ(pixels_set(), 0);
    draw({{0, 0, 0}, {0, 80, 0}, {100, 0, 0}, {100, 80, 0}});
    EXPECT_EQ(pixels_set(), 10 * 80);  // columns 20 .. 29, device rows 1 .. 80
    EXPECT_EQ(SPMP()->reference_count(region), 1);
}

TEST_F(Polytriangle_Test, HugeCoordinatesAreClippedToTheRasterQuickly)
{
    make_device({.color_system = 2, .width = 3000, .height = 2000, .light_background = true});
    rendition.set_color(0xFF000000u);
    const auto start = std::chrono::steady_clock::now();
    draw({{INT_MIN, INT_MIN, 0}, {INT_MAX, INT_MIN, 0}, {0, INT_MAX, 0}});
    draw({{INT_MIN, 5, 0}, {INT_MIN + 10, 5, 0}, {INT_MIN, INT_MAX, 0}});  // wholly left of the raster
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(pixel(0, 0), 1u);
    EXPECT_EQ(pixel(3000, 2000), 1u);
}

TEST_F(Polytriangle_Test, AbortDuringTheStripReleasesTheRasterAndDrawsNothingMore)
{
    make_device({.color_system = 1, .width = 40, .height = 40});
    Abort_After_Progress aborting(5);  // the strip's own test, then three spans, then abort
    device().m_progress = &aborting;
    draw({{0, 0, 0}, {0, 30, 0}, {30, 0, 0}, {30, 30, 0}});
    EXPECT_EQ(device().m_raster.image(), nullptr);
    draw({{0, 0, 0}, {0, 30, 0}, {30, 0, 0}});
    raster_plotter_clear_drawing_buffer(renderer());
    EXPECT_EQ(device().m_raster.image(), nullptr);
    device().m_progress = nullptr;
}

}  // namespace
