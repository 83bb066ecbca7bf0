#pragma once

#include <cstdint>
#include <string>

#include "output/engine_interface.h"

// The texts of the print engine's result codes.
struct RASTER_Engine_Error {
    std::int32_t code;
    const wchar_t* text;
};

inline constexpr RASTER_Engine_Error RASTER_ENGINE_ERRORS[] = {
    {RASTER_ENGINE_ERROR_CALL_ORDER, L"API Call Procedure Violation"},
    {RASTER_ENGINE_ERROR_MEMORY_WRITE, L"Failed to write to memory."},
    {RASTER_ENGINE_ERROR_BAD_HANDLE, L"Incorrect handle used."},
    {RASTER_ENGINE_ERROR_UNKNOWN, L"An error has occurred. The cause cannot be identified."},
    {RASTER_ENGINE_ERROR_SPOOLER, L"Spooler Error"},
};

// The text of any other code.
inline constexpr const wchar_t* RASTER_ENGINE_OTHER_ERROR = L"Other Error";

// Puts the text of an engine result code into `text`.
void raster_plotter_engine_error_text(std::int32_t code, std::wstring& text);
