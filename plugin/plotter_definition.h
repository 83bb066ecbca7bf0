#pragma once

#include "platform/host/ht_error_handler.h"
#include "platform/host/ht_plotter_definition.h"
#include "plugin/export.h"

// The driver's plotter definition. Its construction fills the meta capabilities from the
// driver's own file, its version record and the capabilities file, and attaches empty
// capabilities and configuration objects and a shoebox.
class HT_RASTER_Plotter_Definition : public HT_Std_Plotter_Definition {
public:
    explicit HT_RASTER_Plotter_Definition(HT_Smart_Pointer<HT_Error_Handler> error_handler);
    ~HT_RASTER_Plotter_Definition() override;

    RASTER_EXPORT bool Custom_Config_UI_Available() override;
    // Shows the Custom Properties dialog modally; true when the user closed it with OK.
    RASTER_EXPORT bool CustomConfigure(HWND window) override;
    RASTER_EXPORT bool get_driver_hints_helpfile(HT_String& file, HT_String& topic) override;
    // For a bitonal configuration, entry 0 of the palette becomes opaque black.
    RASTER_EXPORT bool get_true_device_colors(HT_Smart_Pointer<HT_Palette> palette) const override;

    void initMetaCaps();
    void initPlotterCaps();
    void initPlotterConfig();
    // The full path of the driver module; false when it cannot be queried.
    bool get_driver_path_name(HT_String& out);
    // The translations of the file's version record, "%X" each, joined by ",".
    bool get_version_translations(const wchar_t* file_path, HT_String& out);
};
