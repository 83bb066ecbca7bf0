// Compiled alone for a 32-bit target: the interface header's layout assertions must hold
// where the engine lives.
#include "output/engine_interface.h"

static_assert(sizeof(void*) == 4, "compile this check with -m32");
