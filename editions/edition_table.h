#pragma once

#include <string_view>

#include "editions/edition.h"

namespace raster_edition {

using enum Resource_Module_Place;
using enum Capabilities_File_Place;
using enum Definition_Folder_Place;

// The builds and their behaviour; every language build of a release behaves alike. The
// fixed texts name the English build of each release (release 11.0.53 has none of its own:
// ours follows the name pattern of that release's builds).
inline constexpr Edition RASTER_EDITIONS[] = {
    // release  resource module                     capabilities file  working file   version  box text
    {"10",      beside_module_only,                 beside_module,     module_folder, L"1.01", L"DLL not found: orvel_TQ4850_en11_32_10Res.dll"},
    {"11.0.53", language_folder_then_beside_module, language_folder,   module_folder, L"1.01", L"DLL not found: orvel_TQ4850_en13_32_11Res.dll"},
    {"11.1.15", language_folder_then_beside_module, language_folder,   module_folder, L"1.00", L"DLL not found: orvel_TQ4850_en14_32_11Res.dll"},
    {"12",      language_folder_then_beside_module, language_folder,   temp_folder,   L"1.00", L"DLL not found: orvel_TQ4850_en15_32_12Res.dll"},
};

// The edition of a release; a release not in the table does not compile.
consteval const Edition& edition_of(std::string_view release) {
    for (const Edition& edition : RASTER_EDITIONS)
        if (release == edition.release)
            return edition;
    throw "no edition for this host release";
}

}  // namespace raster_edition
