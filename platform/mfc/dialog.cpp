// CDialog: modal and modeless dialogs from a template of the module's resources.

#include <utility>

#include "platform/mfc/afx_internal.h"
#include "platform/mfc/afxwin.h"
#include "platform/win/user_actions.h"

namespace {

// Hands the dialog object to the procedure: it is set before the system creates the window and
// taken by the first message for a window no object owns yet.
thread_local CDialog* dialog_being_created = nullptr;
thread_local HWND lockout_window = nullptr;

LPCWSTR template_of(UINT id) { return MAKEINTRESOURCEW(id); }

HWND owner_of(CWnd* parent) { return parent && parent->m_hWnd ? parent->m_hWnd : GetActiveWindow(); }

}  // namespace

namespace afx_detail {

bool notifications_locked_out(HWND window) { return window && lockout_window == window; }

// Returns the previous lockout window, so the caller can restore it later.
HWND lock_out_notifications(HWND window) { return std::exchange(lockout_window, window); }

void restore_lockout(HWND previous) { lockout_window = previous; }

void set_dialog_being_created(CDialog* dialog) { dialog_being_created = dialog; }

CDialog* take_dialog_being_created() { return std::exchange(dialog_being_created, nullptr); }

}  // namespace afx_detail

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT template_id, CWnd* parent) : m_lpszTemplateName(template_of(template_id)), m_nIDHelp(template_id), m_pParentWnd(parent) {}

CDialog::CDialog(LPCWSTR template_name, CWnd* parent) : m_lpszTemplateName(template_name), m_pParentWnd(parent) {}

// Returns -1 when there is no template or a window is already attached.
INT_PTR CDialog::DoModal() {
    if (!m_lpszTemplateName || m_hWnd)
        return -1;
    HINSTANCE module = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    afx_detail::set_dialog_being_created(this);
    const INT_PTR result = DialogBoxParamW(module, m_lpszTemplateName, owner_of(m_pParentWnd), afx_dialog_procedure, 0);
    // Clears the handoff in case the procedure never took it.
    afx_detail::take_dialog_being_created();
    // Detaches a handle whose window the system has already destroyed, so the object can be
    // reused.
    if (m_hWnd && !IsWindow(m_hWnd))
        Detach();
    return result;
}

BOOL CDialog::Create(UINT template_id, CWnd* parent) { return Create(template_of(template_id), parent); }

BOOL CDialog::Create(LPCWSTR template_name, CWnd* parent) {
    if (!template_name || m_hWnd)
        return FALSE;
    m_lpszTemplateName = template_name;
    if (parent)
        m_pParentWnd = parent;
    HINSTANCE module = AfxFindResourceHandle(template_name, RT_DIALOG);
    afx_detail::set_dialog_being_created(this);
    HWND window = CreateDialogParamW(module, template_name, owner_of(m_pParentWnd), afx_dialog_procedure, 0);
    afx_detail::take_dialog_being_created();
    // Succeeds only when the procedure attached this object to the window that was returned.
    return window != nullptr && m_hWnd == window;
}

BOOL CDialog::OnInitDialog() {
    // Loads the members into the controls. If that fails, the dialog ends with -1.
    if (!UpdateData(FALSE)) {
        win::log_event(L"loading the dialog's controls failed while it opened");
        EndDialog(-1);
        return FALSE;
    }
    return TRUE;
}

void CDialog::OnOK() {
    // A failed check keeps the dialog open.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

BOOL CDialog::HandleInitDialog() { return OnInitDialog(); }

INT_PTR afx_dialog_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    CWnd* object = CWnd::FromHandlePermanent(window);
    if (!object) {
        // The first message for an unknown window attaches the pending dialog. If none is pending
        // or the attach fails, the message goes unhandled.
        CDialog* created = afx_detail::take_dialog_being_created();
        if (!created || !created->Attach(window))
            return FALSE;
        object = created;
    }
    if (message == WM_INITDIALOG) {
        auto* dialog = dynamic_cast<CDialog*>(object);
        // The value from WM_INITDIALOG is returned directly rather than through DWLP_MSGRESULT.
        return dialog ? dialog->HandleInitDialog() : TRUE;
    }
    LRESULT result = 0;
    const BOOL handled = object->OnWndMsg(message, wparam, lparam, &result);
    if (handled)
        SetWindowLongPtrW(window, DWLP_MSGRESULT, result);
    // Cleanup runs only if the window still maps to the same object, so a detach done earlier is
    // not repeated.
    if (message == WM_NCDESTROY && CWnd::FromHandlePermanent(window) == object) {
        object->Detach();
        object->PostNcDestroy();
    }
    return handled;
}
