// The two written forms of the Advanced Definitions text.

#include <gtest/gtest.h>

#include <climits>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ui/definition_format.h"
#include "ui/definition_sections.h"
#include "ui/definition_text.h"
#include "ui/definition_validation.h"
#include "ui/definition_writers.h"
#include "ui/tests/definition_text_test_support.h"

namespace {

// Splits on '\n' with std::getline, which yields no empty entry after a final newline, so a text
// of 290 newline-ended lines gives exactly 290 strings, the last being "</orvel>".
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The value line of every block in the default form, without its eight-space indent; its tags take
// 174 characters and each of the eight values one digit, 182 in all.
constexpr const char* BasicValueLine =
    "<gamma>1</gamma><bothway>1</bothway><inkdensity>0</inkdensity><delaytime>0</delaytime>"
    "<feedoffset>0</feedoffset><vacuum>0</vacuum><adjustmode>0</adjustmode><paperthick>1</paperthick>";

// The paper tags of the file, in paper type order.
constexpr const char* PaperTags[12] = {
    "basic",     "heavymatte",  "postercard",  "vellum",      "ResinSheet",  "AdhesiveResinSheet",
    "FineMatte", "GlossPhotoA", "SatinPhotoA", "GlossPhotoB", "SatinPhotoB", "GlossFilm",
};

// A written form kept as a file beside the fuzzer's other seeds.
std::string GoldenText(const char* name)
{
    const std::string text = GoldenFormText(name);
    EXPECT_FALSE(text.empty()) << name;
    return text;
}

// The first line where two texts differ, to show what a failed comparison is about.
std::string FirstDifference(const std::string& built, const std::string& golden)
{
    const std::vector<std::string> a = LinesOf(built), b = LinesOf(golden);
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string left = i < a.size() ? a[i] : "(none)", right = i < b.size() ? b[i] : "(none)";
        if (left != right)
            return "line " + std::to_string(i + 1) + ": built \"" + left + "\", golden \"" + right + "\"";
    }
    return "the same lines";
}

class DefinitionForms : public ::testing::Test {
protected:
    // The tests share the global definition text and sections, so each one starts from a cleared
    // state whatever an earlier test left there.
    void SetUp() override { ClearDefinitionState(); }
};

TEST_F(DefinitionForms, DefaultFormHasItsLinesAndSize)
{
    const std::string text = DefaultFormText();
    EXPECT_EQ(text.size(), 17477u);
    ASSERT_EQ(text.back(), '\n');
    EXPECT_EQ(text.find('\r'), std::string::npos);

    const std::vector<std::string> lines = LinesOf(text);
    // 290 lines are the root's two tag lines plus 12 papers of 24 lines: two tag lines and two dpi
    // elements of 11 (two tag lines and three blocks of open tag, value line and close tag).
    ASSERT_EQ(lines.size(), 290u);
    EXPECT_EQ(lines[0], "<orvel>");
    EXPECT_EQ(lines[1], "  <basic>");
    EXPECT_EQ(lines[2], "    <dpi360>");
    EXPECT_EQ(lines[3], "      <blackink0>");
    EXPECT_EQ(lines[4], std::string("        ") + BasicValueLine);
    EXPECT_EQ(lines[11], "      </blackink2>");
    EXPECT_EQ(lines[12], "    </dpi360>");
    EXPECT_EQ(lines[24], "  </basic>");
    EXPECT_EQ(lines[289], "</orvel>");
}

// Built from the default table, both forms are the golden files byte for byte: every tag,
// every value of the 72 blocks and every line break in its place.
TEST_F(DefinitionForms, BothFormsAreTheGoldenFilesByteForByte)
{
    const std::string default_form = GoldenText("default-form.px_");
    const std::string accepting_form = GoldenText("accepting-form.px_");
    // The sizes differ by 36: the accepting form drops two spaces from the open and close tag of
    // each of the nine papers from vellum on, 9 × 2 × 2 = 36.
    ASSERT_EQ(default_form.size(), 17477u);
    ASSERT_EQ(accepting_form.size(), 17441u);
    const std::string built_default = DefaultFormText();
    const std::string built_accepting = AcceptedFormText();
    // A plain equality check keeps a failure message to the first differing line instead of
    // printing both texts of some 17,000 bytes.
    EXPECT_TRUE(built_default == default_form) << FirstDifference(built_default, default_form);
    EXPECT_TRUE(built_accepting == accepting_form) << FirstDifference(built_accepting, accepting_form);
}

// The default table holds, row for row, the values the golden default form carries.
TEST_F(DefinitionForms, DefaultTableHoldsTheValuesOfTheGoldenForm)
{
    const std::vector<RASTER_Paper_Settings> golden = ReadAllValues(GoldenText("default-form.px_"));
    ASSERT_EQ(golden.size(), 72u);
    EXPECT_EQ(DefaultValues(), golden);
}

TEST_F(DefinitionForms, PaperTagsAreTheTwelveOfTheFile)
{
    for (int paper = 0; paper < DefinitionPaperTypeCount; ++paper)
        EXPECT_STREQ(DefinitionPaperTags[paper], PaperTags[paper]) << "paper type " << paper;
}

TEST_F(DefinitionForms, AcceptingFormUnindentsPaperTypesFromVellumOn)
{
    const std::string accepted = AcceptedFormText();
    EXPECT_EQ(accepted.size(), 17441u);

    const std::vector<std::string> lines = LinesOf(accepted);
    ASSERT_EQ(lines.size(), 290u);
    for (int paper = 0; paper < DefinitionPaperTypeCount; ++paper) {
        const std::string indent = paper < 3 ? "  " : "";
        const std::string tag = PaperTags[paper];
        EXPECT_EQ(lines[1 + paper * 24], indent + "<" + tag + ">");
        EXPECT_EQ(lines[24 + paper * 24], indent + "</" + tag + ">");
    }
    // Apart from the paper lines the two forms are the same text.
    std::string default_text = DefaultFormText();
    for (int paper = 3; paper < DefinitionPaperTypeCount; ++paper) {
        const std::string tag = PaperTags[paper];
        // Each paper tag occurs once in the text, so unindenting the nine tag pairs from vellum on
        // must turn the default form into the accepting one exactly.
        default_text = ReplaceNth(default_text, "  <" + tag + ">", "<" + tag + ">");
        default_text = ReplaceNth(default_text, "  </" + tag + ">", "</" + tag + ">");
    }
    EXPECT_EQ(accepted, default_text);
}

TEST_F(DefinitionForms, BothFormsValidateAndReadTheTableValues)
{
    const std::string default_text = DefaultFormText();
    const std::string accepted = AcceptedFormText();
    EXPECT_EQ(ValidateDefinitionText(default_text.c_str()), 1);
    EXPECT_EQ(ValidateDefinitionText(accepted.c_str()), 1);
    EXPECT_EQ(ReadAllValues(default_text), DefaultValues());
    EXPECT_EQ(ReadAllValues(accepted), DefaultValues());
}

TEST_F(DefinitionForms, LongestTextFitsAndReadsBack)
{
    // Every value 11 characters long, in the default form's layout.
    const std::string longest = WithEveryValue(DefaultFormText(), "-2147483648");
    // 576 values, 72 blocks of 8, each now 11 characters long.
    EXPECT_EQ(longest.size(), 23215u);
    EXPECT_LT(longest.size(), DefinitionTextCapacity);
    ASSERT_EQ(ValidateDefinitionText(longest.c_str()), 1);

    SplitIntoSections(longest);
    for (const RASTER_Paper_Settings& s : SectionValues())
        EXPECT_EQ(s, (RASTER_Paper_Settings{INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN}));

    // Rebuilt in the accepting form it is the same text less the 36 indenting spaces.
    BuildAcceptedDefinitionText();
    // The rebuild takes its values from the sections, not the text, and still differs only by the
    // 36 spaces the accepting form drops.
    EXPECT_EQ(std::string(DefinitionText).size(), 23215u - 36u);
    EXPECT_EQ(ValidateDefinitionText(DefinitionText), 1);
}

TEST_F(DefinitionForms, AcceptingFormCarriesTheSectionValues)
{
    SplitIntoSections(DefaultFormText());
    // Arguments are paper, resolution, cartridge option and the eight values; here paper 7 at 720
    // dpi, option 2.
    StoreSectionValues(7, 720.0f, 2, 2, 0, -50, 50, 70, 4, 2, 15);
    StoreSectionValues(11, 360.0f, 0, INT_MAX, INT_MIN, -1, 0, 1, 2, 3, 4);
    const std::vector<RASTER_Paper_Settings> expected = SectionValues();

    BuildAcceptedDefinitionText();
    const std::string accepted = DefinitionText;
    ASSERT_EQ(ValidateDefinitionText(accepted.c_str()), 1);
    EXPECT_EQ(ReadAllValues(accepted), expected);
    // Index of paper 7, the 720 dpi half (3) and option 2: 7 × 6 + 3 + 2 = 47.
    EXPECT_EQ(ReadAllValues(accepted)[7 * 6 + 3 + 2], (RASTER_Paper_Settings{2, 0, -50, 50, 70, 4, 2, 15}));
}

TEST_F(DefinitionForms, BlockThatDoesNotParseCarriesTheValuesLeftBefore)
{
    SplitIntoSections(DefaultFormText());
    StoreSectionValues(0, 360.0f, 0, 2, 0, 5, 6, 7, 3, 1, 9);
    // Section 0's option 1 block loses its vacuum element; its feedoffset becomes -3.
    std::string damaged = ReplaceNth(DefinitionSections[0], "<vacuum>0</vacuum>", "");
    damaged = ReplaceNth(damaged, "<feedoffset>0</feedoffset>", "<feedoffset>-3</feedoffset>");
    std::strcpy(DefinitionSections[0], damaged.c_str());

    BuildAcceptedDefinitionText();
    const std::vector<RASTER_Paper_Settings> values = ReadAllValues(DefinitionText);
    ASSERT_EQ(values.size(), 72u);
    EXPECT_EQ(values[0], (RASTER_Paper_Settings{2, 0, 5, 6, 7, 3, 1, 9}));
    // Block 1 reads gamma through feedoffset (-3) from its own text and stops at the missing
    // vacuum, so vacuum, adjustmode and paperthick keep 3, 1 and 9 from block 0.
    EXPECT_EQ(values[1], (RASTER_Paper_Settings{1, 1, 0, 0, -3, 3, 1, 9}));
    EXPECT_EQ(values[2], RASTER_PAPER_SETTINGS_TABLE[2]);
}

TEST_F(DefinitionForms, FormatPaperSettingsWritesTheValueLineAndNeverOverruns)
{
    char line[300];
    FormatPaperSettings(line, sizeof line, 1, 1, 0, 0, 0, 0, 0, 1);
    EXPECT_STREQ(line, BasicValueLine);

    FormatPaperSettings(line, sizeof line, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MIN);
    // 174 tag characters plus eight 11-character values: 174 + 88 = 262.
    EXPECT_EQ(std::strlen(line), 262u);

    char small[20];
    std::memset(small, 'x', sizeof small);
    // With size 10 only nine characters and the terminating zero are written, "<gamma>1<"; the
    // byte after those ten must still hold 'x'.
    FormatPaperSettings(small, 10, 1, 1, 0, 0, 0, 0, 0, 1);
    EXPECT_STREQ(small, "<gamma>1<");
    EXPECT_EQ(small[10], 'x');
}

}  // namespace
