#include <gtest/gtest.h>

#include <array>

#include "shared/custom_config_keys.h"
#include "ui/custom_settings_dialog.h"
#include "ui/tests/custom_settings_fixture.h"

using win::User_Action;

namespace {

// The dialog with its colour rows as they stood when it closed.
class Probe_Dialog : public CDlgCustomSettings {
public:
    using CDlgCustomSettings::CDlgCustomSettings;

    std::array<COLORREF, ColorRowCount> custom_colors{};
    std::array<COLORREF, ColorRowCount> row_colors{};
    std::array<COLORREF, ColorRowCount> saved_colors{};

protected:
    void OnOK() override
    {
        keep_rows();
        CDlgCustomSettings::OnOK();
    }
    void OnCancel() override
    {
        keep_rows();
        CDlgCustomSettings::OnCancel();
    }

private:
    void keep_rows()
    {
        for (int row = 0; row < ColorRowCount; ++row) {
            custom_colors[row] = m_cbColor[row].GetCustomColor();
            row_colors[row] = m_crRowColor[row];
            saved_colors[row] = m_crSavedCustomColor[row];
        }
    }
};

class Custom_Settings_Colors : public Custom_Settings_Test {
protected:
    void SetUp() override
    {
        Custom_Settings_Test::SetUp();
        declare_printer_items();
        set_boolean(RASTER_KEY_CHANGE_COLOR, true);
        for (const RASTER_Substitution_Keys& keys : RASTER_SUBSTITUTION_KEYS) {
            set_boolean(keys.convert, true);
            set_long(keys.compare, 0x0000FF);
            set_long(keys.swap, 0x0000FF);
        }
    }

    INT_PTR run_probe(Probe_Dialog& dialog, const std::vector<User_Action>& actions)
    {
        win::reset_user_actions();
        win::queue_actions(actions);
        return dialog.DoModal();
    }
};

// Each screen colour list holds the eight fixed colours; each printed colour list holds
// "Other Colors" as well.
TEST_F(Custom_Settings_Colors, ScreenListsHoldEightRowsAndPrintedListsNine)
{
    run_dialog({});
    for (const int id : {1004, 1006, 1007})
        EXPECT_EQ(control(controls, id).rows.size(), 8u) << id;
    for (const int id : {1008, 1009, 1010}) {
        ASSERT_EQ(control(controls, id).rows.size(), 9u) << id;
        EXPECT_EQ(control(controls, id).rows[8].text, L"Other Colors") << id;
    }
}

// A stored printed colour that the picker can give shows as the "Other Colors" swatch; one
// in no table leaves the swatch unset.
TEST_F(Custom_Settings_Colors, StoredIndexColoursShowAsTheOtherColorsSwatch)
{
    set_long(RASTER_SUBSTITUTION_KEYS[0].swap, 0x0101FF);  // index colour 10
    set_long(RASTER_SUBSTITUTION_KEYS[1].swap, 0x123456);  // in no table
    set_long(RASTER_SUBSTITUTION_KEYS[2].swap, 0xFEFEFE);  // index colour 8
    Probe_Dialog dialog(m_definition, nullptr);
    EXPECT_EQ(run_probe(dialog, {User_Action::click(IDOK)}), IDOK);
    EXPECT_EQ(dialog.custom_colors[3], 0x0101FFu);
    EXPECT_EQ(dialog.custom_colors[4], 0xFFFFFFFFu);
    EXPECT_EQ(dialog.custom_colors[5], 0xFEFEFEu);
    EXPECT_EQ(dialog.custom_colors[0], 0xFFFFFFFFu);
    EXPECT_EQ(item_value(RASTER_SUBSTITUTION_KEYS[0].swap), 0x0101FF);
    EXPECT_EQ(item_value(RASTER_SUBSTITUTION_KEYS[1].swap), 0x123456);
    for (COLORREF saved : dialog.saved_colors)
        EXPECT_EQ(saved, 0xFFFFFFFFu);
}

// Closing a list takes its selected row's colour; a printed list's "Other Colors" row then
// carries that colour, so the picker would open at it.
TEST_F(Custom_Settings_Colors, ClosingAListTakesItsColour)
{
    Probe_Dialog dialog(m_definition, nullptr);
    EXPECT_EQ(run_probe(dialog, {User_Action::select_row(1004, 6), User_Action::select_row(1009, 2),
                                 User_Action::select_row(1010, 7), User_Action::close_up(1008),
                                 User_Action::click(IDOK)}),
              IDOK);
    EXPECT_EQ(dialog.row_colors[0], 0xFF00FFu);
    EXPECT_EQ(dialog.row_colors[4], 0x00FFFFu);
    EXPECT_EQ(dialog.row_colors[5], 0xFFFFFFu);
    EXPECT_EQ(dialog.row_colors[3], 0x0000FFu);
    EXPECT_EQ(item_value(RASTER_SUBSTITUTION_KEYS[0].compare), 0xFF00FF);
    EXPECT_EQ(item_value(RASTER_SUBSTITUTION_KEYS[1].swap), 0x00FFFF);
    EXPECT_EQ(item_value(RASTER_SUBSTITUTION_KEYS[2].swap), 0xFFFFFF);
    EXPECT_EQ(item_value(RASTER_SUBSTITUTION_KEYS[0].swap), 0x0000FF);
}

}  // namespace
