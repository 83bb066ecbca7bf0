#pragma once

// What the Custom Properties dialog, the Paper Config dialog and the Advanced Definitions
// operations share across openings, for the life of the module. Everything starts at zero
// when the module is loaded; one dialog uses it at a time. The definitions text and its
// sections live in ui/definition_text.h.

#include <cstddef>
#include <cstdint>

class CPalette;

// The six Paper Config values of the paper type, resolution and cartridge option that the
// open dialog shows (the other sets live in DefinitionSections).
struct RASTER_Current_Paper_Config {
    std::int32_t adjustmode;  // cut adjust mode
    std::int32_t feedoffset;  // feed offset
    std::int32_t inkdensity;  // ink density
    std::int32_t delaytime;   // path delay time
    std::int32_t paperthick;  // paper thickness
    std::int32_t vacuum;      // vacuum index
};
extern RASTER_Current_Paper_Config CurrentPaperConfig;

// The RASTER_PAPER_SETTINGS_TABLE row whose values "Reset To Defaults" of the Paper Config
// dialog restores.
extern std::int32_t PaperConfigDefaultsIndex;

// 1 after OK; 0 after Cancel or a change of a value that the definitions file holds. Export
// refuses while it is 0.
extern std::int32_t ExportAllowed;

// Whether the last opening read a working file that passed the check.
extern std::int32_t DefinitionTextValid;

// Capacity of the two paths in wide characters, the terminating zero included.
inline constexpr std::size_t DefinitionPathCapacity = 1024;
// The folder of the working definitions file, ending with a path separator; empty while the
// working file has no place (no temp folder, or a folder path too long to hold).
extern wchar_t DefinitionFolder[DefinitionPathCapacity];
// DefinitionFolder followed by the file name "orvel4850.px_"; empty with it.
extern wchar_t DefinitionFilePath[DefinitionPathCapacity];

// The name of the working definitions file.
inline constexpr const wchar_t* DefinitionFileName = L"orvel4850.px_";

// The palette of the colour swatches, made at the first opening on a display with a palette
// and kept (never deleted) for the life of the module; null until then.
extern CPalette* ColorSwatchPalette;
