// Compiled alone for a 32-bit target: the image row records' offset assertions must hold
// where pointers are four bytes wide.
#include "platform/host/ht_image_rows.h"

static_assert(sizeof(void*) == 4, "compile this check with -m32");
