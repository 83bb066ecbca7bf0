// The dpi sections: splitting a text into them, reading and rewriting one set of values.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ui/definition_format.h"
#include "ui/definition_sections.h"
#include "ui/definition_text.h"
#include "ui/tests/definition_text_test_support.h"

namespace {

using Values = std::vector<RASTER_Paper_Settings>;

// Values unlike the defaults, and a sentinel that shows which outputs a call leaves unwritten.
constexpr RASTER_Paper_Settings Changed = {2, 0, -50, 50, 70, 4, 2, 15};
constexpr RASTER_Paper_Settings Untouched = {-9, -9, -9, -9, -9, -9, -9, -9};

// One blackink block as laid out in the default form: tags at six spaces' indent, the value line
// at eight, each line ending in a newline.
std::string Block(int option, const std::string& values)
{
    const std::string n = std::to_string(option);
    return "      <blackink" + n + ">\n        " + values + "\n      </blackink" + n + ">\n";
}

// Writes the value elements in the default form's order; std::to_string gives "-2147483648" for
// INT_MIN.
std::string Line(const RASTER_Paper_Settings& s)
{
    return "<gamma>" + std::to_string(s.gamma) + "</gamma><bothway>" + std::to_string(s.bothway) +
           "</bothway><inkdensity>" + std::to_string(s.inkdensity) + "</inkdensity><delaytime>" +
           std::to_string(s.delaytime) + "</delaytime><feedoffset>" + std::to_string(s.feedoffset) +
           "</feedoffset><vacuum>" + std::to_string(s.vacuum) + "</vacuum><adjustmode>" +
           std::to_string(s.adjustmode) + "</adjustmode><paperthick>" + std::to_string(s.paperthick) +
           "</paperthick>";
}

class DefinitionSectionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearDefinitionState();
        // Fills every section from the default form, so each test starts with default values in
        // all of them.
        SplitIntoSections(DefaultFormText());
    }

    static void Store(int paper, float resolution, int option, const RASTER_Paper_Settings& s)
    {
        StoreSectionValues(paper, resolution, option, s.gamma, s.bothway, s.inkdensity, s.delaytime, s.feedoffset,
                           s.vacuum, s.adjustmode, s.paperthick);
    }

    // Starts from Untouched, so fields the load does not write read -9; result is filled only when
    // a pointer is given.
    static RASTER_Paper_Settings Load(int paper, float resolution, int option, int* result = nullptr)
    {
        RASTER_Paper_Settings s = Untouched;
        const int r = LoadSectionValues(paper, resolution, option, &s.gamma, &s.bothway, &s.inkdensity,
                                        &s.delaytime, &s.feedoffset, &s.vacuum, &s.adjustmode, &s.paperthick);
        if (result)
            *result = r;
        return s;
    }
};

TEST_F(DefinitionSectionsTest, SplitHoldsTheInnerTextOfEachDpiElement)
{
    // Section 1 is paper 0 at 720 dpi. It holds everything between "<dpi720>" and "</dpi720>", so
    // it starts with the newline after the open tag and ends with the four spaces indenting the
    // close tag.
    const std::string expected = "\n" + Block(0, Line(RASTER_PAPER_SETTINGS_TABLE[4])) +
                                 Block(1, Line(RASTER_PAPER_SETTINGS_TABLE[5])) +
                                 Block(2, Line(RASTER_PAPER_SETTINGS_TABLE[6])) + "    ";
    EXPECT_EQ(std::string(DefinitionSections[1]), expected);
    EXPECT_EQ(SectionValues(), DefaultValues());
}

TEST_F(DefinitionSectionsTest, ExtractionThatFailsLeavesTheSectionAsItWas)
{
    const std::string text = DefaultFormText();
    const std::string long_name(200, 'p');
    struct Case {
        const char* name;
        std::string text;
        std::string paper;
        std::string dpi;
    };
    // The 200-character paper name is too long to build a tag from; the 1,200 spaces lengthen
    // basic's inner text until the paper element no longer fits.
    const Case cases[] = {
        {"no root", ReplaceNth(text, "<orvel>", "<orvil>"), "basic", "dpi360"},
        {"no such paper", text, "Basic", "dpi360"},
        {"no such dpi", text, "basic", "dpi300"},
        {"paper name too long for a tag", text, long_name, "dpi360"},
        {"paper element too long", ReplaceNth(text, "  </basic>", std::string(1200, ' ') + "</basic>"), "basic",
         "dpi360"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char section[DefinitionSectionCapacity];
        std::strcpy(section, "kept");
        EXPECT_EQ(ExtractDpiSection(c.text.c_str(), c.paper.c_str(), c.dpi.c_str(), section, sizeof section), -1);
        EXPECT_STREQ(section, "kept");
    }

    // The basic dpi360 section is longer than 100 bytes, so a 100-byte buffer is refused and keeps
    // "kept".
    char small[100];
    std::strcpy(small, "kept");
    EXPECT_EQ(ExtractDpiSection(text.c_str(), "basic", "dpi360", small, sizeof small), -1);
    EXPECT_STREQ(small, "kept");
}

TEST_F(DefinitionSectionsTest, ParseStoresValuesUpToTheFirstMissingElement)
{
    // The block lacks delaytime, vacuum, adjustmode and paperthick; feedoffset is present but
    // comes after the first missing element.
    const std::string section = Block(1, "<gamma>2</gamma><bothway>0</bothway><inkdensity>7</inkdensity>"
                                         "<feedoffset>5</feedoffset>");
    int parsed = -1;
    RASTER_Paper_Settings s = Untouched;
    parsed = ParseBlackInkBlock(section.c_str(), 1, &s.gamma, &s.bothway, &s.inkdensity, &s.delaytime,
                                &s.feedoffset, &s.vacuum, &s.adjustmode, &s.paperthick);
    // Parsing returns 0 at the missing delaytime, having stored gamma, bothway and inkdensity;
    // feedoffset is never reached and stays -9.
    EXPECT_EQ(parsed, 0);
    EXPECT_EQ(s, (RASTER_Paper_Settings{2, 0, 7, -9, -9, -9, -9, -9}));

    s = Untouched;
    // The section has no blackink0 block, so no output is written.
    parsed = ParseBlackInkBlock(section.c_str(), 0, &s.gamma, &s.bothway, &s.inkdensity, &s.delaytime,
                                &s.feedoffset, &s.vacuum, &s.adjustmode, &s.paperthick);
    EXPECT_EQ(parsed, 0);
    EXPECT_EQ(s, Untouched);
}

TEST_F(DefinitionSectionsTest, ParseRefusesABlockLongerThanItsBuffer)
{
    const std::string values = Line(Changed);
    // fits has an inner text of exactly 1,023 bytes, too_long of 1,024.
    const std::string fits = "<blackink0>" + values + std::string(1023 - values.size(), ' ') + "</blackink0>";
    const std::string too_long = "<blackink0>" + values + std::string(1024 - values.size(), ' ') + "</blackink0>";
    int parsed = 0;
    EXPECT_EQ(ParseBlock(fits.c_str(), 0, &parsed), Changed);
    EXPECT_EQ(parsed, 1);
    // ParseBlock's third argument receives 1 when the block parsed and 0 when it was refused.
    ParseBlock(too_long.c_str(), 0, &parsed);
    EXPECT_EQ(parsed, 0);
}

TEST_F(DefinitionSectionsTest, StoreChangesOneBlockOnly)
{
    char before[DefinitionSectionCount][DefinitionSectionCapacity];
    // Copies every section byte for byte, including bytes after each terminating zero, so a write
    // anywhere outside the stored section would show.
    std::memcpy(before, DefinitionSections, sizeof before);

    // Paper 0 at 720 dpi is section 0 × 2 + 1 = 1, the only one allowed to change.
    Store(0, 720.0f, 1, Changed);

    EXPECT_EQ(Load(0, 720.0f, 0), RASTER_PAPER_SETTINGS_TABLE[4]);
    EXPECT_EQ(Load(0, 720.0f, 1), Changed);
    EXPECT_EQ(Load(0, 720.0f, 2), RASTER_PAPER_SETTINGS_TABLE[6]);
    for (int k = 0; k < DefinitionSectionCount; ++k) {
        if (k != 1) {
            EXPECT_EQ(std::memcmp(before[k], DefinitionSections[k], DefinitionSectionCapacity), 0) << "section " << k;
        }
    }
}

TEST_F(DefinitionSectionsTest, StoreRewritesTheSectionInItsCanonicalForm)
{
    const std::string hand_edited = "junk before" + Block(2, "<paperthick>+07</paperthick><gamma> 2</gamma>"
                                                             "<bothway>0</bothway><inkdensity>-0</inkdensity>"
                                                             "<delaytime>3</delaytime><feedoffset>4</feedoffset>"
                                                             "<vacuum>1</vacuum><adjustmode>2</adjustmode>") +
                                    Block(0, Line(RASTER_PAPER_SETTINGS_TABLE[0])) + "<blackink1>" +
                                    Line(Changed) + "</blackink1> junk after";
    // Section 6 is paper 3 at 360 dpi. The hand-edited text has junk around its blocks, block 2
    // first with its elements out of order and values written as "+07", " 2" and "-0", and block 1
    // on one line.
    std::strcpy(DefinitionSections[6], hand_edited.c_str());

    Store(3, 360.0f, 0, Changed);

    // Storing option 0 rebuilds the whole section: blocks 0, 1 and 2 in order in the default
    // layout, the junk gone, block 1 keeping Changed and block 2 reading 2, 0, 0, 3, 4, 1, 2, 7.
    const std::string expected = Block(0, Line(Changed)) + Block(1, Line(Changed)) +
                                 Block(2, Line(RASTER_Paper_Settings{2, 0, 0, 3, 4, 1, 2, 7}));
    EXPECT_EQ(std::string(DefinitionSections[6]), expected);
}

TEST_F(DefinitionSectionsTest, StoreWritesZerosForABlockTheSectionLacks)
{
    // Section 2, paper 1 at 360 dpi, is left with block 1 only.
    std::strcpy(DefinitionSections[2], Block(1, Line(Changed)).c_str());
    Store(1, 360.0f, 2, Changed);
    // The missing block 0 is written back with all eight values zero, those of a value-initialised
    // RASTER_Paper_Settings.
    EXPECT_EQ(Load(1, 360.0f, 0), RASTER_Paper_Settings{});
    EXPECT_EQ(Load(1, 360.0f, 1), Changed);
    EXPECT_EQ(Load(1, 360.0f, 2), Changed);
}

TEST_F(DefinitionSectionsTest, ExtremeValuesRoundTrip)
{
    const RASTER_Paper_Settings extremes = {INT_MIN, INT_MAX, INT_MIN, INT_MAX, -1, 0, INT_MIN, INT_MAX};
    // Every paper at both resolutions covers every section, so afterwards all of them hold the
    // same three blocks.
    for (int paper = 0; paper < DefinitionPaperTypeCount; ++paper) {
        for (int option = 0; option < DefinitionCartridgeOptionCount; ++option) {
            Store(paper, 360.0f, option, extremes);
            Store(paper, 720.0f, option, extremes);
        }
    }
    const std::string expected = Block(0, Line(extremes)) + Block(1, Line(extremes)) + Block(2, Line(extremes));
    for (int k = 0; k < DefinitionSectionCount; ++k)
        EXPECT_EQ(std::string(DefinitionSections[k]), expected);
    for (const RASTER_Paper_Settings& s : SectionValues())
        EXPECT_EQ(s, extremes);
}

TEST_F(DefinitionSectionsTest, ResolutionAndPaperTypeSelectTheSection)
{
    // Section index is paper × 2, plus 1 at 720 dpi: paper 11 gives 23 at 720 and 22 at 360.
    Store(11, 720.0f, 2, Changed);
    EXPECT_EQ(ParseBlock(DefinitionSections[23], 2), Changed);
    Store(11, 360.0f, 0, Changed);
    EXPECT_EQ(ParseBlock(DefinitionSections[22], 0), Changed);
}

TEST_F(DefinitionSectionsTest, NoSectionForOtherPaperTypesOrResolutions)
{
    struct Case {
        int paper;
        float resolution;
    };
    // Paper types outside 0 to 11 and resolutions other than 360 and 720, including values close
    // to them and NaN.
    const Case cases[] = {
        {-1, 360.0f}, {12, 360.0f}, {INT_MAX, 720.0f}, {INT_MIN, 720.0f},
        {0, 0.0f},    {0, 361.0f},  {0, 719.99f},      {0, NAN},
    };
    char before[DefinitionSectionCount][DefinitionSectionCapacity];
    std::memcpy(before, DefinitionSections, sizeof before);
    // Snapshots the whole text store too, so a store that rewrote the text for a rejected section
    // would show.
    std::string text_before(DefinitionText, sizeof DefinitionText);

    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.paper << " at " << c.resolution);
        int result = -1;
        EXPECT_EQ(Load(c.paper, c.resolution, 0, &result), Untouched);
        // A rejected load returns 0 and writes no output.
        EXPECT_EQ(result, 0);
        Store(c.paper, c.resolution, 0, Changed);
    }
    EXPECT_EQ(std::memcmp(before, DefinitionSections, sizeof before), 0);
    EXPECT_EQ(std::string(DefinitionText, sizeof DefinitionText), text_before);
}

TEST_F(DefinitionSectionsTest, OptionOutsideTheBlocksStoresNothingNew)
{
    // Options 3 and 5 lie outside the three blocks; the load returns 0 and the store leaves every
    // value at its default.
    int result = -1;
    Load(0, 360.0f, 3, &result);
    EXPECT_EQ(result, 0);
    Store(0, 360.0f, 5, Changed);
    EXPECT_EQ(SectionValues(), DefaultValues());
}

}  // namespace
