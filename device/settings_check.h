#pragma once

// Custom configuration values that select a row of one of the driver's tables. The device
// stores whatever the configuration holds; a value is checked where a table is about to be
// read with it, so that a damaged configuration ends the plot with an error naming the key
// and the value instead of reading outside the table.

#include <cstdint>

class RASTER_Driver;

// Throws HT_Severe_Error ("INTERNAL ERROR - Device initialization failure", the given label,
// and a detail such as "PaperKindMode = 99, outside 0..11") when `value` lies outside
// first..last.
void raster_check_setting(const wchar_t* key, std::int32_t value, std::int32_t first, std::int32_t last,
                          const wchar_t* label);

// Checks every value with which the engine records select table rows, as they will use them:
// the paper type and cartridge option (the mode tables), the gamma and cut method of the
// resolution in use (m_current_advanced, named by its "_360" or "_720" key), and the colour
// mode when the output is in colour. A value outside its table raises as above.
void raster_check_engine_settings(const RASTER_Driver& device, const wchar_t* label);
