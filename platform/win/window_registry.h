#pragma once

// The one registry of windows and the pieces of the one dispatch, shared by the dialog
// manager, the controls and the modal loop. Not part of the public interface.

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/dialogs.h"
#include "platform/win/user_actions.h"

struct Win_Window {
    win::Window_State state;
    WNDPROC procedure = nullptr;         // the current procedure (a subclass's, or the class's)
    WNDPROC class_procedure = nullptr;   // the control's own behaviour
    DLGPROC dialog_procedure = nullptr;  // dialogs only
    LONG_PTR user_data = 0;
    LONG_PTR message_result = 0;         // DWLP_MSGRESULT
    LONG_PTR dialog_user = 0;            // DWLP_USER
    int notification_depth = 0;          // notifications of this control running inside each other
    // The control ids of state.children, in the same order: a control is found by its id
    // without looking up every child.
    std::vector<int> child_ids;
};

namespace win::detail {

std::recursive_mutex& window_lock();
// The window of a handle that is a live window; null otherwise (also for a destroyed one).
Win_Window* find_window(HWND handle);
// Adds a window; a child is appended to its parent's children.
Win_Window& add_window(Window_State state, WNDPROC class_procedure);
Win_Window* child_with_id(const Win_Window& dialog, int control_id);
// Marks a window to be painted when the modal loop is next idle.
void mark_for_paint(win::Window_State& window);
void notify_observer(const Win_Window& window);
bool same_class(std::wstring_view a, std::wstring_view b);
bool is_dialog(const Win_Window& window);

// The class procedures.
LRESULT dialog_class_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT static_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT progress_bar_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT button_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT edit_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT combo_box_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT trackbar_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// The procedure of a class name; null for a class that is not known.
WNDPROC class_procedure_of(std::wstring_view class_name);

// A control tells its parent: WM_COMMAND with the code, or WM_NOTIFY with the record (whose
// header is filled in here). Nested notifications of one control stop at
// MAX_NESTED_NOTIFICATIONS and are recorded as a dispatch fault.
void notify_parent_command(HWND control, WORD code);
LRESULT notify_parent(HWND control, NMHDR& header);
// The horizontal scroll message a trackbar sends its parent.
void notify_parent_scroll(HWND trackbar, WORD code, int position);
void record_dispatch_fault(const std::wstring& fault);
void clear_dispatch_faults();

// The edit behaviour an edit and a combo box's edit field share: one key typed at the
// caret (a character replaces the selection, '\b' deletes), within the limit; the codes are
// sent to the parent before and after the change, and `full_code` (unless 0) when the key
// does not fit.
void type_into_text(Win_Window& window, wchar_t key, WORD update_code, WORD change_code, WORD full_code);

// Paints every window of the shown dialogs that is marked to be painted; a trackbar then
// asks its parent (NM_CUSTOMDRAW).
void paint_pending_windows();
void paint_window(Win_Window& window);
bool is_owner_drawn_combo_box(const Win_Window& window);
// The width of a combo box's drop-down button, in pixels.
constexpr int ARROW_BUTTON_WIDTH = 16;

// The modal loops, innermost last.
void push_modal(HWND dialog);
void pop_modal(HWND dialog);
HWND innermost_modal();

// The "user's" gestures on controls, carried out as the control itself would.
void user_select_row(Win_Window& combo_box, int row);
void user_close_up(Win_Window& combo_box);
void user_put_caret(Win_Window& edit, int position);
void user_drag_slider(Win_Window& trackbar, int to);
void user_slider_key(Win_Window& trackbar, Slider_Key key);

std::wstring describe_window(HWND window);

}  // namespace win::detail
