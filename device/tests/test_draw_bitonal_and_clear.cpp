#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "device/draw_callbacks.h"
#include "device/plot_state.h"
#include "device/tests/device_fixture.h"
#include "device/tests/draw_device_fixture.h"
#include "device/tests/draw_test_support.h"

namespace {

constexpr std::int32_t W = 20;
constexpr std::int32_t H = 10;

class Bitonal_Image_Test : public Draw_Device_Test {
protected:
    HT_Rendition rendition;

    void draw(HT_DCI_Point first, HT_DCI_Point second, const std::vector<std::uint8_t>& rows, std::int32_t row_bytes,
              std::int32_t format)
    {
        const HT_Bitonal_Format bitonal{format};
        raster_plotter_draw_bitonal_image(renderer(), &rendition, &first, &second, row_bytes, rows.data(), &bitonal);
    }
    // The bits of raster row r from column c on.
    std::vector<std::uint32_t> bits(std::int64_t row, std::int64_t column, std::int64_t count) const
    {
        std::vector<std::uint32_t> out;
        for (std::int64_t i = 0; i < count; ++i) {
            out.push_back(pixel(column + i, row));
        }
        return out;
    }
};

// Two rows of ten pixels: 1011001110 and 0100110001.
const std::vector<std::uint8_t> TWO_ROWS{0xB3, 0x80, 0x4C, 0x40};
const std::vector<std::uint32_t> TOP{1, 0, 1, 1, 0, 0, 1, 1, 1, 0};
const std::vector<std::uint32_t> BOTTOM{0, 1, 0, 0, 1, 1, 0, 0, 0, 1};

TEST_F(Bitonal_Image_Test, RowsGoFromTheSmallerRasterRowAndColumnForEitherCornerOrder)
{
    struct Case {
        HT_DCI_Point first, second;
    };
    // Device rows 8 and 7 are raster rows 2 and 3; columns 4 .. 13.
    const Case cases[] = {
        {{4, 8, 0}, {13, 7, 0}},
        {{13, 7, 0}, {4, 8, 0}},  // second corner left of and above the first
        {{4, 7, 0}, {13, 8, 0}},
        {{13, 8, 0}, {4, 7, 0}},
    };
    for (const Case& c : cases) {
        make_device({.color_system = 2, .width = W, .height = H, .light_background = true});
        draw(c.first, c.second, TWO_ROWS, 2, 3);
        EXPECT_EQ(bits(2, 4, 10), TOP) << c.first.x << ", " << c.first.y;
        EXPECT_EQ(bits(3, 4, 10), BOTTOM);
        EXPECT_EQ(pixels_set(), 6 + 4);
    }
}

TEST_F(Bitonal_Image_Test, RowsAndColumnsBeyondTheRasterAreNotWritten)
{
    make_device({.color_system = 2, .width = W, .height = H});
    // Ten columns from 15: columns 15 .. 20 are in the raster, rows 0 and 1 (device 10, 9).
    draw({15, H, 0}, {24, H - 1, 0}, TWO_ROWS, 2, 3);
    EXPECT_EQ(bits(0, 15, 6), std::vector<std::uint32_t>(TOP.begin(), TOP.begin() + 6));
    EXPECT_EQ(bits(1, 15, 6), std::vector<std::uint32_t>(BOTTOM.begin(), BOTTOM.begin() + 6));
    EXPECT_EQ(pixels_set(), 3 + 3);

    // The second corner left of the raster: the visible pixels are the row's last ones.
    make_device({.color_system = 2, .width = W, .height = H});
    draw({6, 2, 0}, {-3, 1, 0}, TWO_ROWS, 2, 3);
    EXPECT_EQ(bits(H - 2, 0, 7), std::vector<std::uint32_t>(TOP.begin() + 3, TOP.end()));
    EXPECT_EQ(bits(H - 1, 0, 7), std::vector<std::uint32_t>(BOTTOM.begin() + 3, BOTTOM.end()));
    EXPECT_EQ(pixels_set(), 4 + 3);

    // Far corners: a row that starts whole bytes left of the raster.
    make_device({.color_system = 2, .width = W, .height = H});
    std::vector<std::uint8_t> wide_row(40, 0);
    wide_row[2] = 0x01;  // source column 23: raster column 23 - 21 = 2
    wide_row[3] = 0x80;  // source column 24
    draw({10, 5, 0}, {-21, 5, 0}, wide_row, 40, 3);
    EXPECT_EQ(bits(H - 5, 0, 4), (std::vector<std::uint32_t>{0, 0, 1, 1}));
    EXPECT_EQ(pixels_set(), 2);

    // A second corner far below the raster writes the rows down to the raster's last.
    make_device({.color_system = 2, .width = W, .height = H});
    std::vector<std::uint8_t> many_rows(2 * 1000, 0xFF);
    draw({0, 3, 0}, {9, INT_MIN, 0}, many_rows, 2, 3);
    EXPECT_EQ(pixels_set(), 10 * 4);  // raster rows 7 .. 10
}

TEST_F(Bitonal_Image_Test, FirstCornerOutsideTheRasterDrawsNothing)
{
    for (const HT_DCI_Point first : {HT_DCI_Point{-1, 5, 0}, HT_DCI_Point{W + 1, 5, 0}, HT_DCI_Point{3, H + 1, 0}}) {
        make_device({.color_system = 2, .width = W, .height = H});
        draw(first, {5, 5, 0}, TWO_ROWS, 2, 3);
        EXPECT_EQ(pixels_set(), 0) << first.x << ", " << first.y;
    }
}

// An action left installed from an earlier bitonal set-up must not pour packed bits into an
// 8-bit raster, which would read a byte per pixel past the end of the rows.
TEST_F(Bitonal_Image_Test, PackedRowsAreNeverWrittenIntoARasterThatIsNotOneBit)
{
    make_device({.color_system = 0, .width = W, .height = H});
    const std::int32_t format = device().working_renderer_options().bitonal_format().format;
    draw({0, 9, 0}, {W, 8, 0}, TWO_ROWS, 2, format);
    EXPECT_EQ(pixels_set(), 0);
}

TEST_F(Bitonal_Image_Test, RowsOfAnotherFormatAreConvertedByTheHost)
{
    // The device (white background) takes format 3; rows in format 1 arrive inverted.
    make_device({.color_system = 2, .width = W, .height = H, .light_background = true});
    draw({4, 8, 0}, {13, 7, 0}, TWO_ROWS, 2, 1);
    EXPECT_EQ(bits(2, 4, 10), BOTTOM);
    EXPECT_EQ(bits(3, 4, 10), TOP);
}

TEST_F(Bitonal_Image_Test, AbortReleasesTheRaster)
{
    make_device({.color_system = 2, .width = W, .height = H});
    progress().request_abort();
    draw({4, 8, 0}, {13, 7, 0}, TWO_ROWS, 2, 3);
    EXPECT_EQ(device().m_raster.image(), nullptr);
}

class Clear_Test : public Draw_Device_Test {};

TEST_F(Clear_Test, ClearSetsEveryPixelToZeroInEachColourSystem)
{
    for (const std::int32_t color_system : {0, 1, 2}) {
        make_device({.color_system = color_system, .width = W, .height = H});
        device().m_raster.put8(3, 3, 7);
        device().m_raster.put32(3, 3, 7);
        device().m_raster.put1(3, 3, 1);
        raster_current_output_driver = nullptr;
        raster_plotter_clear_drawing_buffer(renderer());
        EXPECT_EQ(pixels_set(), 0) << color_system;
        EXPECT_EQ(raster_current_output_driver, &device());
    }
    raster_current_output_driver = nullptr;
}

TEST_F(Clear_Test, OtherColourSystemsRaiseTheColourSystemError)
{
    make_device({.color_system = 3, .width = W, .height = H});
    expect_color_system_error([&] { raster_plotter_clear_drawing_buffer(renderer()); },
                              L"raster_plotter_clear_drawing_buffer");
    raster_current_output_driver = nullptr;
}

TEST_F(Clear_Test, ClearAfterAnAbortFindsNoRasterAndDoesNothing)
{
    make_device({.color_system = 1, .width = W, .height = H});
    progress().request_abort();
    HT_Rendition rendition;
    draw_dot(rendition, {1, 1, 0});
    raster_plotter_clear_drawing_buffer(renderer());
    EXPECT_EQ(device().m_raster.image(), nullptr);
    raster_current_output_driver = nullptr;
}

// The callbacks as the device installs them, on a device the host has configured,
// established and begun: 360 dpi, 256 colours, A4 roll paper.
class Installed_Callbacks_Test : public Device_Fixture {};

TEST_F(Installed_Callbacks_Test, StripDotAndClearReachThePageRasterThroughTheActionTable)
{
    prepare();
    RASTER_Driver& d = device();
    ASSERT_NE(d.m_raster.image(), nullptr);
    HT_Rendition rendition;
    rendition.set_palette_index(200);
    const std::vector<HT_DCI_Point> strip{{100, 100, 0}, {100, 200, 0}, {300, 100, 0}, {300, 200, 0}};
    const HT_Action fill = d.action(ACTION_DRAW_DCI_POLYTRIANGLE);
    reinterpret_cast<HT_Draw_DCI_Polytriangle_Action>(fill.function)(fill.object, &rendition, 4, strip.data());
    EXPECT_EQ(raster_current_output_driver, &d);
    const std::int32_t h = d.m_raster_height;
    EXPECT_EQ(d.m_raster.image()->pixelAt(100, h - 200), 200u);
    EXPECT_EQ(d.m_raster.image()->pixelAt(299, h - 101), 200u);
    EXPECT_EQ(d.m_raster.image()->pixelAt(300, h - 150), 0u);

    const HT_Action dot = d.action(ACTION_DRAW_DCI_DOT);
    const HT_DCI_Point point{0, 0, 0};
    const std::uint32_t color = 17;
    reinterpret_cast<HT_Draw_DCI_Dot_Action>(dot.function)(dot.object, &rendition, &point, &color);
    EXPECT_EQ(d.m_raster.image()->pixelAt(0, h), 17u);

    const HT_Action clear = d.action(ACTION_CLEAR_DRAWING_BUFFER);
    reinterpret_cast<HT_Clear_Drawing_Buffer_Action>(clear.function)(clear.object);
    EXPECT_EQ(d.m_raster.image()->pixelAt(0, h), 0u);
    EXPECT_EQ(d.m_raster.image()->pixelAt(100, h - 200), 0u);
    raster_current_output_driver = nullptr;
}

}  // namespace
