#pragma once

#include "platform/host/ht_error_handler.h"
#include "platform/host/ht_caps_loader.h"
#include "plugin/export.h"

// The driver's capabilities loader: the host's loader of capabilities files, which adds one
// setting to the IO capabilities once the file is loaded.
class RASTER_DRC_Caps_Loader : public PM_DRC_Caps_Loader {
public:
    RASTER_EXPORT explicit RASTER_DRC_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler> error_handler);
    RASTER_EXPORT RASTER_DRC_Caps_Loader();
    ~RASTER_DRC_Caps_Loader() override;

    RASTER_EXPORT bool Load(HT_Smart_Pointer<HT_Plotter_Definition> definition, Load_Policy policy) override;
};
