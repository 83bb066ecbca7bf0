// The control classes' own parts.

#include "platform/mfc/afxwin.h"

// A negative length marks a row that does not exist, and the text is then emptied. Otherwise the
// string is sized to the length, filled by the pointer overload, and ReleaseBuffer trims it back
// to exactly that length.
void CComboBox::GetLBText(int row, CString& text) const {
    const int length = GetLBTextLen(row);
    if (length < 0) {
        text.Empty();
        return;
    }
    GetLBText(row, text.GetBufferSetLength(length));
    text.ReleaseBuffer(length);
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}

void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

// Only draw and measure messages that carry a structure are handled. The result is set to TRUE and
// TRUE is returned; any other message returns FALSE so it is not treated as handled.
BOOL CComboBox::OnChildNotify(UINT message, WPARAM, LPARAM lparam, LRESULT* result) {
    if (message == WM_DRAWITEM && lparam) {
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lparam));
    } else if (message == WM_MEASUREITEM && lparam) {
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lparam));
    } else {
        return FALSE;
    }
    if (result)
        *result = TRUE;
    return TRUE;
}

void CEdit::SetSel(int start, int end, BOOL no_scroll) {
    SendMessageW(EM_SETSEL, static_cast<WPARAM>(start), end);
    // The caret is scrolled into view unless the caller passes no_scroll.
    if (!no_scroll)
        SendMessageW(EM_SCROLLCARET);
}

void CEdit::GetSel(int& start, int& end) const {
    DWORD first = 0, last = 0;
    SendMessageW(EM_GETSEL, reinterpret_cast<WPARAM>(&first), reinterpret_cast<LPARAM>(&last));
    start = static_cast<int>(first);
    end = static_cast<int>(last);
}

// The minimum is set without a redraw, and the caller's redraw flag goes only with the maximum, so
// there is at most one repaint.
void CSliderCtrl::SetRange(int minimum, int maximum, BOOL redraw) {
    SendMessageW(TBM_SETRANGEMIN, FALSE, minimum);
    SendMessageW(TBM_SETRANGEMAX, static_cast<WPARAM>(redraw), maximum);
}
