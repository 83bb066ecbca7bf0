#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "shared/paper_settings.h"

bool operator==(const RASTER_Paper_Settings& a, const RASTER_Paper_Settings& b);
void PrintTo(const RASTER_Paper_Settings& s, std::ostream* out);

// A written form of the definitions file kept beside the fuzzer's other seeds
// (ui/fuzz/corpus): "default-form.px_" or "accepting-form.px_"; empty when it cannot be read.
std::string GoldenFormText(const char* name);

// Clears DefinitionText and DefinitionSections, as at module load.
void ClearDefinitionState();

// The default form as BuildDefaultDefinitionText writes it.
std::string DefaultFormText();

// The accepting form of the default values: the default form split into the sections, then
// BuildAcceptedDefinitionText. Leaves the sections holding the default values.
std::string AcceptedFormText();

// Fills DefinitionSections from a text, the way the dialog does when it opens.
void SplitIntoSections(const std::string& text);

// The 72 value sets of a text in paper type, resolution, option order, read through
// scratch sections (the process-wide state is not touched). Empty when one does not read.
std::vector<RASTER_Paper_Settings> ReadAllValues(const std::string& text);

// The 72 value sets of the default table, in the same order.
std::vector<RASTER_Paper_Settings> DefaultValues();

// The 72 value sets held in DefinitionSections.
std::vector<RASTER_Paper_Settings> SectionValues();

// One block's values read through ParseBlackInkBlock; `parsed` receives its result.
RASTER_Paper_Settings ParseBlock(const char* section, int option, int* parsed = nullptr);

// Replaces the n-th (0-based) occurrence of `what`; the text must hold it.
std::string ReplaceNth(std::string text, const std::string& what, const std::string& with, int n = 0);

// Every occurrence of `what` replaced.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with);

// Every value element's inner text replaced by `value`.
std::string WithEveryValue(std::string text, const std::string& value);

// Start and length of every whole element of a value tag ("<paperthick>...</paperthick>").
std::vector<std::pair<std::size_t, std::size_t>> ElementRanges(const std::string& text, const std::string& name);

// The number of occurrences of `what`.
int CountOf(const std::string& text, const std::string& what);
