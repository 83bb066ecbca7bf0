#include <gtest/gtest.h>

#include <algorithm>

#include "platform/mfc/afxwin.h"
#include "ui/color_combo_box.h"
#include "ui/custom_settings_state.h"

namespace {

// Rows of a printed colour list drawn into a memory bitmap larger than the row, so that a
// stroke outside the row shows as well.
class Color_Row_Drawing : public ::testing::Test {
protected:
    static constexpr int WIDTH = 180, HEIGHT = 30;
    static constexpr RECT ROW = {10, 5, 170, 25};  // 20 pixels high: a swatch of 16

    void SetUp() override
    {
        m_saved_palette = ColorSwatchPalette;
        ColorSwatchPalette = nullptr;
        win::set_display_has_palette(false);
        m_owner = CreateWindowExW(0, WC_STATICW, L"owner", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                                  nullptr);
        const HWND list = CreateWindowExW(0, WC_COMBOBOXW, L"", WS_CHILD | 0x50210213u, 0, 0, 160, 140, m_owner,
                                          reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(1008)), nullptr,
                                          nullptr);
        ASSERT_TRUE(combo.Attach(list));
        CString name;
        FillColorComboWithOther(combo, 0x0101FF, &name);
        combo.SetCustomColor(0x0101FF);
        m_dc = CreateCompatibleDC(nullptr);
        m_bitmap = CreateCompatibleBitmap(m_dc, WIDTH, HEIGHT);
        m_previous = SelectObject(m_dc, m_bitmap);
        m_objects = win::gdi_objects_in_use();
    }
    void TearDown() override
    {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
        combo.Detach();
        DestroyWindow(m_owner);
        ColorSwatchPalette = m_saved_palette;
        win::set_display_has_palette(false);
    }

    win::Bitmap_Pixels draw(int row, UINT state, const RECT& area = ROW)
    {
        RECT clear{0, 0, WIDTH, HEIGHT};
        FillRect(m_dc, &clear, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_COMBOBOX;
        item.CtlID = 1008;
        item.itemID = static_cast<UINT>(row);
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = state;
        item.hwndItem = combo.m_hWnd;
        item.hDC = m_dc;
        item.rcItem = area;
        combo.DrawItem(&item);
        return win::bitmap_pixels(m_bitmap);
    }

    CColorComboBox combo;
    HWND m_owner = nullptr;
    HDC m_dc = nullptr;
    HBITMAP m_bitmap = nullptr;
    HGDIOBJ m_previous = nullptr;
    CPalette* m_saved_palette = nullptr;
    std::size_t m_objects = 0;  // GDI objects in use once the test's own are made
};

// Pixels of the row's text area (right of the swatch) in the text colour, and the rest of
// the text area in the background colour.
struct Text_Area {
    int text = 0, background = 0, other = 0;
};
Text_Area text_area(const win::Bitmap_Pixels& pixels, COLORREF text, COLORREF background)
{
    Text_Area area;
    for (int y = 5; y < 25; ++y) {
        for (int x = 10 + 2 + 16 + 1; x < 170; ++x) {
            const COLORREF pixel = pixels.at(x, y);
            ++(pixel == text ? area.text : pixel == background ? area.background : area.other);
        }
    }
    return area;
}

TEST_F(Color_Row_Drawing, DrawsTheSwatchFramedInBlackBeforeTheName)
{
    struct Case {
        const char* name;
        int row;
        UINT state;
        COLORREF swatch;
        int text_color, background;
    };
    const Case cases[] = {
        {"Black", 7, 0, 0x000000, COLOR_WINDOWTEXT, COLOR_WINDOW},
        {"White", 0, 0, 0xFFFFFF, COLOR_WINDOWTEXT, COLOR_WINDOW},
        {"Blue, selected", 5, ODS_SELECTED, 0xFF0000, COLOR_WINDOWTEXT, COLOR_WINDOW},
        {"Other Colors", 8, 0, 0x0101FF, COLOR_WINDOWTEXT, COLOR_WINDOW},
        {"Red, disabled", 1, ODS_DISABLED, 0x0000FF, COLOR_GRAYTEXT, COLOR_BTNFACE},
        {"Other Colors, disabled", 8, ODS_DISABLED, 0x0101FF, COLOR_GRAYTEXT, COLOR_BTNFACE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const win::Bitmap_Pixels pixels = draw(c.row, c.state);
        // The swatch (12, 7)-(28, 23): a black frame around the colour.
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(pixels.at(12 + i, 7), 0x000000u) << "top " << i;
            EXPECT_EQ(pixels.at(12 + i, 22), 0x000000u) << "bottom " << i;
            EXPECT_EQ(pixels.at(12, 7 + i), 0x000000u) << "left " << i;
            EXPECT_EQ(pixels.at(27, 7 + i), 0x000000u) << "right " << i;
        }
        for (int y = 8; y < 22; ++y)
            for (int x = 13; x < 27; ++x)
                ASSERT_EQ(pixels.at(x, y), c.swatch) << x << "," << y;
        // Around the swatch and behind the name: the background; the name in the text colour.
        EXPECT_EQ(pixels.at(10, 5), GetSysColor(c.background));
        EXPECT_EQ(pixels.at(11, 15), GetSysColor(c.background));
        EXPECT_EQ(pixels.at(169, 24), GetSysColor(c.background));
        const Text_Area area = text_area(pixels, GetSysColor(c.text_color), GetSysColor(c.background));
        EXPECT_GT(area.text, 20);
        EXPECT_GT(area.background, area.text);
        EXPECT_EQ(area.other, 0);
        // Nothing outside the row.
        for (int x = 0; x < WIDTH; ++x) {
            EXPECT_EQ(pixels.at(x, 4), 0x000000u) << x;
            EXPECT_EQ(pixels.at(x, 25), 0x000000u) << x;
        }
        EXPECT_EQ(pixels.at(9, 15), 0x000000u);
        EXPECT_EQ(pixels.at(170, 15), 0x000000u);
    }
}

// The name's place follows from the row: the swatch starts 2 pixels in from the row's left
// and is as wide as the row is high less 4; the name's cell starts 3 pixels right of it and is
// centred in the row's height (12-pixel cells, half of an odd rest going below), and the
// glyphs start 2 pixels below their cell's top. "Black" and "Other Colors" have pixels in
// their first glyph's first column and in the glyphs' top row.
TEST_F(Color_Row_Drawing, TheNameStartsAtItsPlaceRightOfTheSwatch)
{
    struct Case {
        const char* name;
        int row;
        RECT area;
        int first_column, top_row;
    };
    const Case cases[] = {
        // 20 high: swatch 16 wide (x 12 to 27), cell at x 31 and y 5 + 4.
        {"Black", 7, ROW, 31, 11},
        {"Other Colors", 8, ROW, 31, 11},
        // 16 high (the dialog's rows): swatch 12 wide (x 2 to 13), cell at x 17 and y 0 + 2.
        {"Black, 16 high", 7, RECT{0, 0, 150, 16}, 17, 4},
        // 21 high: swatch 17 wide (x 22 to 38), cell at x 42 and y 3 + 4.
        {"Other Colors, 21 high", 8, RECT{20, 3, 170, 24}, 42, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const win::Bitmap_Pixels pixels = draw(c.row, 0, c.area);
        const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
        int first_column = WIDTH, top_row = HEIGHT;
        // From the end of the swatch (3 pixels before the cell) to the row's right.
        for (int y = c.area.top; y < c.area.bottom; ++y)
            for (int x = c.first_column - 3; x < c.area.right; ++x)
                if (pixels.at(x, y) == text) {
                    first_column = std::min(first_column, x);
                    top_row = std::min(top_row, y);
                }
        EXPECT_EQ(first_column, c.first_column);
        EXPECT_EQ(top_row, c.top_row);
    }
}

// On a palette display the swatches come from the swatch palette (the nearest of its
// colours), else from the display's own colours; without a palette display they keep their
// colour.
TEST_F(Color_Row_Drawing, SwatchesUseTheSwatchPaletteOnAPaletteDisplay)
{
    struct {
        LOGPALETTE header;
        PALETTEENTRY more[2];
    } three{};
    three.header.palVersion = 0x300;
    three.header.palNumEntries = 3;
    PALETTEENTRY* entries = three.header.palPalEntry;
    entries[0] = {200, 0, 0, PC_NOCOLLAPSE};
    entries[1] = {0, 0, 0, PC_NOCOLLAPSE};
    entries[2] = {255, 255, 255, PC_NOCOLLAPSE};
    CPalette swatches;
    ASSERT_TRUE(swatches.CreatePalette(&three.header));
    struct Case {
        bool display_palette;
        CPalette* palette;
        COLORREF swatch;
    };
    // 0x0101FF: the swatch palette's red 200; the system's red 255; the colour itself.
    for (const Case& c : {Case{true, &swatches, 0x0000C8}, Case{true, nullptr, 0x0000FF}, Case{false, &swatches, 0x0101FF}}) {
        win::set_display_has_palette(c.display_palette);
        ColorSwatchPalette = c.palette;
        const win::Bitmap_Pixels pixels = draw(8, 0);
        EXPECT_EQ(pixels.at(20, 15), c.swatch) << c.display_palette << " " << (c.palette != nullptr);
    }
    ColorSwatchPalette = nullptr;
    swatches.DeleteObject();
}

// The focused row gets the focus rectangle around the whole row; an empty list draws nothing.
TEST_F(Color_Row_Drawing, FocusAndEmptyRequests)
{
    const win::Bitmap_Pixels plain = draw(2, 0);
    const win::Bitmap_Pixels focused = draw(2, ODS_FOCUS);
    int changed = 0;
    for (int x = 10; x < 170; ++x)
        changed += plain.at(x, 5) != focused.at(x, 5);
    EXPECT_GT(changed, 40);
    EXPECT_EQ(plain.at(13, 15), focused.at(13, 15));

    const win::Bitmap_Pixels empty = draw(-1, 0);
    for (COLORREF pixel : empty.pixels)
        ASSERT_EQ(pixel, 0x000000u);
    EXPECT_EQ(win::gdi_objects_in_use(), m_objects);  // every brush deleted again
}

}  // namespace
