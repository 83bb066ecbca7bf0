#pragma once

// Named-value tables: the texts shown in the dialogs' lists and the values that the engine
// records receive for the chosen row. Every table ends with a row of empty name and value 0,
// which is where list filling stops; that row is not a choice.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

struct RASTER_Named_Value {
    wchar_t name[50];
    std::int32_t value;
};

// Gamma, indexed by "GammaMode_360" / "GammaMode_720".
inline constexpr RASTER_Named_Value RASTER_GAMMA_TABLE[] = {
    {L"1.5", 150},
    {L"1.8", 180},
    {L"2.2", 220},
    {L"",      0},
};

// Colour mode, indexed by "ColorCorrectMode".
inline constexpr RASTER_Named_Value RASTER_COLOR_MODE_TABLE[] = {
    {L"Photo-realistic", 0},
    {L"Vivid",           2},
    {L"",                0},
};

// Cut method, indexed by "CutAdjustMode_360" / "CutAdjustMode_720".
inline constexpr RASTER_Named_Value RASTER_CUT_METHOD_TABLE[] = {
    {L"Standard",        0},
    {L"Thin Paper",      1},
    {L"Very Thin Paper", 2},
    {L"",                0},
};

// Number of named rows: the rows before the first row with an empty name.
constexpr std::size_t raster_named_value_count(std::span<const RASTER_Named_Value> table)
{
    std::size_t count = 0;
    while (count < table.size() && table[count].name[0] != L'\0')
        ++count;
    return count;
}

// The named row at `row`; null when `row` is negative, the terminator or beyond it, so that a
// stored setting outside its range never reads past the table.
constexpr const RASTER_Named_Value* raster_named_row(std::span<const RASTER_Named_Value> table,
                                                     std::int32_t row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= raster_named_value_count(table))
        return nullptr;
    return &table[static_cast<std::size_t>(row)];
}

// The value of the named row at `row`; nothing when there is no such row.
constexpr std::optional<std::int32_t> raster_named_value(std::span<const RASTER_Named_Value> table,
                                                         std::int32_t row)
{
    const RASTER_Named_Value* found = raster_named_row(table, row);
    if (found == nullptr)
        return std::nullopt;
    return found->value;
}
