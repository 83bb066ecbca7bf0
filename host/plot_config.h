#pragma once

// The settings of one plot as the host's user chooses them: media, copies, colour depth and
// resolution, the driver's custom items and where the plot goes. The format on disk is
// described in host/PLOT_CONFIG_FORMAT.md.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/json_input.h"

// A capabilities entry chosen by its index or by its name.
using Entry_Choice = std::variant<std::int32_t, std::string>;

struct Custom_Item_Setting {
    std::string key;
    bool is_boolean = false;   // a Boolean item, else a Long item
    std::int32_t value = 0;
};

struct Plot_Config {
    std::string media_source;
    std::string media_name;
    // x min, x max, y min, y max in mm; absent: the media size's own printable area.
    std::optional<std::array<float, 4>> printable_area;
    std::int32_t orientation = 0;
    std::int32_t copies = 1;
    Entry_Choice color_depth = std::int32_t{0};
    Entry_Choice resolution = std::int32_t{0};
    std::vector<Custom_Item_Setting> custom_items;
    // Exactly one of them: the plot-to-file name, or the device path.
    std::string output_file;
    std::string output_device;
};

inline constexpr std::int32_t PLOT_MAX_COPIES = 999;
inline constexpr double PLOT_MAX_AREA_MM = 10000.0;

// Reads a plot configuration file; throws Input_Error with the place of the fault.
Plot_Config read_plot_config(const std::string& path);
Plot_Config read_plot_config(const nlohmann::json& document);
