// The module's dialog templates: every control with its id, kind, text, position, size and
// style, read back through the dialog manager from the module's own resources.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/dialogs.h"

namespace {

// Each kind stands for a window class plus the style bits expect_kind checks; sunken_label,
// default_button and ticked_slider differ from label, button and slider by one bit each
// (SS_SUNKEN, BS_DEFPUSHBUTTON, TBS_AUTOTICKS).
enum class Kind { group_box, check_box, label, sunken_label, colour_combo, list, radio, button, default_button, slider, ticked_slider, edit };

// One table row: a control as the template should create it. Rows are matched to the dialog's
// children by position, not by id, so each table must follow template order exactly.
struct Expected_Control {
    // Many rows share -1 (labels and group boxes), so the id alone cannot tell controls apart;
    // only the row order does.
    int id;
    Kind kind;
    const wchar_t* text;
    // Compared exactly with the reported geometry, so a control moved or resized by one unit
    // fails.
    int x, y, width, height;
    // Checked through a mask, so other bits may be set as well; the default 0 checks nothing.
    // WS_GROUP on the first radio button marks where its group starts.
    DWORD extra_style = 0;  // must also be set
};

// Custom Properties, in template order.
const Expected_Control CUSTOM_PROPERTIES[] = {
    {-1, Kind::group_box, L"Print Color Conversion", 6, 5, 325, 103},
    {1001, Kind::check_box, L"Apply Color Conversion", 65, 15, 85, 10},
    {1005, Kind::check_box, L"Convert all to black", 175, 15, 85, 10},
    {-1, Kind::group_box, L"Substitution", 15, 25, 250, 77},
    {-1, Kind::label, L"Original Screen Color", 60, 35, 70, 10},
    {-1, Kind::label, L"Print Converted Color", 168, 36, 70, 10},
    {1021, Kind::check_box, L"Apply", 20, 48, 33, 10},
    {1004, Kind::colour_combo, L"", 54, 45, 80, 70},
    {-1, Kind::label, L"->", 146, 48, 12, 8},
    {1008, Kind::colour_combo, L"", 164, 46, 80, 70},
    {1022, Kind::check_box, L"Apply", 20, 64, 33, 10},
    {1006, Kind::colour_combo, L"", 54, 62, 80, 70},
    {-1, Kind::label, L"->", 146, 64, 12, 8},
    {1009, Kind::colour_combo, L"", 164, 62, 80, 70},
    {1023, Kind::check_box, L"Apply", 20, 80, 33, 10},
    {1007, Kind::colour_combo, L"", 54, 78, 80, 70},
    {-1, Kind::label, L"->", 146, 82, 12, 8},
    {1010, Kind::colour_combo, L"", 164, 78, 80, 70},
    {-1, Kind::group_box, L"Print settings", 6, 114, 325, 84},
    {1026, Kind::label, L"Paper Type", 21, 128, 38, 8},
    {1002, Kind::list, L"", 62, 126, 167, 153},
    {1036, Kind::group_box, L"Cartridge Option", 15, 145, 300, 47},
    {1037, Kind::radio, L"Photo Black \n+ Light Black", 20, 161, 88, 26, WS_GROUP},
    {1038, Kind::radio, L"Matte Black \n+ Light Black", 110, 161, 90, 26},
    {1039, Kind::radio, L"Matte Black \n+ Matte Black", 204, 161, 106, 26},
    {1028, Kind::check_box, L"Bidirectional Printing", 236, 128, 91, 10},
    {1035, Kind::group_box, L"Mode Settings", 6, 203, 196, 50},
    {1031, Kind::sunken_label, L"Quality Selection; High", 23, 216, 101, 10},
    {1011, Kind::list, L"", 23, 232, 104, 51},
    {1032, Kind::button, L"Paper Config...", 136, 216, 55, 14},
    {1027, Kind::label, L"Gamma", 213, 209, 29, 8},
    {1012, Kind::list, L"", 244, 207, 65, 50},
    {1033, Kind::button, L"Import...", 10, 265, 41, 14},
    {1034, Kind::button, L"Export...", 65, 265, 41, 14},
    {1, Kind::default_button, L"OK", 141, 265, 50, 14},
    {2, Kind::button, L"Cancel", 206, 265, 50, 14},
    {1003, Kind::button, L"Help", 271, 265, 50, 14},
};

// Paper Config, in template order.
const Expected_Control PAPER_CONFIG[] = {
    {-1, Kind::group_box, L"Color Density", 7, 5, 206, 54},
    {1034, Kind::ticked_slider, L"", 50, 15, 95, 27},
    {1036, Kind::edit, L"", 155, 20, 20, 12},
    {-1, Kind::label, L"(%)", 180, 23, 12, 8},
    {-1, Kind::label, L"-50", 53, 46, 12, 8},
    {-1, Kind::label, L"50", 135, 45, 12, 8},
    {-1, Kind::group_box, L"Drying Time Per Head Pass", 7, 64, 206, 54},
    {1038, Kind::slider, L"", 50, 74, 95, 25},
    {1037, Kind::edit, L"", 155, 79, 20, 12},
    {-1, Kind::label, L"(0.1sec.)", 177, 81, 32, 8},
    {-1, Kind::label, L"0", 57, 104, 8, 8},
    {-1, Kind::label, L"50", 135, 104, 11, 8},
    {-1, Kind::group_box, L"Paper Feed Adjustment", 7, 124, 206, 56},
    {1039, Kind::ticked_slider, L"", 50, 134, 95, 27},
    {1035, Kind::edit, L"", 155, 139, 20, 12},
    {-1, Kind::label, L"-70", 53, 166, 12, 8},
    {-1, Kind::label, L"70", 134, 166, 12, 8},
    {-1, Kind::group_box, L"Paper Thickness", 7, 186, 206, 40},
    {1033, Kind::edit, L"", 62, 203, 20, 12},
    {-1, Kind::label, L"(0.1mm)", 87, 205, 38, 8},
    {-1, Kind::group_box, L"Paper Suction", 7, 231, 206, 56},
    {1040, Kind::ticked_slider, L"", 50, 241, 95, 27},
    {-1, Kind::label, L"Standard    -1       -2       -3       -4", 39, 273, 114, 8},
    {-1, Kind::group_box, L"Cut Method", 6, 293, 207, 40},
    {1032, Kind::list, L"", 70, 309, 82, 70, WS_VSCROLL},
    {1031, Kind::button, L"Reset To Defaults", 7, 341, 66, 14},
    {1, Kind::default_button, L"OK", 86, 341, 50, 14},
    {2, Kind::button, L"Cancel", 153, 341, 50, 14},
};

// The class of each kind, and the style bits that tell it apart.
void expect_kind(const win::Window_State& control, Kind kind) {
    const DWORD style = control.style;
    // BS_TYPEMASK keeps only the button type bits, so BS_MULTILINE and other flags do not disturb
    // the comparison with BS_GROUPBOX, BS_AUTOCHECKBOX and so on.
    auto button_type = [&] { return style & BS_TYPEMASK; };
    const bool tab_stop = (style & WS_TABSTOP) != 0;
    switch (kind) {
    case Kind::group_box:
        EXPECT_EQ(control.class_name, WC_BUTTONW);
        EXPECT_EQ(button_type(), BS_GROUPBOX);
        // Group boxes and labels must never be tab stops; push buttons, lists, sliders and edits
        // must be. Check boxes and radio buttons are not checked either way.
        EXPECT_FALSE(tab_stop);
        break;
    case Kind::check_box:
        EXPECT_EQ(control.class_name, WC_BUTTONW);
        EXPECT_EQ(button_type(), BS_AUTOCHECKBOX);
        break;
    case Kind::radio:
        EXPECT_EQ(control.class_name, WC_BUTTONW);
        EXPECT_EQ(button_type(), BS_AUTORADIOBUTTON);
        // The radio texts carry "\n" line breaks, such as "Photo Black \n+ Light Black", which
        // need BS_MULTILINE to show on two lines.
        EXPECT_TRUE(style & BS_MULTILINE);
        break;
    case Kind::label:
    case Kind::sunken_label:
        EXPECT_EQ(control.class_name, WC_STATICW);
        EXPECT_EQ((style & SS_SUNKEN) != 0, kind == Kind::sunken_label);
        EXPECT_FALSE(tab_stop);
        break;
    case Kind::colour_combo:
        EXPECT_EQ(control.class_name, WC_COMBOBOXW);
        // Unlike the other kinds, the colour combo's whole style word is compared, so any bit
        // added or dropped fails.
        EXPECT_EQ(style, 0x50210213u);
        break;
    case Kind::list:
        EXPECT_EQ(control.class_name, WC_COMBOBOXW);
        // CBS_TYPEMASK picks out simple, drop-down or drop-down list; the list must also have both
        // owner-draw flags clear.
        EXPECT_EQ(style & CBS_TYPEMASK, CBS_DROPDOWNLIST);
        EXPECT_FALSE(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE));
        EXPECT_TRUE(tab_stop);
        break;
    case Kind::button:
    case Kind::default_button:
        EXPECT_EQ(control.class_name, WC_BUTTONW);
        // The default button is the only BS_DEFPUSHBUTTON kind; in both tables it is the row with
        // id 1 (OK).
        EXPECT_EQ(button_type(), kind == Kind::default_button ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        EXPECT_TRUE(tab_stop);
        break;
    case Kind::slider:
    case Kind::ticked_slider:
        EXPECT_EQ(control.class_name, TRACKBAR_CLASSW);
        // TBS_AUTOTICKS must be set exactly when the row says ticked_slider, and no slider may be
        // vertical.
        EXPECT_EQ((style & TBS_AUTOTICKS) != 0, kind == Kind::ticked_slider);
        EXPECT_FALSE(style & TBS_VERT);
        EXPECT_TRUE(tab_stop);
        break;
    case Kind::edit:
        EXPECT_EQ(control.class_name, WC_EDITW);
        // Three bits are masked and compared: border and automatic horizontal scrolling must be
        // set, multiline must be clear.
        EXPECT_EQ(style & (WS_BORDER | ES_AUTOHSCROLL | ES_MULTILINE), WS_BORDER | ES_AUTOHSCROLL);
        EXPECT_TRUE(tab_stop);
        break;
    }
    // Checked for every kind after the switch: each control must be a visible child window.
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
}

// One dialog template: its resource id, caption, size and the table of expected controls with its
// length.
struct Template_Case {
    UINT id;
    const wchar_t* caption;
    int width, height;
    const Expected_Control* controls;
    std::size_t count;
};

// Lets gtest print a parameter as "template 101" in failure messages instead of its raw bytes.
void PrintTo(const Template_Case& c, std::ostream* out) { *out << "template " << c.id; }

class Dialog_Templates : public ::testing::TestWithParam<Template_Case> {};

TEST_P(Dialog_Templates, EveryControlAsTheDialogsTableGivesIt) {
    const Template_Case& c = GetParam();
    HMODULE module = GetModuleHandleW(nullptr);  // the test carries the module's resources
    // No parent and no dialog procedure: none of the program's own handlers runs, so what is read
    // back is the template as written.
    HWND dialog = CreateDialogParamW(module, MAKEINTRESOURCEW(c.id), nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    const win::Window_State* state = win::window_state(dialog);
    EXPECT_EQ(state->text, c.caption);
    EXPECT_EQ(state->width, c.width);
    EXPECT_EQ(state->height, c.height);
    EXPECT_EQ(state->font_points, 9);
    EXPECT_EQ(state->font_face, L"MS Sans Serif");
    // The dialog's own style word is compared whole, like the colour combo's.
    EXPECT_EQ(state->style, 0x80C800C0u);

    // Asserted first so that the indexed loop below never runs past either the table or the
    // children.
    ASSERT_EQ(state->children.size(), c.count);
    for (std::size_t i = 0; i < c.count; ++i) {
        const Expected_Control& expected = c.controls[i];
        const win::Window_State* control = win::window_state(state->children[i]);
        // Tags every failure with the row index and id, which is needed because many rows share id
        // -1.
        SCOPED_TRACE(testing::Message() << "control " << i << " (id " << expected.id << ")");
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->control_id, expected.id);
        EXPECT_EQ(control->text, expected.text);
        EXPECT_EQ(control->x, expected.x);
        EXPECT_EQ(control->y, expected.y);
        EXPECT_EQ(control->width, expected.width);
        EXPECT_EQ(control->height, expected.height);
        // Only the bits named in extra_style are required; the kind's own bits are checked by
        // expect_kind.
        EXPECT_EQ(control->style & expected.extra_style, expected.extra_style);
        expect_kind(*control, expected.kind);
    }
    // The dialog is modeless, so it is destroyed here before the next parameter creates its own.
    DestroyWindow(dialog);
}

// Two instances, templates 101 and 133; std::size supplies each count, so a table and its length
// cannot drift apart. The name lambda gives any id other than 101 the name PaperConfig.
INSTANTIATE_TEST_SUITE_P(
    Module, Dialog_Templates,
    ::testing::Values(Template_Case{101, L"ORVEL Custom Properties", 337, 289, CUSTOM_PROPERTIES, std::size(CUSTOM_PROPERTIES)},
                      Template_Case{133, L"Paper Config", 219, 363, PAPER_CONFIG, std::size(PAPER_CONFIG)}),
    [](const auto& info) { return info.param.id == 101 ? std::string("CustomProperties") : std::string("PaperConfig"); });

}  // namespace
