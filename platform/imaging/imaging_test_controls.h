#pragma once

#include <cstdint>

#include "platform/imaging/imaging_api.h"

// Test controls of the imaging library, in the manner of the host allocator's: they let a
// test see what happens when memory for a tile runs out, and try both ways of unpacking
// packed tiles.
namespace Imaging::testing {
// The k-th tile allocation from now (1 = the next one) fails; 0 disarms.
IMAGING_API void failTileAllocationAfter(int k);
// Whether packed tiles are unpacked with the machine's vector instructions where it has them
// (the default); the plain way gives the same pixels.
IMAGING_API void useVectorUnpacking(bool use);
// How wide rows written going down are handled in images made from now on: written at once
// (Off), gathered in bands written by the caller (Here) or by a thread (Thread, the
// default); and from how many pixels on a row counts as wide (default 4096).
enum class Bands { Off, Here, Thread };
IMAGING_API void useBands(Bands bands, std::int32_t fromPixels);
}  // namespace Imaging::testing
