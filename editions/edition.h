#pragma once

#include <string>
#include <vector>

#include "platform/win/windows.h"

// What differs between the builds of the driver for the host generations and their releases.
// The driver's code is the same in every build; each module links the one edition it is
// built as (editions/current_edition.cpp), and the steps that differ take it from here.
namespace raster_edition {

// Where the start-up seeks the language resource module.
enum class Resource_Module_Place {
    // In the folder of the host's language beside the module, then beside the module.
    language_folder_then_beside_module,
    // Only beside the module: its path up to the extension, then "Res.dll". The host is
    // never asked for its language.
    beside_module_only,
};

// Where the plotter definition seeks the capabilities file.
enum class Capabilities_File_Place { language_folder, beside_module };

// Where the Custom Properties dialog keeps its working definitions file.
enum class Definition_Folder_Place { temp_folder, module_folder };

struct Edition {
    const char* release;  // "10" (releases 10.0.45 and 10.1.44), "11.0.53", "11.1.15", "12"
    Resource_Module_Place resource_module;
    Capabilities_File_Place capabilities_file;
    Definition_Folder_Place definition_folder;
    const wchar_t* version_text;  // of the plotter definition's meta capabilities
    // The box shown when no language resource module is found: a fixed literal of each
    // build that names its resource module file, not built from the module's actual name.
    const wchar_t* resource_module_missing_text;
};

// The edition this module is built as.
const Edition& current();

// The paths at which the start-up of the module `module` tries its language resource
// module, in order. None when the module's path does not fit the start-up's buffers: parts
// emptied by a failed split would name files relative to the current folder.
std::vector<std::wstring> resource_module_paths(const Edition& edition, HINSTANCE module);

// The capabilities file of the driver at driver_path: named after the driver with the
// extension ".DRC". False when the driver's path does not fit the split.
bool capabilities_file_path(const Edition& edition, const wchar_t* driver_path, std::wstring& path);

// The folder of the working definitions file, ending with a path separator: the temp folder,
// or the folder of the driver module (the module of the dialog library's current module
// state). Empty when there is none: no temp folder, no module, or a module path cut at its
// buffer; never a relative folder. Whether the file's path fits the dialog's state is the
// caller's to check.
std::wstring definition_folder(const Edition& edition);

// The driver hints' help file; its name ends in the build's language code. Every build
// made here is English.
inline constexpr const wchar_t* help_file_name = L"drv_orvel_tq4850_en.chm";

}  // namespace raster_edition
