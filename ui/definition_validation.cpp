/*
 * Checks that a zero-terminated text holds a complete Advanced Definitions tree by walking it from
 * the top down. The root element is located first. Each paper tag's element is copied out of the
 * text, and each dpi tag's element is copied out of that copy. Every cartridge option's block must
 * then parse in full. The first failure at any level returns 0, so 1 means every level was found
 * and fit its buffer.
 */
#include "ui/definition_validation.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "ui/definition_format.h"
#include "ui/definition_scanner.h"
#include "ui/definition_sections.h"
#include "ui/definition_text.h"

namespace {

// Copies of elements are kept in these stack buffers; passing their sizes to ExtractElement makes
// an element too long for them fail validation.
constexpr std::size_t PaperBufferSize = 2048;
constexpr std::size_t DpiBufferSize = 1024;

bool DpiElementValid(const char* paper_text, const char* dpi)
{
    const std::string open = std::string("<") + dpi + ">";
    const std::string close = std::string("</") + dpi + ">";
    char dpi_text[DpiBufferSize];
    int begin = 0;
    int end = 0;
    // The search starts at 0 because dpi_text is only this paper element's content, so a dpi tag
    // of another paper type cannot be matched.
    if (ExtractElement(paper_text, open.c_str(), close.c_str(), 0, &begin, &end, dpi_text, sizeof dpi_text) != 0)
        return false;

    for (int option = 0; option < DefinitionCartridgeOptionCount; ++option) {
        std::int32_t values[DefinitionValueCount];
        // Only the result matters: 1 means all eight values were found for this option, and the
        // parsed values are discarded.
        if (ParseBlackInkBlock(dpi_text, option, &values[0], &values[1], &values[2], &values[3], &values[4],
                               &values[5], &values[6], &values[7]) != 1)
            return false;
    }
    return true;
}

bool PaperElementValid(const char* text, int root_begin, const char* paper)
{
    const std::string open = std::string("<") + paper + ">";
    const std::string close = std::string("</") + paper + ">";
    char paper_text[PaperBufferSize];
    int begin = 0;
    int end = 0;
    // Searching from root_begin skips anything written before the root's start.
    if (ExtractElement(text, open.c_str(), close.c_str(), root_begin, &begin, &end, paper_text,
                       sizeof paper_text) != 0)
        return false;
    for (const char* dpi : DefinitionDpiTags) {
        if (!DpiElementValid(paper_text, dpi))
            return false;
    }
    return true;
}

}  // namespace

int ValidateDefinitionText(const char* text)
{
    // A text that DefinitionText cannot hold cannot be used, whatever it contains.
    if (strnlen(text, DefinitionTextCapacity) >= DefinitionTextCapacity)
        return 0;

    int root_begin = 0;
    int root_end = 0;
    // FindElement only returns positions and copies nothing, so the root's length is bounded only
    // by the capacity check above.
    if (FindElement(text, DefinitionRootOpenTag, DefinitionRootCloseTag, 0, &root_begin, &root_end) != 0)
        return 0;
    for (const char* paper : DefinitionPaperTags) {
        if (!PaperElementValid(text, root_begin, paper))
            return 0;
    }
    return 1;
}
