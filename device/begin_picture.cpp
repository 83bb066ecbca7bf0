#include <string>

#include "device/device_queries.h"
#include "device/page_raster_check.h"
#include "device/plot_state.h"
#include "device/raster_driver.h"
#include "device/settings_check.h"
#include "platform/win/windows.h"
#include "plugin/app.h"
#include "plugin/driver_errors.h"
#include "ui/resources/resource.h"

namespace {

constexpr const wchar_t* BEGIN_PICTURE_LABEL = L"RASTER_Driver::begin_picture";
// An invalid colour system is reported under the dot callback's name.
constexpr const wchar_t* COLOR_SYSTEM_LABEL = L"raster_plotter_draw_dci_dot";
constexpr const wchar_t* ENGINE_LIBRARY = L"QRNMOD12.DLL";
constexpr int PALETTE_SIZE = 256;

using Rgb = RASTER_Driver::Rgb;

Rgb palette_color(const HT_Palette& palette, int i)
{
    const HT_RGBA entry = palette.entry(i);
    return {entry.r, entry.g, entry.b};
}

bool table_entry_is(int i, const Rgb& color)
{
    const RASTER_Index_Rgb& entry = raster_index_rgb_table[i];
    return entry.r == color.r && entry.g == color.g && entry.b == color.b;
}

void set_table_entry(int i, const Rgb& color) { raster_index_rgb_table[i] = {color.r, color.g, color.b}; }

Rgb as_rgb(const RASTER_Index_Rgb& entry)
{
    return {static_cast<std::uint8_t>(entry.r), static_cast<std::uint8_t>(entry.g), static_cast<std::uint8_t>(entry.b)};
}

bool configured_in_grey(const HT_Plotter_Definition* definition)
{
    HT_Smart_Pointer<HT_ResColorMem> depth = raster_configured_color_depth(definition);
    return depth && depth->get_color_depth() < 0;
}

// A colour as a grey page prints it: its grey level (R x 30 + G x 59 + B x 11) / 100; greys
// stay as they are.
RASTER_Index_Rgb grey_of(const Rgb& c)
{
    if (c.r == c.g && c.g == c.b)
        return {c.r, c.g, c.b};
    const int v = (c.r * 30 + c.g * 59 + c.b * 11) / 100;
    return {v, v, v};
}

void fill_grey_table(const HT_Palette& palette)
{
    for (int i = 0; i < PALETTE_SIZE; ++i)
        raster_index_rgb_table[i] = grey_of(palette_color(palette, i));
}

// Every palette colour as it stands, except those a substitution replaces: they keep the
// entry an earlier picture's substitution gave them.
void fill_color_table(const RASTER_Driver& device)
{
    const bool substituting = device.m_change_color && !device.m_draw_to_black;
    for (int i = 0; i < PALETTE_SIZE; ++i) {
        const Rgb c = palette_color(device.m_palette, i);
        bool replaced = false;
        for (int k = 0; k < 3 && substituting; ++k)
            replaced = replaced || (device.m_convert_color[k] && c == device.m_compare_rgb[k]);
        if (!replaced)
            set_table_entry(i, c);
    }
}

// The palette as the indexed page raster holds it: R, G, B, 255 from the lowest byte up.
void pack_palette(const HT_Palette& palette, Imaging::RgbColor* packed)
{
    for (int i = 0; i < PALETTE_SIZE; ++i) {
        const Rgb c = palette_color(palette, i);
        packed[i] = {c.r, c.g, c.b, 255};
    }
}

void check_engine_installed()
{
    // An unknown engine folder is an engine that is not installed, never one found by a
    // path relative to the current folder.
    const std::wstring path = std::wstring(raster_engine_folder) + ENGINE_LIBRARY;
    if (HMODULE engine = raster_engine_folder[0] ? LoadLibraryW(path.c_str()) : nullptr) {
        FreeLibrary(engine);
        return;
    }
    MessageBoxW(nullptr, L"QRNMOD12.DLL has not been installed.", L"Serious CAD error", MB_ICONERROR | MB_OK);
    throw HT_Severe_Error(raster_plotter_resource_module(), IDS_ERR_DEVICE_INIT, BEGIN_PICTURE_LABEL, L"",
                          RASTER_UNIT_RASTER);
}

int lowest_palette_index_of(const HT_Palette& palette, const Rgb& color)
{
    for (int i = 0; i < PALETTE_SIZE; ++i)
        if (palette_color(palette, i) == color)
            return i;
    return -1;
}

int lowest_table_index_of(const Rgb& color)
{
    for (int i = 0; i < PALETTE_SIZE; ++i)
        if (table_entry_is(i, color))
            return i;
    return -1;
}

int highest_table_index_of(const Rgb& color)
{
    for (int i = PALETTE_SIZE - 1; i >= 0; --i)
        if (table_entry_is(i, color))
            return i;
    return -1;
}

void find_substitution_indices(RASTER_Driver& device)
{
    std::int32_t* index = device.m_substitution_index;
    for (int k = 0; k < 3; ++k)
        index[RASTER_Driver::COMPARE_INDEX_1 + k] = -1;
    if (device.m_color_system != HT_COLOR_SYSTEM_INDEXED || !device.m_change_color)
        return;
    if (device.m_draw_to_black) {
        const int black = lowest_table_index_of(Rgb{});
        index[RASTER_Driver::DRAW2BLACK_INDEX] = black < 0 ? 1 : black;
        return;
    }
    for (int k = 0; k < 3; ++k)
        index[RASTER_Driver::SWAP_INDEX_1 + k] = -1;
    for (int k = 0; k < 3; ++k) {
        if (!device.m_convert_color[k])
            continue;
        const int compare = lowest_palette_index_of(device.m_palette, device.m_compare_rgb[k]);
        if (compare < 0)
            continue;
        index[RASTER_Driver::COMPARE_INDEX_1 + k] = compare;
        // The table of a grey page holds grey levels only: a replacement colour goes in as its
        // grey level, so that the page the engine is told is grey stays grey.
        const Rgb swap_color = raster_palette_grey ? as_rgb(grey_of(device.m_swap_rgb[k])) : device.m_swap_rgb[k];
        int swap = highest_table_index_of(swap_color);
        if (swap < 0) {
            set_table_entry(compare, swap_color);
            swap = compare;
        }
        index[RASTER_Driver::SWAP_INDEX_1 + k] = swap;
    }
}

// A configuration value that would select a row outside the engine's tables ends the
// picture here, before anything is drawn; the raster goes with it.
void check_settings(Raster_Buffer& raster, const RASTER_Driver& device)
{
    try {
        raster_check_engine_settings(device, BEGIN_PICTURE_LABEL);
    } catch (...) {
        raster.release();
        throw;
    }
}

}  // namespace

void raster_check_page_raster(Raster_Buffer& raster)
{
    unsigned failure = 0;
    if (!raster.image())
        failure = IDS_ERR_IMAGE_CREATION;
    else if (!raster.image()->isValid())
        failure = IDS_ERR_IMAGE_INVALID;
    else if (!raster.image_access())
        failure = IDS_ERR_WRITE_CONTEXT;
    if (failure == 0)
        return;
    raster.release();
    raster_raise_severe_error(IDS_ERR_DEVICE_INIT, BEGIN_PICTURE_LABEL, failure, RASTER_UNIT_RASTER);
}

void RASTER_Driver::begin_picture(HT_Document_Info* info)
{
    m_progress = raster_plot_progress(m_plotter_definition);
    raster_current_output_driver = nullptr;
    raster_palette_grey = 0;
    raster_rgb_grey = 0;

    Imaging::RgbColor packed_palette[PALETTE_SIZE] = {};
    switch (m_color_system) {
    case HT_COLOR_SYSTEM_INDEXED:
        if (configured_in_grey(m_plotter_definition)) {
            fill_grey_table(m_palette);
            raster_palette_grey = 1;
        } else {
            fill_color_table(*this);
            raster_palette_grey = 0;
        }
        pack_palette(m_palette, packed_palette);
        m_raster_kinds[0] = Raster_Buffer::KIND_8_BIT;
        m_raster_kinds[1] = Raster_Buffer::KIND_8_BIT;
        m_raster_kinds[2] = 3;
        break;
    case HT_COLOR_SYSTEM_RGB:
        m_raster_kinds[0] = Raster_Buffer::KIND_32_BIT;
        m_raster_kinds[1] = Raster_Buffer::KIND_32_BIT;
        m_raster_kinds[2] = 3;
        raster_rgb_grey = configured_in_grey(m_plotter_definition) ? 1 : 0;
        break;
    case HT_COLOR_SYSTEM_BITONAL:
        m_raster_kinds[0] = Raster_Buffer::KIND_1_BIT;
        m_raster_kinds[1] = Raster_Buffer::KIND_1_BIT;
        m_raster_kinds[2] = 3;
        break;
    default:
        raster_raise_severe_error(IDS_ERR_DEVICE_INIT, COLOR_SYSTEM_LABEL, IDS_ERR_COLOR_SYSTEM, RASTER_UNIT_RASTER);
    }

    // Serial numbers never take the value 0 (wrapping as unsigned numbers do).
    m_serial_number = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_serial_number) + 1u);
    if (m_serial_number == 0)
        m_serial_number = 1;

    const std::int32_t width = m_raster_width + 1;
    const std::int32_t height = m_raster_height + 1;
    if (m_color_system == HT_COLOR_SYSTEM_INDEXED)
        m_raster.create_indexed(width, height, packed_palette);
    else
        m_raster.create(width, height, m_raster_kinds[0], m_raster_kinds[1], m_raster_kinds[2]);
    raster_check_page_raster(m_raster);

    check_engine_installed();

    m_write_failed = 0;
    if (m_plotter_io)
        m_plotter_io->begin(info);
    read_paper_source();
    find_media_index();
    read_color_mode();
    read_copy_count();
    check_settings(m_raster, *this);
    find_substitution_indices(*this);
}
