#pragma once

#include <cstdint>

// Rounds to the nearest integer with halves going up, floor(x + 0.5): 0.5 gives 1, -0.5
// gives 0, -1.5 gives -1. Worked out from the float's exponent and mantissa bits. Magnitudes
// of 2^31 and more give the nearest int32 limit, and NaN gives 0.
void raster_plotter_round(const float* value, std::int32_t* result);
