#pragma once

// Colours as the host hands them to a device: 32-bit host colours (B in the low byte, then
// G, R and alpha) and palette indices chosen from the device palette.

#include <array>
#include <cstdint>
#include <unordered_map>

#include "platform/host/ht_palette.h"

inline std::uint32_t host_color(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return 0xFF000000u | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// Image pixels with partial cover are laid on white paper; the device draws opaque rows.
inline std::uint8_t over_white(std::uint8_t value, std::uint8_t alpha) {
    return static_cast<std::uint8_t>((value * alpha + 255 * (255 - alpha) + 127) / 255);
}

// Nearest entries of a device palette (least squared RGB distance, the lowest index among
// equals, so an exact colour finds the first entry that holds it).
class Palette_Matcher {
public:
    explicit Palette_Matcher(const HT_Palette& palette);
    std::uint8_t nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b);

private:
    std::array<HT_RGBA, HT_Palette::entry_count> m_entries;
    std::unordered_map<std::uint32_t, std::uint8_t> m_known;
};
