#pragma once

// The parts of the device's plotter definition that the device reads, each reached through
// the host's chain of queries. Every query answers null when a link of the chain is missing.

#include "platform/host/host_interface.h"

HT_Smart_Pointer<HT_Media_Configuration> raster_media_configuration(const HT_Plotter_Definition* definition);
HT_Smart_Pointer<HT_ResColorMem_Configuration> raster_res_color_mem_configuration(const HT_Plotter_Definition* definition);
// The colour-depth entry of the capabilities that the configuration has chosen.
HT_Smart_Pointer<HT_ResColorMem> raster_configured_color_depth(const HT_Plotter_Definition* definition);
// The progress object of the running plot (owned by the plot, which the shoebox shares).
HT_Plot_Progress* raster_plot_progress(const HT_Plotter_Definition* definition);
