/*
 * Maps a colour to its fixed row, or else to an index in RASTER_INDEX_COLORS, by a linear search
 * of each table.
 */
#include "ui/color_tables.h"

int FixedColorRow(COLORREF color)
{
    for (int row = 0; row < RASTER_FIXED_COLOR_COUNT; ++row) {
        if (RASTER_COLOR_ROW_VALUES[row] == color)
            return row;
    }
    return -1;
}

int ColorToIndexColor(COLORREF color)
{
    const int row = FixedColorRow(color);
    if (row >= 0)
        return row;
    // Index 0 is skipped and also serves as the not-found result.
    for (int index = 1; index < 256; ++index) {
        if (RASTER_INDEX_COLORS[index] == color)
            return index;
    }
    return 0;
}
