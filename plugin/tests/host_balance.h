#pragma once

// The host-balance fixture lives with the host's own tests.
#include "platform/host/tests/host_balance.h"
