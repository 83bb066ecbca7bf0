#include "plugin/class_factory.h"

#include "plugin/caps_loader.h"
#include "plugin/plotter_capabilities.h"
#include "plugin/plotter_configuration.h"
#include "plugin/plotter_definition.h"

// Every product is made with the host allocator and belongs to the caller; null when the
// allocator gives nothing. A product constructor that throws frees its memory again and
// its exception passes to the caller.

HT_RASTER_Plotter_Class_Factory::HT_RASTER_Plotter_Class_Factory() = default;

HT_RASTER_Plotter_Class_Factory::~HT_RASTER_Plotter_Class_Factory() = default;

HT_Caps_Loader* HT_RASTER_Plotter_Class_Factory::HD_Create_Caps_Loader(
    HT_Smart_Pointer<HT_Error_Handler> error_handler) const {
    HT_Caps_Loader* loader = new RASTER_DRC_Caps_Loader(error_handler);
    error_handler.release();
    return loader;
}

HT_Plotter_Capabilities* HT_RASTER_Plotter_Class_Factory::HD_Create_Plotter_Capabilities(const wchar_t*, const wchar_t*,
                                                                                        const wchar_t*) const {
    return new HT_RASTER_Plotter_Capabilities;
}

HT_Plotter_Configuration* HT_RASTER_Plotter_Class_Factory::HD_Create_Plotter_Configuration(const wchar_t*,
                                                                                          const wchar_t*,
                                                                                          const wchar_t*) const {
    return new HT_RASTER_Plotter_Configuration;
}

HT_Plotter_Definition* HT_RASTER_Plotter_Class_Factory::HD_Create_Plotter_Definition(
    HT_Smart_Pointer<HT_Error_Handler> error_handler) const {
    HT_Plotter_Definition* definition = new HT_RASTER_Plotter_Definition(error_handler);
    error_handler.release();
    return definition;
}
