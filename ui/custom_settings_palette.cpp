/*
 * Builds a 256-entry logical palette from the system palette, overwrites entries 10 to 245 with
 * the host's colour cube and grey ramp marked PC_NOCOLLAPSE, and creates the swatch palette from
 * it only while ColorSwatchPalette is null.
 */
#include "platform/host/ht_palette.h"
#include "ui/custom_settings_dialog.h"
#include "ui/custom_settings_state.h"

// On a display with a palette: the host's 6 x 6 x 6 colour cube in entries 10 to 225 and a
// grey ramp in 226 to 245 over the system palette, made once and kept for the process.
void CDlgCustomSettings::MakeColorSwatchPalette()
{
    // LOGPALETTE holds one entry, so 255 more make room for 256.
    struct {
        LOGPALETTE header;
        PALETTEENTRY more_entries[255];
    } palette{};
    LOGPALETTE& logical = palette.header;
    logical.palVersion = 0x300;
    logical.palNumEntries = 256;
    PALETTEENTRY* entries = logical.palPalEntry;

    const HDC screen = CreateCompatibleDC(nullptr);
    // Fewer than 256 entries read, as on a display without a palette, leaves ColorSwatchPalette
    // untouched.
    const UINT read = GetSystemPaletteEntries(screen, 0, 256, entries);
    DeleteDC(screen);
    if (read != 256)
        return;

    HT_Color_Cube cube(HT_Int_RGB{2, 2, 2}, 1.0f, 0);
    cube.set_levels(HT_Int_RGB{6, 6, 6});
    cube.validate();
    cube.set_first_entry(10);
    HT_Smart_Pointer<HT_Palette> host_palette = new HT_Palette();
    if (host_palette) {
        host_palette->install(cube);
        // With 216 cube entries, 20 greys fill entries 226 to 245, at level i * 255 / 19, running
        // from 0 to 255.
        const int greys = 236 - cube.entry_count();
        for (int i = 0; i < greys && greys > 1; ++i) {
            const std::uint8_t level = static_cast<std::uint8_t>(i * 255 / (greys - 1));
            if (HT_RGBA* entry = host_palette->entry_helper(226 + i))
                *entry = HT_RGBA{level, level, level, 255};
        }
        for (int i = 10; i <= 245; ++i) {
            const HT_RGBA color = host_palette->entry(i);
            entries[i].peRed = color.r;
            entries[i].peGreen = color.g;
            entries[i].peBlue = color.b;
            entries[i].peFlags = PC_NOCOLLAPSE;
        }
    }
    if (ColorSwatchPalette == nullptr) {
        CPalette* swatches = new CPalette;
        if (swatches->CreatePalette(&logical))
            ColorSwatchPalette = swatches;
        else
            delete swatches;
    }
}
