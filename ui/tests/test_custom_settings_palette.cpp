/*
 * Checks that opening the Custom Properties dialog creates the shared ColorSwatchPalette only on a
 * display with a palette, and that later openings keep that same object. The palette's entries 0,
 * 9, 246 and 255 must match the system palette, entries 10 to 225 must hold a 6 x 6 x 6 colour
 * cube and entries 226 to 245 a grey ramp. The fixture saves and clears the global palette before
 * each test, then deletes whatever the test made and restores the saved one, so each run sees a
 * first opening.
 */
#include <gtest/gtest.h>

#include "platform/mfc/afxwin.h"
#include "ui/custom_settings_state.h"
#include "ui/tests/custom_settings_fixture.h"

namespace {

// The swatch palette is made once per process, at the first opening on a palette display.
class Custom_Settings_Palette : public Custom_Settings_Test {
protected:
    void SetUp() override
    {
        Custom_Settings_Test::SetUp();
        declare_printer_items();
        // Kept so TearDown can restore it after deleting the palette this test made.
        m_saved = ColorSwatchPalette;
        ColorSwatchPalette = nullptr;
    }
    void TearDown() override
    {
        delete ColorSwatchPalette;
        ColorSwatchPalette = m_saved;
        // Later tests start on a display without a palette.
        win::set_display_has_palette(false);
        Custom_Settings_Test::TearDown();
    }
    CPalette* m_saved = nullptr;
};

TEST_F(Custom_Settings_Palette, IsMadeOnceOnAPaletteDisplayAndKept)
{
    win::set_display_has_palette(false);
    run_dialog({});
    EXPECT_EQ(ColorSwatchPalette, nullptr);

    win::set_display_has_palette(true);
    run_dialog({});
    CPalette* const made = ColorSwatchPalette;
    ASSERT_NE(made, nullptr);
    PALETTEENTRY entries[256];
    ASSERT_EQ(made->GetPaletteEntries(0, 256, entries), 256u);
    PALETTEENTRY system[256];
    const HDC screen = CreateCompatibleDC(nullptr);
    ASSERT_EQ(GetSystemPaletteEntries(screen, 0, 256, system), 256u);
    DeleteDC(screen);
    const auto same = [](const PALETTEENTRY& a, const PALETTEENTRY& b) {
        return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue && a.peFlags == b.peFlags;
    };
    for (int i : {0, 9, 246, 255})
        EXPECT_TRUE(same(entries[i], system[i])) << "entry " << i;
    // The 6 x 6 x 6 cube from entry 10, blue fastest, at the levels 0, 51, ..., 255.
    const int levels[6] = {0, 51, 102, 153, 204, 255};
    // For n = 100 at entry 110: red is levels[2] = 102, green is levels[16 % 6 = 4] = 204, and
    // blue is levels[4] = 204.
    for (int n : {0, 1, 5, 6, 36, 100, 215}) {
        const PALETTEENTRY& entry = entries[10 + n];
        EXPECT_EQ(entry.peRed, levels[n / 36]) << "cube " << n;
        EXPECT_EQ(entry.peGreen, levels[n / 6 % 6]) << "cube " << n;
        EXPECT_EQ(entry.peBlue, levels[n % 6]) << "cube " << n;
        EXPECT_EQ(entry.peFlags, PC_NOCOLLAPSE) << "cube " << n;
    }
    // The grey ramp of 20 levels in 226 to 245.
    const int greys[20] = {0, 13, 26, 40, 53, 67, 80, 93, 107, 120, 134, 147, 161, 174, 187, 201, 214, 228, 241, 255};
    for (int i = 0; i < 20; ++i) {
        const PALETTEENTRY& entry = entries[226 + i];
        EXPECT_EQ(entry.peRed, greys[i]) << "grey " << i;
        EXPECT_EQ(entry.peGreen, greys[i]) << "grey " << i;
        EXPECT_EQ(entry.peBlue, greys[i]) << "grey " << i;
        EXPECT_EQ(entry.peFlags, PC_NOCOLLAPSE) << "grey " << i;
    }

    // Reopening, even on a display without a palette, leaves the pointer unchanged.
    run_dialog({});
    EXPECT_EQ(ColorSwatchPalette, made);
    win::set_display_has_palette(false);
    run_dialog({});
    EXPECT_EQ(ColorSwatchPalette, made);
}

}  // namespace
