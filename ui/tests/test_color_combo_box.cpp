/*
 * Tests the colour list helpers on a real combo box attached to a `CColorComboBox`. The fixture
 * makes a popup owner and a child combo with control ID 1008, then reads the list's rows and
 * selection back through `win::window_state`. The screen fill must leave exactly eight fixed rows,
 * and the printed fill a ninth row that carries the given colour. `SelectColorRow` moves the
 * selection only to a fixed row, and `ColorNameToRow` matches names exactly.
 */
#include <gtest/gtest.h>

#include "platform/mfc/afxwin.h"
#include "ui/color_combo_box.h"

namespace {

// A colour list of its own: an owner-drawn drop-down list in a window of the test.
class Color_List : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_owner = CreateWindowExW(0, WC_STATICW, L"owner", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                                  nullptr);
        // The combo is a child of `m_owner`, so destroying the owner in `TearDown` takes the combo
        // with it.
        const HWND list = CreateWindowExW(0, WC_COMBOBOXW, L"", WS_CHILD | 0x50210213u, 0, 0, 160, 140, m_owner,
                                          reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(1008)), nullptr,
                                          nullptr);
        ASSERT_NE(list, nullptr);
        // An `ASSERT` failing in `SetUp` stops the test before its body runs against an unattached
        // wrapper.
        ASSERT_TRUE(combo.Attach(list));
    }
    void TearDown() override
    {
        // Detach first, so the wrapper no longer holds the handle that destroying the owner
        // removes.
        combo.Detach();
        DestroyWindow(m_owner);
    }

    // Reads the rows and selection the platform layer keeps for the attached handle.
    const win::Window_State& state() const { return *win::window_state(combo.m_hWnd); }

    CColorComboBox combo;
    HWND m_owner = nullptr;
};

// Row order of both fills; index 8 exists only in printed lists.
const wchar_t* const NAMES[] = {L"White", L"Red",     L"Yellow", L"Green",       L"Cyan",
                                L"Blue",  L"Magenta", L"Black",  L"Other Colors"};
// The stored value of each fixed row (White and Black the reverse of their swatches).
const LPARAM VALUES[] = {0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0xFF00FF, 0xFFFFFF};

TEST_F(Color_List, TheScreenColoursHoldTheEightFixedRows)
{
    struct Case {
        COLORREF color;
        int selected;
        const wchar_t* name;
    };
    // 0x000000 selects White (row 0) and 0xFFFFFF selects Black (row 7), by stored value. 0x0101FF
    // is one step off Red in two components, so it selects nothing and the name stays as passed
    // in.
    const Case cases[] = {
        {0x0000FF, 1, L"Red"},
        {0x000000, 0, L"White"},
        {0xFFFFFF, 7, L"Black"},
        {0x123456, -1, L"unchanged"},
        {0x0101FF, -1, L"unchanged"},
    };
    for (const Case& c : cases) {
        CString name = L"unchanged";
        // A stale row before every fill: the count of 8 then proves the fill clears earlier rows,
        // including those of the previous case.
        combo.AddString(L"left from before");
        FillColorCombo(combo, c.color, &name);
        ASSERT_EQ(state().rows.size(), 8u) << std::hex << c.color;
        for (int row = 0; row < 8; ++row) {
            EXPECT_EQ(state().rows[row].text, NAMES[row]);
            EXPECT_EQ(state().rows[row].data, VALUES[row]) << row;
        }
        EXPECT_EQ(state().selection, c.selected) << std::hex << c.color;
        EXPECT_EQ(std::wstring(name), c.name) << std::hex << c.color;
    }
}

TEST_F(Color_List, ThePrintedColoursAddOtherColorsCarryingTheColour)
{
    struct Case {
        COLORREF color;
        int selected;
        const wchar_t* name;
    };
    const Case cases[] = {
        {0x123456, 8, L"Other Colors"},
        {0x0101FF, 8, L"Other Colors"},
        {0x0000FF, 1, L"Red"},
        {0xFF0000, 5, L"Blue"},
    };
    for (const Case& c : cases) {
        CString name = L"unchanged";
        FillColorComboWithOther(combo, c.color, &name);
        ASSERT_EQ(state().rows.size(), 9u);
        for (int row = 0; row < 9; ++row)
            EXPECT_EQ(state().rows[row].text, NAMES[row]);
        for (int row = 0; row < 8; ++row)
            EXPECT_EQ(state().rows[row].data, VALUES[row]) << row;
        // Row 8 carries the passed colour even when a fixed row is selected, as with Red or Blue.
        EXPECT_EQ(state().rows[8].data, static_cast<LPARAM>(c.color));
        EXPECT_EQ(state().selection, c.selected) << std::hex << c.color;
        EXPECT_EQ(std::wstring(name), c.name) << std::hex << c.color;
    }
}

TEST_F(Color_List, SelectColorRowFindsOnlyTheFixedColours)
{
    CString name;
    FillColorComboWithOther(combo, 0x123456, &name);
    combo.SetCurSel(3);
    // 0x123456 matches no fixed row, so selection stays at 3, although row 8 carries that very
    // colour.
    SelectColorRow(combo, 0x123456);
    EXPECT_EQ(state().selection, 3);
    SelectColorRow(combo, 0xFFFF00);
    EXPECT_EQ(state().selection, 4);
    SelectColorRow(combo, 0x000000);
    EXPECT_EQ(state().selection, 0);
}

TEST(Color_Names, NameTheFixedRowsExactly)
{
    struct Case {
        const wchar_t* text;
        int row;
    };
    // Lower case, a trailing space, the empty string and "Other Colors" all give -1.
    const Case cases[] = {
        {L"White", 0}, {L"Red", 1},   {L"Yellow", 2},       {L"Green", 3}, {L"Cyan", 4},      {L"Blue", 5},
        {L"Magenta", 6}, {L"Black", 7}, {L"Other Colors", -1}, {L"black", -1}, {L"Blue ", -1}, {L"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CColorComboBox::ColorNameToRow(c.text), c.row) << win::to_utf8(c.text);
}

}  // namespace
