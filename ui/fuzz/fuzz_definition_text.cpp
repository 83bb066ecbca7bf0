// Feeds arbitrary bytes, as a damaged or hand-edited Advanced Definitions file would bring
// them, through validation, section extraction, loading, storing and rebuilding. Beyond the
// sanitizers' checks it traps when a text that passed validation does not load, or when a
// rebuilt text does not carry the values it was built from.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "shared/paper_settings.h"
#include "ui/definition_format.h"
#include "ui/definition_scanner.h"
#include "ui/definition_sections.h"
#include "ui/definition_text.h"
#include "ui/definition_validation.h"
#include "ui/definition_writers.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

bool operator==(const RASTER_Paper_Settings& a, const RASTER_Paper_Settings& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

int Parse(const char* section, int option, RASTER_Paper_Settings& s)
{
    return ParseBlackInkBlock(section, option, &s.gamma, &s.bothway, &s.inkdensity, &s.delaytime, &s.feedoffset,
                              &s.vacuum, &s.adjustmode, &s.paperthick);
}

// A choice of section, option and values taken from the input's last bytes.
struct Store_Request {
    int paper;
    float resolution;
    int option;
    RASTER_Paper_Settings values;
};

Store_Request RequestFrom(const std::uint8_t* data, std::size_t size)
{
    std::uint8_t bytes[3 + sizeof(RASTER_Paper_Settings)] = {};
    const std::size_t take = size < sizeof bytes ? size : sizeof bytes;
    std::memcpy(bytes, data + size - take, take);
    Store_Request request{};
    request.paper = bytes[0] % 14 - 1;  // includes the invalid -1 and 12
    request.resolution = bytes[1] % 3 == 0 ? 360.0f : bytes[1] % 3 == 1 ? 720.0f : 600.0f;
    request.option = bytes[2] % 5 - 1;
    std::memcpy(&request.values, bytes + 3, sizeof request.values);
    return request;
}

void Store(const Store_Request& r)
{
    const RASTER_Paper_Settings& v = r.values;
    StoreSectionValues(r.paper, r.resolution, r.option, v.gamma, v.bothway, v.inkdensity, v.delaytime, v.feedoffset,
                       v.vacuum, v.adjustmode, v.paperthick);
}

bool SelectsABlock(const Store_Request& r)
{
    return r.paper >= 0 && r.paper < DefinitionPaperTypeCount && (r.resolution == 360.0f || r.resolution == 720.0f) &&
           r.option >= 0 && r.option < DefinitionCartridgeOptionCount;
}

void ReadSections(RASTER_Paper_Settings (&values)[DefinitionSectionCount][DefinitionCartridgeOptionCount],
                  bool must_parse)
{
    for (int k = 0; k < DefinitionSectionCount; ++k) {
        for (int option = 0; option < DefinitionCartridgeOptionCount; ++option) {
            values[k][option] = RASTER_Paper_Settings{};
            const int parsed = Parse(DefinitionSections[k], option, values[k][option]);
            Require(!must_parse || parsed == 1);
        }
    }
}

// The dialog's path: a valid text is split, one set is stored, the accepting form rebuilt.
void LoadValidText(const std::string& text, const Store_Request& request)
{
    std::memcpy(DefinitionText, text.c_str(), std::strlen(text.c_str()) + 1);
    for (int paper = 0; paper < DefinitionPaperTypeCount; ++paper) {
        for (int r = 0; r < 2; ++r) {
            Require(ExtractDpiSection(DefinitionText, DefinitionPaperTags[paper], DefinitionDpiTags[r],
                                      DefinitionSections[paper * 2 + r], DefinitionSectionCapacity) == 0);
        }
    }
    RASTER_Paper_Settings before[DefinitionSectionCount][DefinitionCartridgeOptionCount];
    ReadSections(before, true);

    Store(request);
    if (SelectsABlock(request)) {
        const int k = request.paper * 2 + (request.resolution == 720.0f ? 1 : 0);
        before[k][request.option] = request.values;
    }
    RASTER_Paper_Settings after[DefinitionSectionCount][DefinitionCartridgeOptionCount];
    ReadSections(after, true);
    for (int k = 0; k < DefinitionSectionCount; ++k) {
        for (int option = 0; option < DefinitionCartridgeOptionCount; ++option)
            Require(after[k][option] == before[k][option]);
    }

    BuildAcceptedDefinitionText();
    Require(ValidateDefinitionText(DefinitionText) == 1);
    for (int paper = 0; paper < DefinitionPaperTypeCount; ++paper) {
        for (int r = 0; r < 2; ++r) {
            char section[DefinitionSectionCapacity];
            Require(ExtractDpiSection(DefinitionText, DefinitionPaperTags[paper], DefinitionDpiTags[r], section,
                                      sizeof section) == 0);
            for (int option = 0; option < DefinitionCartridgeOptionCount; ++option) {
                RASTER_Paper_Settings rebuilt{};
                Require(Parse(section, option, rebuilt) == 1);
                Require(rebuilt == after[paper * 2 + r][option]);
            }
        }
    }
}

// Sections that break their invariant (they never should): loading, storing and rebuilding
// must still stay within their buffers and the rebuilt text must be whole.
void UseArbitrarySections(const std::string& text, const Store_Request& request)
{
    const char* bytes = text.c_str();
    const std::size_t length = std::strlen(bytes);
    for (int k = 0; k < DefinitionSectionCount; ++k) {
        const std::size_t from = length == 0 ? 0 : (static_cast<std::size_t>(k) * 997) % length;
        std::size_t count = length - from;
        if (count > DefinitionSectionCapacity - 1)
            count = DefinitionSectionCapacity - 1;
        std::memcpy(DefinitionSections[k], bytes + from, count);
        DefinitionSections[k][count] = '\0';
    }
    RASTER_Paper_Settings loaded{};
    LoadSectionValues(request.paper, request.resolution, request.option, &loaded.gamma, &loaded.bothway,
                      &loaded.inkdensity, &loaded.delaytime, &loaded.feedoffset, &loaded.vacuum, &loaded.adjustmode,
                      &loaded.paperthick);
    Store(request);
    BuildAcceptedDefinitionText();
    Require(ValidateDefinitionText(DefinitionText) == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The text ends at its first zero byte, as the dialog's reading of a file makes it.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Store_Request request = RequestFrom(data, size);

    const int valid = ValidateDefinitionText(text.c_str());

    // The scanner and the section readers on the raw text, whatever it holds.
    int begin = 0;
    int end = 0;
    FindElement(text.c_str(), "<orvel>", "</orvel>", static_cast<int>(size % 7), &begin, &end);
    for (int paper = 0; paper < DefinitionPaperTypeCount; ++paper) {
        for (int r = 0; r < 2; ++r) {
            char section[DefinitionSectionCapacity];
            const int found =
                ExtractDpiSection(text.c_str(), DefinitionPaperTags[paper], DefinitionDpiTags[r], section, sizeof section);
            Require(valid == 0 || found == 0);
        }
    }
    for (int option = -1; option <= DefinitionCartridgeOptionCount; ++option) {
        RASTER_Paper_Settings values{};
        Parse(text.c_str(), option, values);
    }

    if (valid == 1)
        LoadValidText(text, request);
    else
        UseArbitrarySections(text, request);
    return 0;
}
