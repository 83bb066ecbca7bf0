/*
 * Moves definition values between the text and the dpi sections. ExtractDpiSection pulls one dpi
 * element out of the whole text, and ParseBlackInkBlock reads one cartridge block of a section
 * into eight integers. LoadSectionValues and StoreSectionValues pick the section in
 * DefinitionSections by paper type and resolution; StoreSectionValues rebuilds all three blocks of
 * it. Each stage copies into fixed local buffers, and a text that outgrows one counts as not
 * found.
 */
#include "ui/definition_sections.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "shared/paper_settings.h"
#include "ui/definition_format.h"
#include "ui/definition_scanner.h"
#include "ui/definition_text.h"
#include "ui/definition_text_writer.h"
#include "ui/definition_writers.h"

namespace {

// These are the sizes of the local copies, zero included; an element whose inner text outgrows its
// copy is reported as missing, not cut.
constexpr std::size_t TagBufferSize = 100;
constexpr std::size_t PaperBufferSize = 2048;
constexpr std::size_t BlockBufferSize = 1024;
constexpr std::size_t ValueBufferSize = 100;
constexpr std::size_t SectionBufferSize = 1024;
constexpr std::size_t ValueLineBufferSize = 1024;

// Writes "<name>" or "</name>"; false when the tag would not fit its buffer.
bool FormatTag(char (&tag)[TagBufferSize], const char* format, const char* name)
{
    // snprintf returns the length the whole tag needs, so a length of 100 or more means the tag
    // was cut.
    const int length = std::snprintf(tag, sizeof tag, format, name);
    return length >= 0 && static_cast<std::size_t>(length) < sizeof tag;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Signed decimal, as the file writes it and as a hand edit may leave it. The file carries no
// ranges, but a value must still fit the 32 bits it is stored in: longer digit runs clamp.
std::int32_t DecimalValue(const char* text)
{
    while (IsBlank(*text))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') {
        negative = *text == '-';
        ++text;
    }
    // The limit is 2147483647 for a positive value and 2147483648 for a negative one, so
    // "-2147483648" reads exactly and "99999999999" gives 2147483647.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t magnitude = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        magnitude = magnitude * 10 + (*text - '0');
        // Clamping after each digit keeps the magnitude below ten times the limit, well inside 64
        // bits, however long the digit run is.
        if (magnitude > limit)
            magnitude = limit;
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// The section of a paper type and resolution, or -1 when they select none.
int SectionIndex(int paper_type, float resolution)
{
    if (paper_type < 0 || paper_type >= DefinitionPaperTypeCount)
        return -1;
    // The comparison is exact, so only 360.0 and 720.0 select a section; paper type 3 at 720 gives
    // section 7.
    if (resolution == 360.0f)
        return paper_type * 2;
    if (resolution == 720.0f)
        return paper_type * 2 + 1;
    return -1;
}

}  // namespace

int ExtractDpiSection(const char* text, const char* paper, const char* dpi, char* section, std::size_t section_size)
{
    char paper_open[TagBufferSize];
    char paper_close[TagBufferSize];
    char dpi_open[TagBufferSize];
    char dpi_close[TagBufferSize];
    const bool tags_fit = FormatTag(paper_open, "<%s>", paper) && FormatTag(paper_close, "</%s>", paper) &&
                          FormatTag(dpi_open, "<%s>", dpi) && FormatTag(dpi_close, "</%s>", dpi);
    if (!tags_fit)
        return -1;

    int root_begin = 0;
    int root_end = 0;
    // Paper elements are looked for only from the inner start of the root element, so a paper tag
    // before "<orvel>" is skipped.
    if (FindElement(text, DefinitionRootOpenTag, DefinitionRootCloseTag, 0, &root_begin, &root_end) != 0)
        return -1;

    char paper_text[PaperBufferSize];
    int begin = 0;
    int end = 0;
    // The whole paper element, with both of its dpi elements, must fit in 2047 bytes; the dpi
    // element is then looked for only inside this copy, never in another paper.
    if (ExtractElement(text, paper_open, paper_close, root_begin, &begin, &end, paper_text, sizeof paper_text) != 0)
        return -1;
    return ExtractElement(paper_text, dpi_open, dpi_close, 0, &begin, &end, section, section_size);
}

int ParseBlackInkBlock(const char* section, int option, std::int32_t* gamma, std::int32_t* bothway,
                       std::int32_t* inkdensity, std::int32_t* delaytime, std::int32_t* feedoffset,
                       std::int32_t* vacuum, std::int32_t* adjustmode, std::int32_t* paperthick)
{
    char block_open[TagBufferSize];
    char block_close[TagBufferSize];
    std::snprintf(block_open, sizeof block_open, "<blackink%d>", option);
    std::snprintf(block_close, sizeof block_close, "</blackink%d>", option);

    char block[BlockBufferSize];
    int begin = 0;
    int end = 0;
    // The block is searched from the start of the section, and each value from the start of the
    // block, so values may stand in any order inside the block.
    if (ExtractElement(section, block_open, block_close, 0, &begin, &end, block, sizeof block) != 0)
        return 0;

    // The outputs line up with DefinitionValueTags by index, so value i goes to the i-th
    // parameter.
    std::int32_t* const outputs[DefinitionValueCount] = {gamma,      bothway, inkdensity, delaytime,
                                                         feedoffset, vacuum,  adjustmode, paperthick};
    char value[ValueBufferSize];
    for (int i = 0; i < DefinitionValueCount; ++i) {
        const Definition_Value_Tag& tag = DefinitionValueTags[i];
        if (ExtractElement(block, tag.open, tag.close, 0, &begin, &end, value, sizeof value) != 0)
            return 0;
        *outputs[i] = DecimalValue(value);
    }
    return 1;
}

int LoadSectionValues(int paper_type, float resolution, int option, std::int32_t* gamma, std::int32_t* bothway,
                      std::int32_t* inkdensity, std::int32_t* delaytime, std::int32_t* feedoffset,
                      std::int32_t* vacuum, std::int32_t* adjustmode, std::int32_t* paperthick)
{
    const int k = SectionIndex(paper_type, resolution);
    if (k < 0)
        return 0;
    return ParseBlackInkBlock(DefinitionSections[k], option, gamma, bothway, inkdensity, delaytime, feedoffset,
                              vacuum, adjustmode, paperthick);
}

void StoreSectionValues(int paper_type, float resolution, int option, std::int32_t gamma, std::int32_t bothway,
                        std::int32_t inkdensity, std::int32_t delaytime, std::int32_t feedoffset,
                        std::int32_t vacuum, std::int32_t adjustmode, std::int32_t paperthick)
{
    const int k = SectionIndex(paper_type, resolution);
    if (k < 0)
        return;

    char new_line[ValueLineBufferSize];
    FormatPaperSettings(new_line, sizeof new_line, gamma, bothway, inkdensity, delaytime, feedoffset, vacuum,
                        adjustmode, paperthick);

    // The section is rebuilt in a separate buffer because the two kept blocks are parsed from the
    // old section text, which must stay whole until all three blocks are written.
    char rebuilt[SectionBufferSize];
    Definition_Text_Writer writer(rebuilt, sizeof rebuilt);
    for (int n = 0; n < DefinitionCartridgeOptionCount; ++n) {
        if (n == option) {
            writer.append_block(n, new_line);
            continue;
        }
        RASTER_Paper_Settings kept{};
        ParseBlackInkBlock(DefinitionSections[k], n, &kept.gamma, &kept.bothway, &kept.inkdensity,
                           &kept.delaytime, &kept.feedoffset, &kept.vacuum, &kept.adjustmode, &kept.paperthick);
        char kept_line[ValueLineBufferSize];
        FormatPaperSettings(kept_line, sizeof kept_line, kept.gamma, kept.bothway, kept.inkdensity, kept.delaytime,
                            kept.feedoffset, kept.vacuum, kept.adjustmode, kept.paperthick);
        writer.append_block(n, kept_line);
    }
    // The writer holds the rebuilt text to 1024 bytes with its zero, so it always fits a 1048-byte
    // section.
    static_assert(SectionBufferSize <= DefinitionSectionCapacity);
    std::memcpy(DefinitionSections[k], rebuilt, std::strlen(rebuilt) + 1);
}
