/*
 * Turns the host's plotter definition into the device's page geometry and colour setup.
 * establish_configuration follows the configuration and capabilities down to the chosen media, its
 * description and, for resolution-based media, the chosen resolution. It then converts and rounds
 * the printable area, sizes the raster, picks the dot action and copies the advanced values for
 * the current resolution. spd_initialize_palette reads the configured colour system into
 * m_color_system, which establish_configuration later reads for the bitonal format. Any failed
 * lookup or palette step leaves by a raised error.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "device/device_queries.h"
#include "device/draw_callbacks.h"
#include "device/plot_state.h"
#include "device/raster_driver.h"
#include "device/raster_round.h"
#include "platform/host/host_interface.h"
#include "plugin/driver_errors.h"
#include "ui/resources/resource.h"

namespace {

constexpr const wchar_t* ESTABLISH_LABEL = L"RASTER_Driver::establish_configuration";
constexpr const wchar_t* PALETTE_LABEL = L"RASTER_Driver::spd_initialize_palette";
// The invalid colour system is reported under the dot callback's name, as begin_picture does.
constexpr const wchar_t* COLOR_SYSTEM_LABEL = L"raster_plotter_draw_dci_dot";

// Palette layout of the indexed colour system: background, 6 x 6 x 6 colour cube, grey ramp.
constexpr int BACKGROUND_ENTRY = 0;
// The cube's 6 x 6 x 6 = 216 entries take entries 1 .. 216, right after the background entry, so
// the grey ramp starts at 1 + 216 = 217.
constexpr int CUBE_FIRST_ENTRY = 1;
constexpr int CUBE_LEVELS = 6;
constexpr int GREY_RAMP_FIRST_ENTRY = 217;
constexpr int GREY_RAMP_STEP = 7;

// Resolution-based printable areas are divided by this and multiplied by the dpi to give dots,
// e.g. 210 / 25.4 * 360 ≈ 2976.4 dots.
constexpr float MM_PER_INCH = 25.4f;
// The largest float below 2^31, so that any configured resolution truncates into an int32.
constexpr float MAX_DPI = 2147483520.0f;
// Page sizes in dots are held where the raster's extra columns and rows still fit an int32.
constexpr std::int64_t MAX_PAGE_DOTS = std::numeric_limits<std::int32_t>::max() - 16;

// Declared noreturn, so callers go on after a failed check as if the pointer were present; every
// missing piece is reported as the same null-pointer error.
[[noreturn]] void raise_missing_configuration()
{
    raster_raise_error(IDS_ERR_NULL_POINTER, ESTABLISH_LABEL, L"raster", RASTER_UNIT_RASTER);
}

[[noreturn]] void raise_palette_failure()
{
    raster_raise_severe_error(IDS_ERR_DEVICE_INIT, PALETTE_LABEL, IDS_ERR_PALETTE_INSTALL, RASTER_UNIT_RASTER);
}

void set_palette_entry(HT_Palette& palette, int entry, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    if (!palette.set_entry(entry, HT_RGBA{r, g, b, 255}))
        raise_palette_failure();
}

void set_background(HT_Palette& palette, const std::uint8_t* background)
{
    set_palette_entry(palette, BACKGROUND_ENTRY, background[0], background[1], background[2]);
}

// 0, 7, 14, ... held at 255 where 7k would pass it.
void set_grey_ramp(HT_Palette& palette)
{
    // Entry 217 + k gets grey 7k up to the palette's last entry; k = 36 gives 252, and from k = 37
    // (259) the min holds it at 255.
    for (int entry = GREY_RAMP_FIRST_ENTRY; entry < HT_Palette::entry_count; ++entry) {
        const auto v = static_cast<std::uint8_t>(std::min((entry - GREY_RAMP_FIRST_ENTRY) * GREY_RAMP_STEP, 255));
        set_palette_entry(palette, entry, v, v, v);
    }
}

// Copies each entry's R, G, B into the shared table the output side reads, so it must come after
// the background, cube and ramp are set; only the indexed case calls it.
void fill_index_rgb_table(const HT_Palette& palette)
{
    for (int i = 0; i < HT_Palette::entry_count; ++i) {
        const HT_RGBA color = palette.entry(i);
        raster_index_rgb_table[i] = {color.r, color.g, color.b};
    }
}

// Clamping the 64-bit difference to ±(2^31 - 17) keeps the raster width w + 10 at most 2^31 - 7.
std::int32_t clamp_page_dots(std::int64_t dots)
{
    return static_cast<std::int32_t>(std::clamp(dots, -MAX_PAGE_DOTS, MAX_PAGE_DOTS));
}

}  // namespace

void raster_plotter_round(const float* value, std::int32_t* result)
{
    constexpr int MANTISSA_BITS = 23;
    constexpr int EXPONENT_BIAS = 127;
    // Setting bit 23 restores the implicit leading one; subnormals and zero never reach the later
    // steps because their exponent is below -1.
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(*value);
    const bool negative = (bits >> 31) != 0;
    const int exponent = static_cast<int>((bits >> MANTISSA_BITS) & 0xFF) - EXPONENT_BIAS;
    const std::uint32_t mantissa = (bits & 0x7FFFFFu) | (1u << MANTISSA_BITS);

    if (exponent < -1) {  // below 0.5 in magnitude (zero and subnormals too)
        *result = 0;
        return;
    }
    if (exponent >= 31) {  // 2^31 and beyond, infinities and NaN
        // Only an all-ones exponent with a non-zero fraction is NaN; infinities and finite values
        // from 2^31 saturate by sign, so -2^31 itself gives the int32 minimum.
        const bool nan = ((bits >> MANTISSA_BITS) & 0xFF) == 0xFF && (bits & 0x7FFFFFu) != 0;
        *result = nan ? 0 : negative ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
        return;
    }
    std::int64_t magnitude;
    // From 2^23 up there are no fractional bits; with exponent at most 30 the left shift is at
    // most 7 and the magnitude stays below 2^31.
    if (exponent >= MANTISSA_BITS) {
        magnitude = static_cast<std::int64_t>(mantissa) << (exponent - MANTISSA_BITS);
    } else {
        // |x| = whole + fraction / 2^shift; halves round up, which for a negative value means
        // towards zero.
        const int shift = MANTISSA_BITS - exponent;
        const std::uint32_t whole = mantissa >> shift;
        const std::uint32_t fraction = mantissa & ((1u << shift) - 1);
        const std::uint32_t half = 1u << (shift - 1);
        // Trace 2.5: exponent 1, mantissa 0xA00000, shift 22, whole 2, fraction 0x200000 equals
        // half, so 3. For -1.5 the fraction equals half but is not greater, giving -1.
        const bool up = negative ? fraction > half : fraction >= half;
        magnitude = static_cast<std::int64_t>(whole) + (up ? 1 : 0);
    }
    *result = static_cast<std::int32_t>(negative ? std::max(-magnitude, std::int64_t{std::numeric_limits<std::int32_t>::min()})
                                                 : std::min(magnitude, std::int64_t{std::numeric_limits<std::int32_t>::max()}));
}

void RASTER_Driver::spd_initialize_palette()
{
    HT_Color_Cube cube(HT_Int_RGB{2, 2, 2}, 1.0f, 0);
    HT_Smart_Pointer<HT_ResColorMem> depth = raster_configured_color_depth(m_plotter_definition);
    if (!depth)
        raster_raise_error(IDS_ERR_NULL_POINTER, PALETTE_LABEL, L"raster", RASTER_UNIT_RASTER);
    m_color_system = depth->get_color_system();
    m_working_renderer_options.set_color_system(m_color_system);

    switch (m_color_system) {
    case HT_COLOR_SYSTEM_INDEXED:
        set_background(m_palette, m_background_rgb);
        // The cube is built with two levels per channel; only the indexed system widens it to six
        // before installing it at entry 1.
        cube.set_levels(HT_Int_RGB{CUBE_LEVELS, CUBE_LEVELS, CUBE_LEVELS});
        cube.set_first_entry(CUBE_FIRST_ENTRY);
        if (!m_palette.install(cube))
            raise_palette_failure();
        set_grey_ramp(m_palette);
        fill_index_rgb_table(m_palette);
        m_device_renderer_options.set_palette(m_palette);
        set_action(ACTION_DRAW_INDEX8_IMAGE, raster_plotter_draw_index8_image);
        break;
    case HT_COLOR_SYSTEM_RGB:
        set_action(ACTION_DRAW_RGB32_IMAGE, raster_plotter_draw_rgb32_image);
        break;
    case HT_COLOR_SYSTEM_BITONAL:
        // Bitonal installs background and grey ramp but no cube, and leaves the shared index table
        // untouched.
        set_background(m_palette, m_background_rgb);
        set_grey_ramp(m_palette);
        m_device_renderer_options.set_palette(m_palette);
        set_action(ACTION_DRAW_BITONAL_IMAGE, raster_plotter_draw_bitonal_image);
        break;
    default:
        raster_raise_severe_error(IDS_ERR_DEVICE_INIT, COLOR_SYSTEM_LABEL, IDS_ERR_COLOR_SYSTEM, RASTER_UNIT_RASTER);
    }
}

int RASTER_Driver::establish_configuration()
{
    if (!m_plotter_definition)
        raise_missing_configuration();
    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities = m_plotter_definition->get_plotter_capabilities();
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration = m_plotter_definition->get_plotter_configuration();
    if (!capabilities || !configuration)
        raise_missing_configuration();

    HT_Smart_Pointer<HT_Media_Configuration> media = configuration->get_media_configuration();
    HT_Smart_Pointer<HT_Media_Capabilities> media_capabilities = capabilities->get_media_capabilities();
    if (!media || !media_capabilities)
        raise_missing_configuration();
    HT_Smart_Pointer<HT_Media_Size> size = media_capabilities->find_media_size(media->get_media_name());
    if (!size)
        raise_missing_configuration();
    HT_Smart_Pointer<HT_Media_Description> description =
        media_capabilities->find_media_description(size->get_description_name());
    if (!description)
        raise_missing_configuration();
    m_resolution_based = description->get_resolution_flag();

    HT_Smart_Pointer<HT_ResColorMem_Capabilities> depths = capabilities->get_res_color_mem_capabilities();
    HT_Smart_Pointer<HT_ResColorMem_Configuration> chosen = configuration->get_res_color_mem_configuration();
    if (!depths || !chosen)
        raise_missing_configuration();

    const HT_Printable_Area& area = media->get_printable_area();
    // Only the flag value 1 counts as resolution-based; any other value takes the plain branch,
    // with 100 dpi and the area used unconverted.
    if (m_resolution_based == 1) {
        HT_Smart_Pointer<HT_ResColorMem> depth = depths->get_color_depth_entry(chosen->get_current_color_depth_index());
        HT_Smart_Pointer<HT_Resolution> resolution =
            depth ? depth->get_resolution(chosen->get_current_resolution_index()) : nullptr;
        if (!resolution)
            raise_missing_configuration();
        const float x_dpi = resolution->get_x_resolution();
        const float y_dpi = resolution->get_y_resolution();
        // m_dpi comes from the x resolution alone: NaN gives 0, and clamping then the truncating
        // cast turn 359.9 into 359; the y resolution only scales the y bounds.
        m_dpi = std::isnan(x_dpi) ? 0 : static_cast<std::int32_t>(std::clamp(x_dpi, -MAX_DPI, MAX_DPI));
        m_printable_area[0] = area.x_min / MM_PER_INCH * x_dpi;
        m_printable_area[1] = area.x_max / MM_PER_INCH * x_dpi;
        m_printable_area[2] = area.y_min / MM_PER_INCH * y_dpi;
        m_printable_area[3] = area.y_max / MM_PER_INCH * y_dpi;
    } else {
        m_dpi = 100;
        m_printable_area[0] = area.x_min;
        m_printable_area[1] = area.x_max;
        m_printable_area[2] = area.y_min;
        m_printable_area[3] = area.y_max;
    }

    std::int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    raster_plotter_round(&m_printable_area[0], &x0);
    raster_plotter_round(&m_printable_area[1], &x1);
    raster_plotter_round(&m_printable_area[2], &y0);
    raster_plotter_round(&m_printable_area[3], &y1);
    // A resolution-based page loses one dot per axis. Trace: x from 0 to 2976.4 rounds to 0 and
    // 2976, so w = 2975, the engine rows are 2976 wide and the raster is 2985 wide.
    const std::int64_t edge = m_resolution_based == 1 ? 1 : 0;
    const std::int32_t w = clamp_page_dots(std::int64_t{x1} - x0 - edge);
    const std::int32_t h = clamp_page_dots(std::int64_t{y1} - y0 - edge);

    m_engine_row_width = w + 1;
    m_raster_height = h + 1;
    m_raster_width = w + 10;  // nine columns more than the engine's rows
    m_origin_x = 0;
    m_origin_y = 0;

    if (m_dpi <= 400)
        set_action(ACTION_DRAW_DCI_DOT, raster_plotter_draw_dci_dot);
    else
        set_action(ACTION_DRAW_DCI_DOT, raster_plotter_draw_over400dpi_dci_dot);

    m_working_renderer_options.set_pattern_scale(static_cast<float>(m_dpi) * 0.5f);
    m_plotter_options.set_fat_dots_as_squares(false);
    m_working_renderer_options.set_color_system(m_color_system);
    m_working_renderer_options.set_window_size(HT_Int_XY{m_raster_width, m_raster_height});
    if (m_color_system == HT_COLOR_SYSTEM_BITONAL) {
        const bool black_background = m_background_rgb[0] == 0 && m_background_rgb[1] == 0 && m_background_rgb[2] == 0;
        m_working_renderer_options.set_bitonal_format(black_background ? 1 : 3);
    }

    // Only exactly 360 dpi selects the first value of each pair; any other dpi, 100 included,
    // takes the second. E.g. ADVANCED_SUCTION (2) at 720 dpi reads m_advanced[5].
    const int resolution_set = m_dpi == 360 ? 0 : 1;
    for (int value = 0; value < ADVANCED_VALUE_COUNT; ++value)
        m_current_advanced[value] = m_advanced[2 * value + resolution_set];
    return 0;
}
