/*
 * Paints one owner-drawn row of a colour list. The text goes first, filling the whole row
 * rectangle opaquely; the square swatch on its left comes next, and the focus rectangle last. The
 * swatch colour comes from RASTER_COLOR_SWATCH_TABLE when the row text is a fixed colour name, and
 * from the list's custom colour otherwise. When ColorSwatchPalette exists, it is selected into the
 * DC for the drawing and the previous palette is restored at the end.
 */
#include "ui/color_combo_box.h"
#include "ui/custom_settings_state.h"

// One row: the name on the window colour (button face when disabled), the swatch before it
// in the row's colour from the swatch palette, framed in black; the focus rectangle around
// the focused row.
void CColorComboBox::DrawItem(LPDRAWITEMSTRUCT item)
{
    // An itemID of -1 means there is no row to draw, so nothing is painted.
    if (item->itemID == static_cast<UINT>(-1) || item->hDC == nullptr)
        return;
    const HDC dc = item->hDC;
    HPALETTE previous_palette = nullptr;
    if (ColorSwatchPalette != nullptr) {
        previous_palette = SelectPalette(dc, static_cast<HPALETTE>(ColorSwatchPalette->GetSafeHandle()), FALSE);
        RealizePalette(dc);
    }
    if (item->itemState & ODS_DISABLED) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    } else {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    }

    CString text;
    GetLBText(static_cast<int>(item->itemID), text);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text, text.GetLength(), &extent);
    const RECT& area = item->rcItem;
    // The swatch is a square whose side is the row height less 2 pixels at the top and 2 at the
    // bottom. For example, a 20-pixel row gives a side of 16, and the text then starts at left + 5
    // + 16.
    const int side = area.bottom - area.top - 4;
    // ETO_OPAQUE fills the whole row with the background colour, so the swatch has to be drawn
    // after the text or it would be painted over.
    ExtTextOutW(dc, area.left + 5 + side, area.top + (area.bottom - area.top - extent.cy) / 2,
                ETO_OPAQUE | ETO_CLIPPED, &area, text, static_cast<UINT>(text.GetLength()), nullptr);

    const int row = ColorNameToRow(text);
    const COLORREF swatch = row < 0 ? m_crCustomColor : RASTER_COLOR_SWATCH_TABLE[row];
    const RECT swatch_area{area.left + 2, area.top + 2, area.left + 2 + side, area.bottom - 2};
    // The high byte of the colour is masked off, then 0x02000000, the palette-relative RGB flag,
    // is set so the swatch is matched against the selected palette.
    const HBRUSH brush = CreateSolidBrush(0x02000000u | (swatch & 0x00FFFFFFu));
    FillRect(dc, &swatch_area, brush);
    FrameRect(dc, &swatch_area, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Only the brush made for this row is deleted; the stock black brush is not.
    DeleteObject(brush);

    if (item->itemState & ODS_FOCUS)
        DrawFocusRect(dc, &area);
    if (ColorSwatchPalette != nullptr)
        SelectPalette(dc, previous_palette, FALSE);
}
