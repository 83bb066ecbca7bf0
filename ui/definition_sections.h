#pragma once

// Reading and writing the dpi sections of the Advanced Definitions text. The eight values
// always travel in the field order of RASTER_Paper_Settings: gamma, bothway, inkdensity,
// delaytime, feedoffset, vacuum, adjustmode, paperthick.

#include <cstddef>
#include <cstdint>

// Copies the inner text of the `dpi` element ("dpi360" or "dpi720") of the `paper` element
// (a paper tag such as "basic") of `text` into `section`. Returns 0, or -1 when an element is
// missing or does not fit its buffer; the section is then left as it was.
int ExtractDpiSection(const char* text, const char* paper, const char* dpi, char* section, std::size_t section_size);

// Reads the values of the block of cartridge option `option` from a section text. Returns 1
// when the block and all eight values were found, else 0. Values are stored as they are
// found, so a block that lacks one has set the values before it and none after. A value is
// read as a signed decimal: leading white space, an optional sign, digits up to the first
// other character; no digits give 0, and a value beyond the 32-bit range is clamped to it.
int ParseBlackInkBlock(const char* section, int option, std::int32_t* gamma, std::int32_t* bothway,
                       std::int32_t* inkdensity, std::int32_t* delaytime, std::int32_t* feedoffset,
                       std::int32_t* vacuum, std::int32_t* adjustmode, std::int32_t* paperthick);

// Reads one set of values from DefinitionSections: the section of `paper_type` (0 to 11) at
// `resolution` (exactly 360.0 or 720.0). Returns the result of ParseBlackInkBlock; 0 with
// nothing read for any other paper type or resolution.
int LoadSectionValues(int paper_type, float resolution, int option, std::int32_t* gamma, std::int32_t* bothway,
                      std::int32_t* inkdensity, std::int32_t* delaytime, std::int32_t* feedoffset,
                      std::int32_t* vacuum, std::int32_t* adjustmode, std::int32_t* paperthick);

// Writes one set of values into its section of DefinitionSections. The section is written
// anew with its three blocks: the block of `option` carries the given values, the other two
// keep theirs (a block the section lacks is written with the values it had, zeros for the
// rest). Does nothing for a paper type or resolution that selects no section.
void StoreSectionValues(int paper_type, float resolution, int option, std::int32_t gamma, std::int32_t bothway,
                        std::int32_t inkdensity, std::int32_t delaytime, std::int32_t feedoffset,
                        std::int32_t vacuum, std::int32_t adjustmode, std::int32_t paperthick);
