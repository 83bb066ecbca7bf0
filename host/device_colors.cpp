/*
 * Answers nearest-colour questions for one device palette: the constructor copies the palette's
 * entries once, and nearest searches them all and remembers each answer per RGB triple.
 */
#include "host/device_colors.h"

Palette_Matcher::Palette_Matcher(const HT_Palette& palette) {
    for (int i = 0; i < HT_Palette::entry_count; ++i)
        m_entries[static_cast<std::size_t>(i)] = palette.entry(i);
}

std::uint8_t Palette_Matcher::nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Packs the triple into one key, e.g. (1, 2, 3) becomes 0x010203, so each distinct colour is
    // searched only once.
    const std::uint32_t key = (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
    if (const auto known = m_known.find(key); known != m_known.end())
        return known->second;
    int best = 0;
    // Larger than any possible sum, which is at most 3 × 255² = 195075, so entry 0 is taken on the
    // first pass.
    int best_distance = 1 << 30;
    for (int i = 0; i < HT_Palette::entry_count; ++i) {
        const HT_RGBA& entry = m_entries[static_cast<std::size_t>(i)];
        const int dr = entry.r - r, dg = entry.g - g, db = entry.b - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    m_known.emplace(key, static_cast<std::uint8_t>(best));
    return static_cast<std::uint8_t>(best);
}
