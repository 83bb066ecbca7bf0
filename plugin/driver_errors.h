#pragma once

#include <memory>
#include <string>

#include "platform/host/ht_exception.h"

// The driver raises its failures as the host's exception objects, carrying the language
// resource module, a string id of its string table, the label of the failing operation,
// a detail text and the text that names the raising source unit.

// Source-unit texts, one per source unit of the driver.
inline constexpr const wchar_t* RASTER_UNIT_RASTER = L"$Workfile: raster $ $Revision: 37 $";
inline constexpr const wchar_t* RASTER_UNIT_RASTERDRAW = L"$Workfile: rasterdraw $ $Revision: 33 $";
inline constexpr const wchar_t* RASTER_UNIT_RASTERPLDEF = L"$Workfile: rasterpldef $ $Revision: 24 $";
inline constexpr const wchar_t* RASTER_UNIT_RASTERPLCAPS = L"$Workfile: rasterplcaps $ $Revision: 5 $";
inline constexpr const wchar_t* RASTER_UNIT_RASTERPLCFG = L"$Workfile: rasterplcfg $ $Revision: 5 $";

// A string of the language resource module; empty when it cannot be loaded.
std::wstring raster_load_string(unsigned id);

// Throws an HT_Error by value. The label and the source unit must be static texts: the
// error keeps their pointers.
[[noreturn]] void raster_raise_error(int id, const wchar_t* label, const wchar_t* detail, const wchar_t* source_unit);

// Throws an HT_Severe_Error whose detail is the text of a string of the resource module.
[[noreturn]] void raster_raise_severe_error(int id, const wchar_t* label, unsigned detail_string_id,
                                            const wchar_t* source_unit);

// Takes ownership of a host object just made; raises the error when it was not made.
template <class Host_Object>
std::unique_ptr<Host_Object> raster_take_or_raise(Host_Object* made, int id, const wchar_t* label, const wchar_t* detail,
                                                  const wchar_t* source_unit) {
    if (!made)
        raster_raise_error(id, label, detail, source_unit);
    return std::unique_ptr<Host_Object>(made);
}
