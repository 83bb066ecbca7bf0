#pragma once

#include "platform/host/ht_plotter_configuration.h"

// The driver's plotter configuration: the host's standard container with a full set of
// empty components, which the host and the Custom Properties dialog fill.
class HT_RASTER_Plotter_Configuration : public HT_Std_Plotter_Configuration {
public:
    HT_RASTER_Plotter_Configuration();
    ~HT_RASTER_Plotter_Configuration() override;
};
