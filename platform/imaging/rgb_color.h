#pragma once

#include <cstdint>

namespace Imaging {

// One palette entry. Its four bytes lie in memory as red, green, blue, alpha, so a palette
// packed as 32-bit words (red in the lowest byte) can be handed over as an array of these.
struct RgbColor {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    std::uint8_t alpha;
};

static_assert(sizeof(RgbColor) == 4, "palettes are exchanged as packed 32-bit words");

}  // namespace Imaging
