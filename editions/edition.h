#pragma once

// What differs between the builds of the driver for the host generations and languages.
// This build is the generation-12 English edition.
namespace raster_edition {

// The language resource module and the capabilities file lie in the folder of the host's
// language beside the module.
inline constexpr bool resource_module_in_language_folder = true;
inline constexpr bool capabilities_file_in_language_folder = true;

// The text of the box shown when no language resource module is found. It names the
// build's own resource module file; it is a fixed literal of each build.
inline constexpr const wchar_t* resource_module_missing_text = L"DLL not found: orvel_TQ4850_en15_32_12Res.dll";

// The version text the plotter definition reports.
inline constexpr const wchar_t* definition_version_text = L"1.00";

// The driver hints' help file; its name ends in the build's language code.
inline constexpr const wchar_t* help_file_name = L"drv_orvel_tq4850_en.chm";

}  // namespace raster_edition
