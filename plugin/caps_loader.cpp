/*
 * Wraps the host's capabilities loader: after the base load succeeds, one fixed pair is added to
 * the definition's IO capabilities, and that step is skipped when the definition has no
 * capabilities or they have no IO capabilities.
 */
#include "plugin/caps_loader.h"

#include "platform/host/ht_io_components.h"
#include "platform/host/ht_plotter_capabilities.h"
#include "platform/host/ht_plotter_definition.h"

namespace {
// The IO setting the driver adds to every loaded definition.
constexpr std::int32_t IO_PAIR_KEY = 5;
constexpr std::int32_t IO_PAIR_VALUE = 4;
}  // namespace

RASTER_DRC_Caps_Loader::RASTER_DRC_Caps_Loader(HT_Smart_Pointer<HT_Error_Handler> error_handler)
    : PM_DRC_Caps_Loader(error_handler) {
    error_handler.release();
}

RASTER_DRC_Caps_Loader::RASTER_DRC_Caps_Loader() = default;

RASTER_DRC_Caps_Loader::~RASTER_DRC_Caps_Loader() = default;

bool RASTER_DRC_Caps_Loader::Load(HT_Smart_Pointer<HT_Plotter_Definition> definition, Load_Policy policy) {
    // The base loader's answer is returned unchanged; the pair is added only when it reports
    // success.
    const bool loaded = PM_DRC_Caps_Loader::Load(definition, policy);
    if (loaded) {
        HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities = definition->get_plotter_capabilities();
        HT_Smart_Pointer<HT_Plotter_IO_Capabilities> io = capabilities ? capabilities->get_io_capabilities() : nullptr;
        if (io)
            io->add_pair(IO_PAIR_KEY, IO_PAIR_VALUE);
    }
    definition.release();
    return loaded;
}
