#pragma once

// The two written forms of the Advanced Definitions text. Both have the same 290 lines; the
// accepting form, written when the user accepts the Custom Properties, leaves the paper lines
// of paper types 3 to 11 unindented, which stored files carry and readers ignore.

#include <cstddef>
#include <cstdint>

// Writes the value line of eight values ("<gamma>1</gamma><bothway>1</bothway>...", no line
// feed) into `line`, cut off (and still zero-terminated) if `line_size` is too small. The
// longest line, of eight 11-character values, takes 262 bytes and its zero.
void FormatPaperSettings(char* line, std::size_t line_size, std::int32_t gamma, std::int32_t bothway,
                         std::int32_t inkdensity, std::int32_t delaytime, std::int32_t feedoffset,
                         std::int32_t vacuum, std::int32_t adjustmode, std::int32_t paperthick);

// DefinitionText := the default form, with the values of RASTER_PAPER_SETTINGS_TABLE.
void BuildDefaultDefinitionText();

// DefinitionText := the accepting form, with the values of DefinitionSections.
void BuildAcceptedDefinitionText();
