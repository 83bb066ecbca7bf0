#pragma once

// The module is built with hidden visibility; only its entry points, the members that the
// host binds by their decorated names and the device factory, are marked for export.
#define RASTER_EXPORT __attribute__((visibility("default")))
