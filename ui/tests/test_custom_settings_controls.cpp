// The Custom Properties dialog's controls driven as a user drives them: the colour
// conversion checks, paper type and cartridge option with their sections, gamma, colour
// mode, bidirectional printing, Paper Config, Help, Cancel, and what each does to Export.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/host/ht_html_help.h"
#include "platform/win/file_dialogs.h"
#include "shared/custom_config_keys.h"
#include "shared/paper_settings.h"
#include "ui/custom_settings_state.h"
#include "ui/definition_sections.h"
#include "ui/definition_text.h"
#include "ui/definition_writers.h"
#include "ui/tests/custom_settings_fixture.h"
#include "ui/tests/definition_text_test_support.h"

namespace {

using win::User_Action;

constexpr int ApplyColorConversion = 1001, ConvertAllToBlack = 1005;
constexpr int PaperTypeList = 1002, ColorModeList = 1011, GammaList = 1012, Bidirectional = 1028;
constexpr int Option0 = 1037, Option1 = 1038, Option2 = 1039;
constexpr int PaperConfigButton = 1032, ExportButton = 1034, HelpButton = 1003;
constexpr int ResetToDefaults = 1031;

User_Action Ok()
{
    return User_Action::press(win::Dialog_Key::ok);
}

User_Action Cancel()
{
    return User_Action::press(win::Dialog_Key::cancel);
}

// The eight values of one block of a text, in paper type, resolution, option order.
RASTER_Paper_Settings BlockOf(const std::string& text, int paper, bool at_720, int option)
{
    const std::vector<RASTER_Paper_Settings> all = ReadAllValues(text);
    EXPECT_EQ(all.size(), 72u);
    return all.size() == 72u ? all[static_cast<std::size_t>((paper * 2 + (at_720 ? 1 : 0)) * 3 + option)]
                             : RASTER_Paper_Settings{};
}


class Custom_Settings_Controls : public Custom_Settings_Test {
protected:
    RASTER_Paper_Settings shown_items(bool at_720) const
    {
        auto value = [&](const RASTER_Advanced_Keys& keys) {
            return item_value(at_720 ? keys.at_720 : keys.at_360).value_or(-999);
        };
        return {value(RASTER_KEYS_GAMMA),       value(RASTER_KEYS_BIDIRECTIONAL), value(RASTER_KEYS_INK_DENSITY),
                value(RASTER_KEYS_DRYING_DELAY), value(RASTER_KEYS_FEED_OFFSET),   value(RASTER_KEYS_SUCTION),
                value(RASTER_KEYS_CUT_METHOD),   value(RASTER_KEYS_PAPER_THICKNESS)};
    }
    void set_shown_items(bool at_720, const RASTER_Paper_Settings& v)
    {
        auto set = [&](const RASTER_Advanced_Keys& keys, std::int32_t value) {
            set_long(at_720 ? keys.at_720 : keys.at_360, value);
        };
        set(RASTER_KEYS_GAMMA, v.gamma);
        set(RASTER_KEYS_BIDIRECTIONAL, v.bothway);
        set(RASTER_KEYS_INK_DENSITY, v.inkdensity);
        set(RASTER_KEYS_DRYING_DELAY, v.delaytime);
        set(RASTER_KEYS_FEED_OFFSET, v.feedoffset);
        set(RASTER_KEYS_SUCTION, v.vacuum);
        set(RASTER_KEYS_CUT_METHOD, v.adjustmode);
        set(RASTER_KEYS_PAPER_THICKNESS, v.paperthick);
    }
    bool export_was_refused() const
    {
        for (const win::Shown_Message_Box& box : win::shown_message_boxes())
            if (box.text.rfind(L"You cannot export until", 0) == 0)
                return true;
        return false;
    }
};

// Each row: the clicks, then which of 1005, the "Apply" checks and the colour lists of rows 1
// to 3 are enabled when the dialog closes, and the checks' items after OK.
struct Conversion_Case {
    const char* name;
    bool change_color, draw_to_black, convert[3];
    std::vector<int> clicks;
    bool black_enabled, apply_enabled;
    bool lists_enabled[3];
    bool change_after, black_after, convert_after[3];
};

const Conversion_Case ConversionCases[] = {
    {"switch_on_enables_rows_by_their_apply", false, false, {true, false, true}, {ApplyColorConversion},
     true, true, {true, false, true}, true, false, {true, false, true}},
    {"switch_on_under_all_black_enables_only_1005", false, true, {true, true, true}, {ApplyColorConversion},
     true, false, {false, false, false}, true, true, {true, true, true}},
    {"switch_off_disables_the_group", true, false, {true, true, true}, {ApplyColorConversion},
     false, false, {false, false, false}, false, false, {true, true, true}},
    {"all_black_off_reenables_rows_with_apply", true, true, {false, true, false}, {ConvertAllToBlack},
     true, true, {false, true, false}, true, false, {false, true, false}},
    {"all_black_on_disables_rows", true, false, {true, true, true}, {ConvertAllToBlack},
     true, false, {false, false, false}, true, true, {true, true, true}},
    {"apply_toggles_its_row_only", true, false, {false, true, false}, {1021, 1022},
     true, true, {true, false, false}, true, false, {true, false, false}},
};

class Custom_Settings_Conversion : public Custom_Settings_Controls,
                                   public ::testing::WithParamInterface<Conversion_Case> {};

TEST_P(Custom_Settings_Conversion, ChecksToggleTheirValueAndTheGroupFollows)
{
    const Conversion_Case& c = GetParam();
    declare_printer_items();
    set_boolean(RASTER_KEY_CHANGE_COLOR, c.change_color);
    set_boolean(RASTER_KEY_DRAW_TO_BLACK, c.draw_to_black);
    for (int k = 0; k < 3; ++k) {
        set_boolean(RASTER_SUBSTITUTION_KEYS[k].convert, c.convert[k]);
        set_long(RASTER_SUBSTITUTION_KEYS[k].compare, 0x0000FF);
        set_long(RASTER_SUBSTITUTION_KEYS[k].swap, 0xFF0000);
    }
    ExportAllowed = 1;
    std::vector<User_Action> actions;
    for (const int id : c.clicks)
        actions.push_back(User_Action::click(id));
    actions.push_back(Ok());
    ASSERT_TRUE(run_dialog(actions));

    EXPECT_EQ(control(controls, ConvertAllToBlack).enabled, c.black_enabled);
    EXPECT_TRUE(control(controls, ApplyColorConversion).enabled);
    const int lists[3][2] = {{1004, 1008}, {1006, 1009}, {1007, 1010}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(control(controls, 1021 + k).enabled, c.apply_enabled) << "row " << k;
        EXPECT_EQ(control(controls, lists[k][0]).enabled, c.lists_enabled[k]) << "row " << k;
        EXPECT_EQ(control(controls, lists[k][1]).enabled, c.lists_enabled[k]) << "row " << k;
        EXPECT_EQ(item_value(RASTER_SUBSTITUTION_KEYS[k].convert), c.convert_after[k] ? 1 : 0) << "row " << k;
    }
    EXPECT_EQ(control(controls, ApplyColorConversion).check, c.change_after ? BST_CHECKED : BST_UNCHECKED);
    EXPECT_EQ(item_value(RASTER_KEY_CHANGE_COLOR), c.change_after ? 1 : 0);
    EXPECT_EQ(item_value(RASTER_KEY_DRAW_TO_BLACK), c.black_after ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Clicks, Custom_Settings_Conversion, ::testing::ValuesIn(ConversionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Custom_Settings_Controls, APaperTypeChangeStoresTheShownValuesAndLoadsTheNewChoice)
{
    // Vellum (3) with option 2 at 720 dpi, showing values of the user's own.
    declare_printer_items(3, 2);
    const RASTER_Paper_Settings shown = {2, 1, -12, 7, 33, 3, 1, 9};
    set_shown_items(true, shown);
    ASSERT_TRUE(run_dialog({User_Action::select_row(PaperTypeList, 2), Ok()}));

    // Poster card (2) allows options 0 and 1; 2 becomes 0.
    EXPECT_EQ(control(controls, Option0).check, BST_CHECKED);
    EXPECT_EQ(control(controls, Option1).check, BST_UNCHECKED);
    EXPECT_FALSE(control(controls, Option2).enabled);
    EXPECT_EQ(item_value(RASTER_KEY_PAPER_KIND), 2);
    EXPECT_EQ(item_value(RASTER_KEY_CARTRIDGE_OPTION), 0);
    // The shown items are now those of (2, 720, option 0), the defaults of table row 20.
    EXPECT_EQ(shown_items(true), (RASTER_Paper_Settings{1, 0, 0, 0, 0, 0, 0, 13}));
    EXPECT_EQ(control(controls, GammaList).selection, 1);
    EXPECT_EQ(control(controls, Bidirectional).check, BST_UNCHECKED);
    // The values shown before went to (3, 720, option 2); the other options kept theirs.
    const std::string file = working_file();
    EXPECT_EQ(BlockOf(file, 3, true, 2), shown);
    EXPECT_EQ(BlockOf(file, 3, true, 1), (RASTER_Paper_Settings{1, 0, 0, 0, -5, 0, 0, 1}));
}

// The paper type's rule settles the cartridge option before the values are loaded, and
// every loaded value lands in its own place: the working file gives Matte Poster Card (2) at
// 720 dpi values of its own in each of its eight places for option 0, others for option 2.
TEST_F(Custom_Settings_Controls, APaperTypeChangeLoadsTheValuesOfTheOptionItsRuleChose)
{
    declare_printer_items(3, 2);
    SplitIntoSections(DefaultFormText());
    StoreSectionValues(2, 720.0f, 0, 2, 1, -7, 4, 11, 3, 2, 5);
    StoreSectionValues(2, 720.0f, 2, 0, 0, 9, 9, 9, 1, 1, 2);
    BuildAcceptedDefinitionText();
    write_working_file(DefinitionText);

    ASSERT_TRUE(run_dialog({User_Action::select_row(PaperTypeList, 2), Ok()}));
    EXPECT_EQ(item_value(RASTER_KEY_CARTRIDGE_OPTION), 0);
    EXPECT_EQ(shown_items(true), (RASTER_Paper_Settings{2, 1, -7, 4, 11, 3, 2, 5}));
    EXPECT_EQ(control(controls, GammaList).selection, 2);
    EXPECT_EQ(control(controls, Bidirectional).check, BST_CHECKED);
}

TEST_F(Custom_Settings_Controls, ReselectingThePaperTypeLoadsItsValuesAgain)
{
    declare_printer_items(0, 2);
    set_shown_items(true, {1, 0, -30, 0, -17, 0, 0, 1});
    // Gamma changed to "2.2", then the same paper type chosen again: the stored gamma returns.
    ASSERT_TRUE(run_dialog({User_Action::select_row(GammaList, 2), User_Action::select_row(PaperTypeList, 0), Ok()}));
    EXPECT_EQ(control(controls, GammaList).selection, 1);
    EXPECT_EQ(item_value(RASTER_KEYS_GAMMA.at_720), 1);
}

TEST_F(Custom_Settings_Controls, ACartridgeOptionChangeStoresAndLoadsAtTheDialogsResolution)
{
    // 600 dpi shows the 720 set, so the sections of 720 are the ones stored and loaded.
    declare_printer_items(0, 0);
    set_res_color_mem(256, 600.0f);
    const RASTER_Paper_Settings shown = {0, 1, 5, 6, 7, 2, 2, 3};
    set_shown_items(true, shown);
    ASSERT_TRUE(run_dialog({User_Action::click(Option2), Ok()}));
    EXPECT_EQ(item_value(RASTER_KEY_CARTRIDGE_OPTION), 2);
    EXPECT_EQ(shown_items(true), (RASTER_Paper_Settings{1, 0, -30, 0, -17, 0, 0, 1}));
    EXPECT_EQ(BlockOf(working_file(), 0, true, 0), shown);
}

TEST_F(Custom_Settings_Controls, TheRadioAlreadySelectedStoresNothingYetStopsExport)
{
    // A section with text of its own before its first block: a store would write the section
    // anew without it.
    declare_printer_items(0, 1);
    const std::string marked = ReplaceNth(DefaultFormText(), "<dpi720>", "<dpi720><note>kept</note>");
    write_working_file(marked);
    ExportAllowed = 1;
    ASSERT_FALSE(run_dialog({User_Action::click(Option1), User_Action::click(ExportButton),
                             User_Action::answer_message_box(IDOK), Cancel()}));
    EXPECT_NE(std::strstr(DefinitionSections[1], "<note>kept</note>"), nullptr);
    EXPECT_TRUE(export_was_refused());
    EXPECT_TRUE(win::shown_file_dialogs().empty());

    ASSERT_FALSE(run_dialog({User_Action::click(Option0), Cancel()}));
    EXPECT_EQ(std::strstr(DefinitionSections[1], "<note>kept</note>"), nullptr);
}

// Which changes stop a later Export: each row runs its actions after OK had allowed it, then
// presses Export.
struct Export_Case {
    const char* name;
    std::vector<User_Action> actions;
    bool export_allowed;
};

const Export_Case ExportCases[] = {
    {"colour_mode", {User_Action::select_row(ColorModeList, 1)}, true},
    {"colour_conversion", {User_Action::click(ApplyColorConversion)}, true},
    {"help", {User_Action::click(HelpButton)}, true},
    {"paper_config_cancelled", {User_Action::click(PaperConfigButton), Cancel()}, true},
    {"gamma", {User_Action::select_row(GammaList, 2)}, false},
    {"bidirectional", {User_Action::click(Bidirectional)}, false},
    {"paper_type", {User_Action::select_row(PaperTypeList, 1)}, false},
    {"paper_type_unchanged", {User_Action::select_row(PaperTypeList, 0)}, false},
    {"cartridge_option", {User_Action::click(Option2)}, false},
    {"paper_config_ok", {User_Action::click(PaperConfigButton), Ok()}, false},
};

class Custom_Settings_Export_Allowed : public Custom_Settings_Controls,
                                       public ::testing::WithParamInterface<Export_Case> {};

TEST_P(Custom_Settings_Export_Allowed, FollowsTheChangesOfTheDefinitionsValues)
{
    const Export_Case& c = GetParam();
    declare_printer_items(0, 0);
    ExportAllowed = 1;
    std::vector<User_Action> actions = c.actions;
    actions.push_back(User_Action::click(ExportButton));
    actions.push_back(c.export_allowed ? User_Action::cancel_file_dialog() : User_Action::answer_message_box(IDOK));
    actions.push_back(Ok());
    ASSERT_TRUE(run_dialog(actions));
    EXPECT_FALSE(win::script_failure());
    EXPECT_EQ(win::shown_file_dialogs().size(), c.export_allowed ? 1u : 0u);
    EXPECT_EQ(export_was_refused(), !c.export_allowed);
}

INSTANTIATE_TEST_SUITE_P(Changes, Custom_Settings_Export_Allowed, ::testing::ValuesIn(ExportCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The edit notifications of the three lists, which drop-down lists without an edit field do
// not send by themselves, arriving after OK had allowed Export: those of gamma and paper type
// stop it, those of the colour mode do not.
TEST_F(Custom_Settings_Controls, TheListsEditNotificationsFollowTheTableOfExport)
{
    declare_printer_items(0, 0);
    struct Notification {
        int list;
        WORD code;
        bool export_allowed;
    };
    for (const Notification n : {Notification{ColorModeList, CBN_EDITCHANGE, true},
                                 Notification{ColorModeList, CBN_EDITUPDATE, true},
                                 Notification{GammaList, CBN_EDITCHANGE, false},
                                 Notification{GammaList, CBN_EDITUPDATE, false},
                                 Notification{PaperTypeList, CBN_EDITCHANGE, false},
                                 Notification{PaperTypeList, CBN_EDITUPDATE, false}}) {
        ASSERT_TRUE(run_dialog({Ok()}, [&](HWND dialog) {
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(n.list, n.code),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, n.list)));
        }));
        EXPECT_EQ(ExportAllowed, n.export_allowed ? 1 : 0) << "list " << n.list << ", notification " << n.code;
    }
}

TEST_F(Custom_Settings_Controls, GammaColourModeAndBidirectionalReachTheItems)
{
    declare_printer_items(0, 0);
    set_res_color_mem(256, 360.0f);
    set_shown_items(false, {1, 1, 0, 0, 0, 0, 0, 1});
    ASSERT_TRUE(run_dialog({User_Action::select_row(GammaList, 2), User_Action::select_row(ColorModeList, 1),
                            User_Action::click(Bidirectional), Ok()}));
    EXPECT_EQ(item_value(RASTER_KEYS_GAMMA.at_360), 2);
    EXPECT_EQ(item_value(RASTER_KEY_COLOR_CORRECT_MODE), 1);
    EXPECT_EQ(item_value(RASTER_KEYS_BIDIRECTIONAL.at_360), 0);
}

TEST_F(Custom_Settings_Controls, PaperConfigEditsTheShownValuesWithTheDialogsDefaults)
{
    // 600 dpi counts as 720: the defaults are those of table row 6 (basic, 720, option 2).
    declare_printer_items(0, 2);
    set_res_color_mem(256, 600.0f);
    set_shown_items(true, {1, 0, 11, 12, 13, 1, 1, 5});
    ASSERT_TRUE(run_dialog({User_Action::click(PaperConfigButton), User_Action::click(ResetToDefaults), Ok(), Ok()}));
    EXPECT_EQ(PaperConfigDefaultsIndex, 6);
    EXPECT_EQ(shown_items(true), (RASTER_Paper_Settings{1, 0, -30, 0, -17, 0, 0, 1}));

    // A paper type from a configuration written elsewhere has no default row: Reset To
    // Defaults leaves the values as they are.
    declare_printer_items(15, 0);
    set_shown_items(true, {1, 0, 11, 12, 13, 1, 1, 5});
    ASSERT_TRUE(run_dialog({User_Action::click(PaperConfigButton), User_Action::click(ResetToDefaults), Ok(), Ok()}));
    EXPECT_EQ(PaperConfigDefaultsIndex, -1);
    EXPECT_EQ(shown_items(true), (RASTER_Paper_Settings{1, 0, 11, 12, 13, 1, 1, 5}));
}

TEST_F(Custom_Settings_Controls, HelpOpensTheTopicAndTheHelpKeyNothing)
{
    declare_printer_items();
    ht_host::forget_html_help_calls();
    ASSERT_FALSE(run_dialog({User_Action::press(win::Dialog_Key::help), User_Action::click(HelpButton), Cancel()}));
    const auto calls = ht_host::html_help_calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].file, L"drv_orvel_tq4850_en.chm");
    EXPECT_EQ(calls[0].topic, L"html/menu02");
    EXPECT_EQ(calls[0].command, 0);
    ht_host::forget_html_help_calls();
}

TEST_F(Custom_Settings_Controls, CancelWritesNothingAndStopsExport)
{
    declare_printer_items(0, 0);
    ExportAllowed = 1;
    ASSERT_FALSE(run_dialog({User_Action::select_row(GammaList, 0), User_Action::select_row(PaperTypeList, 7),
                             Cancel()}));
    EXPECT_EQ(ExportAllowed, 0);
    EXPECT_EQ(item_value(RASTER_KEY_PAPER_KIND), 0);
    EXPECT_EQ(item_value(RASTER_KEYS_GAMMA.at_720), 0);
    EXPECT_EQ(working_file(), DefaultFormText());
}

}  // namespace
