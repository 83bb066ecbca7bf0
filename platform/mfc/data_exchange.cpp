// Data exchange between a dialog's members and its controls.

#include <cerrno>
#include <climits>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "platform/mfc/afx_internal.h"
#include "platform/mfc/afxwin.h"
#include "platform/win/user_actions.h"

namespace {

// The library's own messages.
constexpr const wchar_t* STRING_SIZE_PROMPT = L"Enter no more than %d characters.";
constexpr const wchar_t* INTEGER_PROMPT = L"Please enter an integer.";
constexpr const wchar_t* RANGE_PROMPT = L"Please enter an integer between %d and %d.";

// Compares the window's class name against both the constant and the lower-case spelling.
bool is_edit(HWND window) {
    const win::Window_State* state = win::window_state(window);
    return state && (state->class_name == WC_EDITW || state->class_name == L"edit");
}

// The radio buttons of the group that starts with `first`, in order.
std::vector<HWND> radio_group(HWND dialog, HWND first) {
    std::vector<HWND> group;
    const win::Window_State* parent = win::window_state(dialog);
    if (!parent)
        return group;
    // Children are walked in order. The group starts at first and ends at the next child with
    // WS_GROUP, and non-radio children inside it are skipped without ending it. If first is never
    // found, the result is empty.
    bool inside = false;
    for (HWND child : parent->children) {
        const win::Window_State* state = win::window_state(child);
        if (!state)
            continue;
        if (child == first)
            inside = true;
        else if (inside && (state->style & WS_GROUP))
            break;
        if (inside && state->class_name == WC_BUTTONW &&
            ((state->style & BS_TYPEMASK) == BS_RADIOBUTTON || (state->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON))
            group.push_back(child);
    }
    return group;
}

// Whitespace before and after the number is allowed; anything else rejects the text. For example "
// 42 " gives 42, while "42x" and "" fail. The range check matters where long is wider than int.
bool read_integer(const CString& text, int& value) {
    const wchar_t* p = text;
    while (std::iswspace(*p))
        ++p;
    wchar_t* end = nullptr;
    // wcstol only sets errno on overflow, so it is cleared first to tell a fresh overflow from a
    // stale value.
    errno = 0;
    const long parsed = std::wcstol(p, &end, 10);
    if (end == p || errno != 0 || parsed < INT_MIN || parsed > INT_MAX)
        return false;
    while (std::iswspace(*end))
        ++end;
    if (*end)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

}  // namespace

// The dialog is recorded as locked out while the exchange runs, and the previous value is restored
// afterwards, so nested calls unwind correctly. A failed check or a missing control both end with
// FALSE; a missing control is also logged with the id PrepareCtrl last recorded.
BOOL CWnd::UpdateData(BOOL save_and_validate) {
    CDataExchange exchange(this, save_and_validate);
    const HWND previous = afx_detail::lock_out_notifications(m_hWnd);
    BOOL ok = FALSE;
    try {
        DoDataExchange(&exchange);
        ok = TRUE;
    } catch (const CUserException&) {
        // A check failed; the user has been told.
    } catch (const CNotSupportedException&) {
        win::log_event(L"data exchange: the dialog has no control " + std::to_wstring(exchange.m_idLastControl));
    }
    afx_detail::restore_lockout(previous);
    return ok;
}

void CWnd::DoDataExchange(CDataExchange*) {}

// The id is recorded before the null check, so Fail and the log in UpdateData can name the control
// even when it is missing.
HWND CDataExchange::PrepareCtrl(int id) {
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    m_idLastControl = id;
    m_bEditLastControl = FALSE;
    if (!control)
        throw CNotSupportedException();
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND control = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return control;
}

// Focus is moved back to the offending control only when saving, with all of its text selected if
// it is an edit. Fail throws in every case.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_idLastControl != 0) {
        HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl);
        ::SetFocus(control);
        if (m_bEditLastControl)
            ::SendMessageW(control, EM_SETSEL, 0, -1);
    }
    throw CUserException();
}

// The control is rewritten only when its text differs, so a control whose text is unchanged is
// left alone.
void AfxSetWindowText(HWND window, LPCWSTR text) {
    const std::wstring wanted = text ? text : L"";
    const int length = GetWindowTextLengthW(window);
    std::vector<wchar_t> current(static_cast<std::size_t>(length) + 1);
    GetWindowTextW(window, current.data(), length + 1);
    if (wanted != current.data())
        SetWindowTextW(window, wanted.c_str());
}

void DDX_Check(CDataExchange* exchange, int id, int& value) {
    HWND control = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate) {
        value = static_cast<int>(SendMessageW(control, BM_GETCHECK, 0, 0));
        return;
    }
    // Any value other than 0, 1 or 2 is reset to 0, and that reset is written back to the member.
    if (value < 0 || value > 2)
        value = 0;
    SendMessageW(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* exchange, int id, int& value) {
    HWND first = exchange->PrepareCtrl(id);
    const std::vector<HWND> group = radio_group(exchange->m_pDlgWnd->m_hWnd, first);
    // When saving, the value is -1 if no button is checked, and the last checked button wins if
    // several are. When loading, a value outside the group unchecks every button.
    if (exchange->m_bSaveAndValidate)
        value = -1;
    for (std::size_t i = 0; i < group.size(); ++i) {
        if (exchange->m_bSaveAndValidate) {
            if (SendMessageW(group[i], BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = static_cast<int>(i);
        } else {
            SendMessageW(group[i], BM_SETCHECK, static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

void DDX_Text(CDataExchange* exchange, int id, CString& value) {
    HWND control = exchange->PrepareEditCtrl(id);
    if (exchange->m_bSaveAndValidate)
        CWnd::FromHandle(control)->GetWindowTextW(value);
    else
        AfxSetWindowText(control, value);
}

void DDX_Text(CDataExchange* exchange, int id, int& value) {
    HWND control = exchange->PrepareEditCtrl(id);
    if (exchange->m_bSaveAndValidate) {
        CString text;
        CWnd::FromHandle(control)->GetWindowTextW(text);
        // read_integer writes only on success, so the member keeps its old value when Fail throws.
        if (!read_integer(text, value)) {
            AfxMessageBox(INTEGER_PROMPT, MB_ICONEXCLAMATION);
            exchange->Fail();
        }
        return;
    }
    CString text;
    text.Format(L"%d", value);
    AfxSetWindowText(control, text);
}

void DDX_CBString(CDataExchange* exchange, int id, CString& value) {
    HWND control = exchange->PrepareCtrl(id);
    if (exchange->m_bSaveAndValidate) {
        CWnd::FromHandle(control)->GetWindowTextW(value);
        return;
    }
    // An index of -1 searches the whole list for the first item that starts with the value.
    if (SendMessageW(control, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(value))) ==
        CB_ERR)
        AfxSetWindowText(control, value);  // only a combo box with an edit field takes it
}

void DDX_CBIndex(CDataExchange* exchange, int id, int& index) {
    HWND control = exchange->PrepareCtrl(id);
    // When saving, the index is CB_ERR if nothing is selected.
    if (exchange->m_bSaveAndValidate)
        index = static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0));
    else
        SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_Control(CDataExchange* exchange, int id, CWnd& control) {
    // A control that is already attached is skipped, so repeated exchanges do not subclass it
    // twice.
    if (control.m_hWnd)
        return;
    HWND window = exchange->PrepareCtrl(id);
    if (!control.SubclassWindow(window))
        throw CNotSupportedException();
}

// Relies on the DDX call just before it for the same control. Saving fails when the value is too
// long, and both directions then cap an edit control's input at count.
void DDV_MaxChars(CDataExchange* exchange, const CString& value, int count) {
    if (exchange->m_bSaveAndValidate && value.GetLength() > count) {
        AfxMessageBox(AfxFormatString(STRING_SIZE_PROMPT, count), MB_ICONEXCLAMATION);
        exchange->Fail();
    }
    if (exchange->m_idLastControl != 0 && exchange->m_bEditLastControl) {
        HWND control = ::GetDlgItem(exchange->m_pDlgWnd->m_hWnd, exchange->m_idLastControl);
        if (is_edit(control))
            SendMessageW(control, EM_LIMITTEXT, static_cast<WPARAM>(count), 0);
    }
}

void DDV_MinMaxInt(CDataExchange* exchange, int value, int minimum, int maximum) {
    // The bounds are inclusive and are checked only when saving. For example, with 0 to 10 a value
    // of 11 fails and 10 passes.
    if (exchange->m_bSaveAndValidate && (value < minimum || value > maximum)) {
        AfxMessageBox(AfxFormatString(RANGE_PROMPT, minimum, maximum), MB_ICONEXCLAMATION);
        exchange->Fail();
    }
}
