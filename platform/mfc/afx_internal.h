#pragma once

// Shared inside the dialog library.

#include "platform/mfc/afxwin.h"

namespace afx_detail {

// What OnCmdMsg passes to a WM_NOTIFY handler.
struct Notify_Arguments {
    NMHDR* header;
    LRESULT* result;
};

// Control notifications to `window` are not dispatched while UpdateData runs on it.
bool notifications_locked_out(HWND window);
HWND lock_out_notifications(HWND window);  // answers the window locked out before
void restore_lockout(HWND previous);

// The dialog object whose window is being created on this thread: the dialog procedure
// binds it to the window at the window's first message.
void set_dialog_being_created(CDialog* dialog);
CDialog* take_dialog_being_created();

}  // namespace afx_detail
