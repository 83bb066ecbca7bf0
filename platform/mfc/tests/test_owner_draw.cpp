// Owner-drawn combo boxes: the dialog passes WM_DRAWITEM on to the combo box's object,
// which draws with the library's device context, brushes and palettes.

#include <gtest/gtest.h>

#include "platform/mfc/afxwin.h"
#include "platform/win/user_actions.h"

namespace {

constexpr UINT OWNER_DRAWN_DIALOG = 301;
constexpr int LIST = 14;

// Draws a row as a swatch of its item data's colour before its text.
class CSwatchComboBox : public CComboBox {
public:
    int draws = 0;
    UINT last_state = 0;
    void DrawItem(LPDRAWITEMSTRUCT draw) override {
        ++draws;
        last_state = draw->itemState;
        if (static_cast<int>(draw->itemID) < 0)
            return;
        CDC* dc = CDC::FromHandle(draw->hDC);
        const bool disabled = draw->itemState & ODS_DISABLED;
        dc->SetTextColor(GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
        dc->SetBkColor(GetSysColor(disabled ? COLOR_BTNFACE : COLOR_WINDOW));
        CString text;
        GetLBText(static_cast<int>(draw->itemID), text);
        CRect item(draw->rcItem);
        const int side = item.Height() - 4;
        dc->ExtTextOut(item.left + 5 + side, item.top, ETO_OPAQUE | ETO_CLIPPED, &item, text);
        CRect swatch(item.left + 2, item.top + 2, item.left + 2 + side, item.bottom - 2);
        CBrush brush(0x02000000u | (static_cast<COLORREF>(draw->itemData) & 0xFFFFFF));
        dc->FillRect(&swatch, &brush);
        dc->FrameRect(&swatch, CBrush::FromHandle(static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    }
};

class COwnerDrawnDialog : public CDialog {
public:
    COwnerDrawnDialog() : CDialog(OWNER_DRAWN_DIALOG) {}
    CSwatchComboBox m_colors;

protected:
    void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, LIST, m_colors); }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_colors.AddString(L"Red");
        m_colors.SetItemData(0, 0x0000FF);
        m_colors.AddString(L"Blue");
        m_colors.SetItemData(1, 0xFF0000);
        return TRUE;
    }
};

// The pixels of one row drawn through the dialog, in a 60 x 16 bitmap.
win::Bitmap_Pixels draw_row(HWND dialog, int row, UINT state) {
    CDC canvas;
    canvas.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&canvas, 60, 16);
    CBitmap* previous = canvas.SelectObject(&bitmap);
    DRAWITEMSTRUCT draw{ODT_COMBOBOX, LIST, static_cast<UINT>(row), ODA_DRAWENTIRE, state, GetDlgItem(dialog, LIST),
                        canvas.m_hDC, RECT{0, 0, 60, 16},
                        static_cast<ULONG_PTR>(SendDlgItemMessageW(dialog, LIST, CB_GETITEMDATA, static_cast<WPARAM>(row), 0))};
    SendMessageW(dialog, WM_DRAWITEM, LIST, reinterpret_cast<LPARAM>(&draw));
    canvas.SelectObject(previous);
    return win::bitmap_pixels(bitmap);
}

TEST(Owner_Draw, TheComboBoxObjectDrawsItsRowsThroughTheDialog) {
    win::reset_user_actions();
    const std::size_t objects_before = win::gdi_objects_in_use();
    COwnerDrawnDialog dialog;
    win::Bitmap_Pixels enabled, disabled;
    win::set_dialog_closing_hook([&](HWND window) {
        enabled = draw_row(window, 1, 0);
        disabled = draw_row(window, 0, ODS_DISABLED);
    });
    win::queue_actions({win::User_Action::select_row(LIST, 1), win::User_Action::press(win::Dialog_Key::ok)});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    win::set_dialog_closing_hook(nullptr);

    // Painting the dialog had the combo box draw its shown row as the selection field.
    EXPECT_GT(dialog.m_colors.draws, 2);
    ASSERT_EQ(enabled.width, 60);
    // Swatch from (2, 2) to (14, 14), framed in black; text on the window colour.
    EXPECT_EQ(enabled.at(2, 2), 0x000000u);
    EXPECT_EQ(enabled.at(5, 5), 0xFF0000u);
    EXPECT_EQ(enabled.at(59, 15), 0xFFFFFFu);
    EXPECT_EQ(disabled.at(5, 5), 0x0000FFu);   // the swatch keeps its colour
    EXPECT_EQ(disabled.at(59, 15), 0xC0C0C0u);  // button face behind grey text
    EXPECT_EQ(dialog.m_colors.m_hWnd, nullptr);
    EXPECT_EQ(win::gdi_objects_in_use(), objects_before);
    win::reset_user_actions();
}

}  // namespace
