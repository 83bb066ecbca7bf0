#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "ui/color_tables.h"

namespace {

COLORREF rgb(std::int64_t red, std::int64_t green, std::int64_t blue)
{
    return static_cast<COLORREF>(red | (green << 8) | (blue << 16));
}

// The index colours as the picker defines them: a hue wheel of 24 groups, each with the
// brightness levels 100 %, 65 %, 50 %, 30 % and 15 % of 255 at full and at half saturation,
// every component cut down to a whole number. Computed in exact fractions (all values times
// 160) so that no rounding of floating point can hide a wrong table entry.
COLORREF hue_wheel_entry(int group, int level, bool half_saturation)
{
    constexpr std::int64_t LEVEL_TWENTIETHS[5] = {20, 13, 10, 6, 3};
    const std::int64_t value = 255 * LEVEL_TWENTIETHS[level] * 8;  // V times 160
    const std::int64_t saturation = half_saturation ? 1 : 2;       // S times 2
    const int sector = group / 4;                                  // 60 degrees each
    const std::int64_t k = group % 4;                              // quarters into the sector
    const std::int64_t p = value * (2 - saturation) / 2;
    const std::int64_t q = value * (8 - saturation * k) / 8;
    const std::int64_t t = value * (8 - saturation * (4 - k)) / 8;
    const std::array<std::array<std::int64_t, 3>, 6> sectors = {{
        {value, t, p}, {q, value, p}, {p, value, t}, {p, q, value}, {t, p, value}, {value, p, q},
    }};
    const auto& c = sectors[sector];
    std::int64_t red = c[0] / 160, green = c[1] / 160, blue = c[2] / 160;
    // The brightest full colour of each pure hue keeps 1 instead of 0, so that it differs
    // from the fixed colours 1 to 6.
    if (k == 0 && level == 0 && !half_saturation) {
        red = red == 0 ? 1 : red;
        green = green == 0 ? 1 : green;
        blue = blue == 0 ? 1 : blue;
    }
    return rgb(red, green, blue);
}

TEST(IndexColors, FollowTheRuleThatDefinesThem)
{
    const COLORREF first_ten[10] = {0xFFFFFF, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00,
                                    0xFF0000, 0xFF00FF, 0x000000, 0xFEFEFE, 0xFDFDFD};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(RASTER_INDEX_COLORS[i], first_ten[i]) << "entry " << i;
    for (int group = 0; group < 24; ++group) {
        for (int level = 0; level < 5; ++level) {
            const int full = 10 + 10 * group + 2 * level;
            EXPECT_EQ(RASTER_INDEX_COLORS[full], hue_wheel_entry(group, level, false)) << "entry " << full;
            EXPECT_EQ(RASTER_INDEX_COLORS[full + 1], hue_wheel_entry(group, level, true)) << "entry " << full + 1;
        }
    }
    const COLORREF greys[6] = {0x545454, 0x767676, 0x989898, 0xBABABA, 0xDCDCDC, 0xFCFCFC};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(RASTER_INDEX_COLORS[250 + i], greys[i]) << "entry " << 250 + i;
}

TEST(IndexColors, SpotValuesOfTheWheel)
{
    // A few entries written out, so that the rule above is itself pinned.
    EXPECT_EQ(RASTER_INDEX_COLORS[10], 0x0101FFu);
    EXPECT_EQ(RASTER_INDEX_COLORS[43], 0x5291A5u);
    EXPECT_EQ(RASTER_INDEX_COLORS[130], 0xFFFF01u);
    EXPECT_EQ(RASTER_INDEX_COLORS[249], 0x171326u);
}

TEST(ColorToIndexColor, FixedColoursFollowTheRowsOthersTheTable)
{
    struct Case {
        COLORREF color;
        int index;
    };
    const Case cases[] = {
        {0x000000, 0},  // White's stored value, although entry 0 is 0xFFFFFF
        {0x0000FF, 1}, {0x00FFFF, 2}, {0x00FF00, 3}, {0xFFFF00, 4}, {0xFF0000, 5}, {0xFF00FF, 6},
        {0xFFFFFF, 7},  // Black's stored value, although entry 7 is 0x000000
        {0xFEFEFE, 8}, {0x0101FF, 10}, {0x5291A5, 43}, {0xFCFCFC, 255},
        {0x123456, 0},  // in no table
        {0x01000000, 0},  // a palette-relative value is no index colour
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToIndexColor(c.color), c.index) << std::hex << c.color;
}

}  // namespace
