#pragma once

// Which of the driver's two printers takes a media, from the driver's own media tables:
// the custom item Device_ID chooses the printer (0 the 24-inch, 1 the 44-inch), and the
// media name selects a row of that printer's list for the paper source the way the driver
// selects it. The host checks a plot configuration against them before it plots, so that a
// media of the other printer is refused with its reason instead of failing in the print
// engine after the whole drawing has rendered.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/plot_config.h"

struct Printer_Model {
    std::int32_t device_id;
    const char* name;         // "24-inch"
    std::int32_t paper_width;  // widest paper, 1/360 inch
};

inline constexpr Printer_Model PRINTER_MODELS[] = {
    {0, "24-inch", 8640},
    {1, "44-inch", 15840},
};

// The paper source a media source name selects, as the driver reads it: "P0", "P1", "P2"
// exactly; any other name is the roll (0).
std::int32_t paper_source_of(const std::string& source_name);

// Whether the name selects the user's own paper size ("UserDefined", or a name that begins
// with "User-").
bool is_user_defined_media(const std::string& media_name);

// The printers whose lists for the paper source hold the media; every printer takes the
// user's own size (within its width).
std::vector<const Printer_Model*> printers_taking(const std::string& source_name, const std::string& media_name);

// The printer a configuration selects: its custom Device_ID (0 when absent); null for a
// value that names no printer.
const Printer_Model* configured_printer(const Plot_Config& config, std::int32_t& device_id);

// Checks that the configured printer takes the configured media and, for the user's own
// size, that the paper is no wider than the printer at the plot's resolution. Answers the
// reason when it does not, else nothing.
std::optional<std::string> media_refusal(const Plot_Config& config, double dpi);
