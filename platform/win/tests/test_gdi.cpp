// Drawing into memory bitmaps: colours, palettes, text, rectangles and handle checks.

#include <gtest/gtest.h>

#include "platform/win/gdi.h"

namespace {

// A memory device context with a bitmap of its own, painted white.
class Canvas {
public:
    Canvas(int width, int height) : dc(CreateCompatibleDC(nullptr)), bitmap(CreateCompatibleBitmap(dc, width, height)) {
        previous = static_cast<HBITMAP>(SelectObject(dc, bitmap));
        RECT all{0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas() {
        SelectObject(dc, previous);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    COLORREF at(int x, int y) const { return win::bitmap_pixels(bitmap).at(x, y); }

    HDC dc;
    HBITMAP bitmap;
    HBITMAP previous;
};

HPALETTE two_colour_palette() {
    struct {
        LOGPALETTE header;
        PALETTEENTRY more[1];
    } palette{{0x300, 2, {{255, 0, 0, PC_NOCOLLAPSE}}}, {{0, 0, 255, PC_NOCOLLAPSE}}};
    return CreatePalette(&palette.header);
}

class Gdi : public ::testing::Test {
protected:
    void SetUp() override { objects_before = win::gdi_objects_in_use(); }
    void TearDown() override {
        win::set_display_has_palette(false);
        EXPECT_EQ(win::gdi_objects_in_use(), objects_before);  // everything made was deleted
    }
    std::size_t objects_before = 0;
};

TEST_F(Gdi, TheDisplaySwitchDecidesThePaletteAndHowPaletteColoursDraw) {
    struct Case {
        bool has_palette;
        UINT system_entries;
        int raster_caps;
        COLORREF palette_rgb_drawn;  // PALETTERGB(200, 0, 10) with the red-blue palette selected
    };
    for (const Case& c : {Case{false, 0, 0, 0x0A00C8}, Case{true, 256, RC_PALETTE, 0x0000FF}}) {
        SCOPED_TRACE(c.has_palette);
        win::set_display_has_palette(c.has_palette);
        Canvas canvas(4, 1);
        PALETTEENTRY system[256] = {};
        EXPECT_EQ(GetSystemPaletteEntries(canvas.dc, 0, 256, system), c.system_entries);
        EXPECT_EQ(GetDeviceCaps(canvas.dc, RASTERCAPS) & RC_PALETTE, c.raster_caps);
        if (c.has_palette) {
            EXPECT_EQ(GetDeviceCaps(canvas.dc, SIZEPALETTE), 256);
            // The static colours: black first, light grey at 7, white last.
            EXPECT_EQ(system[0].peRed + system[0].peGreen + system[0].peBlue, 0);
            EXPECT_EQ(system[7].peRed, 192);
            EXPECT_EQ(system[255].peRed + system[255].peGreen + system[255].peBlue, 3 * 255);
        }
        HPALETTE palette = two_colour_palette();
        HPALETTE previous = SelectPalette(canvas.dc, palette, FALSE);
        EXPECT_NE(previous, nullptr);
        EXPECT_EQ(RealizePalette(canvas.dc), c.has_palette ? 2u : 0u);
        EXPECT_EQ(SetPixel(canvas.dc, 0, 0, PALETTERGB(200, 0, 10)), c.palette_rgb_drawn);
        SetPixel(canvas.dc, 1, 0, PALETTEINDEX(1));
        SetPixel(canvas.dc, 2, 0, RGB(200, 0, 10));
        EXPECT_EQ(canvas.at(0, 0), c.palette_rgb_drawn);
        EXPECT_EQ(canvas.at(1, 0), 0xFF0000u);  // blue, entry 1
        EXPECT_EQ(canvas.at(2, 0), 0x0A00C8u);  // plain colours are kept
        EXPECT_FALSE(DeleteObject(palette));   // still selected
        SelectPalette(canvas.dc, previous, FALSE);
        EXPECT_TRUE(DeleteObject(palette));
    }
}

TEST_F(Gdi, OpaqueClippedTextFillsItsRectangleAndStaysInside) {
    Canvas canvas(40, 20);
    SetTextColor(canvas.dc, 0x0000FF);
    SetBkColor(canvas.dc, 0x00FF00);
    SIZE size{};
    EXPECT_TRUE(GetTextExtentPoint32W(canvas.dc, L"II", 2, &size));
    EXPECT_EQ(size.cx, 12);
    EXPECT_EQ(size.cy, 12);
    const RECT rect{2, 3, 10, 18};
    EXPECT_TRUE(ExtTextOutW(canvas.dc, 4, 4, ETO_OPAQUE | ETO_CLIPPED, &rect, L"II", 2, nullptr));
    EXPECT_EQ(canvas.at(2, 3), 0x00FF00u);   // background over the whole rectangle
    EXPECT_EQ(canvas.at(9, 17), 0x00FF00u);
    EXPECT_EQ(canvas.at(10, 17), 0xFFFFFFu);  // nothing beyond it
    // 'I' is a vertical bar in its third column with serifs, from the cell's third row.
    EXPECT_EQ(canvas.at(4 + 2, 4 + 2 + 3), 0x0000FFu);
    EXPECT_EQ(canvas.at(4 + 0, 4 + 2 + 3), 0x00FF00u);
    // The second 'I' starts at x 10, outside the clip rectangle.
    EXPECT_EQ(canvas.at(10 + 2, 4 + 2 + 3), 0xFFFFFFu);
}

TEST_F(Gdi, RectanglesFramesAndFocusRectangles) {
    Canvas canvas(10, 10);
    const RECT rect{1, 1, 6, 5};
    HBRUSH brush = CreateSolidBrush(0x123456);
    EXPECT_EQ(FillRect(canvas.dc, &rect, brush), 1);
    EXPECT_EQ(FrameRect(canvas.dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
    EXPECT_EQ(canvas.at(1, 1), 0x000000u);
    EXPECT_EQ(canvas.at(5, 4), 0x000000u);
    EXPECT_EQ(canvas.at(2, 2), 0x123456u);
    EXPECT_EQ(canvas.at(6, 5), 0xFFFFFFu);
    // A system colour's brush may be given as its index + 1.
    const RECT corner{8, 8, 10, 10};
    FillRect(canvas.dc, &corner, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1)));
    EXPECT_EQ(canvas.at(9, 9), 0xC0C0C0u);
    // The focus rectangle inverts every other pixel of its frame; twice leaves nothing.
    const RECT focus{0, 0, 10, 10};
    DrawFocusRect(canvas.dc, &focus);
    EXPECT_EQ(canvas.at(0, 0), 0x000000u);
    EXPECT_EQ(canvas.at(1, 0), 0xFFFFFFu);
    DrawFocusRect(canvas.dc, &focus);
    EXPECT_EQ(canvas.at(0, 0), 0xFFFFFFu);
    EXPECT_TRUE(DeleteObject(brush));
}

TEST_F(Gdi, StaleOrBusyHandlesAreRefused) {
    Canvas first(2, 2), second(2, 2);
    HBRUSH brush = CreateSolidBrush(0x0000FF);
    HGDIOBJ previous = SelectObject(first.dc, brush);
    EXPECT_FALSE(DeleteObject(brush));  // selected
    SelectObject(first.dc, previous);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));  // gone
    EXPECT_EQ(SelectObject(first.dc, brush), nullptr);
    const RECT rect{0, 0, 1, 1};
    EXPECT_EQ(FillRect(first.dc, &rect, brush), 0);
    // A bitmap is selected into one device context at a time.
    EXPECT_EQ(SelectObject(second.dc, first.bitmap), nullptr);
    EXPECT_EQ(GetStockObject(BLACK_BRUSH), GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));  // stock objects stay
    EXPECT_EQ(FillRect(first.dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), 0xFFFFFFu);
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), 0x000000u);
    EXPECT_EQ(GetSysColor(COLOR_GRAYTEXT), 0x808080u);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), 0xC0C0C0u);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHT), 0x800000u);
    EXPECT_EQ(GetSysColor(COLOR_HIGHLIGHTTEXT), 0xFFFFFFu);
}

}  // namespace
