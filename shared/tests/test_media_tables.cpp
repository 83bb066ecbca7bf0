/*
 * Checks the media-size sub-tables and their key lists in two stages. At compile time,
 * static_asserts rebuild every sub-table's expected rows from the base sizes, the row kinds and
 * the paper-source margins, and compare them row by row. At run time, tests compare the base sizes
 * with the paper standards, spot-check given rows, and confirm that sizes too big for the printer
 * are absent. They also check lengths, key spelling and that no key begins with another. The
 * lookups are addressed by (device id, paper source), which the cases label 0 = 24-inch and 1 =
 * 44-inch, and 0 = roll, 1 = save roll, 2 = sheet.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shared/media_keys.h"
#include "shared/media_sizes.h"

namespace {

// ---- Rules the rows of every sub-table follow, checked over the data at compile time ----

constexpr bool name_is(const RASTER_Media_Size& row, std::wstring_view size, std::wstring_view suffix)
{
    // The name must be exactly the size, one space, then the suffix, with nothing else between
    // them; for example, "ANSI B Sheet" must be 6 + 1 + 5 = 12 characters long.
    const std::wstring_view name(row.name);
    return name.size() == size.size() + 1 + suffix.size() && name.starts_with(size) &&
           name[size.size()] == L' ' && name.ends_with(suffix);
}

// A landscape kind swaps the base width and height and takes the generic paper code instead of the
// base's own. The printable size is the size minus the paper source's margins. For A4 (2976 x
// 4209), the landscape roll row is 4209 x 2976 with printable 4125 x 2892, so the roll margins are
// 84 and 84.
constexpr bool row_follows_kind(const RASTER_Media_Size& row, const RASTER_Base_Media_Size& base,
                                const RASTER_Media_Row_Kind& kind)
{
    // The kind's paper_source indexes the margin table, so a value outside it is not a constant
    // expression and the static_asserts fail to compile.
    const RASTER_Media_Margins& margins = RASTER_PAPER_SOURCE_MARGINS[kind.paper_source];
    const std::int32_t width = kind.landscape ? base.height : base.width;
    const std::int32_t height = kind.landscape ? base.width : base.height;
    const std::int32_t code = kind.landscape ? RASTER_GENERIC_PAPER_CODE : base.paper_code;
    return name_is(row, base.size, kind.name_suffix) && row.paper_code == code && row.width == width &&
           row.height == height && row.printable_width == width - margins.width &&
           row.printable_height == height - margins.height;
}

// The closing row has a name but no size: all four dimensions are zero.
constexpr bool is_user_defined_row(const RASTER_Media_Size& row)
{
    return std::wstring_view(row.name) == RASTER_USER_DEFINED_MEDIA &&
           row.paper_code == RASTER_GENERIC_PAPER_CODE && row.width == 0 && row.height == 0 &&
           row.printable_width == 0 && row.printable_height == 0;
}

// The sizes that fit the printer, in the order of the base sizes, each with the rows of the
// paper source's kinds (a landscape roll row only when the portrait height fits the width),
// then the "UserDefined" row.
constexpr bool sub_table_follows_rules(std::span<const RASTER_Media_Size> rows, std::int32_t printer_width,
                                       std::int32_t paper_source)
{
    // Index of the row the walk expects next; rows must appear exactly in base-size order, then
    // kind order, with no gaps or extras.
    std::size_t next = 0;
    for (const RASTER_Base_Media_Size& base : RASTER_BASE_MEDIA_SIZES) {
        // A base wider than the printer gets no row of any kind; for example, A0 at 11920 wide is
        // absent from the 24-inch tables.
        if (base.width > printer_width)
            continue;
        for (const RASTER_Media_Row_Kind& kind : RASTER_MEDIA_ROW_KINDS) {
            // Rotating puts the base height across the roll, so a landscape row exists only when
            // that height fits the printer width; for example, A1 landscape (11920 high) is absent
            // from the 24-inch roll table.
            if (kind.paper_source != paper_source || (kind.landscape && base.height > printer_width))
                continue;
            // Checks the bound before indexing, so a table that is too short returns false instead
            // of reading past the span during constant evaluation.
            if (next >= rows.size() || !row_follows_kind(rows[next], base, kind))
                return false;
            ++next;
        }
    }
    // Exactly one row must remain after the sized rows, and it must be the user-defined row.
    return next + 1 == rows.size() && is_user_defined_row(rows[next]);
}

// Indexes 0, 1 and 2 of each printer's array pair with roll, save roll and sheet. Any table edit
// that breaks the rules stops the build.
static_assert(sub_table_follows_rules(RASTER_MEDIA_SIZES_24IN[0], RASTER_MEDIA_WIDTH_24IN, RASTER_PAPER_SOURCE_ROLL));
static_assert(sub_table_follows_rules(RASTER_MEDIA_SIZES_24IN[1], RASTER_MEDIA_WIDTH_24IN, RASTER_PAPER_SOURCE_SAVE_ROLL));
static_assert(sub_table_follows_rules(RASTER_MEDIA_SIZES_24IN[2], RASTER_MEDIA_WIDTH_24IN, RASTER_PAPER_SOURCE_SHEET));
static_assert(sub_table_follows_rules(RASTER_MEDIA_SIZES_44IN[0], RASTER_MEDIA_WIDTH_44IN, RASTER_PAPER_SOURCE_ROLL));
static_assert(sub_table_follows_rules(RASTER_MEDIA_SIZES_44IN[1], RASTER_MEDIA_WIDTH_44IN, RASTER_PAPER_SOURCE_SAVE_ROLL));
static_assert(sub_table_follows_rules(RASTER_MEDIA_SIZES_44IN[2], RASTER_MEDIA_WIDTH_44IN, RASTER_PAPER_SOURCE_SHEET));

// ---- Base sizes against the paper standards ----

struct Paper_Standard {
    // Compared with the base row's size name; the width and height are portrait, in millimetres.
    std::wstring_view size;
    double width_mm;
    double height_mm;
};

// Millimetres per inch; the inch-based ANSI and ARCH sizes are turned into millimetres so that one
// conversion serves every row.
constexpr double inch = 25.4;

// Each base size is its standard size rounded to 1/360 inch.
constexpr Paper_Standard paper_standards[] = {
    {L"A4",     210,          297},
    {L"A3",     297,          420},
    {L"A2",     420,          594},
    {L"A1",     594,          841},
    {L"A0",     841,          1189},
    {L"ANSI B", 11 * inch,    17 * inch},
    {L"ANSI C", 17 * inch,    22 * inch},
    {L"ANSI D", 22 * inch,    34 * inch},
    {L"ANSI E", 34 * inch,    44 * inch},
    {L"ARCH A",  9 * inch,    12 * inch},
    {L"ARCH B", 12 * inch,    18 * inch},
    {L"ARCH C", 18 * inch,    24 * inch},
    {L"ARCH D", 24 * inch,    36 * inch},
    {L"ARCH E", 36 * inch,    48 * inch},
};

// Rounds millimetres to the nearest 1/360 inch; for example, 210 mm gives 2976.38, so 2976, and
// 297 mm gives 4209.45, so 4209.
std::int32_t to_360ths(double mm) { return static_cast<std::int32_t>(std::lround(mm / inch * 360)); }

TEST(MediaTables, BaseSizesAreTheStandardSizesIn360thsOfAnInch)
{
    // Both tables must be the same length and in the same order, because they are paired by index.
    ASSERT_EQ(std::size(RASTER_BASE_MEDIA_SIZES), std::size(paper_standards));
    for (std::size_t i = 0; i < std::size(paper_standards); ++i) {
        const Paper_Standard& standard = paper_standards[i];
        const RASTER_Base_Media_Size& base = RASTER_BASE_MEDIA_SIZES[i];
        // Narrows character by character, which keeps ASCII size names readable in failure
        // messages.
        SCOPED_TRACE(std::string(standard.size.begin(), standard.size.end()));
        EXPECT_TRUE(base.size == standard.size);
        EXPECT_EQ(base.width, to_360ths(standard.width_mm));
        EXPECT_EQ(base.height, to_360ths(standard.height_mm));
    }
}

// ---- Rows and lists as given ----

const RASTER_Media_Size* find_row(std::span<const RASTER_Media_Size> rows, std::wstring_view name)
{
    // Linear search that returns the first row with this exact name, or nullptr.
    for (const RASTER_Media_Size& row : rows)
        if (std::wstring_view(row.name) == name)
            return &row;
    return nullptr;
}

TEST(MediaTables, ExampleRows)
{
    struct Case {
        std::span<const RASTER_Media_Size> sub_table;
        std::wstring_view name;
        std::int32_t paper_code, width, height, printable_width, printable_height;
    };
    // Sheet printable height 3969 = 4209 - 240, save roll keeps its full height, and the A4
    // landscape roll row is the same in both printers' tables.
    const Case cases[] = {
        {RASTER_MEDIA_SIZES_24IN_ROLL,      L"A4 Roll Paper Landscape",   256, 4209,  2976,  4125,  2892},
        {RASTER_MEDIA_SIZES_44IN_ROLL,      L"A4 Roll Paper Landscape",   256, 4209,  2976,  4125,  2892},
        {RASTER_MEDIA_SIZES_24IN_ROLL,      L"A4 Roll Paper Portrait",      9, 2976,  4209,  2892,  4125},
        {RASTER_MEDIA_SIZES_24IN_SAVE_ROLL, L"A4 Save Roll Paper",          9, 2976,  4209,  2892,  4209},
        {RASTER_MEDIA_SIZES_44IN_SAVE_ROLL, L"A4 Save Roll Paper",          9, 2976,  4209,  2892,  4209},
        {RASTER_MEDIA_SIZES_24IN_SHEET,     L"A4 Sheet",                    9, 2976,  4209,  2892,  3969},
        {RASTER_MEDIA_SIZES_44IN_SHEET,     L"ARCH C Sheet",              256, 6480,  8640,  6396,  8400},
        {RASTER_MEDIA_SIZES_24IN_SAVE_ROLL, L"ANSI B Save Roll Paper",    262, 3960,  6120,  3876,  6120},
        {RASTER_MEDIA_SIZES_44IN_ROLL,      L"ANSI E Roll Paper Landscape", 256, 15840, 12240, 15756, 12156},
        {RASTER_MEDIA_SIZES_44IN_ROLL,      L"A0 Roll Paper Portrait",    605, 11920, 16852, 11836, 16768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        const RASTER_Media_Size* row = find_row(c.sub_table, c.name);
        // ASSERT leaves the whole test, so the cases after a missing row go unchecked.
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->paper_code, c.paper_code);
        EXPECT_EQ(row->width, c.width);
        EXPECT_EQ(row->height, c.height);
        EXPECT_EQ(row->printable_width, c.printable_width);
        EXPECT_EQ(row->printable_height, c.printable_height);
    }
}

TEST(MediaTables, SizesThatDoNotFitThePrinterAreMissing)
{
    struct Case {
        std::span<const RASTER_Media_Size> sub_table;
        std::wstring_view name;
    };
    // Each name would break either the width rule or the landscape-height rule of
    // sub_table_follows_rules.
    const Case cases[] = {
        {RASTER_MEDIA_SIZES_24IN_ROLL,      L"A1 Roll Paper Landscape"},    // 11920 high
        {RASTER_MEDIA_SIZES_24IN_ROLL,      L"ARCH D Roll Paper Landscape"},
        {RASTER_MEDIA_SIZES_24IN_ROLL,      L"A0 Roll Paper Portrait"},     // 11920 wide
        {RASTER_MEDIA_SIZES_24IN_SHEET,     L"ANSI E Sheet"},
        {RASTER_MEDIA_SIZES_24IN_SAVE_ROLL, L"ARCH E Save Roll Paper"},
        {RASTER_MEDIA_SIZES_44IN_ROLL,      L"A0 Roll Paper Landscape"},    // 16852 high
        {RASTER_MEDIA_SIZES_44IN_ROLL,      L"ARCH E Roll Paper Landscape"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(find_row(c.sub_table, c.name), nullptr) << std::string(c.name.begin(), c.name.end());
}

// rows counts the UserDefined row; the key list has one entry fewer.
struct Sub_Table_Case {
    const char* label;
    std::int32_t device_id;
    std::int32_t paper_source;
    std::size_t rows;
    std::wstring_view first_key;
    std::wstring_view last_key;
};

// Counts follow from the rules; for example, the 44-inch sheet table has 14 bases + UserDefined =
// 15 rows, and the 44-inch roll table has 14 portrait + 12 landscape + 1 = 27 rows.
constexpr Sub_Table_Case sub_table_cases[] = {
    {"24IN roll",      0, 0, 20, L"A4_Roll_Paper_Portrait", L"ARCH_D_Roll_Paper_Portrait"},
    {"24IN save roll", 0, 1, 12, L"A4_Save_Roll_Paper",     L"ARCH_D_Save_Roll_Paper"},
    {"24IN sheet",     0, 2, 12, L"A4_Sheet",               L"ARCH_D_Sheet"},
    {"44IN roll",      1, 0, 27, L"A4_Roll_Paper_Portrait", L"ARCH_E_Roll_Paper_Portrait"},
    {"44IN save roll", 1, 1, 15, L"A4_Save_Roll_Paper",     L"ARCH_E_Save_Roll_Paper"},
    {"44IN sheet",     1, 2, 15, L"A4_Sheet",               L"ARCH_E_Sheet"},
};

TEST(MediaTables, SubTableLengthsAndUserDefinedLastRow)
{
    for (const Sub_Table_Case& c : sub_table_cases) {
        SCOPED_TRACE(c.label);
        const std::span<const RASTER_Media_Size> rows = raster_media_sub_table(c.device_id, c.paper_source);
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_TRUE(std::wstring_view(rows.back().name) == L"UserDefined");
        EXPECT_EQ(rows.back().paper_code, 256);
        const std::span<const std::wstring_view> keys = raster_media_keys(c.device_id, c.paper_source);
        // UserDefined has no key, so there is one key for each sized row.
        EXPECT_EQ(keys.size(), c.rows - 1);  // 19, 11, 11, 26, 14, 14
        EXPECT_TRUE(keys.front() == c.first_key);
        EXPECT_TRUE(keys.back() == c.last_key);
    }
}

// Key i must be row i's name with each space turned into an underscore; for example, "A4 Roll
// Paper Portrait" becomes A4_Roll_Paper_Portrait.
TEST(MediaTables, KeysAreTheRowNamesWithUnderscoresInRowOrder)
{
    for (const Sub_Table_Case& c : sub_table_cases) {
        SCOPED_TRACE(c.label);
        const std::span<const RASTER_Media_Size> rows = raster_media_sub_table(c.device_id, c.paper_source);
        const std::span<const std::wstring_view> keys = raster_media_keys(c.device_id, c.paper_source);
        // Guards rows[i] in the loop below.
        ASSERT_EQ(keys.size() + 1, rows.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            std::wstring expected(rows[i].name);
            for (wchar_t& ch : expected)
                if (ch == L' ')
                    ch = L'_';
            EXPECT_TRUE(keys[i] == expected) << "row " << i;
        }
    }
}

TEST(MediaTables, TheBeginningOf44InchSheetKeys)
{
    const std::wstring_view expected[] = {L"A4_Sheet", L"A3_Sheet", L"A2_Sheet", L"A1_Sheet", L"A0_Sheet",
                                          L"ANSI_B_Sheet"};
    // Device 1, source 2 is the 44-inch sheet list; it begins with the A sizes, smallest first.
    const std::span<const std::wstring_view> keys = raster_media_keys(1, 2);
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_TRUE(keys[i] == expected[i]) << "key " << i;
}

TEST(MediaTables, NoKeyBeginsWithAnotherKeyOfItsList)
{
    for (const Sub_Table_Case& c : sub_table_cases) {
        SCOPED_TRACE(c.label);
        const std::span<const std::wstring_view> keys = raster_media_keys(c.device_id, c.paper_source);
        for (std::size_t i = 0; i < keys.size(); ++i)
            for (std::size_t j = 0; j < keys.size(); ++j)
                if (i != j) {
                    // A key always begins with itself, so i == j is skipped; two equal keys would
                    // each begin with the other and fail.
                    EXPECT_FALSE(keys[i].starts_with(keys[j])) << "key " << i << " begins with key " << j;
                }
        // Nor with the name that stands for the user's own size.
        for (std::wstring_view key : keys)
            EXPECT_FALSE(key.starts_with(RASTER_USER_DEFINED_MEDIA));
    }
}

TEST(MediaTables, CheckedLookupsNeverLeaveTheTables)
{
    struct Case {
        std::int32_t device_id, paper_source;
    };
    // Either index out of range, including the extreme int32 values, must give an empty span or
    // nullptr rather than reading outside the tables.
    const Case outside[] = {{2, 0}, {-1, 0}, {0, 3}, {1, -1}, {INT32_MAX, INT32_MIN}};
    for (const Case& c : outside) {
        EXPECT_TRUE(raster_media_sub_table(c.device_id, c.paper_source).empty());
        EXPECT_TRUE(raster_media_keys(c.device_id, c.paper_source).empty());
        EXPECT_EQ(raster_media_row(c.device_id, c.paper_source, 0), nullptr);
    }
    for (const Sub_Table_Case& c : sub_table_cases) {
        SCOPED_TRACE(c.label);
        // The UserDefined row sits at the last index; last + 1 is the first index outside the
        // table.
        const auto last = static_cast<std::int32_t>(c.rows) - 1;
        // Row 0 is the address of the sub-table's first element, so the row lookup points into the
        // same table that the sub-table lookup returns.
        EXPECT_EQ(raster_media_row(c.device_id, c.paper_source, 0),
                  &raster_media_sub_table(c.device_id, c.paper_source).front());
        EXPECT_TRUE(std::wstring_view(raster_media_row(c.device_id, c.paper_source, last)->name) == L"UserDefined");
        EXPECT_EQ(raster_media_row(c.device_id, c.paper_source, last + 1), nullptr);
        EXPECT_EQ(raster_media_row(c.device_id, c.paper_source, -1), nullptr);
        EXPECT_EQ(raster_media_row(c.device_id, c.paper_source, INT32_MAX), nullptr);
    }
}

}  // namespace
