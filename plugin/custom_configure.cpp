#include "plugin/custom_configure.h"

// The Custom Properties dialog is not part of this build yet: the only way out of it is
// Cancel, so nothing of the configuration changes and the answer is false.
bool raster_run_custom_properties(HT_RASTER_Plotter_Definition&, HWND) { return false; }
