#pragma once

// The owner-drawn colour lists of the Custom Properties dialog: each row a swatch in front of
// a colour name. The lists of the screen colours hold the eight fixed rows of
// ui/color_tables.h, those of the printed colours a ninth row "Other Colors", whose swatch is
// the list's custom colour and whose item data is the colour picked last.

#include "platform/mfc/afxwin.h"
#include "ui/color_tables.h"

class CColorComboBox : public CComboBox {
public:
    explicit CColorComboBox(COLORREF custom_color = RASTER_NO_CUSTOM_COLOR);
    ~CColorComboBox() override;

    // Draws one row: the swatch and the name on the window or button-face colour, the swatch
    // framed in black, and the focus rectangle for the focused row.
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // The swatch colour of "Other Colors" and of any row that is not a fixed colour name. The
    // list is not redrawn.
    void SetCustomColor(COLORREF color);
    COLORREF GetCustomColor() const { return m_crCustomColor; }

    // The fixed row 0 to 7 whose name (strings 3 to 10 of the module, compared exactly) the
    // text is; -1 for any other text.
    static int ColorNameToRow(const CString& text);

private:
    COLORREF m_crCustomColor;
};

// Fills a list of the screen colours with the eight fixed rows and selects the row whose
// stored value is `color`, putting its name into `selected_name`; any other colour selects
// nothing and leaves the name as it was.
void FillColorCombo(CComboBox& combo, COLORREF color, CString* selected_name);

// Fills a list of the printed colours: the eight fixed rows and "Other Colors", whose item data
// is `color`. Selects the fixed row of `color`, or "Other Colors" when it is none of them, and
// puts the selected row's name into `selected_name`.
void FillColorComboWithOther(CComboBox& combo, COLORREF color, CString* selected_name);

// Selects the fixed row whose stored value is `color`; any other colour leaves the selection.
void SelectColorRow(CComboBox& combo, COLORREF color);
