/*
 * Builds the driver's capabilities container by asking a fresh driver class factory for eight
 * standard components and handing each to a base setter. A component the factory returns as null
 * raises a memory-allocation error that names it. An exception from a setter gets this
 * constructor's label pushed onto its context before it propagates.
 */
#include "plugin/plotter_capabilities.h"

#include <memory>

#include "platform/host/ht_class_factory.h"
#include "plugin/class_factory.h"
#include "plugin/driver_errors.h"
#include "ui/resources/resource.h"

namespace {

constexpr const wchar_t* LABEL = L"HT_RASTER_Plotter_Capabilities::HT_RASTER_Plotter_Capabilities";

// Each component is checked right after it is made, so the first one the factory cannot
// make decides the error and no later one is made.
template <class Component>
std::unique_ptr<Component> take(Component* made, const wchar_t* detail) {
    return raster_take_or_raise(made, IDS_ERR_MEMORY_ALLOCATION, LABEL, detail, RASTER_UNIT_RASTERPLCAPS);
}

}  // namespace

HT_RASTER_Plotter_Capabilities::HT_RASTER_Plotter_Capabilities() {
    // The factory is owned only for the constructor's run and is released on every exit, whether
    // it returns or throws.
    std::unique_ptr<HT_RASTER_Plotter_Class_Factory> factory(new HT_RASTER_Plotter_Class_Factory);
    if (!factory)
        raster_raise_error(IDS_ERR_MEMORY_ALLOCATION, LABEL, L"pCF", RASTER_UNIT_RASTERPLCAPS);

    auto media = take(factory->HD_Create_Media_Capabilities(), L"pMediaCaps");
    auto io = take(factory->HD_Create_Plotter_IO_Capabilities(), L"pIOCaps");
    auto phys_pen = take(factory->HD_Create_Pen_Capabilities(), L"pPhysPenCaps");
    auto raster = take(factory->HD_Create_Raster_Capabilities(), L"pRasterCaps");
    auto linetype = take(factory->HD_Create_Linetype_Capabilities(), L"pLinetypeCaps");
    auto res_color_mem = take(factory->HD_Create_ResColorMem_Capabilities(), L"pRCMCaps");
    auto init_term = take(factory->HD_Create_InitTerm_Capabilities(), L"pInitTermCaps");
    auto custom = take(factory->HD_Create_Custom_Capabilities(), L"pCustomCaps");

    // Setting starts only once all eight components exist, so no setter ever sees a partial set.
    try {
        set_media_capabilities(media.get());
        set_io_capabilities(io.get());
        set_phys_pen_capabilities(phys_pen.get());
        set_raster_capabilities(raster.get());
        set_linetype_capabilities(linetype.get());
        set_res_color_mem_capabilities(res_color_mem.get());
        set_init_term_capabilities(init_term.get());
        set_custom_capabilities(custom.get());
    } catch (HT_Exception& error) {
        error.push_context(LABEL);
        throw;
    }
}

HT_RASTER_Plotter_Capabilities::~HT_RASTER_Plotter_Capabilities() = default;
