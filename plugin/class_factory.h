#pragma once

#include "platform/host/ht_error_handler.h"
#include "platform/host/ht_class_factory.h"
#include "plugin/export.h"

// The driver's class factory. The host constructs it through its exported constructor and
// asks it for the driver's plotter definition, capabilities, configuration and capabilities
// loader; every other creation operation is the host's standard one.
class HT_RASTER_Plotter_Class_Factory : public HT_Std_Plotter_Class_Factory {
public:
    RASTER_EXPORT HT_RASTER_Plotter_Class_Factory();
    RASTER_EXPORT ~HT_RASTER_Plotter_Class_Factory() override;

    RASTER_EXPORT HT_Caps_Loader* HD_Create_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler> error_handler) const override;
    // The three texts are not used.
    RASTER_EXPORT HT_Plotter_Capabilities* HD_Create_Plotter_Capabilities(const wchar_t* name, const wchar_t* model,
                                                                          const wchar_t* family) const override;
    RASTER_EXPORT HT_Plotter_Configuration* HD_Create_Plotter_Configuration(const wchar_t* name, const wchar_t* model,
                                                                            const wchar_t* family) const override;
    RASTER_EXPORT HT_Plotter_Definition* HD_Create_Plotter_Definition(
        HT_Smart_Pointer<HT_Error_Handler> error_handler) const override;
};
