#pragma once

// The Advanced Definitions text held in memory for the life of the module: the whole text,
// and its 24 dpi sections that the Custom Properties dialog edits. Both start out zero and
// are shared by every opening of the dialog; one dialog uses them at a time.

#include <cstddef>

// Capacities include the terminating zero byte.
inline constexpr std::size_t DefinitionTextCapacity = 24576;
inline constexpr int DefinitionSectionCount = 24;
inline constexpr std::size_t DefinitionSectionCapacity = 1048;

// The whole definitions text, zero-terminated.
extern char DefinitionText[DefinitionTextCapacity];

// Section k holds the inner text of one dpi element: k = paper type * 2 for "dpi360" and
// paper type * 2 + 1 for "dpi720".
extern char DefinitionSections[DefinitionSectionCount][DefinitionSectionCapacity];
