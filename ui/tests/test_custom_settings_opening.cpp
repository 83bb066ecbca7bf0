/*
 * These tests open the Custom Properties dialog through the fixture's run_dialog with scripted
 * user actions and check what opening does. They cover how the working definition file in the temp
 * folder is written, read, reported as damaged and replaced, and how the text and path buffers
 * cope with files and folders of any length. They also cover how the configuration items fill the
 * controls: the resolution picks the 360 or 720 set, out-of-range values select nothing, the paper
 * type limits the cartridge options, and the colour-conversion group follows its switches. Each
 * test declares the printer items, sets items or state, runs the dialog, then compares the
 * captured controls, item values, message boxes and working file with what it expects.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "shared/custom_config_keys.h"
#include "ui/custom_settings_state.h"
#include "ui/definition_text.h"
#include "ui/tests/custom_settings_fixture.h"
#include "ui/tests/definition_text_test_support.h"

namespace fs = std::filesystem;
using win::User_Action;

namespace {

// Gives the expected text of a named golden file; working files are compared byte for byte against
// these.
std::string golden(const char* name) { return GoldenFormText(name); }

// The one message expected both for a damaged file and for a file too long for the text buffer.
const std::wstring DAMAGED_TEXT = L"The contents of the definition file are incorrect.\nDefaults will be used.";

// Adds nothing to Custom_Settings_Test; it only groups the opening tests under their own name.
class Custom_Settings_Opening : public Custom_Settings_Test {};

// With no working file yet, opening writes the default form without any message box; with no
// actions the dialog never sees OK, so run_dialog reports false.
TEST_F(Custom_Settings_Opening, FirstOpeningWritesTheDefaultFileSilently)
{
    declare_printer_items();
    EXPECT_FALSE(run_dialog({}));
    EXPECT_TRUE(win::shown_message_boxes().empty());
    EXPECT_EQ(working_file(), golden("default-form.px_"));
    // Writing the defaults on a first opening leaves the text flagged 0, whereas reading a good
    // file later gives 1.
    EXPECT_EQ(DefinitionTextValid, 0);
    EXPECT_EQ(std::wstring(DefinitionFolder), m_temp.path.wstring() + L"/");
    // The folder keeps its final separator and the file path is that folder plus the file name.
    // The section table that follows is indexed (paper * 2 + at_720) * 3 + option, so basic paper
    // at 720 with option 2 is (0 * 2 + 1) * 3 + 2 = 5.
    EXPECT_EQ(std::wstring(DefinitionFilePath), m_temp.path.wstring() + L"/orvel4850.px_");
    // Basic paper at 720 dpi with the third cartridge option, from the default table.
    EXPECT_EQ(SectionValues()[(0 * 2 + 1) * 3 + 2], (RASTER_Paper_Settings{1, 0, -30, 0, -17, 0, 0, 1}));
}

TEST_F(Custom_Settings_Opening, ADamagedFileIsReportedOnceAndReplacedByTheDefaults)
{
    declare_printer_items();
    // Dropping one <vacuum> entry, chosen by ReplaceNth's last argument, makes the file fail its
    // check.
    write_working_file(ReplaceNth(golden("default-form.px_"), "<vacuum>0</vacuum>", "", 17));
    // The scripted answer dismisses the error box so the opening can finish.
    run_dialog({User_Action::answer_message_box(IDOK)});
    const auto boxes = win::shown_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, DAMAGED_TEXT);
    EXPECT_EQ(boxes[0].caption, L"Custom Properties Error");
    // 0x10 is the Win32 error-icon style with a plain OK button, and the box must be owned by a
    // window rather than the desktop.
    EXPECT_EQ(boxes[0].type, 0x10u);
    EXPECT_NE(boxes[0].owner, nullptr);
    // The damaged file is overwritten with the default form.
    EXPECT_EQ(working_file(), golden("default-form.px_"));

    // A second opening reads the defaults just written, so it shows no box and marks the text as
    // valid.
    run_dialog({});
    EXPECT_TRUE(win::shown_message_boxes().empty());
    EXPECT_EQ(DefinitionTextValid, 1);
}

// A file that passes the check is read but never rewritten into the default form.
TEST_F(Custom_Settings_Opening, AValidFileKeepsItsForm)
{
    declare_printer_items();
    write_working_file(golden("accepting-form.px_"));
    run_dialog({});
    EXPECT_TRUE(win::shown_message_boxes().empty());
    EXPECT_EQ(working_file(), golden("accepting-form.px_"));
}

// A working file of any size: one too long for the text in memory is treated like a damaged
// one, and a shorter file read after a longer one leaves nothing of the longer behind it.
TEST_F(Custom_Settings_Opening, WorkingFilesOfAnySizeStayInsideTheText)
{
    declare_printer_items();
    const std::string longest = golden("longest.px_");
    write_working_file(longest);
    run_dialog({});
    // The longest golden text fits the buffer and is copied into DefinitionText unchanged.
    EXPECT_EQ(std::string(DefinitionText), longest);

    const std::string shorter = golden("one-line.px_");
    write_working_file(shorter);
    run_dialog({});
    EXPECT_TRUE(win::shown_message_boxes().empty());
    // A shorter file must end the text at its own length, and the loop below requires every byte
    // up to the capacity to be zero.
    EXPECT_EQ(std::strlen(DefinitionText), shorter.size());
    EXPECT_EQ(std::string(DefinitionText), shorter);
    for (std::size_t i = shorter.size(); i < DefinitionTextCapacity; ++i)
        ASSERT_EQ(DefinitionText[i], '\0') << "byte " << i << " of the longer text stayed behind";

    // Capacity - 1 bytes leave room for the terminating zero and fit; exactly the capacity, or
    // 30000, does not fit and is handled like a damaged file: one box, then the default form.
    for (std::size_t size : {DefinitionTextCapacity - 1, DefinitionTextCapacity, std::size_t{30000}}) {
        std::string padded = longest;
        // Spaces pad the longest text so it keeps its content and reaches the wanted size.
        padded.resize(size, ' ');
        write_working_file(padded);
        const bool fits = size < DefinitionTextCapacity;
        run_dialog(fits ? std::vector<User_Action>{} : std::vector<User_Action>{User_Action::answer_message_box(IDOK)});
        EXPECT_EQ(win::shown_message_boxes().size(), fits ? 0u : 1u) << size << " bytes";
        EXPECT_EQ(working_file(), fits ? padded : golden("default-form.px_")) << size << " bytes";
    }
}

// The folder and the file path hold 1,023 characters and their zero. A temp folder whose
// file path does not fit gives the working file no place: nothing is read or written
// anywhere, the dialog opens on the defaults and OK still writes the configuration.
TEST_F(Custom_Settings_Opening, ATempFolderOfAnyLengthIsHeldSafely)
{
    declare_printer_items();
    // The file name is 13 characters long.
    const std::size_t name_length = std::strlen("orvel4850.px_");
    for (std::size_t file_path_length : {std::size_t{1023}, std::size_t{1024}, std::size_t{3000}}) {
        // A folder path (without its final separator) of the length that gives this file path.
        fs::path folder = m_temp.path;
        // One more character is taken off for the separator between folder and name; for a
        // 1023-character file path the folder is 1023 - 13 - 1 = 1009 characters.
        const std::size_t wanted = file_path_length - name_length - 1;
        // The folder grows by components of at most 200 'd's, and each /= adds a separator, so
        // left allows for it. From 50 characters toward 1009, left is 958 and the folder grows to
        // 50 + 1 + 200 = 251.
        while (folder.string().size() < wanted) {
            const std::size_t left = wanted - folder.string().size() - 1;
            folder /= std::string(std::min<std::size_t>(left, 200), 'd');
        }
        ASSERT_EQ(folder.string().size(), wanted);
        fs::create_directories(folder);
        // run_dialog takes its temp folder from TMPDIR, so the working file's place follows this
        // folder.
        setenv("TMPDIR", folder.c_str(), 1);
        // Starting from 0 shows that OK sets ExportAllowed even when the working file has no
        // place.
        ExportAllowed = 0;
        // A paper type set before opening must come back unchanged from OK whether or not a file
        // was written.
        set_long(RASTER_KEY_PAPER_KIND, 5);

        EXPECT_TRUE(run_dialog({User_Action::click(IDOK)})) << file_path_length;
        // The path buffers hold 1023 characters plus their zero, so a 1024-character path does not
        // fit and DefinitionFilePath stays empty.
        const bool fits = file_path_length <= 1023;
        EXPECT_EQ(fs::exists(folder / "orvel4850.px_"), fits) << file_path_length;
        EXPECT_EQ(std::wcslen(DefinitionFilePath), fits ? file_path_length : 0u) << file_path_length;
        EXPECT_EQ(ExportAllowed, 1);
        EXPECT_EQ(item_value(RASTER_KEY_PAPER_KIND), 5);
    }
    // TMPDIR is pointed back at the fixture's temp folder so later runs and tests do not use the
    // deep folder.
    setenv("TMPDIR", m_temp.path.c_str(), 1);
}

// The current resolution picks the items shown: exactly 360 the "_360" ones, every other
// value the "_720" ones.
TEST_F(Custom_Settings_Opening, TheResolutionChoosesTheItemsShown)
{
    // Each case pairs a resolution with the gamma row, the bidirectional check and the label text
    // of control 1031 it should produce.
    struct Case {
        float dpi;
        int gamma_row;
        UINT bidirectional;
        const wchar_t* quality;
    };
    const Case cases[] = {
        {360.0f, 2, BST_CHECKED, L"Quality Selection: Fast"},
        {720.0f, 0, BST_UNCHECKED, L"Quality Selection: High"},
        {600.0f, 0, BST_UNCHECKED, L"Quality Selection: High"},
    };
    declare_printer_items();
    // The 360 and 720 items hold different values so the shown set can be told apart: 360 gives
    // row 2 and a check, while 720 and 600 give row 0 and no check.
    set_long(RASTER_KEYS_GAMMA.at_360, 2);
    set_long(RASTER_KEYS_GAMMA.at_720, 0);
    set_long(RASTER_KEYS_BIDIRECTIONAL.at_360, 1);
    set_long(RASTER_KEYS_BIDIRECTIONAL.at_720, 0);
    for (const Case& c : cases) {
        set_res_color_mem(256, c.dpi);
        run_dialog({});
        EXPECT_EQ(control(controls, 1012).selection, c.gamma_row) << c.dpi;
        // The gamma list holds three rows at every resolution.
        EXPECT_EQ(control(controls, 1012).rows.size(), 3u);
        EXPECT_EQ(control(controls, 1028).check, c.bidirectional) << c.dpi;
        EXPECT_EQ(control(controls, 1031).text, c.quality) << c.dpi;
    }
}

// Values outside their lists select no row, and a bidirectional value other than 0 and 1
// leaves the check as the template has it; OK writes them back as they were.
TEST_F(Custom_Settings_Opening, ValuesOutsideTheirListsSelectNothing)
{
    declare_printer_items();
    // Each value lies past its list: colour mode 2 against two rows, gamma 3 against rows 0 to 2,
    // and bidirectional 5.
    set_long(RASTER_KEY_COLOR_CORRECT_MODE, 2);
    set_long(RASTER_KEYS_GAMMA.at_720, 3);
    set_long(RASTER_KEYS_BIDIRECTIONAL.at_720, 5);
    ASSERT_TRUE(run_dialog({win::User_Action::press(win::Dialog_Key::ok)}));
    EXPECT_EQ(control(controls, 1011).selection, -1);
    EXPECT_EQ(control(controls, 1012).selection, -1);
    // An unchecked box here is the template's state, not a value read from the item.
    EXPECT_EQ(control(controls, 1028).check, static_cast<UINT>(BST_UNCHECKED));
    EXPECT_EQ(item_value(RASTER_KEY_COLOR_CORRECT_MODE), 2);
    EXPECT_EQ(item_value(RASTER_KEYS_GAMMA.at_720), 3);
    EXPECT_EQ(item_value(RASTER_KEYS_BIDIRECTIONAL.at_720), 5);
}

// A key the capabilities do not declare falls back (paper thickness to 1, the rest to 0),
// even where the configuration holds an item for it.
TEST_F(Custom_Settings_Opening, UndeclaredPaperValuesFallBack)
{
    declare_printer_items();
    // At 360 dpi the _360 keys are the ones read and written.
    set_res_color_mem(256, 360.0f);
    const wchar_t* const paper_keys[] = {RASTER_KEYS_CUT_METHOD.at_360,   RASTER_KEYS_FEED_OFFSET.at_360,
                                         RASTER_KEYS_INK_DENSITY.at_360,  RASTER_KEYS_DRYING_DELAY.at_360,
                                         RASTER_KEYS_PAPER_THICKNESS.at_360, RASTER_KEYS_SUCTION.at_360};
    // Each key gets the value 5 in the configuration but is removed from the capabilities, so the
    // dialog must ignore that 5.
    for (const wchar_t* key : paper_keys) {
        set_long(key, 5);
        remove_capability(key);
    }
    EXPECT_TRUE(run_dialog({User_Action::click(IDOK)}));
    // The paper thickness fallback of 1 is both the loaded value and the value OK writes back.
    EXPECT_EQ(CurrentPaperConfig.paperthick, 1);
    EXPECT_EQ(item_value(RASTER_KEYS_PAPER_THICKNESS.at_360), 1);
    for (const wchar_t* key : {RASTER_KEYS_CUT_METHOD.at_360, RASTER_KEYS_FEED_OFFSET.at_360,
                               RASTER_KEYS_INK_DENSITY.at_360, RASTER_KEYS_DRYING_DELAY.at_360,
                               RASTER_KEYS_SUCTION.at_360})
        EXPECT_EQ(item_value(key), 0) << win::to_utf8(key);
}

TEST_F(Custom_Settings_Opening, TheColourModeListNeedsAColourDepthOf4Or256)
{
    struct Case {
        std::int32_t depth;
        bool available;
    };
    declare_printer_items();
    set_long(RASTER_KEY_COLOR_CORRECT_MODE, 1);
    // Only depths 256 and 4 give a filled, enabled list; 16 and the negative depths leave it empty
    // and disabled.
    for (const Case c : {Case{256, true}, Case{4, true}, Case{16, false}, Case{-4, false}, Case{-256, false}}) {
        set_res_color_mem(c.depth, 720.0f);
        EXPECT_TRUE(run_dialog({User_Action::click(IDOK)}));
        const win::Window_State& list = control(controls, 1011);
        EXPECT_EQ(list.enabled, c.available) << c.depth;
        if (c.available) {
            ASSERT_EQ(list.rows.size(), 2u);
            EXPECT_EQ(list.rows[0].text, L"Photo-realistic");
            EXPECT_EQ(list.rows[1].text, L"Vivid");
            EXPECT_EQ(list.selection, 1);
        } else {
            EXPECT_TRUE(list.rows.empty()) << c.depth;
        }
        // The colour mode item keeps its value of 1 whether or not the list can show it.
        EXPECT_EQ(item_value(RASTER_KEY_COLOR_CORRECT_MODE), 1) << c.depth;
    }
}

TEST_F(Custom_Settings_Opening, ThePaperTypeDecidesTheCartridgeOptions)
{
    struct Case {
        std::int32_t paper_type, option;
        bool enabled[3];
        int checked;  // the option whose radio is checked, and the option written back
    };
    // When the stored option is not allowed it becomes the paper type's first allowed option. For
    // example, type 4 allows only option 2, so both 1 and -1 turn into 2, and type 7 allows only
    // 0, so 1 turns into 0.
    const Case cases[] = {
        {4, 1, {false, false, true}, 2},
        {5, 0, {false, false, true}, 2},
        {2, 2, {true, true, false}, 0},
        {6, 1, {true, true, false}, 1},
        {7, 1, {true, false, false}, 0},
        {11, 2, {true, false, false}, 0},
        {0, 1, {true, true, true}, 1},
        {3, 2, {true, true, true}, 2},
        {3, 7, {true, true, true}, 0},   // outside 0 to 2: the paper type's first allowed option
        {4, -1, {false, false, true}, 2},
        {12, 1, {true, true, true}, 1},  // paper types outside 0 to 11: no row, every option
        {-3, 2, {true, true, true}, 2},
    };
    declare_printer_items();
    for (const Case& c : cases) {
        set_long(RASTER_KEY_PAPER_KIND, c.paper_type);
        set_long(RASTER_KEY_CARTRIDGE_OPTION, c.option);
        EXPECT_TRUE(run_dialog({User_Action::click(IDOK)}));
        for (int option = 0; option < 3; ++option) {
            const win::Window_State& radio = control(controls, 1037 + option);
            EXPECT_EQ(radio.enabled, c.enabled[option]) << c.paper_type << "/" << c.option << " radio " << option;
            EXPECT_EQ(radio.check, option == c.checked ? BST_CHECKED : BST_UNCHECKED)
                << c.paper_type << "/" << c.option << " radio " << option;
        }
        // Paper types outside 0 to 11 select no row, yet OK writes their paper type back as it
        // was.
        const bool listed = c.paper_type >= 0 && c.paper_type < 12;
        EXPECT_EQ(control(controls, 1002).selection, listed ? c.paper_type : -1);
        EXPECT_EQ(item_value(RASTER_KEY_PAPER_KIND), c.paper_type);
        EXPECT_EQ(item_value(RASTER_KEY_CARTRIDGE_OPTION), c.checked) << c.paper_type << "/" << c.option;
    }
}

TEST_F(Custom_Settings_Opening, ThePaperTypeListHoldsTheTwelvePaperTypes)
{
    // Paper type 9 is stored, so row 9 should be the one selected.
    declare_printer_items(9);
    run_dialog({});
    const win::Window_State& list = control(controls, 1002);
    const wchar_t* const names[] = {L"Basic Paper",         L"Heavy Matte Sheet",   L"Matte Poster Card",
                                    L"Drafting Vellum",     L"Resin Sheet",         L"Adhesive Resin Sheet",
                                    L"Fine Matte Sheet",    L"Gloss Photo Sheet A", L"Satin Photo Sheet A",
                                    L"Gloss Photo Sheet B", L"Satin Photo Sheet B", L"Gloss Film"};
    ASSERT_EQ(list.rows.size(), 12u);
    for (std::size_t row = 0; row < 12; ++row)
        EXPECT_EQ(list.rows[row].text, names[row]);
    EXPECT_EQ(list.selection, 9);
}

// Which controls of the colour conversion are enabled follows the three switches; a list
// whose key is absent stays empty but is enabled all the same.
TEST_F(Custom_Settings_Opening, TheColourConversionGroupFollowsItsSwitches)
{
    struct Case {
        bool change, to_black, row1, row2, row3;
        bool black_enabled, apply_enabled;
        bool lists_enabled[3];
    };
    // Change colour off disables everything but 1001; to black on, with change colour on, disables
    // the apply checks and every list; otherwise each row's lists follow that row's own convert
    // item.
    const Case cases[] = {
        {false, false, true, true, true, false, false, {false, false, false}},
        {true, true, true, true, true, true, false, {false, false, false}},
        {true, false, true, false, true, true, true, {true, false, true}},
        {true, false, false, true, false, true, true, {false, true, false}},
    };
    declare_printer_items();
    // Only rows 2 and 3 get colour keys, and row 1's keys stay absent.
    for (const wchar_t* key : {RASTER_SUBSTITUTION_KEYS[1].compare, RASTER_SUBSTITUTION_KEYS[2].compare,
                               RASTER_SUBSTITUTION_KEYS[1].swap, RASTER_SUBSTITUTION_KEYS[2].swap})
        set_long(key, 0x0000FF);
    for (const Case& c : cases) {
        set_boolean(RASTER_KEY_CHANGE_COLOR, c.change);
        set_boolean(RASTER_KEY_DRAW_TO_BLACK, c.to_black);
        set_boolean(RASTER_SUBSTITUTION_KEYS[0].convert, c.row1);
        set_boolean(RASTER_SUBSTITUTION_KEYS[1].convert, c.row2);
        set_boolean(RASTER_SUBSTITUTION_KEYS[2].convert, c.row3);
        run_dialog({});
        EXPECT_TRUE(control(controls, 1001).enabled);
        EXPECT_EQ(control(controls, 1001).check, c.change ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_EQ(control(controls, 1005).enabled, c.black_enabled);
        const int lists[3][2] = {{1004, 1008}, {1006, 1009}, {1007, 1010}};
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(control(controls, 1021 + k).enabled, c.apply_enabled) << "row " << k;
            EXPECT_EQ(control(controls, lists[k][0]).enabled, c.lists_enabled[k]) << "row " << k;
            EXPECT_EQ(control(controls, lists[k][1]).enabled, c.lists_enabled[k]) << "row " << k;
        }
        // Row 1's colour keys are absent: its lists stay empty.
        EXPECT_TRUE(control(controls, 1004).rows.empty());
        EXPECT_TRUE(control(controls, 1008).rows.empty());
    }
}

// Each of the five checks shows its own item when the dialog opens, with every other item
// off, and OK writes each item from its own check after one check has been clicked.
TEST_F(Custom_Settings_Opening, EachConversionCheckShowsAndWritesItsOwnItem)
{
    struct Case {
        const char* name;
        // RASTER_ChangeColor, RASTER_Draw2Black, RASTER_ConvertColor1, 2, 3, shown by the
        // checks 1001, 1005, 1021, 1022, 1023.
        bool items[5];
        int click;  // an enabled check
        bool written[5];
    };
    // Clicking a check flips only its own item. For example, "none" with a click on 1001 writes
    // change colour on, and "all five" with a click on 1005 writes only to black off.
    const Case cases[] = {
        {"none", {false, false, false, false, false}, 1001, {true, false, false, false, false}},
        {"change colour alone", {true, false, false, false, false}, 1022, {true, false, false, true, false}},
        {"to black alone", {false, true, false, false, false}, 1001, {true, true, false, false, false}},
        {"substitution 1 alone", {false, false, true, false, false}, 1001, {true, false, true, false, false}},
        {"substitution 2 alone", {false, false, false, true, false}, 1001, {true, false, false, true, false}},
        {"substitution 3 alone", {false, false, false, false, true}, 1001, {true, false, false, false, true}},
        {"all five", {true, true, true, true, true}, 1005, {true, false, true, true, true}},
    };
    const wchar_t* const keys[5] = {RASTER_KEY_CHANGE_COLOR, RASTER_KEY_DRAW_TO_BLACK,
                                    RASTER_SUBSTITUTION_KEYS[0].convert, RASTER_SUBSTITUTION_KEYS[1].convert,
                                    RASTER_SUBSTITUTION_KEYS[2].convert};
    const int checks[5] = {1001, 1005, 1021, 1022, 1023};
    declare_printer_items();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 5; ++i)
            set_boolean(keys[i], c.items[i]);
        // Without OK nothing is written, so the checks show the items exactly as they were set.
        EXPECT_FALSE(run_dialog({}));
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(control(controls, checks[i]).check, c.items[i] ? BST_CHECKED : BST_UNCHECKED) << checks[i];

        // A second opening clicks the case's check and presses OK, which writes all five items
        // from their checks.
        EXPECT_TRUE(run_dialog({User_Action::click(c.click), User_Action::click(IDOK)}));
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(control(controls, checks[i]).check, c.written[i] ? BST_CHECKED : BST_UNCHECKED) << checks[i];
            EXPECT_EQ(item_value(keys[i]), c.written[i] ? 1 : 0) << win::to_utf8(keys[i]);
        }
    }
}

}  // namespace
