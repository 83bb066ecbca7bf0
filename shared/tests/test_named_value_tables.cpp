/*
 * Checks the gamma, colour mode and cut method tables: each holds its named rows in order, then a
 * terminator with an empty name and value 0. It also checks that counting and lookup stop at the
 * first empty name, and that any row at or past it, or negative, reads std::nullopt or nullptr.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "shared/named_value_tables.h"

namespace {

struct Named_Row {
    std::wstring_view name;
    std::int32_t value;
};

struct Named_Table_Case {
    const char* table_name;
    std::span<const RASTER_Named_Value> table;
    std::vector<Named_Row> rows;
};

// Expected contents of each table, returned in a fresh vector on every call.
std::vector<Named_Table_Case> named_table_cases()
{
    return {
        {"gamma", RASTER_GAMMA_TABLE, {{L"1.5", 150}, {L"1.8", 180}, {L"2.2", 220}}},
        {"colour mode", RASTER_COLOR_MODE_TABLE, {{L"Photo-realistic", 0}, {L"Vivid", 2}}},
        {"cut method", RASTER_CUT_METHOD_TABLE, {{L"Standard", 0}, {L"Thin Paper", 1}, {L"Very Thin Paper", 2}}},
    };
}

TEST(NamedValueTables, RowsInOrderThenEmptyTerminator)
{
    for (const Named_Table_Case& c : named_table_cases()) {
        SCOPED_TRACE(c.table_name);
        // One entry more than the named rows, for the terminator.
        ASSERT_EQ(c.table.size(), c.rows.size() + 1);
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(std::wstring_view(c.table[i].name), c.rows[i].name) << "row " << i;
            EXPECT_EQ(c.table[i].value, c.rows[i].value) << "row " << i;
        }
        EXPECT_EQ(c.table.back().name[0], L'\0');
        EXPECT_EQ(c.table.back().value, 0);
        // The count leaves out the terminator.
        EXPECT_EQ(raster_named_value_count(c.table), c.rows.size());
    }
}

TEST(NamedValueTables, LookupByRowGivesTheNamedRowsOnly)
{
    for (const Named_Table_Case& c : named_table_cases()) {
        SCOPED_TRACE(c.table_name);
        const auto named = static_cast<std::int32_t>(c.rows.size());
        for (std::int32_t row = 0; row < named; ++row)
            EXPECT_EQ(raster_named_value(c.table, row), c.rows[static_cast<std::size_t>(row)].value);
        // The terminator is not a choice, and settings beyond it or negative read nothing.
        for (std::int32_t row : {named, named + 1, 99, -1, INT32_MIN, INT32_MAX}) {
            EXPECT_EQ(raster_named_value(c.table, row), std::nullopt) << "row " << row;
            EXPECT_EQ(raster_named_row(c.table, row), nullptr) << "row " << row;
        }
    }
}

TEST(NamedValueTables, CountStopsAtFirstEmptyNameEvenWithoutTerminator)
{
    constexpr RASTER_Named_Value unterminated[] = {{L"a", 1}, {L"b", 2}};
    // Without a terminator, the count stops at the end of the array.
    static_assert(raster_named_value_count(unterminated) == 2);
    EXPECT_EQ(raster_named_value(unterminated, 2), std::nullopt);

    constexpr RASTER_Named_Value early_end[] = {{L"a", 1}, {L"", 0}, {L"c", 3}, {L"", 0}};
    // The count is 1, not 2: it stops at the first empty name, so "c" at index 2 is unreachable by
    // lookup.
    static_assert(raster_named_value_count(early_end) == 1);
    EXPECT_EQ(raster_named_value(early_end, 2), std::nullopt);
}

}  // namespace
