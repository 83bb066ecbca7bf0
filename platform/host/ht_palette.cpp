/*
 * Implements the colour cube and the copy-on-write palette. A cube maps a level index to an 8-bit
 * value and splits an entry number into red, green and blue digits, and install writes those
 * colours into a palette. Palettes share one host-allocated Entries block counted by an atomic
 * share count. Before any write, set_entry and install call entry_helper, which copies the block
 * when it is shared.
 */
#include "platform/host/ht_palette.h"

#include <atomic>
#include <cmath>

#include "platform/host/ht_object.h"

namespace {
std::atomic<bool> palette_install_fails{false};

constexpr HT_RGBA unwritten_entry{0, 0, 0, 255};

bool is_palette_index(int i) { return i >= 0 && i < HT_Palette::entry_count; }

// Fewer than 2 levels gives 0, which avoids dividing by zero. With 3 levels and gamma 1, i = 0, 1,
// 2 gives 0, 127.5 rounded to 128, and 255.
uint8_t level_value(int i, int levels, float gamma) {
    if (levels < 2)
        return 0;
    double fraction = static_cast<double>(i) / (levels - 1);
    double value = 255.0 * std::pow(fraction, 1.0 / gamma);
    return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(value, 0.0), 255.0)));
}
}  // namespace

// The entry block shared by palette copies; made with the host allocator.
struct HT_Palette::Entries : HT_Object {
    std::atomic<long> shares{1};
    HT_RGBA colors[HT_Palette::entry_count];
};

HT_Color_Cube::HT_Color_Cube(const HT_Int_RGB& levels, float gamma, int first_entry)
    : m_levels(levels), m_gamma(gamma), m_first_entry(first_entry) {}

int HT_Color_Cube::entry_count() const {
    for (int level : {m_levels.r, m_levels.g, m_levels.b}) {
        if (level < 1 || level > HT_Palette::entry_count)
            return 0;
    }
    long count = static_cast<long>(m_levels.r) * m_levels.g * m_levels.b;
    // Each level is at most 256, so the product fits a long. A product above 256 is reported as
    // 257, which validate and install both reject.
    return count > HT_Palette::entry_count ? HT_Palette::entry_count + 1 : static_cast<int>(count);
}

bool HT_Color_Cube::validate() const {
    const int count = entry_count();
    return count >= 1 && count <= HT_Palette::entry_count && m_gamma > 0.0f;
}

HT_RGBA HT_Color_Cube::color(int n) const {
    if (n < 0 || n >= entry_count())
        return {};
    // Blue is the fastest digit: with levels (2, 3, 4), n = 7 gives b = 3, g = 1 and r = 0.
    int b = n % m_levels.b;
    int g = (n / m_levels.b) % m_levels.g;
    int r = n / (m_levels.b * m_levels.g);
    return {level_value(r, m_levels.r, m_gamma), level_value(g, m_levels.g, m_gamma),
            level_value(b, m_levels.b, m_gamma), 255};
}

HT_Palette::HT_Palette(const HT_Palette& other) : HT_Object(), m_entries(other.m_entries) {
    if (m_entries)
        ++m_entries->shares;
}

HT_Palette& HT_Palette::operator=(const HT_Palette& other) {
    // The new block gains its share before the old one loses its own, so assigning a palette that
    // shares the same block never frees it in between.
    if (other.m_entries)
        ++other.m_entries->shares;
    Entries* previous = m_entries;
    m_entries = other.m_entries;
    if (previous && --previous->shares == 0)
        delete previous;
    return *this;
}

HT_Palette::~HT_Palette() {
    if (m_entries && --m_entries->shares == 0)
        delete m_entries;
}

HT_RGBA* HT_Palette::entry_helper(int i) {
    if (!is_palette_index(i))
        return nullptr;
    // A block this palette alone holds is written in place. Otherwise a fresh block, whose count
    // starts at 1, receives a copy.
    if (m_entries && m_entries->shares == 1)
        return &m_entries->colors[i];
    Entries* own = new Entries;
    // The host operator new is noexcept, so on failure the new expression answers null without
    // constructing anything, and the palette stays as it was.
    if (!own)
        return nullptr;
    // Reading through entry(k) fills a never-written palette with opaque black.
    for (int k = 0; k < entry_count; ++k)
        own->colors[k] = entry(k);
    if (m_entries && --m_entries->shares == 0)
        delete m_entries;  // the last other sharer let go meanwhile
    m_entries = own;
    return &m_entries->colors[i];
}

bool HT_Palette::set_entry(int i, const HT_RGBA& color) {
    HT_RGBA* slot = entry_helper(i);
    if (!slot)
        return false;
    *slot = color;
    return true;
}

HT_RGBA HT_Palette::entry(int i) const {
    if (!is_palette_index(i))
        return {};
    return m_entries ? m_entries->colors[i] : unwritten_entry;
}

bool HT_Palette::install(const HT_Color_Cube& cube) {
    if (palette_install_fails)
        return false;
    int count = cube.entry_count();
    int first = cube.first_entry();
    // Testing count against entry_count - first avoids overflowing first + count: first 250 with 8
    // entries fails because only 6 entries remain.
    if (count == 0 || first < 0 || first > entry_count || count > entry_count - first)
        return false;
    // The negated test also rejects a NaN gamma.
    if (!(cube.gamma() > 0.0f))
        return false;
    // Only entry first is requested, but the whole block becomes this palette's own, so the loop
    // can then write any slot directly.
    if (!entry_helper(first))
        return false;
    for (int n = 0; n < count; ++n)
        m_entries->colors[first + n] = cube.color(n);
    return true;
}

long HT_Palette::share_count() const { return m_entries ? m_entries->shares.load() : 0; }

namespace ht_test {
void fail_palette_install(bool fail) { palette_install_fails = fail; }
}  // namespace ht_test
