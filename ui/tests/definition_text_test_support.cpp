/*
 * Test helpers around the process-wide DefinitionText buffer and the DefinitionSections array.
 * They build the default and accepting forms, split a text into sections by paper type and
 * resolution, and read the value blocks back as RASTER_Paper_Settings. They also edit texts by
 * plain substring search. ReadAllValues, DefaultValues and SectionValues share one order, so whole
 * vectors compare with operator==.
 */
#include "ui/tests/definition_text_test_support.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <stdexcept>

#include "ui/definition_format.h"
#include "ui/definition_sections.h"
#include "ui/definition_text.h"
#include "ui/definition_writers.h"

bool operator==(const RASTER_Paper_Settings& a, const RASTER_Paper_Settings& b)
{
    // All eight fields are compared, and PrintTo prints them in the same order, so a failure shows
    // which field differs.
    return a.gamma == b.gamma && a.bothway == b.bothway && a.inkdensity == b.inkdensity &&
           a.delaytime == b.delaytime && a.feedoffset == b.feedoffset && a.vacuum == b.vacuum &&
           a.adjustmode == b.adjustmode && a.paperthick == b.paperthick;
}

void PrintTo(const RASTER_Paper_Settings& s, std::ostream* out)
{
    *out << "{" << s.gamma << " " << s.bothway << " " << s.inkdensity << " " << s.delaytime << " "
         << s.feedoffset << " " << s.vacuum << " " << s.adjustmode << " " << s.paperthick << "}";
}

void ClearDefinitionState()
{
    // Zeroing leaves the text and every section an empty C string.
    std::memset(DefinitionText, 0, sizeof DefinitionText);
    std::memset(DefinitionSections, 0, sizeof DefinitionSections);
}

std::string DefaultFormText()
{
    BuildDefaultDefinitionText();
    return DefinitionText;
}

std::string AcceptedFormText()
{
    // BuildAcceptedDefinitionText works from the sections, so they are filled from the default
    // text first.
    SplitIntoSections(DefaultFormText());
    BuildAcceptedDefinitionText();
    return DefinitionText;
}

void SplitIntoSections(const std::string& text)
{
    for (int paper = 0; paper < DefinitionPaperTypeCount; ++paper) {
        for (int r = 0; r < 2; ++r) {
            // Sections are indexed paper * 2 + resolution, the same grouping that
            // PaperSettingsIndex uses.
            char* section = DefinitionSections[paper * 2 + r];
            ExtractDpiSection(text.c_str(), DefinitionPaperTags[paper], DefinitionDpiTags[r], section,
                              DefinitionSectionCapacity);
        }
    }
}

RASTER_Paper_Settings ParseBlock(const char* section, int option, int* parsed)
{
    RASTER_Paper_Settings s{};
    const int result = ParseBlackInkBlock(section, option, &s.gamma, &s.bothway, &s.inkdensity, &s.delaytime,
                                          &s.feedoffset, &s.vacuum, &s.adjustmode, &s.paperthick);
    if (parsed)
        *parsed = result;
    return s;
}

std::vector<RASTER_Paper_Settings> ReadAllValues(const std::string& text)
{
    std::vector<RASTER_Paper_Settings> values;
    for (int paper = 0; paper < DefinitionPaperTypeCount; ++paper) {
        for (int r = 0; r < 2; ++r) {
            // A zeroed local buffer keeps DefinitionSections untouched. The first section that is
            // not found (a nonzero result) or block whose parse result is not 1 makes the whole
            // answer empty.
            char section[DefinitionSectionCapacity] = {};
            if (ExtractDpiSection(text.c_str(), DefinitionPaperTags[paper], DefinitionDpiTags[r], section,
                                  sizeof section) != 0)
                return {};
            for (int option = 0; option < DefinitionCartridgeOptionCount; ++option) {
                int parsed = 0;
                values.push_back(ParseBlock(section, option, &parsed));
                if (parsed != 1)
                    return {};
            }
        }
    }
    return values;
}

std::vector<RASTER_Paper_Settings> DefaultValues()
{
    std::vector<RASTER_Paper_Settings> values;
    for (int group = 0; group < DefinitionSectionCount; ++group) {
        for (int option = 0; option < DefinitionCartridgeOptionCount; ++option)
            values.push_back(RASTER_PAPER_SETTINGS_TABLE[group * 4 + option]);
    }
    return values;
}

std::vector<RASTER_Paper_Settings> SectionValues()
{
    std::vector<RASTER_Paper_Settings> values;
    for (int k = 0; k < DefinitionSectionCount; ++k) {
        for (int option = 0; option < DefinitionCartridgeOptionCount; ++option)
            values.push_back(ParseBlock(DefinitionSections[k], option));
    }
    return values;
}

std::string ReplaceNth(std::string text, const std::string& what, const std::string& with, int n)
{
    std::size_t at = text.find(what);
    // Each search starts one past the last hit, so overlapping occurrences count: n = 1 for "aa"
    // in "aaa" finds position 1.
    for (int i = 0; i < n && at != std::string::npos; ++i)
        at = text.find(what, at + 1);
    if (at == std::string::npos)
        throw std::runtime_error("test text lacks " + what);
    return text.replace(at, what.size(), with);
}

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with)
{
    // The search resumes after the inserted text, so a replacement that contains `what` is not
    // replaced again: "a" to "aa" on "aa" gives "aaaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::string WithEveryValue(std::string text, const std::string& value)
{
    for (const Definition_Value_Tag& tag : DefinitionValueTags) {
        // The next search starts one past the open tag; the close tag is searched from the inner
        // start, and if it is absent the replacement takes the rest of the text.
        for (std::size_t at = text.find(tag.open); at != std::string::npos; at = text.find(tag.open, at + 1)) {
            const std::size_t inner = at + std::strlen(tag.open);
            text.replace(inner, text.find(tag.close, inner) - inner, value);
        }
    }
    return text;
}

std::vector<std::pair<std::size_t, std::size_t>> ElementRanges(const std::string& text, const std::string& name)
{
    const std::string open = "<" + name + ">";
    const std::string close = "</" + name + ">";
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1))
        ranges.emplace_back(at, text.find(close, at) + close.size() - at);
    return ranges;
}

int CountOf(const std::string& text, const std::string& what)
{
    int count = 0;
    // Overlapping occurrences count: "aa" occurs twice in "aaa".
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

std::string GoldenFormText(const char* name)
{
    // The path is built from SOURCE_ROOT; a file that cannot be opened leaves the stream failed,
    // and the result is empty.
    std::ifstream in(std::string(SOURCE_ROOT) + "/ui/fuzz/corpus/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
