/*
 * Holds the fixed media size tables of both printers and the lookups that turn a device id, a
 * paper source and a media index into one row. Each printer's set is an array of three spans, one
 * per paper source constant, over static sub-tables. raster_media_sub_table only picks a set and a
 * slot, and raster_media_row checks the index against the chosen span. The constants, base sizes,
 * margins and row kinds state the rules the literal rows follow: each row is a base size, upright
 * or swapped, with its printable size cut by the margins of its paper source. Both lookups return
 * empty or null for any value outside the known ranges.
 */
#pragma once

// Media sizes of the two printer widths. Every size is in 1/360 inch, one dot at 360 dpi.
// Each printer has a set of three sub-tables, one per paper source (roll, save roll, sheet);
// every sub-table ends with the "UserDefined" row, which stands for the user's own size.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// One row of a sub-table, every length in dots at 360 dpi, with the name held inline so the row
// has a fixed size. Worked example: A4 portrait on roll is 2976 x 4209, and the roll margins of 84
// each leave 2892 x 4125 printable.
struct RASTER_Media_Size {
    // Wide-character name stored inline: at most 49 characters before the terminating null.
    wchar_t name[50];
    // The base size's code, or RASTER_GENERIC_PAPER_CODE on landscape rows, ARCH rows and
    // UserDefined.
    std::int32_t paper_code;
    // On a landscape row this is the base height, so width exceeds height there.
    std::int32_t width;
    std::int32_t height;
    // Width minus the margin width of the row's paper source, e.g. 2976 - 84 = 2892 for A4 on
    // every source.
    std::int32_t printable_width;
    // Height minus the source's margin height: A4 gives 4125 on roll, 4209 unchanged on save roll
    // and 3969 (4209 - 240) on sheet.
    std::int32_t printable_height;
};

// The only device ids raster_is_known_device_id accepts; any other value makes the lookups return
// empty or null.
inline constexpr std::int32_t RASTER_DEVICE_ID_24IN = 0;
inline constexpr std::int32_t RASTER_DEVICE_ID_44IN = 1;

// Paper sources double as indices into a RASTER_Media_Set and into RASTER_PAPER_SOURCE_MARGINS, so
// they must stay 0, 1, 2 in this order.
inline constexpr std::int32_t RASTER_PAPER_SOURCE_ROLL      = 0;
inline constexpr std::int32_t RASTER_PAPER_SOURCE_SAVE_ROLL = 1;
inline constexpr std::int32_t RASTER_PAPER_SOURCE_SHEET     = 2;
// Sizes the set array and is the upper bound in raster_is_known_paper_source.
inline constexpr std::int32_t RASTER_PAPER_SOURCE_COUNT     = 3;

// Widest portrait size each printer takes; landscape roll rows exist for the sizes whose
// portrait height fits this width.
inline constexpr std::int32_t RASTER_MEDIA_WIDTH_24IN = 8640;
// 15840 / 360 = 44 inches, as 8640 / 360 = 24. On the 44-inch printer ANSI E (portrait height
// 15840) gets a landscape row while A0 (16852) and ARCH E (17280) do not. On the 24-inch one, ARCH
// C (8640) is the widest landscape, and sizes wider than 8640, such as A0, are left out
// altogether.
inline constexpr std::int32_t RASTER_MEDIA_WIDTH_44IN = 15840;

// Paper code of the rows the engine knows by size only: landscape rows, the ARCH sizes and
// the user's own size.
inline constexpr std::int32_t RASTER_GENERIC_PAPER_CODE = 256;

// Matches the name of the last row of each sub-table; that row's four lengths are zero, and its
// index is always the sub-table's size minus one.
inline constexpr std::wstring_view RASTER_USER_DEFINED_MEDIA = L"UserDefined";

// Portrait base sizes, from which the rows of every set are made.
struct RASTER_Base_Media_Size {
    // Size name, the prefix of each derived row's name.
    std::wstring_view size;
    // Kept on portrait, save roll and sheet rows; the ARCH entries already carry the generic code.
    std::int32_t paper_code;
    std::int32_t width;
    std::int32_t height;
};

// The order here is the row order within every sub-table: A sizes, then ANSI, then ARCH, each
// ascending, with the sizes a printer cannot take left out.
inline constexpr RASTER_Base_Media_Size RASTER_BASE_MEDIA_SIZES[] = {
    {L"A4",       9,  2976,  4209},
    {L"A3",       8,  4209,  5953},
    {L"A2",     257,  5953,  8419},
    {L"A1",     606,  8419, 11920},
    {L"A0",     605, 11920, 16852},
    {L"ANSI B", 262,  3960,  6120},
    {L"ANSI C", 261,  6120,  7920},
    {L"ANSI D", 611,  7920, 12240},
    {L"ANSI E", 610, 12240, 15840},
    {L"ARCH A", 256,  3240,  4320},
    {L"ARCH B", 256,  4320,  6480},
    {L"ARCH C", 256,  6480,  8640},
    {L"ARCH D", 256,  8640, 12960},
    {L"ARCH E", 256, 12960, 17280},
};

// Paper outside the printable area for each paper source (width, height): what a row's
// printable size leaves off, and what is added around the user's own printable size.
struct RASTER_Media_Margins {
    // Taken off the paper width on every source: 84 dots each.
    std::int32_t width;
    // Taken off the height: 84 on roll, none on save roll (printable height equals height), 240 on
    // sheet.
    std::int32_t height;
};

// Indexed by the paper source constants, so its three entries line up with
// RASTER_PAPER_SOURCE_COUNT.
inline constexpr RASTER_Media_Margins RASTER_PAPER_SOURCE_MARGINS[] = {
    {84,  84},  // roll
    {84,   0},  // save roll
    {84, 240},  // sheet
};

// Row kinds. A row's name is the size, a blank and the kind's suffix; a landscape row has the
// base width and height swapped and the generic paper code, every other row the base code.
struct RASTER_Media_Row_Kind {
    // Joined to the base size name with one blank, e.g. "A3" + " " + "Sheet" gives "A3 Sheet".
    std::wstring_view name_suffix;
    // Chooses the sub-table the row goes into and the margins it takes.
    std::int32_t paper_source;
    // Only a roll kind is landscape, so the save roll and sheet sub-tables hold upright rows only.
    bool landscape;
};

// Within a roll sub-table, each size's portrait row comes right before its landscape row when that
// row exists.
inline constexpr RASTER_Media_Row_Kind RASTER_MEDIA_ROW_KINDS[] = {
    {L"Roll Paper Portrait",  RASTER_PAPER_SOURCE_ROLL,      false},
    {L"Roll Paper Landscape", RASTER_PAPER_SOURCE_ROLL,      true},
    {L"Save Roll Paper",      RASTER_PAPER_SOURCE_SAVE_ROLL, false},
    {L"Sheet",                RASTER_PAPER_SOURCE_SHEET,     false},
};

// Sub-tables; columns: name, paper code, width, height, printable width, printable height.
inline constexpr RASTER_Media_Size RASTER_MEDIA_SIZES_24IN_ROLL[] = {
    {L"A4 Roll Paper Portrait",         9,  2976,  4209,  2892,  4125},
    {L"A4 Roll Paper Landscape",      256,  4209,  2976,  4125,  2892},
    {L"A3 Roll Paper Portrait",         8,  4209,  5953,  4125,  5869},
    {L"A3 Roll Paper Landscape",      256,  5953,  4209,  5869,  4125},
    {L"A2 Roll Paper Portrait",       257,  5953,  8419,  5869,  8335},
    {L"A2 Roll Paper Landscape",      256,  8419,  5953,  8335,  5869},
    {L"A1 Roll Paper Portrait",       606,  8419, 11920,  8335, 11836},
    {L"ANSI B Roll Paper Portrait",   262,  3960,  6120,  3876,  6036},
    {L"ANSI B Roll Paper Landscape",  256,  6120,  3960,  6036,  3876},
    {L"ANSI C Roll Paper Portrait",   261,  6120,  7920,  6036,  7836},
    {L"ANSI C Roll Paper Landscape",  256,  7920,  6120,  7836,  6036},
    {L"ANSI D Roll Paper Portrait",   611,  7920, 12240,  7836, 12156},
    {L"ARCH A Roll Paper Portrait",   256,  3240,  4320,  3156,  4236},
    {L"ARCH A Roll Paper Landscape",  256,  4320,  3240,  4236,  3156},
    {L"ARCH B Roll Paper Portrait",   256,  4320,  6480,  4236,  6396},
    {L"ARCH B Roll Paper Landscape",  256,  6480,  4320,  6396,  4236},
    {L"ARCH C Roll Paper Portrait",   256,  6480,  8640,  6396,  8556},
    {L"ARCH C Roll Paper Landscape",  256,  8640,  6480,  8556,  6396},
    {L"ARCH D Roll Paper Portrait",   256,  8640, 12960,  8556, 12876},
    {L"UserDefined",                  256,     0,     0,     0,     0},
};

// 24-inch save roll: 11 sizes plus UserDefined, 12 rows, each with printable height equal to its
// height.
inline constexpr RASTER_Media_Size RASTER_MEDIA_SIZES_24IN_SAVE_ROLL[] = {
    {L"A4 Save Roll Paper",             9,  2976,  4209,  2892,  4209},
    {L"A3 Save Roll Paper",             8,  4209,  5953,  4125,  5953},
    {L"A2 Save Roll Paper",           257,  5953,  8419,  5869,  8419},
    {L"A1 Save Roll Paper",           606,  8419, 11920,  8335, 11920},
    {L"ANSI B Save Roll Paper",       262,  3960,  6120,  3876,  6120},
    {L"ANSI C Save Roll Paper",       261,  6120,  7920,  6036,  7920},
    {L"ANSI D Save Roll Paper",       611,  7920, 12240,  7836, 12240},
    {L"ARCH A Save Roll Paper",       256,  3240,  4320,  3156,  4320},
    {L"ARCH B Save Roll Paper",       256,  4320,  6480,  4236,  6480},
    {L"ARCH C Save Roll Paper",       256,  6480,  8640,  6396,  8640},
    {L"ARCH D Save Roll Paper",       256,  8640, 12960,  8556, 12960},
    {L"UserDefined",                  256,     0,     0,     0,     0},
};

// 24-inch sheet: the same sizes as save roll with printable height 240 less, e.g. ARCH D 12960 -
// 240 = 12720.
inline constexpr RASTER_Media_Size RASTER_MEDIA_SIZES_24IN_SHEET[] = {
    {L"A4 Sheet",                       9,  2976,  4209,  2892,  3969},
    {L"A3 Sheet",                       8,  4209,  5953,  4125,  5713},
    {L"A2 Sheet",                     257,  5953,  8419,  5869,  8179},
    {L"A1 Sheet",                     606,  8419, 11920,  8335, 11680},
    {L"ANSI B Sheet",                 262,  3960,  6120,  3876,  5880},
    {L"ANSI C Sheet",                 261,  6120,  7920,  6036,  7680},
    {L"ANSI D Sheet",                 611,  7920, 12240,  7836, 12000},
    {L"ARCH A Sheet",                 256,  3240,  4320,  3156,  4080},
    {L"ARCH B Sheet",                 256,  4320,  6480,  4236,  6240},
    {L"ARCH C Sheet",                 256,  6480,  8640,  6396,  8400},
    {L"ARCH D Sheet",                 256,  8640, 12960,  8556, 12720},
    {L"UserDefined",                  256,     0,     0,     0,     0},
};

// 44-inch roll: 26 sizes plus UserDefined, 27 rows. Index 25 is ARCH E portrait and 26 is
// UserDefined, against index 19 for UserDefined on the 24-inch roll.
inline constexpr RASTER_Media_Size RASTER_MEDIA_SIZES_44IN_ROLL[] = {
    {L"A4 Roll Paper Portrait",         9,  2976,  4209,  2892,  4125},
    {L"A4 Roll Paper Landscape",      256,  4209,  2976,  4125,  2892},
    {L"A3 Roll Paper Portrait",         8,  4209,  5953,  4125,  5869},
    {L"A3 Roll Paper Landscape",      256,  5953,  4209,  5869,  4125},
    {L"A2 Roll Paper Portrait",       257,  5953,  8419,  5869,  8335},
    {L"A2 Roll Paper Landscape",      256,  8419,  5953,  8335,  5869},
    {L"A1 Roll Paper Portrait",       606,  8419, 11920,  8335, 11836},
    {L"A1 Roll Paper Landscape",      256, 11920,  8419, 11836,  8335},
    {L"A0 Roll Paper Portrait",       605, 11920, 16852, 11836, 16768},
    {L"ANSI B Roll Paper Portrait",   262,  3960,  6120,  3876,  6036},
    {L"ANSI B Roll Paper Landscape",  256,  6120,  3960,  6036,  3876},
    {L"ANSI C Roll Paper Portrait",   261,  6120,  7920,  6036,  7836},
    {L"ANSI C Roll Paper Landscape",  256,  7920,  6120,  7836,  6036},
    {L"ANSI D Roll Paper Portrait",   611,  7920, 12240,  7836, 12156},
    {L"ANSI D Roll Paper Landscape",  256, 12240,  7920, 12156,  7836},
    {L"ANSI E Roll Paper Portrait",   610, 12240, 15840, 12156, 15756},
    {L"ANSI E Roll Paper Landscape",  256, 15840, 12240, 15756, 12156},
    {L"ARCH A Roll Paper Portrait",   256,  3240,  4320,  3156,  4236},
    {L"ARCH A Roll Paper Landscape",  256,  4320,  3240,  4236,  3156},
    {L"ARCH B Roll Paper Portrait",   256,  4320,  6480,  4236,  6396},
    {L"ARCH B Roll Paper Landscape",  256,  6480,  4320,  6396,  4236},
    {L"ARCH C Roll Paper Portrait",   256,  6480,  8640,  6396,  8556},
    {L"ARCH C Roll Paper Landscape",  256,  8640,  6480,  8556,  6396},
    {L"ARCH D Roll Paper Portrait",   256,  8640, 12960,  8556, 12876},
    {L"ARCH D Roll Paper Landscape",  256, 12960,  8640, 12876,  8556},
    {L"ARCH E Roll Paper Portrait",   256, 12960, 17280, 12876, 17196},
    {L"UserDefined",                  256,     0,     0,     0,     0},
};

// Adds A0, ANSI E and ARCH E to the 24-inch list, giving 15 rows, so from index 4 on the same
// media index names a different size on each printer.
inline constexpr RASTER_Media_Size RASTER_MEDIA_SIZES_44IN_SAVE_ROLL[] = {
    {L"A4 Save Roll Paper",             9,  2976,  4209,  2892,  4209},
    {L"A3 Save Roll Paper",             8,  4209,  5953,  4125,  5953},
    {L"A2 Save Roll Paper",           257,  5953,  8419,  5869,  8419},
    {L"A1 Save Roll Paper",           606,  8419, 11920,  8335, 11920},
    {L"A0 Save Roll Paper",           605, 11920, 16852, 11836, 16852},
    {L"ANSI B Save Roll Paper",       262,  3960,  6120,  3876,  6120},
    {L"ANSI C Save Roll Paper",       261,  6120,  7920,  6036,  7920},
    {L"ANSI D Save Roll Paper",       611,  7920, 12240,  7836, 12240},
    {L"ANSI E Save Roll Paper",       610, 12240, 15840, 12156, 15840},
    {L"ARCH A Save Roll Paper",       256,  3240,  4320,  3156,  4320},
    {L"ARCH B Save Roll Paper",       256,  4320,  6480,  4236,  6480},
    {L"ARCH C Save Roll Paper",       256,  6480,  8640,  6396,  8640},
    {L"ARCH D Save Roll Paper",       256,  8640, 12960,  8556, 12960},
    {L"ARCH E Save Roll Paper",       256, 12960, 17280, 12876, 17280},
    {L"UserDefined",                  256,     0,     0,     0,     0},
};

// Same 15 sizes in the same order as the 44-inch save roll, so one index names the same size on
// both of these sources.
inline constexpr RASTER_Media_Size RASTER_MEDIA_SIZES_44IN_SHEET[] = {
    {L"A4 Sheet",                       9,  2976,  4209,  2892,  3969},
    {L"A3 Sheet",                       8,  4209,  5953,  4125,  5713},
    {L"A2 Sheet",                     257,  5953,  8419,  5869,  8179},
    {L"A1 Sheet",                     606,  8419, 11920,  8335, 11680},
    {L"A0 Sheet",                     605, 11920, 16852, 11836, 16612},
    {L"ANSI B Sheet",                 262,  3960,  6120,  3876,  5880},
    {L"ANSI C Sheet",                 261,  6120,  7920,  6036,  7680},
    {L"ANSI D Sheet",                 611,  7920, 12240,  7836, 12000},
    {L"ANSI E Sheet",                 610, 12240, 15840, 12156, 15600},
    {L"ARCH A Sheet",                 256,  3240,  4320,  3156,  4080},
    {L"ARCH B Sheet",                 256,  4320,  6480,  4236,  6240},
    {L"ARCH C Sheet",                 256,  6480,  8640,  6396,  8400},
    {L"ARCH D Sheet",                 256,  8640, 12960,  8556, 12720},
    {L"ARCH E Sheet",                 256, 12960, 17280, 12876, 17040},
    {L"UserDefined",                  256,     0,     0,     0,     0},
};

// A printer's media set: its sub-tables indexed by paper source.
using RASTER_Media_Set = std::array<std::span<const RASTER_Media_Size>, RASTER_PAPER_SOURCE_COUNT>;

// The spans view the static arrays and take their lengths from them, so adding a row to a
// sub-table needs no change here; the slot order must follow the paper source constants.
inline constexpr RASTER_Media_Set RASTER_MEDIA_SIZES_24IN = {
    RASTER_MEDIA_SIZES_24IN_ROLL,
    RASTER_MEDIA_SIZES_24IN_SAVE_ROLL,
    RASTER_MEDIA_SIZES_24IN_SHEET,
};

// raster_media_sub_table picks this set for device id 1.
inline constexpr RASTER_Media_Set RASTER_MEDIA_SIZES_44IN = {
    RASTER_MEDIA_SIZES_44IN_ROLL,
    RASTER_MEDIA_SIZES_44IN_SAVE_ROLL,
    RASTER_MEDIA_SIZES_44IN_SHEET,
};

// True only for the two device ids; raster_media_sub_table relies on it so that its two-way choice
// never treats an unknown id as the 44-inch printer.
constexpr bool raster_is_known_device_id(std::int32_t device_id)
{
    return device_id == RASTER_DEVICE_ID_24IN || device_id == RASTER_DEVICE_ID_44IN;
}

constexpr bool raster_is_known_paper_source(std::int32_t paper_source)
{
    // Half-open range [0, 3); it also keeps the later cast to size_t from wrapping a negative
    // value.
    return paper_source >= 0 && paper_source < RASTER_PAPER_SOURCE_COUNT;
}

// The sub-table of a printer and paper source; empty when either is not one of the sets'.
constexpr std::span<const RASTER_Media_Size> raster_media_sub_table(std::int32_t device_id,
                                                                    std::int32_t paper_source)
{
    // An unknown device or source returns an empty span, which raster_media_row turns into null
    // for every index.
    if (!raster_is_known_device_id(device_id) || !raster_is_known_paper_source(paper_source))
        return {};
    // Once the id is known, anything that is not the 24-inch id is the 44-inch one.
    const RASTER_Media_Set& set =
        device_id == RASTER_DEVICE_ID_24IN ? RASTER_MEDIA_SIZES_24IN : RASTER_MEDIA_SIZES_44IN;
    // Returns the span itself, a view over the static rows.
    return set[static_cast<std::size_t>(paper_source)];
}

// The row at `media_index` of that sub-table; null when there is no such row.
constexpr const RASTER_Media_Size* raster_media_row(std::int32_t device_id, std::int32_t paper_source,
                                                    std::int32_t media_index)
{
    const std::span<const RASTER_Media_Size> rows = raster_media_sub_table(device_id, paper_source);
    // The negative check comes first so the cast to size_t cannot turn a negative index into a
    // huge one. Example: device 0, save roll, index 11 gives UserDefined, and index 12 gives null.
    if (media_index < 0 || static_cast<std::size_t>(media_index) >= rows.size())
        return nullptr;
    // Points into static storage, valid for the whole run of the program.
    return &rows[static_cast<std::size_t>(media_index)];
}
