// The Paper Config dialog driven as a user drives it: the values it shows at opening, typing
// into its edits, moving its sliders, "Reset To Defaults", OK and Cancel.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ui/custom_settings_state.h"
#include "ui/dlg_detail_setting.h"
#include "ui/tests/dialog_test_support.h"

bool operator==(const RASTER_Current_Paper_Config& a, const RASTER_Current_Paper_Config& b)
{
    return a.adjustmode == b.adjustmode && a.feedoffset == b.feedoffset && a.inkdensity == b.inkdensity &&
           a.delaytime == b.delaytime && a.paperthick == b.paperthick && a.vacuum == b.vacuum;
}

void PrintTo(const RASTER_Current_Paper_Config& c, std::ostream* out)
{
    *out << "{cut " << c.adjustmode << ", feed " << c.feedoffset << ", density " << c.inkdensity << ", drying "
         << c.delaytime << ", thickness " << c.paperthick << ", suction " << c.vacuum << "}";
}

namespace {

using win::User_Action;

constexpr int ColorDensityEdit = 1036, DryingTimeEdit = 1037, FeedAdjustmentEdit = 1035, ThicknessEdit = 1033;
constexpr int ColorDensitySlider = 1034, DryingTimeSlider = 1038, FeedAdjustmentSlider = 1039, SuctionSlider = 1040;
constexpr int CutMethodList = 1032, ResetToDefaultsButton = 1031;

// One character per edit, so that one backspace empties it.
//                                          cut  feed  density  drying  thickness  suction
constexpr RASTER_Current_Paper_Config Stored = {1,    4,      6,      5,          3,       2};

class Paper_Config_Dialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        CurrentPaperConfig = Stored;
        PaperConfigDefaultsIndex = 0;
    }

    // Runs the dialog with these actions and answers its result.
    INT_PTR Run(const std::vector<User_Action>& actions)
    {
        CDlgDetailSetting dialog(nullptr);
        return Run(dialog, actions);
    }
    INT_PTR Run(CDlgDetailSetting& dialog, const std::vector<User_Action>& actions)
    {
        win::queue_actions(actions);
        const INT_PTR result = dialog.DoModal();
        if (const auto failure = win::script_failure())
            ADD_FAILURE() << "action " << failure->index << " did not fit: "
                          << std::string(failure->reason.begin(), failure->reason.end());
        EXPECT_EQ(closed.closings(), ++expected_closings);
        return result;
    }

    std::wstring Text(int id) const { return closed.control(id).text; }
    int Position(int id) const { return closed.control(id).position; }

    Closed_Dialog_Recorder closed{CDlgDetailSetting::IDD};
    int expected_closings = 0;
};

User_Action Ok()
{
    return User_Action::press(win::Dialog_Key::ok);
}

TEST_F(Paper_Config_Dialog, OpeningShowsTheStoredValuesAndCancelKeepsThem)
{
    EXPECT_EQ(Run({User_Action::press(win::Dialog_Key::cancel)}), IDCANCEL);
    EXPECT_EQ(CurrentPaperConfig, Stored);

    struct Edit {
        int id;
        const wchar_t* text;
        int limit;
    };
    for (const Edit& e : {Edit{ColorDensityEdit, L"6", 3}, Edit{DryingTimeEdit, L"5", 2},
                          Edit{FeedAdjustmentEdit, L"4", 3}, Edit{ThicknessEdit, L"3", 2}}) {
        EXPECT_EQ(Text(e.id), e.text) << e.id;
        EXPECT_EQ(closed.control(e.id).text_limit, e.limit) << e.id;
    }
    struct Slider {
        int id, minimum, maximum, ticks, position;
    };
    for (const Slider& s : {Slider{ColorDensitySlider, -50, 50, 50, 6}, Slider{DryingTimeSlider, 0, 50, 1, 5},
                            Slider{FeedAdjustmentSlider, -70, 70, 70, 4}, Slider{SuctionSlider, 0, 4, 1, 2}}) {
        const win::Window_State& slider = closed.control(s.id);
        EXPECT_EQ(slider.range_min, s.minimum) << s.id;
        EXPECT_EQ(slider.range_max, s.maximum) << s.id;
        EXPECT_EQ(slider.tick_frequency, s.ticks) << s.id;
        EXPECT_EQ(slider.page_size, 1) << s.id;
        EXPECT_EQ(slider.position, s.position) << s.id;
    }
    EXPECT_EQ(RowTexts(closed.control(CutMethodList)),
              (std::vector<std::wstring>{L"Standard", L"Thin Paper", L"Very Thin Paper"}));
    EXPECT_EQ(closed.control(CutMethodList).selection, 1);
    EXPECT_TRUE(win::shown_message_boxes().empty());
}

TEST_F(Paper_Config_Dialog, StoredValuesOutsideTheirRangesAreCorrectedWhileItOpens)
{
    //                                  cut  feed  density  drying  thickness  suction
    CurrentPaperConfig = RASTER_Current_Paper_Config{5, -80, 80, 60, 20, 7};
    EXPECT_EQ(Run({Ok()}), IDOK);
    EXPECT_EQ(Text(ColorDensityEdit), L"50");
    EXPECT_EQ(Text(DryingTimeEdit), L"50");
    EXPECT_EQ(Text(FeedAdjustmentEdit), L"-70");
    EXPECT_EQ(Text(ThicknessEdit), L"15");
    EXPECT_EQ(Position(ColorDensitySlider), 50);
    EXPECT_EQ(Position(FeedAdjustmentSlider), -70);
    // The suction slider stops at its end while the value stays until the slider is used; a
    // cut method outside the list selects no row and stays too.
    EXPECT_EQ(Position(SuctionSlider), 4);
    EXPECT_EQ(closed.control(CutMethodList).selection, -1);
    EXPECT_EQ(CurrentPaperConfig, (RASTER_Current_Paper_Config{5, -70, 50, 50, 15, 7}));
}

TEST_F(Paper_Config_Dialog, AStoredDensityLongerThanItsEditShowsTheLengthMessageOnce)
{
    CurrentPaperConfig.inkdensity = -100;
    EXPECT_EQ(Run({User_Action::answer_message_box(IDOK), Ok()}), IDOK);
    const auto boxes = win::shown_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Enter no more than 3 characters.");
    EXPECT_EQ(Text(ColorDensityEdit), L"-50");
    EXPECT_EQ(CurrentPaperConfig.inkdensity, -50);
}

struct Typing_Case {
    const char* name;
    int edit;
    std::vector<User_Action> keys;  // after the stored digit has been deleted
    const wchar_t* text;
    int RASTER_Current_Paper_Config::*value;
    int expected;
    int slider;  // 0: none
    int caret;   // -1: not checked
};

void PrintTo(const Typing_Case& c, std::ostream* out)
{
    *out << c.name;
}

User_Action Type(int edit, const wchar_t* text, int caret = -1)
{
    return User_Action::type_text(edit, text, caret);
}

// With the default focus the opening asks for, the dialog manager gives it to the first
// control that takes it with the Tab key, the colour density slider, also after the length
// message of an opening value had put it into the density edit.
TEST_F(Paper_Config_Dialog, OpeningGivesTheFocusToTheColourDensitySlider)
{
    EXPECT_EQ(Run({User_Action::press(win::Dialog_Key::escape)}), IDCANCEL);
    EXPECT_EQ(closed.focused_control(), ColorDensitySlider);

    CurrentPaperConfig.inkdensity = -100;
    EXPECT_EQ(Run({User_Action::answer_message_box(IDOK), User_Action::press(win::Dialog_Key::escape)}), IDCANCEL);
    ASSERT_EQ(win::shown_message_boxes().size(), 1u);
    EXPECT_EQ(closed.focused_control(), ColorDensitySlider);
}

// Another program sets the text of an edit once the dialog has opened: WM_SETTEXT takes a
// text whole, past the edit's typing limit. (The user's keys stop at the limit, and every
// text the dialog sets itself is a number it has brought into range, so only such a text
// stays longer than its edit takes.)
class Text_Set_From_Outside : public CDlgDetailSetting {
public:
    Text_Set_From_Outside(int edit, const wchar_t* text) : m_edit(edit), m_text(text) {}

protected:
    BOOL OnInitDialog() override
    {
        const BOOL default_focus = CDlgDetailSetting::OnInitDialog();
        ::SendMessageW(::GetDlgItem(m_hWnd, m_edit), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_text));
        return default_focus;
    }

private:
    int m_edit;
    const wchar_t* m_text;
};

// "007" in the paper thickness edit is the number 7, but three characters where the edit
// takes two: every read of the controls fails with the dialog library's message, when the
// text comes, when each of the three sliders with an edit first paints (a paint writes the
// slider's edit, whose filter reads the controls back) and at OK. OK then leaves the dialog
// open and CurrentPaperConfig as it was: the next action still reaches the dialog, and
// Cancel, or OK once the text is mended, ends it.
TEST_F(Paper_Config_Dialog, OkWithAnEditPastItsLimitKeepsTheDialogOpen)
{
    const std::vector<User_Action> opening(4, User_Action::answer_message_box(IDOK));
    const std::vector<User_Action> ok_refused{Ok(), User_Action::answer_message_box(IDOK)};
    auto then = [&](std::vector<User_Action> last) {
        std::vector<User_Action> actions = opening;
        actions.insert(actions.end(), ok_refused.begin(), ok_refused.end());
        actions.insert(actions.end(), last.begin(), last.end());
        return actions;
    };
    const auto expect_length_messages = [](std::size_t count) {
        const auto boxes = win::shown_message_boxes();
        ASSERT_EQ(boxes.size(), count);
        for (const auto& box : boxes)
            EXPECT_EQ(box.text, L"Enter no more than 2 characters.");
    };
    {
        Text_Set_From_Outside dialog(ThicknessEdit, L"007");
        EXPECT_EQ(Run(dialog, then({User_Action::press(win::Dialog_Key::cancel)})), IDCANCEL);
        expect_length_messages(5);
        EXPECT_EQ(Text(ThicknessEdit), L"007");
        EXPECT_EQ(CurrentPaperConfig, Stored);
    }
    win::reset_user_actions();
    {
        Text_Set_From_Outside dialog(ThicknessEdit, L"007");
        EXPECT_EQ(Run(dialog, then({Type(ThicknessEdit, L"\b\b\b9"), Ok()})), IDOK);
        expect_length_messages(5);
        EXPECT_EQ(Text(ThicknessEdit), L"9");
        RASTER_Current_Paper_Config expected = Stored;
        expected.paperthick = 9;
        EXPECT_EQ(CurrentPaperConfig, expected);
    }
}

const Typing_Case TypingCases[] = {
    {"density_letter_after_number_is_cut", ColorDensityEdit, {Type(ColorDensityEdit, L"-7a")}, L"-7",
     &RASTER_Current_Paper_Config::inkdensity, -7, ColorDensitySlider, 2},
    {"density_sign_alone_keeps_the_value", ColorDensityEdit, {Type(ColorDensityEdit, L"-")}, L"-",
     &RASTER_Current_Paper_Config::inkdensity, 6, ColorDensitySlider, -1},
    {"density_sign_then_digit", ColorDensityEdit, {Type(ColorDensityEdit, L"-5")}, L"-5",
     &RASTER_Current_Paper_Config::inkdensity, -5, ColorDensitySlider, 2},
    {"drying_above_range_becomes_maximum", DryingTimeEdit, {Type(DryingTimeEdit, L"99")}, L"50",
     &RASTER_Current_Paper_Config::delaytime, 50, DryingTimeSlider, 2},
    {"drying_sign_empties_the_edit", DryingTimeEdit, {Type(DryingTimeEdit, L"-")}, L"",
     &RASTER_Current_Paper_Config::delaytime, 5, DryingTimeSlider, -1},
    {"feed_78_becomes_70", FeedAdjustmentEdit, {Type(FeedAdjustmentEdit, L"78")}, L"70",
     &RASTER_Current_Paper_Config::feedoffset, 70, FeedAdjustmentSlider, 2},
    {"feed_letter_after_12_is_dropped", FeedAdjustmentEdit, {Type(FeedAdjustmentEdit, L"12x")}, L"12",
     &RASTER_Current_Paper_Config::feedoffset, 12, FeedAdjustmentSlider, 2},
    {"feed_letter_between_1_and_2_cuts_to_1", FeedAdjustmentEdit,
     {Type(FeedAdjustmentEdit, L"12"), Type(FeedAdjustmentEdit, L"x", 1)}, L"1",
     &RASTER_Current_Paper_Config::feedoffset, 1, FeedAdjustmentSlider, 1},
    // The slider that the first key moved repaints before the next key, as it does between a
    // user's keys; it does not write its position back into the emptied edit afterwards.
    {"drying_backspaces_over_20_leave_it_empty", DryingTimeEdit,
     {Type(DryingTimeEdit, L"20"), Type(DryingTimeEdit, L"\b\b\b")}, L"",
     &RASTER_Current_Paper_Config::delaytime, 2, DryingTimeSlider, -1},
    {"thickness_20_becomes_15_without_slider", ThicknessEdit, {Type(ThicknessEdit, L"20")}, L"15",
     &RASTER_Current_Paper_Config::paperthick, 15, 0, -1},
    {"thickness_sign_empties_the_edit", ThicknessEdit, {Type(ThicknessEdit, L"+")}, L"",
     &RASTER_Current_Paper_Config::paperthick, 3, 0, -1},
};

class Paper_Config_Typing : public Paper_Config_Dialog, public ::testing::WithParamInterface<Typing_Case> {};

TEST_P(Paper_Config_Typing, TheFilterKeepsTheEditNumericAndTheValueInRange)
{
    const Typing_Case& c = GetParam();
    std::vector<User_Action> actions{Type(c.edit, L"\b")};
    actions.insert(actions.end(), c.keys.begin(), c.keys.end());
    actions.push_back(Ok());
    EXPECT_EQ(Run(actions), IDOK);

    EXPECT_EQ(Text(c.edit), c.text);
    EXPECT_EQ(CurrentPaperConfig.*c.value, c.expected);
    if (c.slider) {
        EXPECT_EQ(Position(c.slider), c.expected);
    }
    if (c.caret >= 0) {
        EXPECT_EQ(closed.control(c.edit).selection_start, c.caret);
        EXPECT_EQ(closed.control(c.edit).selection_end, c.caret);
    }
    // Nothing else changed.
    RASTER_Current_Paper_Config others = CurrentPaperConfig;
    others.*c.value = Stored.*c.value;
    EXPECT_EQ(others, Stored);
}

INSTANTIATE_TEST_SUITE_P(Keys, Paper_Config_Typing, ::testing::ValuesIn(TypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Paper_Config_Dialog, SlidersWithAnEditShowTheirPositionThere)
{
    EXPECT_EQ(Run({User_Action::drag_slider(FeedAdjustmentSlider, -12),
                   User_Action::press_slider_key(ColorDensitySlider, win::Slider_Key::right, 3), Ok()}),
              IDOK);
    EXPECT_EQ(Text(FeedAdjustmentEdit), L"-12");
    EXPECT_EQ(Text(ColorDensityEdit), L"9");
    EXPECT_EQ(CurrentPaperConfig.feedoffset, -12);
    EXPECT_EQ(CurrentPaperConfig.inkdensity, 9);

    // Keys alone: each slider's repaint writes its position into its edit.
    CurrentPaperConfig = Stored;
    EXPECT_EQ(Run({User_Action::press_slider_key(FeedAdjustmentSlider, win::Slider_Key::left, 2),
                   User_Action::press_slider_key(DryingTimeSlider, win::Slider_Key::end), Ok()}),
              IDOK);
    EXPECT_EQ(Text(FeedAdjustmentEdit), L"2");
    EXPECT_EQ(Text(DryingTimeEdit), L"50");
    EXPECT_EQ(CurrentPaperConfig.feedoffset, 2);
    EXPECT_EQ(CurrentPaperConfig.delaytime, 50);
}

TEST_F(Paper_Config_Dialog, SuctionFollowsItsSliderOnlyWhenTheMouseLetsGo)
{
    EXPECT_EQ(Run({User_Action::press_slider_key(SuctionSlider, win::Slider_Key::right, 2), Ok()}), IDOK);
    EXPECT_EQ(Position(SuctionSlider), 4);
    EXPECT_EQ(CurrentPaperConfig.vacuum, Stored.vacuum);

    CurrentPaperConfig = Stored;
    EXPECT_EQ(Run({User_Action::drag_slider(SuctionSlider, 3), Ok()}), IDOK);
    EXPECT_EQ(CurrentPaperConfig.vacuum, 3);
}

TEST_F(Paper_Config_Dialog, CutMethodIsTheSelectedRow)
{
    EXPECT_EQ(Run({User_Action::select_row(CutMethodList, 2), Ok()}), IDOK);
    EXPECT_EQ(CurrentPaperConfig.adjustmode, 2);
}

TEST_F(Paper_Config_Dialog, ResetToDefaultsShowsTheTableRowAndOnlyOkKeepsIt)
{
    // Row 6: paper type 0 at 720 dpi with cartridge option 2.
    PaperConfigDefaultsIndex = 6;
    EXPECT_EQ(Run({User_Action::click(ResetToDefaultsButton), User_Action::press(win::Dialog_Key::cancel)}), IDCANCEL);
    EXPECT_EQ(Text(ColorDensityEdit), L"-30");
    EXPECT_EQ(Text(DryingTimeEdit), L"0");
    EXPECT_EQ(Text(FeedAdjustmentEdit), L"-17");
    EXPECT_EQ(Text(ThicknessEdit), L"1");
    EXPECT_EQ(Position(ColorDensitySlider), -30);
    EXPECT_EQ(Position(DryingTimeSlider), 0);
    EXPECT_EQ(Position(FeedAdjustmentSlider), -17);
    EXPECT_EQ(Position(SuctionSlider), 0);
    EXPECT_EQ(Text(CutMethodList), L"Standard");
    EXPECT_EQ(CurrentPaperConfig, Stored);

    EXPECT_EQ(Run({User_Action::click(ResetToDefaultsButton), Ok()}), IDOK);
    //                                             cut  feed  density  drying  thickness  suction
    EXPECT_EQ(CurrentPaperConfig, (RASTER_Current_Paper_Config{0, -17, -30, 0, 1, 0}));
}

TEST_F(Paper_Config_Dialog, ResetToDefaultsWithoutATableRowChangesNothing)
{
    for (const int index : {-1, 96, 1 << 30}) {
        PaperConfigDefaultsIndex = index;
        CurrentPaperConfig = Stored;
        EXPECT_EQ(Run({User_Action::click(ResetToDefaultsButton), Ok()}), IDOK);
        EXPECT_EQ(Text(ColorDensityEdit), L"6") << index;
        EXPECT_EQ(CurrentPaperConfig, Stored) << index;
    }
}

}  // namespace
