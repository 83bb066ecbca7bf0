#pragma once

#include <algorithm>
#include <cstdint>

#include "device/raster_driver.h"

// The part of the page raster the image callbacks may write: columns 0 .. m_raster_width and
// rows 0 .. m_raster_height, and never beyond the raster's own image. Image rows and runs
// are cut to it before any pixel is written, so corners, strips and row lengths that the
// host hands over unchecked cannot reach outside the raster.
struct Raster_Window {
    std::int64_t last_column;
    std::int64_t last_row;

    explicit Raster_Window(const RASTER_Driver& driver)
        : last_column(std::min<std::int64_t>(driver.m_raster_width, std::int64_t{driver.m_raster.width()} - 1)),
          last_row(std::min<std::int64_t>(driver.m_raster_height, std::int64_t{driver.m_raster.height()} - 1))
    {
    }

    bool holds_row(std::int64_t row) const { return row >= 0 && row <= last_row; }

    // The part of a run of `count` pixels from `column` that lies in the window: how many
    // pixels of the run to skip, and how many to write (0 when none).
    struct Span {
        std::int64_t skip = 0;
        std::int64_t count = 0;
    };
    Span clip(std::int64_t column, std::int64_t count) const
    {
        const std::int64_t begin = std::max<std::int64_t>(column, 0);
        const std::int64_t end = std::min<std::int64_t>(column + count, last_column + 1);
        return end > begin ? Span{begin - column, end - begin} : Span{};
    }
};
