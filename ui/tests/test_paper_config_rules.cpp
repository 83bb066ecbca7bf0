// The Paper Config dialog's rules apart from the dialog: how an edit's text becomes a value,
// and which default row "Reset To Defaults" may show.

#include <gtest/gtest.h>

#include <string>

#include "shared/paper_settings.h"
#include "ui/paper_config_defaults.h"
#include "ui/paper_config_edit_filter.h"
#include "ui/tests/definition_text_test_support.h"

namespace {

enum class Edit { color_density, drying_time, feed_adjustment, paper_thickness };

const Paper_Config_Edit_Rule& rule_of(Edit edit)
{
    switch (edit) {
    case Edit::color_density: return PaperConfigColorDensityRule;
    case Edit::drying_time: return PaperConfigDryingTimeRule;
    case Edit::feed_adjustment: return PaperConfigFeedAdjustmentRule;
    case Edit::paper_thickness: break;
    }
    return PaperConfigPaperThicknessRule;
}

struct Filter_Case {
    Edit edit;
    const wchar_t* text;
    Edit_Filter_Action action;
    std::size_t cut_length;
    int value;
    const wchar_t* replacement;
};

using A = Edit_Filter_Action;

constexpr Filter_Case FilterCases[] = {
    // Empty text, or a sign alone where a sign may be typed: nothing changes.
    {Edit::color_density,   L"",      A::keep,    0,   0, nullptr},
    {Edit::color_density,   L"-",     A::keep,    0,   0, nullptr},
    {Edit::feed_adjustment, L"+",     A::keep,    0,   0, nullptr},
    // A sign where none may be typed, or a letter first: the edit is emptied.
    {Edit::drying_time,     L"-",     A::clear,   0,   0, nullptr},
    {Edit::paper_thickness, L"+3",    A::clear,   0,   0, nullptr},
    {Edit::color_density,   L"a5",    A::clear,   0,   0, nullptr},
    // A character that is not a digit after the first: cut before it.
    {Edit::color_density,   L"-7a",   A::cut,     2,   0, nullptr},
    {Edit::feed_adjustment, L"12x",   A::cut,     2,   0, nullptr},
    {Edit::feed_adjustment, L"1x2",   A::cut,     1,   0, nullptr},
    {Edit::color_density,   L"--",    A::cut,     1,   0, nullptr},
    {Edit::drying_time,     L"9 ",    A::cut,     1,   0, nullptr},
    // Numbers inside their ranges.
    {Edit::color_density,   L"-5",    A::accept,  0,  -5, nullptr},
    {Edit::color_density,   L"+50",   A::accept,  0,  50, nullptr},
    {Edit::color_density,   L"-50",   A::accept,  0, -50, nullptr},
    {Edit::drying_time,     L"0",     A::accept,  0,   0, nullptr},
    {Edit::feed_adjustment, L"-70",   A::accept,  0, -70, nullptr},
    {Edit::paper_thickness, L"15",    A::accept,  0,  15, nullptr},
    {Edit::paper_thickness, L"07",    A::accept,  0,   7, nullptr},
    // Outside: the nearest limit, with its text.
    {Edit::color_density,   L"-100",  A::replace, 0, -50, L"-50"},
    {Edit::color_density,   L"51",    A::replace, 0,  50, L"50"},
    {Edit::drying_time,     L"99",    A::replace, 0,  50, L"50"},
    {Edit::feed_adjustment, L"78",    A::replace, 0,  70, L"70"},
    {Edit::feed_adjustment, L"-71",   A::replace, 0, -70, L"-70"},
    {Edit::paper_thickness, L"20",    A::replace, 0,  15, L"15"},
    // A text far longer than any edit allows still finds its limit, never a wrapped number.
    {Edit::color_density,   L"-99999999999999999999999", A::replace, 0, -50, L"-50"},
    {Edit::drying_time,     L"4294967296",               A::replace, 0,  50, L"50"},
};

TEST(PaperConfigEditFilter, DecidesFromTheTextAndTheEditsRule)
{
    for (const Filter_Case& c : FilterCases) {
        const Edit_Filter_Decision d = FilterPaperConfigEdit(c.text, rule_of(c.edit));
        const std::wstring text(c.text);
        SCOPED_TRACE(testing::Message() << "edit " << static_cast<int>(c.edit) << " text \""
                                        << std::string(text.begin(), text.end()) << "\"");
        EXPECT_EQ(d.action, c.action);
        if (c.action == A::cut) {
            EXPECT_EQ(d.cut_length, c.cut_length);
        }
        if (c.action == A::accept || c.action == A::replace) {
            EXPECT_EQ(d.value, c.value);
        }
        if (c.action == A::replace) {
            EXPECT_EQ(std::wstring(d.replacement_text), std::wstring(c.replacement));
        }
    }
}

TEST(PaperConfigSliders, SettingsOfTheFourSliders)
{
    struct Expected {
        const Paper_Config_Slider_Settings& settings;
        int slider, minimum, maximum;
        bool redraw;
        int ticks;
    };
    const Expected expected[] = {
        {PaperConfigColorDensitySlider,   1034, -50, 50, true,  50},
        {PaperConfigDryingTimeSlider,     1038,   0, 50, false,  1},
        {PaperConfigFeedAdjustmentSlider, 1039, -70, 70, false, 70},
        {PaperConfigSuctionSlider,        1040,   0,  4, false,  1},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(e.settings.slider, e.slider);
        EXPECT_EQ(e.settings.minimum, e.minimum) << e.slider;
        EXPECT_EQ(e.settings.maximum, e.maximum) << e.slider;
        EXPECT_EQ(e.settings.redraw_on_range, e.redraw) << e.slider;
        EXPECT_EQ(e.settings.tick_frequency, e.ticks) << e.slider;
    }
}

struct Row_Case {
    int paper;
    float resolution;
    int option;
    int row;
};

constexpr Row_Case RowCases[] = {
    { 0, 720.0f, 2,  6},
    { 3, 360.0f, 2, 26},
    {11, 720.0f, 2, 94},
    // The dialog counts every resolution other than 360 as 720, and so do its defaults.
    { 0, 600.0f, 2,  6},
    { 0, 361.0f, 0,  4},
    // No row belongs to a paper type or cartridge option outside the dialog's ranges.
    {12, 360.0f, 0, -1},
    {-1, 720.0f, 0, -1},
    { 1, 720.0f, 3, -1},
    { 1, 720.0f, -1, -1},
};

TEST(PaperConfigDefaults, RowOfTheDialogsPaperTypeResolutionAndOption)
{
    for (const Row_Case& c : RowCases)
        EXPECT_EQ(PaperConfigDefaultsRowFor(c.paper, c.resolution, c.option), c.row)
            << c.paper << " " << c.resolution << " " << c.option;
}

TEST(PaperConfigDefaults, OnlyRowsOfTheTableAreRead)
{
    ASSERT_NE(PaperConfigDefaultsRow(6), nullptr);
    EXPECT_EQ(*PaperConfigDefaultsRow(6), (RASTER_Paper_Settings{1, 0, -30, 0, -17, 0, 0, 1}));
    ASSERT_NE(PaperConfigDefaultsRow(95), nullptr);
    EXPECT_EQ(PaperConfigDefaultsRow(96), nullptr);
    EXPECT_EQ(PaperConfigDefaultsRow(-1), nullptr);
    EXPECT_EQ(PaperConfigDefaultsRow(1 << 30), nullptr);
}

TEST(DialogSectionResolution, OnlyExactly360IsThe360Set)
{
    EXPECT_EQ(DialogSectionResolution(360.0f), 360.0f);
    EXPECT_EQ(DialogSectionResolution(720.0f), 720.0f);
    EXPECT_EQ(DialogSectionResolution(600.0f), 720.0f);
    EXPECT_EQ(DialogSectionResolution(0.0f), 720.0f);
    EXPECT_EQ(DialogSectionResolution(__builtin_nanf("")), 720.0f);
}

}  // namespace
