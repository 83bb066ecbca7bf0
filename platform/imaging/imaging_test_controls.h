#pragma once

#include "platform/imaging/imaging_api.h"

// Test controls of the imaging library, in the manner of the host allocator's: they let a
// test see what happens when memory for a tile runs out.
namespace Imaging::testing {
// The k-th tile allocation from now (1 = the next one) fails; 0 disarms.
IMAGING_API void failTileAllocationAfter(int k);
}  // namespace Imaging::testing
