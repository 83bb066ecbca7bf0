#pragma once

#include "platform/host/ht_api.h"

// The generation of the host (10, 11 or 12). It decides where the host's loader of
// capabilities files looks for a driver's file: beside the driver module in generation 10,
// in the folder of the user-interface language beside it from generation 11 on.
namespace ht_host {
// The default is 12.
HT_API int generation();
HT_API void set_generation(int generation);
}  // namespace ht_host
