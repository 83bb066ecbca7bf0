#include "platform/host/ht_device_data.h"
#include "plugin/export.h"

// The device factory the host binds by its plain name. The device object is not part of
// this build yet: the factory answers no device.
extern "C" RASTER_EXPORT HT_Plotter_Device_Data* HD_Create_Plotter_Device() { return nullptr; }
