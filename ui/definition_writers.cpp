/*
 * Writes DefinitionText in two forms through one tree writer. WriteDefinitionTree emits the root,
 * each paper tag, both dpi tags and one block per cartridge option. For each value line and each
 * paper's indentation it asks a callback. The default form takes its values from
 * RASTER_PAPER_SETTINGS_TABLE, and the accepting form re-parses them from DefinitionSections.
 * FormatPaperSettings renders the eight values of a block as one tagged line for both forms.
 */
#include "ui/definition_writers.h"

#include <cstdio>
#include <string>

#include "shared/paper_settings.h"
#include "ui/definition_format.h"
#include "ui/definition_sections.h"
#include "ui/definition_text.h"
#include "ui/definition_text_writer.h"
#include "ui/paper_settings_index.h"

namespace {

constexpr std::size_t ValueLineBufferSize = 1024;
// Indexed by the resolution bit r of the tree writer, so r = 0 looks up the 360 dpi row and r = 1
// the 720 dpi row.
constexpr float Resolutions[2] = {360.0f, 720.0f};

constexpr int PaperIndent = 2;
constexpr int DpiIndent = 4;

// The accepting form indents only the first three paper types' lines.
constexpr int AcceptedPaperIndent(int paper_type)
{
    // For example, paper type 2 is indented by 2 and paper type 3 by 0.
    return paper_type < 3 ? PaperIndent : 0;
}

std::string OpenTag(const char* name)
{
    return std::string("<") + name + ">";
}

std::string CloseTag(const char* name)
{
    return std::string("</") + name + ">";
}

// Writes the whole tree; `value_line` gives the value line of a paper type, resolution bit
// and cartridge option, `paper_indent` the indentation of a paper type's lines.
template <typename Value_Line, typename Paper_Indent>
void WriteDefinitionTree(Value_Line value_line, Paper_Indent paper_indent)
{
    Definition_Text_Writer writer(DefinitionText, sizeof DefinitionText);
    writer.append_line(0, DefinitionRootOpenTag);
    for (int paper = 0; paper < DefinitionPaperTypeCount; ++paper) {
        const char* tag = DefinitionPaperTags[paper];
        writer.append_line(paper_indent(paper), OpenTag(tag));
        // The bit r selects both the dpi tag and, in the callbacks, the resolution or section;
        // these must stay in the same order.
        for (int r = 0; r < 2; ++r) {
            writer.append_line(DpiIndent, OpenTag(DefinitionDpiTags[r]));
            for (int option = 0; option < DefinitionCartridgeOptionCount; ++option) {
                // 1024 bytes is well above the 263 that the longest value line needs, so
                // FormatPaperSettings never cuts a line here.
                char line[ValueLineBufferSize];
                value_line(line, sizeof line, paper, r, option);
                writer.append_block(option, line);
            }
            writer.append_line(DpiIndent, CloseTag(DefinitionDpiTags[r]));
        }
        writer.append_line(paper_indent(paper), CloseTag(tag));
    }
    writer.append_line(0, DefinitionRootCloseTag);
}

}  // namespace

void FormatPaperSettings(char* line, std::size_t line_size, std::int32_t gamma, std::int32_t bothway,
                         std::int32_t inkdensity, std::int32_t delaytime, std::int32_t feedoffset,
                         std::int32_t vacuum, std::int32_t adjustmode, std::int32_t paperthick)
{
    // The casts make each argument an int to match %d, whatever type std::int32_t is defined as.
    std::snprintf(line, line_size,
                  "<gamma>%d</gamma>"
                  "<bothway>%d</bothway>"
                  "<inkdensity>%d</inkdensity>"
                  "<delaytime>%d</delaytime>"
                  "<feedoffset>%d</feedoffset>"
                  "<vacuum>%d</vacuum>"
                  "<adjustmode>%d</adjustmode>"
                  "<paperthick>%d</paperthick>",
                  static_cast<int>(gamma), static_cast<int>(bothway), static_cast<int>(inkdensity),
                  static_cast<int>(delaytime), static_cast<int>(feedoffset), static_cast<int>(vacuum),
                  static_cast<int>(adjustmode), static_cast<int>(paperthick));
}

void BuildDefaultDefinitionText()
{
    WriteDefinitionTree(
        [](char* line, std::size_t line_size, int paper, int r, int option) {
            // The table row comes from paper type, resolution and option together, e.g. paper 0,
            // Resolutions[1] = 720 and option 2.
            const RASTER_Paper_Settings& row =
                RASTER_PAPER_SETTINGS_TABLE[PaperSettingsIndex(paper, Resolutions[r], option)];
            FormatPaperSettings(line, line_size, row.gamma, row.bothway, row.inkdensity, row.delaytime,
                                row.feedoffset, row.vacuum, row.adjustmode, row.paperthick);
        },
        [](int) { return PaperIndent; });
}

void BuildAcceptedDefinitionText()
{
    // One set of work values for the whole text: a block that does not parse carries what
    // the parses before it left (zeros before the first).
    RASTER_Paper_Settings work{};
    WriteDefinitionTree(
        [&work](char* line, std::size_t line_size, int paper, int r, int option) {
            // Sections are laid out two per paper type, e.g. paper 3 at r = 1 reads
            // DefinitionSections[7]; the parse result is ignored on purpose.
            ParseBlackInkBlock(DefinitionSections[paper * 2 + r], option, &work.gamma, &work.bothway,
                               &work.inkdensity, &work.delaytime, &work.feedoffset, &work.vacuum,
                               &work.adjustmode, &work.paperthick);
            FormatPaperSettings(line, line_size, work.gamma, work.bothway, work.inkdensity, work.delaytime,
                                work.feedoffset, work.vacuum, work.adjustmode, work.paperthick);
        },
        AcceptedPaperIndent);
}
