#pragma once

// Puts a plot configuration into a plotter definition the way the host's plot dialog does:
// media and copies, colour depth and resolution, the driver's custom items, the output, and
// the running plot whose progress object the device polls.

#include <stdexcept>

#include "host/plot_config.h"
#include "platform/host/ht_smart_pointer.h"

class HT_Plot;
class HT_Plotter_Definition;

// A configuration the plotter's capabilities do not offer (a media, colour depth or
// resolution it does not have).
class Setup_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Applies the configuration to the definition and gives its shoebox a new running plot,
// which it answers. Throws Setup_Error, and the host's errors.
HT_Smart_Pointer<HT_Plot> apply_plot_config(HT_Plotter_Definition& definition, const Plot_Config& config);

// What the configured output names: the plot-to-file name or the device path.
const std::string& plot_output_path(const Plot_Config& config);
