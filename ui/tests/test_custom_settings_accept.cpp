#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shared/custom_config_keys.h"
#include "ui/custom_settings_state.h"
#include "ui/tests/custom_settings_fixture.h"
#include "ui/tests/definition_text_test_support.h"

namespace fs = std::filesystem;
using win::User_Action;

namespace {

std::string golden(const char* name) { return GoldenFormText(name); }

// The eight per-resolution keys in the order of the file's value elements.
struct Value_Keys {
    const RASTER_Advanced_Keys* keys[8];
};
constexpr Value_Keys VALUE_KEYS = {{&RASTER_KEYS_GAMMA, &RASTER_KEYS_BIDIRECTIONAL, &RASTER_KEYS_INK_DENSITY,
                                    &RASTER_KEYS_DRYING_DELAY, &RASTER_KEYS_FEED_OFFSET, &RASTER_KEYS_SUCTION,
                                    &RASTER_KEYS_CUT_METHOD, &RASTER_KEYS_PAPER_THICKNESS}};

class Custom_Settings_Accept : public Custom_Settings_Test {
protected:
    void set_values(bool at_360, const RASTER_Paper_Settings& values)
    {
        const std::int32_t fields[8] = {values.gamma,      values.bothway, values.inkdensity, values.delaytime,
                                        values.feedoffset, values.vacuum,  values.adjustmode, values.paperthick};
        for (int i = 0; i < 8; ++i)
            set_long(at_360 ? VALUE_KEYS.keys[i]->at_360 : VALUE_KEYS.keys[i]->at_720, fields[i]);
    }
    RASTER_Paper_Settings values(bool at_360) const
    {
        std::int32_t fields[8];
        for (int i = 0; i < 8; ++i)
            fields[i] = item_value(at_360 ? VALUE_KEYS.keys[i]->at_360 : VALUE_KEYS.keys[i]->at_720).value_or(-999);
        return {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], fields[7]};
    }
};

// OK writes the shown resolution's items from the dialog and the other resolution's from the
// definitions of the same paper type and cartridge option.
TEST_F(Custom_Settings_Accept, WritesBothResolutions)
{
    struct Case {
        float dpi;
        bool shown_is_360;
    };
    // 600 dpi shows, writes and keeps the 720 set.
    // Heavy matte sheet (1) with the second cartridge option, as the default table holds it.
    const RASTER_Paper_Settings heavy_matte_360 = {1, 1, 0, 0, 0, 0, 0, 2};
    const RASTER_Paper_Settings heavy_matte_720 = {1, 0, 0, 0, 0, 0, 0, 2};
    const RASTER_Paper_Settings shown = {2, 0, -12, 7, 33, 3, 1, 9};
    for (const Case c : {Case{360.0f, true}, Case{720.0f, false}, Case{600.0f, false}}) {
        declare_printer_items(1, 1);
        fs::remove(m_temp.path / "orvel4850.px_");
        set_res_color_mem(256, c.dpi);
        set_values(c.shown_is_360, shown);
        set_values(!c.shown_is_360, {0, 0, 0, 0, 0, 0, 0, 0});
        EXPECT_TRUE(run_dialog({User_Action::click(IDOK)}));
        EXPECT_EQ(values(c.shown_is_360), shown) << c.dpi;
        EXPECT_EQ(values(!c.shown_is_360), c.shown_is_360 ? heavy_matte_720 : heavy_matte_360) << c.dpi;
        EXPECT_EQ(item_value(RASTER_KEY_PAPER_KIND), 1);
        EXPECT_EQ(item_value(RASTER_KEY_CARTRIDGE_OPTION), 1);
        EXPECT_EQ(ExportAllowed, 1);
        // The shown values reached the file too.
        EXPECT_EQ(ReadAllValues(working_file())[(1 * 2 + (c.shown_is_360 ? 0 : 1)) * 3 + 1], shown);
    }
}

// The other resolution takes what the definitions hold, not the defaults of the table.
TEST_F(Custom_Settings_Accept, TheOtherResolutionComesFromTheWorkingFile)
{
    declare_printer_items(0, 0);
    set_res_color_mem(256, 360.0f);
    // Basic paper, 720 dpi, first option: the fourth block of the file.
    write_working_file(ReplaceNth(ReplaceNth(golden("default-form.px_"), "<gamma>1</gamma>", "<gamma>2</gamma>", 3),
                                  "<inkdensity>0</inkdensity>", "<inkdensity>12</inkdensity>", 3));
    EXPECT_TRUE(run_dialog({User_Action::click(IDOK)}));
    EXPECT_EQ(values(false), (RASTER_Paper_Settings{2, 0, 12, 0, -17, 0, 0, 1}));
}

// OK without a change writes the whole file again in the accepting form.
TEST_F(Custom_Settings_Accept, RewritesTheFileInTheAcceptingForm)
{
    declare_printer_items(0, 0);
    set_res_color_mem(256, 720.0f);
    set_values(false, {1, 0, 0, 0, -17, 0, 0, 1});
    write_working_file(golden("default-form.px_"));
    EXPECT_TRUE(run_dialog({User_Action::click(IDOK)}));
    EXPECT_EQ(working_file(), golden("accepting-form.px_"));
}

// The colours are the item data of the selected rows; a list without a selected row (a stored
// screen colour that is none of the eight) keeps the stored colour. The Boolean items carry
// the checks also where the checks are disabled.
TEST_F(Custom_Settings_Accept, WritesTheColoursAndChecksAsTheyStand)
{
    declare_printer_items();
    set_boolean(RASTER_KEY_CHANGE_COLOR, false);
    set_boolean(RASTER_KEY_DRAW_TO_BLACK, true);
    set_boolean(RASTER_SUBSTITUTION_KEYS[0].convert, true);
    set_boolean(RASTER_SUBSTITUTION_KEYS[1].convert, false);
    set_long(RASTER_SUBSTITUTION_KEYS[0].compare, 0x123456);  // no fixed row: nothing selected
    set_long(RASTER_SUBSTITUTION_KEYS[0].swap, 0x123456);     // "Other Colors"
    set_long(RASTER_SUBSTITUTION_KEYS[1].compare, 0x000000);  // White
    set_long(RASTER_SUBSTITUTION_KEYS[1].swap, 0xFFFFFF);     // Black
    set_long(RASTER_KEY_DEVICE_ID, 1);
    EXPECT_TRUE(run_dialog({User_Action::click(IDOK)}));
    EXPECT_EQ(control(controls, 1004).selection, -1);
    EXPECT_EQ(control(controls, 1004).rows.size(), 8u);
    EXPECT_EQ(item_value(RASTER_SUBSTITUTION_KEYS[0].compare), 0x123456);
    EXPECT_EQ(item_value(RASTER_SUBSTITUTION_KEYS[0].swap), 0x123456);
    EXPECT_EQ(item_value(RASTER_SUBSTITUTION_KEYS[1].compare), 0x000000);
    EXPECT_EQ(item_value(RASTER_SUBSTITUTION_KEYS[1].swap), 0xFFFFFF);
    EXPECT_EQ(item_value(RASTER_SUBSTITUTION_KEYS[2].compare), std::nullopt);
    EXPECT_EQ(item_value(RASTER_KEY_CHANGE_COLOR), 0);
    EXPECT_EQ(item_value(RASTER_KEY_DRAW_TO_BLACK), 1);
    EXPECT_EQ(item_value(RASTER_SUBSTITUTION_KEYS[0].convert), 1);
    EXPECT_EQ(item_value(RASTER_SUBSTITUTION_KEYS[1].convert), 0);
    EXPECT_EQ(item_value(RASTER_SUBSTITUTION_KEYS[2].convert), std::nullopt);
    EXPECT_EQ(item_value(RASTER_KEY_DEVICE_ID), 1);
}

// Cancel writes nothing; the configuration keeps its items (the dialog holds and releases
// them, which the fixture's balance checks).
TEST_F(Custom_Settings_Accept, CancelWritesNothing)
{
    declare_printer_items(3, 2);
    set_long(RASTER_SUBSTITUTION_KEYS[0].swap, 0x00FF00);
    EXPECT_FALSE(run_dialog({User_Action::select_row(1002, 5), User_Action::press(win::Dialog_Key::cancel)}));
    EXPECT_EQ(item_value(RASTER_KEY_PAPER_KIND), 3);
    EXPECT_EQ(item_value(RASTER_KEY_CARTRIDGE_OPTION), 2);
    EXPECT_EQ(item_value(RASTER_SUBSTITUTION_KEYS[0].swap), 0x00FF00);
    EXPECT_EQ(values(false), (RASTER_Paper_Settings{0, 0, 0, 0, 0, 0, 0, 0}));
}

// A paper type that the configuration held from elsewhere selects no section: the shown
// values are written to the shown resolution only, and the other resolution's items keep what
// they held. (An unknown cartridge option is brought into the paper's set when the dialog
// opens, so it always selects a block.)
TEST_F(Custom_Settings_Accept, WithoutASectionTheOtherResolutionKeepsItsItems)
{
    struct Case {
        const char* name;
        std::int32_t paper_type;
        std::int32_t cartridge_option;
    };
    const RASTER_Paper_Settings shown = {1, 0, -5, 4, 3, 2, 1, 6};
    const RASTER_Paper_Settings held_360 = {2, 1, 7, 8, 0, 1, 2, 3};
    for (const Case c : {Case{"paper type 15", 15, 0}, Case{"paper type 12", 12, 2}, Case{"paper type -1", -1, 1}}) {
        declare_printer_items(c.paper_type, c.cartridge_option);
        set_res_color_mem(256, 720.0f);
        set_values(false, shown);
        set_values(true, held_360);
        EXPECT_TRUE(run_dialog({User_Action::click(IDOK)})) << c.name;
        EXPECT_EQ(values(false), shown) << c.name;
        EXPECT_EQ(values(true), held_360) << c.name;
    }
}

}  // namespace
