/*
 * Fills the colour lists, selects rows by colour, and maps row text back to a fixed row. Both fill
 * functions rebuild the list from string resources and tag each fixed row with its value from
 * RASTER_COLOR_ROW_VALUES, so selecting by colour is a search of that table through FixedColorRow.
 * The variant with "Other Colors" adds one more named row that carries the given colour as its
 * item data.
 */
#include "ui/color_combo_box.h"

#include "ui/resources/resource.h"

namespace {

// The name of fixed row `row` (strings 3 to 10), or of "Other Colors" for row 8.
CString row_name(int row)
{
    // Row names are consecutive string resources counted from IDS_COLOR_WHITE, so row n is the
    // n-th string after it.
    CString name;
    name.LoadString(IDS_COLOR_WHITE + static_cast<UINT>(row));
    return name;
}

void fill_fixed_rows(CComboBox& combo, bool with_other)
{
    combo.ResetContent();
    // With the extra row the count runs up to RASTER_OTHER_COLOR_ROW inclusive, but item data is
    // set only for the fixed rows, so the caller sets the data of that last row.
    const int rows = with_other ? RASTER_OTHER_COLOR_ROW + 1 : RASTER_FIXED_COLOR_COUNT;
    for (int row = 0; row < rows; ++row)
        combo.AddString(row_name(row));
    for (int row = 0; row < RASTER_FIXED_COLOR_COUNT; ++row)
        combo.SetItemData(row, RASTER_COLOR_ROW_VALUES[row]);
}

}  // namespace

CColorComboBox::CColorComboBox(COLORREF custom_color) : m_crCustomColor(custom_color) {}

CColorComboBox::~CColorComboBox() = default;

void CColorComboBox::SetCustomColor(COLORREF color) { m_crCustomColor = color; }

int CColorComboBox::ColorNameToRow(const CString& text)
{
    for (int row = 0; row < RASTER_FIXED_COLOR_COUNT; ++row) {
        // This is an exact string comparison, so any text that is not one of the fixed rows' names
        // gives -1.
        if (text == row_name(row))
            return row;
    }
    return -1;
}

void FillColorCombo(CComboBox& combo, COLORREF color, CString* selected_name)
{
    fill_fixed_rows(combo, false);
    const int row = FixedColorRow(color);
    // A colour that matches no fixed row leaves both the selection and *selected_name untouched.
    if (row >= 0) {
        *selected_name = row_name(row);
        combo.SetCurSel(row);
    }
}

void FillColorComboWithOther(CComboBox& combo, COLORREF color, CString* selected_name)
{
    fill_fixed_rows(combo, true);
    combo.SetItemData(RASTER_OTHER_COLOR_ROW, color);
    const int fixed = FixedColorRow(color);
    // When the colour is not fixed, the extra row is used instead, so the name written here is
    // always the name of the row this function selects.
    const int row = fixed >= 0 ? fixed : RASTER_OTHER_COLOR_ROW;
    *selected_name = row_name(row);
    combo.SetCurSel(row);
}

void SelectColorRow(CComboBox& combo, COLORREF color)
{
    const int row = FixedColorRow(color);
    if (row >= 0)
        combo.SetCurSel(row);
}
