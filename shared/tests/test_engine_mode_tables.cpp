/*
 * Checks the colour and grey engine mode tables against rules stated here, so that a change to
 * either table or to its lookups fails the build or a test. The static_asserts hold the column
 * rules over all 72 records at compile time. The first test rebuilds every record from one row per
 * paper type, a fixed pattern and three listed exceptions. The other tests spot-check printed
 * records, the grey table's placement after the colour one, and the bounds of raster_mode_index
 * and raster_mode_record. As the ModeIndex cases show, an index is (paper type * 2 + (360 dpi ? 0
 * : 1)) * 3 + cartridge option.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>

#include "shared/engine_mode_tables.h"

namespace {

using Ints = std::array<std::int32_t, 16>;

// Copies the 16 ints into a std::array so EXPECT_EQ can compare whole records and print both sides
// on failure.
Ints ints_of(const RASTER_Mode_Record& record)
{
    Ints out{};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = record.ints[i];
    return out;
}

// ---- Column rules, checked over the data at compile time ----

constexpr std::int32_t ink_set_of[] = {41233, 41393, 45489};

// Checks the columns fixed by table kind and cartridge option: column 1 from ink_set_of by option
// (k % 3), 2 = 7, 3 = 6, 10 = 2, 14 = 100 and 15 = 0. Columns 4 and 11 are 6 and 2 in colour but 0
// in grey.
constexpr bool rule_columns_hold(std::span<const RASTER_Mode_Record, RASTER_MODE_RECORD_COUNT> table, bool colour)
{
    for (std::int32_t k = 0; k < RASTER_MODE_RECORD_COUNT; ++k) {
        const std::int32_t* v = table[static_cast<std::size_t>(k)].ints;
        const std::int32_t cartridge = k % 3;
        if (v[1] != ink_set_of[cartridge] || v[2] != 7 || v[3] != 6 || v[4] != (colour ? 6 : 0) ||
            v[10] != 2 || v[11] != (colour ? 2 : 0) || v[14] != 100 || v[15] != 0)
            return false;
    }
    return true;
}

// The eight columns no rule fixes; together with rule columns 1-4, 10, 11, 14 and 15 they cover
// all 16.
constexpr int shared_columns[] = {0, 5, 6, 7, 8, 9, 12, 13};

// Record by record, grey must equal colour in the free columns, so the tables differ only where
// rule_columns_hold sets them apart (columns 4 and 11).
constexpr bool colour_and_grey_share_other_columns()
{
    for (std::int32_t k = 0; k < RASTER_MODE_RECORD_COUNT; ++k)
        for (int column : shared_columns)
            if (RASTER_MODE_TABLE_COLOR[static_cast<std::size_t>(k)].ints[column] !=
                RASTER_MODE_TABLE_GREY[static_cast<std::size_t>(k)].ints[column])
                return false;
    return true;
}

// Records with odd k / 3 are the 720 dpi ones. Only colour is checked; grey follows through
// colour_and_grey_share_other_columns.
constexpr bool ints_5_to_8_are_720_at_720_dpi()
{
    for (std::int32_t k = 0; k < RASTER_MODE_RECORD_COUNT; ++k)
        if ((k / 3) % 2 == 1)
            for (int column = 5; column <= 8; ++column)
                if (RASTER_MODE_TABLE_COLOR[static_cast<std::size_t>(k)].ints[column] != 720)
                    return false;
    return true;
}

// Outside the listed exceptions the three cartridge options of one paper type and resolution
// agree in the columns that do not follow the cartridge option.
constexpr bool cartridge_options_agree_except(int exception_count)
{
    // Counts records, not columns: the break stops at a record's first differing column.
    int differing_records = 0;
    for (std::int32_t group = 0; group < RASTER_MODE_RECORD_COUNT / 3; ++group) {
        // Holds option 1 of each group, the reference; options 0 and 2 are compared with it, and
        // the skip below keeps it from being compared with itself.
        const auto& first = RASTER_MODE_TABLE_COLOR[static_cast<std::size_t>(group * 3 + 1)];
        for (std::int32_t option = 0; option < 3; ++option) {
            if (option == 1)
                continue;
            const auto& other = RASTER_MODE_TABLE_COLOR[static_cast<std::size_t>(group * 3 + option)];
            for (int column : shared_columns)
                if (first.ints[column] != other.ints[column]) {
                    ++differing_records;
                    break;
                }
        }
    }
    // The expected 3 matches the three entries of exceptions, none of which is an option 1 record.
    return differing_records == exception_count;
}

// Counts records whose column 12 departs from 1024.
constexpr int records_with_int_12_not_1024(std::span<const RASTER_Mode_Record, RASTER_MODE_RECORD_COUNT> table)
{
    int count = 0;
    for (const RASTER_Mode_Record& record : table)
        count += record.ints[12] != 1024;
    return count;
}

static_assert(rule_columns_hold(RASTER_MODE_TABLE_COLOR, true));
static_assert(rule_columns_hold(RASTER_MODE_TABLE_GREY, false));
static_assert(colour_and_grey_share_other_columns());
static_assert(ints_5_to_8_are_720_at_720_dpi());
static_assert(cartridge_options_agree_except(3));
// The two are records 5 (716) and 18 (912), the only exceptions that set int12.
static_assert(records_with_int_12_not_1024(RASTER_MODE_TABLE_COLOR) == 2);
static_assert(records_with_int_12_not_1024(RASTER_MODE_TABLE_GREY) == 2);
// The grey table starts exactly 72 records after the colour table's start, so both views cover one
// contiguous block.
static_assert(RASTER_MODE_TABLE_GREY.data() == RASTER_MODE_TABLE_COLOR.data() + 72);

// ---- The per-paper-type values and the exceptions ----

struct Paper_Kind_Row {
    std::int32_t paper_kind;
    // Values at 360 dpi. At 720 dpi ints 5 to 8 are always 720, so only their 360 values are
    // listed.
    std::int32_t int0_360, int5, int6, int7, int8, int9_360, int13_360;
    // Values at 720 dpi for the ints that vary there.
    std::int32_t int0_720, int9_720, int13_720;
};

// One row per paper type, 0 to 11 in order; e.g. paper 2 gives ints 5-8 of 360, 360, 720, 720 at
// 360 dpi.
constexpr Paper_Kind_Row paper_kind_rows[] = {
    { 0,   1, 360, 360, 360, 360, 1,      1,  279, 1, -1114111},
    { 1, 279, 360, 360, 360, 720, 3,      2,  279, 3,        2},
    { 2, 312, 360, 360, 720, 720, 1,     13,  312, 1,       13},
    { 3,   1, 360, 360, 720, 360, 3, 786433,  287, 3,  -327679},
    { 4, 310, 360, 360, 360, 360, 0,      1,  310, 1,        1},
    { 5, 311, 360, 360, 360, 360, 0,      2,  311, 1,        2},
    { 6, 306, 360, 360, 720, 720, 1,      2,  306, 1,        2},
    { 7, 281, 360, 360, 360, 720, 1,      0,  281, 1,        0},
    { 8, 275, 360, 360, 360, 720, 1,      0,  275, 1,        0},
    { 9, 293, 360, 360, 360, 720, 1,      0,  293, 1,        0},
    {10, 294, 360, 360, 360, 720, 1,      0,  294, 1,        0},
    {11,   1, 360, 360, 720, 360, 3,      0,  280, 3,        0},
};

// Ints that differ from the paper type's row, by record.
struct Exception {
    // Key of the one record the entry changes.
    std::int32_t paper_kind, dpi, cartridge;
    // An empty optional keeps the paper type row's value; a set one replaces that column.
    std::optional<std::int32_t> int0, int5, int6, int7, int8, int9, int12, int13;
};

// Paper 0 at 720 dpi option 2 changes ints 0 and 12. Paper 3 at 360 dpi option 0 replaces ints 0,
// 7, 8, 9, 12 and 13, and its ints 5 and 6 repeat the row's 360. Paper 3 at 720 dpi option 0
// changes ints 0 and 9.
const Exception exceptions[] = {
    {0, 720, 2, 287, {}, {}, {}, {}, {}, 716, {}},
    {3, 360, 0, 279, 360, 360, 360, 720, 1, 912, -327679},
    {3, 720, 0, 279, {}, {}, {}, {}, 1, {}, {}},
};

// Linear search; null when the record follows its row unchanged.
const Exception* exception_for(std::int32_t paper_kind, std::int32_t dpi, std::int32_t cartridge)
{
    for (const Exception& e : exceptions)
        if (e.paper_kind == paper_kind && e.dpi == dpi && e.cartridge == cartridge)
            return &e;
    return nullptr;
}

TEST(EngineModeTables, EveryRecordAsThePaperTypeTableAndItsExceptionsGiveIt)
{
    // Walks all 12 x 2 x 3 = 72 combinations once each.
    for (const Paper_Kind_Row& row : paper_kind_rows) {
        for (std::int32_t dpi : {360, 720}) {
            for (std::int32_t cartridge = 0; cartridge < 3; ++cartridge) {
                const bool at_360 = dpi == 360;
                // Free columns come from the row, with 720 for ints 5-8 at 720 dpi; the rule
                // columns are the colour values of rule_columns_hold.
                Ints expected = {at_360 ? row.int0_360 : row.int0_720, ink_set_of[cartridge], 7, 6, 6,
                                 at_360 ? row.int5 : 720, at_360 ? row.int6 : 720, at_360 ? row.int7 : 720,
                                 at_360 ? row.int8 : 720, at_360 ? row.int9_360 : row.int9_720, 2, 2, 1024,
                                 at_360 ? row.int13_360 : row.int13_720, 100, 0};
                // Overrides only the columns the matching exception sets.
                if (const Exception* e = exception_for(row.paper_kind, dpi, cartridge)) {
                    const std::pair<int, std::optional<std::int32_t>> changes[] = {
                        {0, e->int0}, {5, e->int5}, {6, e->int6},   {7, e->int7},
                        {8, e->int8}, {9, e->int9}, {12, e->int12}, {13, e->int13}};
                    for (const auto& [column, value] : changes)
                        if (value)
                            expected[static_cast<std::size_t>(column)] = *value;
                }
                const std::optional<std::int32_t> index = raster_mode_index(row.paper_kind, dpi, cartridge);
                // Ends this test at the first combination without an index, before *index is read.
                ASSERT_TRUE(index.has_value());
                // Tags every failure in this iteration with paper, resolution, option and index.
                SCOPED_TRACE(testing::Message() << "paper " << row.paper_kind << ", " << dpi << " dpi, cartridge "
                                                << cartridge << ", mode index " << *index);
                EXPECT_EQ(ints_of(*raster_mode_record(RASTER_MODE_TABLE_COLOR, *index)), expected);
                // The grey expectation is the colour one with columns 4 and 11 zeroed.
                Ints grey = expected;
                grey[4] = 0;
                grey[11] = 0;
                EXPECT_EQ(ints_of(*raster_mode_record(RASTER_MODE_TABLE_GREY, *index)), grey);
            }
        }
    }
}

TEST(EngineModeTables, PrintedRecords)
{
    struct Case {
        const char* label;
        std::span<const RASTER_Mode_Record, RASTER_MODE_RECORD_COUNT> table;
        std::int32_t index;
        Ints ints;
    };
    // Record 5 is paper 0, 720 dpi, option 2 with its exception applied; grey 71 is paper 11, 720
    // dpi, option 2, the last record.
    const Case cases[] = {
        {"colour 0", RASTER_MODE_TABLE_COLOR, 0,
         {1, 41233, 7, 6, 6, 360, 360, 360, 360, 1, 2, 2, 1024, 1, 100, 0}},
        {"colour 5", RASTER_MODE_TABLE_COLOR, 5,
         {287, 45489, 7, 6, 6, 720, 720, 720, 720, 1, 2, 2, 716, -1114111, 100, 0}},
        {"grey 71", RASTER_MODE_TABLE_GREY, 71,
         {280, 45489, 7, 6, 0, 720, 720, 720, 720, 3, 2, 0, 1024, 0, 100, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ints_of(c.table[static_cast<std::size_t>(c.index)]), c.ints) << c.label;
    // The cast shows the negative int13 values as 32-bit two's-complement patterns: -1114111 of
    // record 5 and, next, -327679 of record 18.
    EXPECT_EQ(static_cast<std::uint32_t>(RASTER_MODE_TABLE_COLOR[5].ints[13]), 0xFFEF0001u);
    EXPECT_EQ(static_cast<std::uint32_t>(RASTER_MODE_TABLE_COLOR[18].ints[13]), 0xFFFB0001u);
    // Record 19 (paper 3, 360 dpi, option 1) keeps the row's positive 786433.
    EXPECT_EQ(RASTER_MODE_TABLE_COLOR[19].ints[13], 0x000C0001);
}

TEST(EngineModeTables, GreyRecordFollowsTheColourTableInMemory)
{
    // The engine receives the address of int 1 of a colour record and reads ints 1 to 15.
    EXPECT_EQ(&RASTER_MODE_TABLE_COLOR[0] + 72, &RASTER_MODE_TABLE_GREY[0]);
    // One past colour record 71's last int is grey int 0, so records and tables lie back to back
    // with no padding.
    EXPECT_EQ(&RASTER_MODE_TABLE_COLOR[71].ints[15] + 1, &RASTER_MODE_TABLE_GREY[0].ints[0]);
}

TEST(EngineModeTables, ModeIndex)
{
    struct Case {
        std::int32_t paper_kind, dpi, cartridge;
        std::optional<std::int32_t> index;
    };
    // Expected index per the formula; e.g. paper 3 at 360 dpi option 0 gives 3 * 6 = 18.
    const Case cases[] = {
        {0,  360, 0, 0},
        {0,  720, 2, 5},
        {3,  360, 0, 18},
        {11, 720, 2, 71},
        {1,  300, 1, 10},          // every resolution other than 360 takes the 720 records
        {12, 360, 0, std::nullopt},
        {99, 360, 0, std::nullopt},
        {-1, 360, 0, std::nullopt},
        {0,  360, 3, std::nullopt},  // would otherwise land on the 720-dpi record of paper 0
        {0,  360, -1, std::nullopt},
        {INT32_MAX, 720, INT32_MAX, std::nullopt},
    };
    // Compares the optionals whole, so an index returned where none is expected fails too; the
    // INT32_MAX case would overflow the index formula.
    for (const Case& c : cases)
        EXPECT_EQ(raster_mode_index(c.paper_kind, c.dpi, c.cartridge), c.index)
            << "paper " << c.paper_kind << ", " << c.dpi << " dpi, cartridge " << c.cartridge;
}

TEST(EngineModeTables, RecordLookupStaysInsideEachTable)
{
    EXPECT_EQ(raster_mode_record(RASTER_MODE_TABLE_COLOR, 0), &RASTER_MODE_TABLE_COLOR[0]);
    EXPECT_EQ(raster_mode_record(RASTER_MODE_TABLE_GREY, 71), &RASTER_MODE_TABLE_GREY[71]);
    // 72 and 144 are one past each table. 143 is the last grey record counted from the colour
    // start; it is reachable in memory, so the lookup must be bounded by the table it is passed.
    for (std::int32_t index : {-1, 72, 143, 144, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(raster_mode_record(RASTER_MODE_TABLE_COLOR, index), nullptr) << index;
        EXPECT_EQ(raster_mode_record(RASTER_MODE_TABLE_GREY, index), nullptr) << index;
    }
}

}  // namespace
