#pragma once

#include <cstddef>

#include "platform/host/ht_api.h"
#include "platform/host/ht_geometry.h"
#include "platform/host/ht_object.h"

// A colour cube: levels of red, green and blue spread evenly over 0..255 and placed into
// consecutive palette entries from the first entry on, red varying slowest and blue
// fastest. The gamma bends the spread (value = 255 * (i / (levels - 1)) ^ (1 / gamma)); 1.0
// keeps it linear.
class HT_API HT_Color_Cube {
public:
    HT_Color_Cube(const HT_Int_RGB& levels, float gamma, int first_entry);

    void set_levels(const HT_Int_RGB& levels) { m_levels = levels; }
    const HT_Int_RGB& levels() const { return m_levels; }
    void set_gamma(float gamma) { m_gamma = gamma; }
    float gamma() const { return m_gamma; }
    void set_first_entry(int first_entry) { m_first_entry = first_entry; }
    int first_entry() const { return m_first_entry; }

    // Entries the cube fills (levels multiplied); 0 when a level is below 1 or above 256.
    int entry_count() const;
    // Whether the cube, as its levels and gamma now stand, fits a palette: every level 1 to
    // 256, at most 256 entries, a positive gamma. Call it after changing the levels.
    bool validate() const;
    // Colour of the cube's n-th entry (0 = the one placed at first_entry), alpha 255.
    // Answers transparent black for n outside the cube.
    HT_RGBA color(int n) const;

private:
    HT_Int_RGB m_levels;
    float m_gamma;
    int m_first_entry;
};

// The host palette: 256 RGBA entries shared between copies. Copies share one entry block
// through an interlocked reference count; the block is copied before the first write of
// a copy that shares it (entry_helper), so writing never changes another copy. A palette
// that was never written holds no block and reads as opaque black.
//
// A palette is a host object: a device keeps one by value, and the host may also make one
// with the host allocator and hand it around through smart pointers.
class HT_API HT_Palette : public HT_Object {
public:
    static constexpr int entry_count = 256;

    HT_Palette() = default;
    HT_Palette(const HT_Palette& other);
    HT_Palette& operator=(const HT_Palette& other);
    ~HT_Palette() override;

    // Makes the palette's entries its own, ready to be written, and answers entry i;
    // null when i is outside 0..255 or the entries cannot be allocated (the palette is
    // then unchanged).
    HT_RGBA* entry_helper(int i);
    // Writes entry i; false when i is outside 0..255 or the entries cannot be allocated.
    bool set_entry(int i, const HT_RGBA& color);
    // Entry i; transparent black for i outside 0..255.
    HT_RGBA entry(int i) const;

    // Writes the cube's colours into its entries. False, with the palette unchanged, when
    // the cube has no entries, does not fit between its first entry and entry 255, has a
    // gamma that is not positive, or the entries cannot be allocated.
    bool install(const HT_Color_Cube& cube);

    // Palettes sharing this one's entry block (itself included); 0 when it holds none.
    long share_count() const;

private:
    struct Entries;
    Entries* m_entries = nullptr;
};

namespace ht_test {
// Every HT_Palette::install from now answers false until cleared.
HT_API void fail_palette_install(bool fail);
}  // namespace ht_test
