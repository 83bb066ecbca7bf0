/*
 * Builds the driver's configuration container from six standard components made by a fresh driver
 * class factory. A null component raises a memory-allocation error that names it. An exception
 * from a setter gains this constructor's label before it is rethrown.
 */
#include "plugin/plotter_configuration.h"

#include <memory>

#include "platform/host/ht_class_factory.h"
#include "plugin/class_factory.h"
#include "plugin/driver_errors.h"
#include "ui/resources/resource.h"

namespace {

constexpr const wchar_t* LABEL = L"HT_RASTER_Plotter_Configuration::HT_RASTER_Plotter_Configuration";

// Each component is checked right after it is made, so the first one the factory cannot
// make decides the error and no later one is made.
template <class Component>
std::unique_ptr<Component> take(Component* made, const wchar_t* detail) {
    return raster_take_or_raise(made, IDS_ERR_MEMORY_ALLOCATION, LABEL, detail, RASTER_UNIT_RASTERPLCFG);
}

}  // namespace

HT_RASTER_Plotter_Configuration::HT_RASTER_Plotter_Configuration() {
    std::unique_ptr<HT_RASTER_Plotter_Class_Factory> factory(new HT_RASTER_Plotter_Class_Factory);
    // Unlike the component errors, this one carries the unit's short label rather than the
    // constructor's label.
    if (!factory)
        raster_raise_error(IDS_ERR_MEMORY_ALLOCATION, L"rasterplcfg", L"pCF", RASTER_UNIT_RASTERPLCFG);

    auto media = take(factory->HD_Create_Media_Configuration(), L"pMediaCfg");
    auto io = take(factory->HD_Create_Plotter_IO_Configuration(), L"pIOCfg");
    auto phys_pen = take(factory->HD_Create_Pen_Configuration(), L"pPhysPenCfg");
    auto res_color_mem = take(factory->HD_Create_ResColorMem_Configuration(), L"pRCMCfg");
    auto init_term = take(factory->HD_Create_InitTerm_Configuration(), L"pInitTermCfg");
    auto custom = take(factory->HD_Create_Custom_Configurations(), L"pCustomCfg");

    // All six components exist before the first setter runs; unlike the capabilities, no raster or
    // linetype component is made here.
    try {
        set_media_configuration(media.get());
        set_io_configuration(io.get());
        set_phys_pen_configuration(phys_pen.get());
        set_res_color_mem_configuration(res_color_mem.get());
        set_init_term_configuration(init_term.get());
        set_custom_configuration(custom.get());
    } catch (HT_Exception& error) {
        error.push_context(LABEL);
        throw;
    }
}

HT_RASTER_Plotter_Configuration::~HT_RASTER_Plotter_Configuration() = default;
