#pragma once

// The one fixed font of the drawing layer: 5 x 7 glyphs in 6 x 12 pixel cells.

#include <cstdint>

namespace win::detail {

// Whether the glyph of `c` has its pixel at (column 0..4, row 0..6); characters outside
// printable ASCII show as '?'.
bool glyph_pixel(wchar_t c, int column, int row);

// Where the glyph sits in its cell.
constexpr int GLYPH_LEFT = 0;
constexpr int GLYPH_TOP = 2;
constexpr int GLYPH_WIDTH = 5;
constexpr int GLYPH_HEIGHT = 7;

}  // namespace win::detail
