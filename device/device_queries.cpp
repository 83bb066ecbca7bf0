/*
 * Follows a plotter definition's host objects to four things: the media settings, the
 * resolution/colour/memory settings, the chosen colour-depth entry and the running plot's
 * progress. Each function checks every link before using it. The colour-depth query reuses the
 * resolution/colour/memory query to get the chosen index.
 */
#include "device/device_queries.h"

HT_Smart_Pointer<HT_Media_Configuration> raster_media_configuration(const HT_Plotter_Definition* definition)
{
    if (!definition)
        return nullptr;
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration = definition->get_plotter_configuration();
    return configuration ? configuration->get_media_configuration() : nullptr;
}

HT_Smart_Pointer<HT_ResColorMem_Configuration> raster_res_color_mem_configuration(const HT_Plotter_Definition* definition)
{
    if (!definition)
        return nullptr;
    HT_Smart_Pointer<HT_Plotter_Configuration> configuration = definition->get_plotter_configuration();
    return configuration ? configuration->get_res_color_mem_configuration() : nullptr;
}

HT_Smart_Pointer<HT_ResColorMem> raster_configured_color_depth(const HT_Plotter_Definition* definition)
{
    if (!definition)
        return nullptr;
    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities = definition->get_plotter_capabilities();
    HT_Smart_Pointer<HT_ResColorMem_Configuration> chosen = raster_res_color_mem_configuration(definition);
    // Both halves are needed: the index comes from the configuration, and the entry comes from the
    // capabilities' depth table.
    if (!capabilities || !chosen)
        return nullptr;
    HT_Smart_Pointer<HT_ResColorMem_Capabilities> depths = capabilities->get_res_color_mem_capabilities();
    return depths ? depths->get_color_depth_entry(chosen->get_current_color_depth_index()) : nullptr;
}

HT_Plot_Progress* raster_plot_progress(const HT_Plotter_Definition* definition)
{
    if (!definition)
        return nullptr;
    HT_Smart_Pointer<HT_Shoebox> shoebox = definition->get_shoebox();
    // The plot is reached only through the shoebox, so a definition without a shoebox has no
    // progress.
    HT_Smart_Pointer<HT_Plot> plot = shoebox ? shoebox->get_plot() : nullptr;
    return plot ? plot->get_progress() : nullptr;
}
