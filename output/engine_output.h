#pragma once

#include <cstdint>

#include "output/engine_interface.h"

// The print engine's output callback: every piece of printer data goes to the plotter
// output of the device that drew the picture (when one drew) and, while the first of
// several copies is produced, into the copies spool file, counted into the current chunk.
// The context is not used. Answers 1.
std::int32_t RASTER_ENGINE_CALL raster_plotter_engine_output(void* context, const void* data, std::int32_t length);
