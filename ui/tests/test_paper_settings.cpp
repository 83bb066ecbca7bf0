// The default values table, its index and the paper type names.

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "shared/named_value_tables.h"
#include "shared/paper_settings.h"
#include "shared/paper_types.h"
#include "ui/paper_settings_index.h"
#include "ui/tests/definition_text_test_support.h"

namespace {

// Each case encodes row = paper × 8, plus 4 at exactly 720 dpi, plus option; for example, paper 3
// at 720 dpi with option 1 gives 24 + 4 + 1 = 29.
struct Index_Case {
    int paper;
    float resolution;
    int option;
    int row;
};

constexpr Index_Case IndexCases[] = {
    { 0, 360.0f, 0,  0},
    { 0, 720.0f, 2,  6},
    { 3, 360.0f, 0, 24},
    { 3, 720.0f, 1, 29},
    {11, 360.0f, 2, 90},
    {11, 720.0f, 2, 94},
    // Every resolution other than exactly 720 gives the 360 rows.
    { 0, 719.5f, 2,  2},
    { 5,   0.0f, 1, 41},
    { 5, 1440.0f, 1, 41},
};

TEST(PaperSettingsIndex, SelectsTheRowOfPaperTypeResolutionAndOption)
{
    // Streaming the paper, resolution and option names the failing case in the test output.
    for (const Index_Case& c : IndexCases)
        EXPECT_EQ(PaperSettingsIndex(c.paper, c.resolution, c.option), c.row)
            << c.paper << " " << c.resolution << " " << c.option;
}

TEST(PaperSettingsTable, RowsHoldTheDefaults)
{
    // Rows are compared whole, so each of the eight fields must equal the expected default.
    EXPECT_EQ(RASTER_PAPER_SETTINGS_TABLE[PaperSettingsIndex(0, 720.0f, 2)],
              (RASTER_Paper_Settings{1, 0, -30, 0, -17, 0, 0, 1}));
    EXPECT_EQ(RASTER_PAPER_SETTINGS_TABLE[PaperSettingsIndex(3, 360.0f, 0)],
              (RASTER_Paper_Settings{1, 1, -11, 0, -5, 0, 0, 1}));
    EXPECT_EQ(RASTER_PAPER_SETTINGS_TABLE[PaperSettingsIndex(2, 720.0f, 1)],
              (RASTER_Paper_Settings{1, 0, 0, 0, 0, 0, 0, 13}));

    // The table has 24 groups of four rows, two per paper type, with even groups at 360 dpi; the
    // fourth row of each group must be all zero, and only the first three options are checked.
    for (int group = 0; group < 24; ++group) {
        EXPECT_EQ(RASTER_PAPER_SETTINGS_TABLE[group * 4 + 3], RASTER_Paper_Settings{}) << "group " << group;
        for (int option = 0; option < 3; ++option) {
            const RASTER_Paper_Settings& row = RASTER_PAPER_SETTINGS_TABLE[group * 4 + option];
            // bothway is on at 360 and off at 720 dpi throughout.
            EXPECT_EQ(row.bothway, group % 2 == 0 ? 1 : 0) << "row " << group * 4 + option;
            // Gamma and cut method name rows of their lists.
            EXPECT_NE(raster_named_row(RASTER_GAMMA_TABLE, row.gamma), nullptr);
            EXPECT_NE(raster_named_row(RASTER_CUT_METHOD_TABLE, row.adjustmode), nullptr);
        }
    }
}

TEST(PaperTypeNames, ListTheTwelvePaperTypesThenAnEmptyEntry)
{
    // The expected names are in table order, indices 0 to 11.
    const wchar_t* const names[12] = {
        L"Basic Paper",         L"Heavy Matte Sheet",   L"Matte Poster Card",   L"Drafting Vellum",
        L"Resin Sheet",         L"Adhesive Resin Sheet", L"Fine Matte Sheet",   L"Gloss Photo Sheet A",
        L"Satin Photo Sheet A", L"Gloss Photo Sheet B", L"Satin Photo Sheet B", L"Gloss Film",
    };
    for (int i = 0; i < 12; ++i) {
        // A std::wstring built from the entry stops at the first zero, so the zero padding after
        // the name is checked separately below.
        EXPECT_EQ(std::wstring(RASTER_PAPER_TYPE_NAMES[i]), names[i]) << i;
        // The rest of the 50 characters is zero.
        for (std::size_t k = std::wcslen(names[i]); k < 50; ++k)
            EXPECT_EQ(RASTER_PAPER_TYPE_NAMES[i][k], L'\0') << i << " at " << k;
    }
    // Entry 12, after the last paper type, must be zero in every character of its array.
    for (wchar_t c : RASTER_PAPER_TYPE_NAMES[12])
        EXPECT_EQ(c, L'\0');
}

}  // namespace
