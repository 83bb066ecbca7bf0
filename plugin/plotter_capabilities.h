#pragma once

#include "platform/host/ht_error_handler.h"
#include "platform/host/ht_plotter_capabilities.h"

// The driver's plotter capabilities: the host's standard container with a full set of
// empty components, which the capabilities loader fills from the capabilities file.
class HT_RASTER_Plotter_Capabilities : public HT_Std_Plotter_Capabilities {
public:
    HT_RASTER_Plotter_Capabilities();
    ~HT_RASTER_Plotter_Capabilities() override;
};
