#pragma once

#include "platform/win/windows.h"

class HT_RASTER_Plotter_Definition;

// Runs the Custom Properties dialog for the definition, modally on the host's window;
// true when the user closed it with OK.
bool raster_run_custom_properties(HT_RASTER_Plotter_Definition& definition, HWND parent);
