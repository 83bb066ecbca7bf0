/*
 * Defines the shared state that custom_settings_state.h declares, each value zero or null until
 * set.
 */
#include "ui/custom_settings_state.h"

RASTER_Current_Paper_Config CurrentPaperConfig{};
std::int32_t PaperConfigDefaultsIndex = 0;
std::int32_t ExportAllowed = 0;
std::int32_t DefinitionTextValid = 0;
wchar_t DefinitionFolder[DefinitionPathCapacity] = {};
wchar_t DefinitionFilePath[DefinitionPathCapacity] = {};
CPalette* ColorSwatchPalette = nullptr;
