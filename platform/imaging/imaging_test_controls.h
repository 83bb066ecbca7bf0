#pragma once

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
}  // namespace Imaging::testing
