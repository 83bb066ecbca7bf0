#pragma once

#include <cstdint>

class RASTER_Driver;

// Plot state shared by the device and the output side. It exists once per process, so one
// plot runs at a time.

// The device whose drawing the engine's output belongs to: set by every draw action,
// cleared by the begin of a picture.
extern RASTER_Driver* raster_current_output_driver;

// Output colour of each palette index, R, G, B in 0..255.
struct RASTER_Index_Rgb {
    std::int32_t r, g, b;
};
extern RASTER_Index_Rgb raster_index_rgb_table[256];

// 1 when the picture prints in grey: indexed (palette) or 32-bit (rgb) colour.
extern std::int32_t raster_palette_grey;
extern std::int32_t raster_rgb_grey;

// The folder of the print-engine library, ending in a separator; empty when it is not known
// (the engine then counts as not installed).
constexpr int RASTER_ENGINE_FOLDER_CAPACITY = 1024;
extern wchar_t raster_engine_folder[RASTER_ENGINE_FOLDER_CAPACITY];
