#pragma once

#include <cstdint>
#include <string>

#include "host/pwg_reader.h"

// The longest side of a preview, at most, in pixels.
inline constexpr std::uint32_t PREVIEW_MAX_EDGE = 2000;

struct Preview_Size {
    std::uint32_t factor = 1;  // page pixels per preview pixel along each side
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// The smallest whole reduction that brings the page's longest side to PREVIEW_MAX_EDGE.
Preview_Size preview_size(std::uint32_t page_width, std::uint32_t page_height);

// Writes a reduced PNG of the first page of the printer data in `pwg_path` (each preview
// pixel the mean of its block of page pixels) and answers the page. Throws Pwg_Error or
// Png_Error.
Pwg_Page write_page_preview(const std::string& pwg_path, const std::string& png_path);
