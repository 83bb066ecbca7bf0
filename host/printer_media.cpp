/*
 * Decides whether the printer chosen by a plot configuration's custom Device_ID takes the
 * configuration's media and, for the user's own paper size, whether that paper fits the printer's
 * width at the plot's resolution. configured_printer finds the printer in PRINTER_MODELS,
 * printers_taking matches the media name against each printer's keys for the paper source, and
 * media_refusal combines both into a reason text or nothing.
 */
#include "host/printer_media.h"

#include <cmath>
#include <cstdio>

#include "platform/win/windows.h"
#include "shared/custom_config_keys.h"
#include "shared/media_keys.h"

namespace {

// Paper added to the printable width, 1/360 inch.
constexpr double SIDE_MARGINS = 84.0;

// A name selects a row when it begins with one of the keys for that printer and source; only the
// key's length of the name is compared, so a longer name still matches.
bool selects_row(std::int32_t device_id, std::int32_t paper_source, const std::wstring& name) {
    for (const std::wstring_view key : raster_media_keys(device_id, paper_source))
        if (name.compare(0, key.size(), key) == 0)
            return true;
    return false;
}

std::string millimetres(double value) {
    char text[32];
    // One decimal, as the refusal texts give millimetres.
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string selected(const Printer_Model& printer) {
    return "the configuration selects the " + std::string(printer.name) + " (custom Device_ID " +
           std::to_string(printer.device_id) + ")";
}

}  // namespace

std::int32_t paper_source_of(const std::string& source_name) {
    static constexpr const char* SOURCES[] = {"P0", "P1", "P2"};
    // Only the exact names match; any other case or extra character falls back to the roll.
    for (std::int32_t i = 0; i < 3; ++i)
        if (source_name == SOURCES[i])
            return i;
    return RASTER_PAPER_SOURCE_ROLL;
}

bool is_user_defined_media(const std::string& media_name) {
    // rfind from position 0 is a starts-with test.
    return media_name.rfind("UserDefined", 0) == 0 || media_name.rfind("User-", 0) == 0;
}

std::vector<const Printer_Model*> printers_taking(const std::string& source_name, const std::string& media_name) {
    const std::int32_t source = paper_source_of(source_name);
    const std::wstring name = win::from_utf8(media_name);
    std::vector<const Printer_Model*> printers;
    for (const Printer_Model& printer : PRINTER_MODELS)
        if (is_user_defined_media(media_name) || selects_row(printer.device_id, source, name))
            printers.push_back(&printer);
    return printers;
}

const Printer_Model* configured_printer(const Plot_Config& config, std::int32_t& device_id) {
    device_id = 0;
    const std::string key = win::to_utf8(RASTER_KEY_DEVICE_ID);
    // Every matching item overwrites device_id, so the last one counts; with none it stays 0.
    for (const Custom_Item_Setting& item : config.custom_items)
        if (item.key == key)
            device_id = item.value;
    for (const Printer_Model& printer : PRINTER_MODELS)
        if (printer.device_id == device_id)
            return &printer;
    return nullptr;
}

std::optional<std::string> media_refusal(const Plot_Config& config, double dpi) {
    std::int32_t device_id = 0;
    const Printer_Model* printer = configured_printer(config, device_id);
    if (!printer)
        return "the configuration selects no printer of this driver (custom Device_ID " + std::to_string(device_id) +
               "; 0 selects the 24-inch, 1 the 44-inch)";
    const std::vector<const Printer_Model*> takers = printers_taking(config.media_source, config.media_name);
    bool taken = false;
    for (const Printer_Model* taker : takers)
        taken = taken || taker == printer;
    if (!taken) {
        if (takers.empty())
            return config.media_name + " is no media of source " + config.media_source + " of either printer";
        // Names the first printer that takes the media.
        return config.media_name + " is a media of the " + takers.front()->name + " printer; " + selected(*printer);
    }
    if (is_user_defined_media(config.media_name) && config.printable_area && dpi > 0.0) {
        // The driver makes the paper the printable width, cut to whole dots, and the margins.
        const double width_mm = (*config.printable_area)[1] - (*config.printable_area)[0];
        // Example at 360 dpi on the 24-inch printer: widest is 8640 dots and margins 84, so a 600
        // mm area (8503 dots after truncation) fits, while 610 mm gives 8645 + 84 = 8729 > 8640
        // and is refused.
        const double printable = std::trunc(width_mm / 25.4 * dpi);
        const double widest = printer->paper_width * dpi / 360.0;
        const double margins = SIDE_MARGINS * dpi / 360.0;
        // The largest width is reported rounded down to 0.1 mm: (8640 - 84) / 360 x 254 = 6036.7,
        // floored to 603.6 mm.
        if (printable + margins > widest)
            return "the user-defined paper is " + millimetres(width_mm) + " mm wide; " + selected(*printer) +
                   ", which takes paper up to " + millimetres(printer->paper_width / 360.0 * 25.4) +
                   " mm wide, a printable width of at most " +
                   millimetres(std::floor((widest - margins) / dpi * 254.0) / 10.0) + " mm";
    }
    return std::nullopt;
}
