/*
 * Range-checks the configured engine settings and throws a severe device-initialization error
 * whose detail names the key, the value and the allowed range. Gamma and cut method are checked
 * under the key for the current resolution. Colour-correct mode is checked only for colour output.
 */
#include "device/settings_check.h"

#include <cwchar>

#include "device/raster_driver.h"
#include "plugin/app.h"
#include "plugin/driver_errors.h"
#include "shared/custom_config_keys.h"
#include "shared/engine_mode_tables.h"
#include "shared/named_value_tables.h"
#include "ui/resources/resource.h"

namespace {

// An empty table gives -1, so any value then fails the 0..-1 range.
std::int32_t last_row(std::span<const RASTER_Named_Value> table)
{
    return static_cast<std::int32_t>(raster_named_value_count(table)) - 1;
}

// Uses the same exactly-360 rule as the advanced-value selection, so the key named matches the
// value checked.
const wchar_t* key_at_resolution(const RASTER_Advanced_Keys& keys, std::int32_t dpi)
{
    return dpi == 360 ? keys.at_360 : keys.at_720;
}

}  // namespace

void raster_check_setting(const wchar_t* key, std::int32_t value, std::int32_t first, std::int32_t last,
                          const wchar_t* label)
{
    if (value >= first && value <= last)
        return;
    wchar_t detail[HT_Exception::detail_capacity] = {};
    // The detail is cut to the exception's capacity, e.g. "key = 7, outside 0..5".
    std::swprintf(detail, HT_Exception::detail_capacity, L"%ls = %d, outside %d..%d", key, value, first, last);
    throw HT_Severe_Error(raster_plotter_resource_module(), IDS_ERR_DEVICE_INIT, label, detail, RASTER_UNIT_RASTER);
}

void raster_check_engine_settings(const RASTER_Driver& device, const wchar_t* label)
{
    raster_check_setting(RASTER_KEY_PAPER_KIND, device.m_paper_kind, 0, RASTER_MODE_PAPER_KINDS - 1, label);
    raster_check_setting(RASTER_KEY_CARTRIDGE_OPTION, device.m_cartridge_option, 0,
                         RASTER_MODE_CARTRIDGE_OPTIONS - 1, label);
    raster_check_setting(key_at_resolution(RASTER_KEYS_GAMMA, device.m_dpi),
                         device.m_current_advanced[RASTER_Driver::ADVANCED_GAMMA], 0, last_row(RASTER_GAMMA_TABLE),
                         label);
    raster_check_setting(key_at_resolution(RASTER_KEYS_CUT_METHOD, device.m_dpi),
                         device.m_current_advanced[RASTER_Driver::ADVANCED_CUT_METHOD], 0,
                         last_row(RASTER_CUT_METHOD_TABLE), label);
    if (device.m_color_output == 1)
        raster_check_setting(RASTER_KEY_COLOR_CORRECT_MODE, device.m_color_correct_mode, 0,
                             last_row(RASTER_COLOR_MODE_TABLE), label);
}
