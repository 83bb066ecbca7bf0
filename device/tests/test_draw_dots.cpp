#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>
#include <vector>

#include "device/draw_callbacks.h"
#include "device/tests/draw_device_fixture.h"
#include "device/tests/draw_test_support.h"

namespace {

constexpr std::int32_t W = 20;
constexpr std::int32_t H = 10;

using Pixel_Set = std::set<std::pair<std::int64_t, std::int64_t>>;  // (column, row)

class Dot_Test : public Draw_Device_Test {
protected:
    HT_Rendition rendition;

    void TearDown() override
    {
        rendition.set_clip_region(nullptr);
        Draw_Device_Test::TearDown();
    }

    Pixel_Set set_pixels() const
    {
        Pixel_Set set;
        for (std::int64_t r = 0; r <= H; ++r) {
            for (std::int64_t c = 0; c <= W; ++c) {
                if (pixel(c, r) != 0) {
                    set.insert({c, r});
                }
            }
        }
        return set;
    }
};

Pixel_Set block(std::int64_t first_column, std::int64_t first_row, std::int64_t edge)
{
    Pixel_Set set;
    for (std::int64_t r = first_row; r < first_row + edge; ++r) {
        for (std::int64_t c = first_column; c < first_column + edge; ++c) {
            set.insert({c, r});
        }
    }
    return set;
}

TEST_F(Dot_Test, DotLandsOnItsRasterPositionAndOnlyInsideTheRaster)
{
    struct Case {
        HT_DCI_Point point;
        Pixel_Set expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {{0, H}}},            // device y upward: the bottom row of the raster
        {{W, H, 0}, {{W, 0}}},
        {{5, 7, 0}, {{5, H - 7}}},
        {{W + 1, 0, 0}, {}},
        {{0, -1, 0}, {}},
        {{-1, 3, 0}, {}},
        {{3, H + 1, 0}, {}},
        {{INT_MIN, INT_MAX, 0}, {}},
    };
    for (const Case& c : cases) {
        make_device({.color_system = 1, .width = W, .height = H});
        draw_dot(rendition, c.point);
        EXPECT_EQ(set_pixels(), c.expected) << c.point.x << ", " << c.point.y;
    }
}

TEST_F(Dot_Test, DotColourTakesEachColourSystemsForm)
{
    struct Case {
        const char* name;
        std::int32_t color_system;
        bool light_background;
        bool given;            // the host passes a colour word, else the rendition's colour is used
        std::uint32_t color;   // host colour word (B, G, R, alpha from the lowest byte) or index
        std::uint32_t pixel;   // raster pixel: index, bit, or R, G, B, alpha from the lowest byte
    };
    const Case cases[] = {
        {"index word", 0, true, true, 0x12345678u, 0x78},
        {"index rendition", 0, true, false, 0x1C5u, 0xC5},
        {"black", 1, true, true, 0xFF000000u, 0xFFFFFFFFu},
        {"white", 1, true, true, 0xFFFFFFFFu, 0xFF000000u},
        {"colour", 1, true, true, 0xFF0A141Eu, 0xFF1E140Au},  // R 10, G 20, B 30 -> bytes 10, 20, 30, 255
        {"colour rendition", 1, true, false, 0x800A141Eu, 0x801E140Au},
        {"black on white", 2, true, true, 0xFF000000u, 1},
        {"red on white", 2, true, true, 0xFFFF0000u, 0},
        {"black on black", 2, false, true, 0xFF000000u, 0},
        {"red on black", 2, false, false, 0xFFFF0000u, 1},
    };
    for (const Case& c : cases) {
        make_device({.color_system = c.color_system, .width = W, .height = H, .light_background = c.light_background});
        if (c.color_system == 2) {
            // Start from the opposite bit so that a written 0 shows.
            device().m_raster.put1(4, H - 4, c.pixel ? 0 : 1);
        }
        rendition.set_color(c.color);
        rendition.set_palette_index(static_cast<std::int32_t>(c.color));
        const std::uint32_t word = c.color;
        draw_dot(rendition, {4, 4, 0}, c.given ? &word : nullptr);
        EXPECT_EQ(pixel(4, H - 4), c.pixel) << c.name;
    }
}

TEST_F(Dot_Test, ClipRegionDecidesEachDotAndKeepsItsReferenceCount)
{
    auto* region = new HT_Contour_Set_Data({{2, 2}, {8, 2}, {8, 8}, {2, 8}});
    rendition.set_clip_region(region);
    for (const std::int32_t dpi : {360, 600, 720}) {
        make_device({.color_system = 1, .width = W, .height = H, .dpi = dpi});
        draw_dot(rendition, {12, 5, 0});  // outside the region
        EXPECT_EQ(pixels_set(), 0) << dpi;
        draw_dot(rendition, {4, 5, 0});
        EXPECT_GT(pixels_set(), 0) << dpi;
        EXPECT_EQ(SPMP()->reference_count(region), 1) << dpi;
    }
}

TEST_F(Dot_Test, HighResolutionDotBecomesABlockMovedInwardAtTheFarEdges)
{
    struct Case {
        std::int32_t dpi;
        HT_DCI_Point point;
        Pixel_Set expected;
    };
    const Case cases[] = {
        {720, {0, 5, 0}, block(0, H - 5 - 2, 4)},
        {720, {7, 5, 0}, block(6, H - 5 - 2, 4)},        // device columns 6..9, rows 4..7
        {720, {W, 5, 0}, block(W - 3, H - 5 - 2, 4)},
        {720, {W - 2, 5, 0}, block(W - 3, H - 5 - 2, 4)},
        {720, {5, 0, 0}, block(4, H - 3, 4)},             // rows H - 3 .. H
        {720, {5, H, 0}, block(4, 0, 4)},
        {600, {5, 7, 0}, block(5, H - 8, 2)},              // raster rows H - 8 and H - 7
        {600, {5, H, 0}, block(5, 0, 2)},
        {600, {W, 0, 0}, block(W - 1, H - 1, 2)},
        {401, {0, 0, 0}, block(0, H - 1, 2)},
    };
    for (const Case& c : cases) {
        make_device({.color_system = 1, .width = W, .height = H, .dpi = c.dpi});
        draw_dot(rendition, c.point);
        EXPECT_EQ(set_pixels(), c.expected) << c.dpi << " dpi at " << c.point.x << ", " << c.point.y;
    }
}

TEST_F(Dot_Test, HighResolutionBlocksBeyondTheRasterAreClippedToIt)
{
    struct Case {
        std::int32_t dpi;
        HT_DCI_Point point;
        std::int32_t pixels;
    };
    const Case cases[] = {
        {720, {-1, 5, 0}, 3 * 4},      // columns -1 .. 2: three of them in the raster
        {720, {-50, 5, 0}, 0},
        {720, {5, -1, 0}, 4 * 4},      // the block is moved up to rows H - 3 .. H
        {720, {5, H + 40, 0}, 4 * 4},  // and down to rows 0 .. 3
        {600, {-1, 5, 0}, 2},
        {600, {5, -1, 0}, 2},          // raster rows H and H + 1: only row H is in the raster
        {600, {5, -2, 0}, 0},          // raster rows H + 1 and H + 2
        {600, {W + 7, H + 9, 0}, 4},   // moved inward to the last column, rows 0 and 1
        {720, {INT_MIN, INT_MIN, 0}, 0},
        {720, {INT_MAX, INT_MAX, 0}, 16},
        {600, {INT_MIN, INT_MAX, 0}, 0},
        {600, {INT_MAX, INT_MIN, 0}, 0},
    };
    for (const Case& c : cases) {
        make_device({.color_system = 1, .width = W, .height = H, .dpi = c.dpi});
        draw_dot(rendition, c.point);
        EXPECT_EQ(pixels_set(), c.pixels) << c.dpi << " dpi at " << c.point.x << ", " << c.point.y;
    }
    // A raster smaller than a block.
    for (const std::int32_t dpi : {600, 720}) {
        make_device({.color_system = 2, .width = 1, .height = 1, .dpi = dpi});
        draw_dot(rendition, {0, 0, 0});
        EXPECT_LE(pixels_set(), 4) << dpi;
    }
}

TEST_F(Dot_Test, HighResolutionBlockKeepsOnlyThePixelsInsideTheClipRegion)
{
    // The region holds device columns 4 .. 5 (left edge in, right edge out) of every row.
    auto* region = new HT_Contour_Set_Data({{4, -100}, {6, -100}, {6, 100}, {4, 100}});
    rendition.set_clip_region(region);
    make_device({.color_system = 1, .width = W, .height = H, .dpi = 720});
    draw_dot(rendition, {5, 5, 0});  // columns 4 .. 7
    EXPECT_EQ(set_pixels(), (Pixel_Set{{4, 3}, {5, 3}, {4, 4}, {5, 4}, {4, 5}, {5, 5}, {4, 6}, {5, 6}}));
    EXPECT_EQ(SPMP()->reference_count(region), 1);
}

TEST_F(Dot_Test, OtherColourSystemsRaiseTheColourSystemError)
{
    make_device({.color_system = 5, .width = W, .height = H, .dpi = 360});
    expect_color_system_error([&] { draw_dot(rendition, {1, 1, 0}); }, L"raster_plotter_draw_dci_dot");
    draw_dot(rendition, {W + 1, 1, 0});  // a dot outside the raster is not drawn at all
    make_device({.color_system = -1, .width = W, .height = H, .dpi = 720});
    expect_color_system_error([&] { draw_dot(rendition, {1, 1, 0}); }, L"raster_plotter_draw_over400dpi_dci_dot");
}

TEST_F(Dot_Test, AbortReleasesTheRasterAndDrawsNothingMore)
{
    for (const std::int32_t dpi : {360, 720}) {
        make_device({.color_system = 0, .width = W, .height = H, .dpi = dpi});
        draw_dot(rendition, {1, 1, 0});
        progress().request_abort();
        draw_dot(rendition, {2, 2, 0});
        EXPECT_EQ(device().m_raster.image(), nullptr) << dpi;
        draw_dot(rendition, {3, 3, 0});
        EXPECT_EQ(device().m_raster.image(), nullptr) << dpi;
        EXPECT_EQ(device().m_raster.image_access(), nullptr) << dpi;
    }
}

}  // namespace
