#include <gtest/gtest.h>

#include <filesystem>

#include "platform/win/gdi.h"
#include "shared/custom_config_keys.h"
#include "ui/tests/custom_settings_fixture.h"

namespace fs = std::filesystem;
using win::User_Action;

namespace {

// "Other Colors" of the first printed colour list with the picker library in a folder of the
// test's choice, found by its bare name beside the program.
class Custom_Settings_Picker : public Custom_Settings_Test {
protected:
    void SetUp() override
    {
        Custom_Settings_Test::SetUp();
        declare_printer_items();
        set_boolean(RASTER_KEY_CHANGE_COLOR, true);
        set_boolean(RASTER_SUBSTITUTION_KEYS[0].convert, true);
        set_long(RASTER_SUBSTITUTION_KEYS[0].compare, 0x00FF00);
        set_long(RASTER_SUBSTITUTION_KEYS[0].swap, 0x0000FF);  // Red: picker index 1
        use_picker(fs::path(HOST_ROOT) / "bin" / "color.dll");
    }
    void TearDown() override
    {
        win::set_program_path(L"");
        Custom_Settings_Test::TearDown();
    }

    // The program's folder holds this library as "color.dll"; none for an empty path.
    void use_picker(const fs::path& library)
    {
        const fs::path folder = m_temp.path / ("program-" + std::to_string(m_programs++));
        fs::create_directories(folder);
        if (!library.empty())
            fs::copy_file(library, folder / "color.dll");
        win::set_program_path((folder / "plothost").wstring());
    }

    int m_programs = 0;
};

TEST_F(Custom_Settings_Picker, APickedIndexColourIsStoredAndShownAsOtherColors)
{
    EXPECT_TRUE(run_dialog({User_Action::select_row(1008, 8), User_Action::pick_color(10),
                            User_Action::select_row(1008, 8), User_Action::pick_color(171), User_Action::click(IDOK)}));
    const auto calls = win::color_picker_calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].current_index, 1);
    EXPECT_EQ(calls[0].color_count, 256);
    EXPECT_EQ(calls[0].first_reserved, 0);
    EXPECT_EQ(calls[0].second_reserved, 0);
    EXPECT_NE(calls[0].device_context, nullptr);
    EXPECT_EQ(calls[1].current_index, 10);  // the colour picked before
    EXPECT_EQ(win::color_picker_preparations(), 1);
    EXPECT_EQ(control(controls, 1008).selection, 8);
    EXPECT_EQ(control(controls, 1008).rows[8].data, 0xFF7F7F);
    EXPECT_EQ(item_value(RASTER_SUBSTITUTION_KEYS[0].swap), 0xFF7F7F);  // index 171
}

// The picked colour becomes the swatch of "Other Colors" at once: Cancel right after the pick,
// before anything reads the controls back, shows it in the dialog's last picture. The lists
// (dialog units 164 across, 46, 62 and 78 down) are 2 pixels a unit across and 1.5 down,
// inside the picture's 3-pixel border under its 18-pixel caption; the shown row lies 3 pixels
// inside the list's frame and is 16 pixels high, so its swatch (2 pixels in, 12 pixels a side,
// framed in black) is filled from x 337 to 346 and for 10 rows from 6 pixels below the list's
// top.
TEST_F(Custom_Settings_Picker, APickedColourIsTheOtherColorsSwatchRightAway)
{
    struct Case {
        int list;
        int swatch_top;  // the first row inside the swatch's frame
    };
    for (const RASTER_Substitution_Keys& keys : RASTER_SUBSTITUTION_KEYS) {
        set_boolean(keys.convert, true);
        set_long(keys.compare, 0x00FF00);
        set_long(keys.swap, 0x0000FF);
    }
    for (const Case c : {Case{1008, 96}, Case{1009, 120}, Case{1010, 144}}) {
        SCOPED_TRACE(c.list);
        win::Bitmap_Pixels picture;
        EXPECT_FALSE(run_dialog({User_Action::select_row(c.list, 8), User_Action::pick_color(10),
                                 User_Action::press(win::Dialog_Key::cancel)},
                                [&picture](HWND dialog) { picture = win::draw_dialog(dialog); }));
        EXPECT_EQ(control(controls, c.list).selection, 8);
        EXPECT_EQ(control(controls, c.list).rows[8].data, 0x0101FF);
        ASSERT_GT(picture.height, c.swatch_top + 10);
        for (int y = c.swatch_top; y < c.swatch_top + 10; ++y)
            for (int x = 337; x < 347; ++x)
                ASSERT_EQ(picture.at(x, y), 0x0101FFu) << x << "," << y;
        EXPECT_EQ(picture.at(336, c.swatch_top), 0x000000u);  // the frame
        EXPECT_EQ(picture.at(347, c.swatch_top + 9), 0x000000u);
    }
}

// A picker that brings no new colour (the same index, 0, or nothing answered) brings the row
// of the colour back; a picked colour that is a fixed row's selects that row.
TEST_F(Custom_Settings_Picker, NoNewColourBringsTheRowBack)
{
    struct Case {
        const char* name;
        std::int32_t color;
        User_Action answer;
        int selected;
        std::int32_t stored;
    };
    const Case cases[] = {
        {"cancelled", 0x0000FF, User_Action::cancel_color_picker(), 1, 0x0000FF},
        {"the same index", 0x0000FF, User_Action::pick_color(1), 1, 0x0000FF},
        {"index 0", 0x0000FF, User_Action::pick_color(0), 1, 0x0000FF},
        {"index 7, White's colour", 0x0000FF, User_Action::pick_color(7), 0, 0x000000},
        {"index 255", 0x0000FF, User_Action::pick_color(255), 8, 0xFCFCFC},
        // Black opens the picker at 7, whose entry is 0x000000: cancelling keeps Black.
        {"Black, cancelled", 0xFFFFFF, User_Action::cancel_color_picker(), 7, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        set_long(RASTER_SUBSTITUTION_KEYS[0].swap, c.color);
        EXPECT_TRUE(run_dialog({User_Action::select_row(1008, 8), c.answer, User_Action::click(IDOK)})) << c.name;
        EXPECT_EQ(control(controls, 1008).selection, c.selected) << c.name;
        EXPECT_EQ(item_value(RASTER_SUBSTITUTION_KEYS[0].swap), c.stored) << c.name;
    }
}

// Without the library, or without its picker, "Other Colors" keeps the colour it carries and
// nothing is reported; without the preparation the picker still runs.
TEST_F(Custom_Settings_Picker, AMissingOrIncompleteLibraryShowsNoPicker)
{
    struct Case {
        const char* name;
        fs::path library;
        std::size_t calls;
        int preparations;
    };
    const Case cases[] = {
        {"missing", fs::path(), 0, 0},
        {"without DoColorDialog", fs::path(COLOR_WITHOUT_DIALOG_PATH), 0, 1},
        {"without InitColorDLL", fs::path(COLOR_WITHOUT_INIT_PATH), 1, 0},
    };
    for (const Case& c : cases) {
        use_picker(c.library);
        std::vector<User_Action> actions{User_Action::select_row(1008, 8)};
        if (c.calls)
            actions.push_back(User_Action::pick_color(10));
        actions.push_back(User_Action::click(IDOK));
        EXPECT_TRUE(run_dialog(actions)) << c.name;
        EXPECT_EQ(win::color_picker_calls().size(), c.calls) << c.name;
        EXPECT_EQ(win::color_picker_preparations(), c.preparations) << c.name;
        EXPECT_TRUE(win::shown_message_boxes().empty()) << c.name;
        EXPECT_EQ(item_value(RASTER_SUBSTITUTION_KEYS[0].swap), c.calls ? 0x0101FF : 0x0000FF) << c.name;
    }
}

}  // namespace
