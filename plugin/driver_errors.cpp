#include "plugin/driver_errors.h"

#include "plugin/app.h"

namespace {
// Room for the longest text of the string table with plenty to spare; a longer text is
// cut by the load, never overrun.
constexpr int STRING_BUFFER_SIZE = 4096;
}  // namespace

std::wstring raster_load_string(unsigned id) {
    wchar_t buffer[STRING_BUFFER_SIZE] = {};
    const int length = LoadStringW(raster_plotter_resource_module(), id, buffer, STRING_BUFFER_SIZE);
    return length > 0 ? std::wstring(buffer, static_cast<std::size_t>(length)) : std::wstring();
}

void raster_raise_error(int id, const wchar_t* label, const wchar_t* detail, const wchar_t* source_unit) {
    throw HT_Error(raster_plotter_resource_module(), id, label, detail, source_unit);
}

void raster_raise_severe_error(int id, const wchar_t* label, unsigned detail_string_id, const wchar_t* source_unit) {
    const std::wstring detail = raster_load_string(detail_string_id);
    throw HT_Severe_Error(raster_plotter_resource_module(), id, label, detail.c_str(), source_unit);
}
