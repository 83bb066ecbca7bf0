/*
 * Defines the shared plot state the header declares, all starting null or zero.
 */
#include "device/plot_state.h"

RASTER_Driver* raster_current_output_driver = nullptr;
RASTER_Index_Rgb raster_index_rgb_table[256] = {};
std::int32_t raster_palette_grey = 0;
std::int32_t raster_rgb_grey = 0;
wchar_t raster_engine_folder[RASTER_ENGINE_FOLDER_CAPACITY] = {};
