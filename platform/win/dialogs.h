#pragma once

// Windows' window manager and dialog manager as the driver uses them, without a screen:
// dialogs made from a dialog template of a module's resources (modeless with
// CreateDialogParamW, modal with DialogBoxParamW), their controls (buttons, check boxes,
// radio buttons, group boxes, static texts and bitmaps, combo boxes, edits, trackbars,
// progress bars) and the messages that change them. Every window lives in one registry and
// every message goes through one dispatch (SendMessageW): a window's procedure (the
// control's own behaviour, or a procedure that replaced it), and for a dialog its dialog
// procedure before the dialog manager's defaults.
//
// Nothing is shown. Every window's state is kept where tests and the host program read it
// (win::window_state, win::child_state), and an observer can follow every change
// (win::set_window_observer). A modal dialog takes what the user does from the user-action
// source (platform/win/user_actions.h): its loop carries out one action after the other,
// each as the messages a real user's action would cause, until the dialog ends; a loop
// whose actions run out ends the dialog as Cancel (Escape), so nothing ever waits.
//
// Usage, from a test:
//
//   win::queue_actions({win::User_Action::select_row(1002, 3), win::User_Action::click(IDOK)});
//   INT_PTR result = DialogBoxParamW(module, MAKEINTRESOURCEW(101), owner, procedure, 0);
//   // result is IDOK when the procedure ended the dialog with it; win::event_log() tells
//   // what happened; win::script_failure() names an action that did not fit.
//
// Dialog template resource (type RT_DIALOG): UTF-8 text, one statement per line, blank
// lines and lines starting with '#' ignored, texts in double quotes (\" \\ and \n escapes;
// \n is a line break):
//
//   dialog <width> <height>                 size in dialog units (required)
//   caption "<text>"
//   font <points> "<face>"
//   style <style> ...                       the dialog's style: names (WS_POPUP ...) or
//                                           numbers (0x80C800C0), OR-ed together
//   <control> <id> <x> <y> <width> <height> ["<text>"] [<style> ...]
//                                           a control; id -1 for a control without one
//   bitmap <id> <bitmap id> <x> <y> <width> <height>
//                                           a static bitmap showing the module's bitmap
//                                           resource <bitmap id>
//
// Controls, with the styles each has before the statement's own (every control is also
// WS_CHILD and WS_VISIBLE):
//
//   ltext            Static, SS_LEFT | WS_GROUP                 a label
//   groupbox         Button, BS_GROUPBOX
//   pushbutton       Button, BS_PUSHBUTTON | WS_TABSTOP
//   defpushbutton    Button, BS_DEFPUSHBUTTON | WS_TABSTOP      the dialog's default button
//   autocheckbox     Button, BS_AUTOCHECKBOX | WS_TABSTOP       a check box that checks itself
//   autoradiobutton  Button, BS_AUTORADIOBUTTON                 WS_GROUP starts a group
//   combobox         ComboBox, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
//   edittext         Edit, ES_LEFT | WS_BORDER | WS_TABSTOP
//   trackbar         msctls_trackbar32, TBS_HORZ | WS_TABSTOP
//
// A style word is a name (WS_GROUP, WS_TABSTOP, WS_BORDER, WS_VSCROLL, SS_SUNKEN,
// SS_CENTERIMAGE, BS_MULTILINE, ES_AUTOHSCROLL, CBS_DROPDOWN, CBS_DROPDOWNLIST,
// CBS_OWNERDRAWFIXED, CBS_HASSTRINGS, TBS_AUTOTICKS, ... see dialog_template.cpp), "NOT
// <name>" to take one away, or a number, which gives the control's whole style (then nothing
// is added to it). Positions and sizes of a template are in dialog units; those given to
// CreateWindowExW are in pixels (Window_State::in_dialog_units tells which). A template that
// does not parse makes CreateDialogParamW and DialogBoxParamW fail.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/controls.h"
#include "platform/win/windows.h"

typedef struct Win_Menu* HMENU;
typedef INT_PTR (*DLGPROC)(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
typedef LRESULT (*WNDPROC)(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

#define MAKEINTRESOURCEW(id) (reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(id))))
#define IS_INTRESOURCE(name) ((reinterpret_cast<std::uintptr_t>(name) >> 16) == 0)
#define MAKELPARAM(low, high) \
    (static_cast<LPARAM>(static_cast<DWORD>((static_cast<WORD>(low)) | (static_cast<DWORD>(static_cast<WORD>(high)) << 16))))
#define MAKEWPARAM(low, high) \
    (static_cast<WPARAM>(static_cast<DWORD>((static_cast<WORD>(low)) | (static_cast<DWORD>(static_cast<WORD>(high)) << 16))))
#define MAKELONG(low, high) \
    (static_cast<LONG>(static_cast<DWORD>((static_cast<WORD>(low)) | (static_cast<DWORD>(static_cast<WORD>(high)) << 16))))
#define LOWORD(value) (static_cast<WORD>(static_cast<std::uintptr_t>(value) & 0xFFFF))
#define HIWORD(value) (static_cast<WORD>((static_cast<std::uintptr_t>(value) >> 16) & 0xFFFF))

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000u;
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_CHILD = 0x40000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_DISABLED = 0x08000000u;
constexpr DWORD WS_CAPTION = 0x00C00000u;
constexpr DWORD WS_BORDER = 0x00800000u;
constexpr DWORD WS_DLGFRAME = 0x00400000u;
constexpr DWORD WS_VSCROLL = 0x00200000u;
constexpr DWORD WS_HSCROLL = 0x00100000u;
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_GROUP = 0x00020000u;
constexpr DWORD WS_TABSTOP = 0x00010000u;
constexpr DWORD DS_SETFONT = 0x40u;
constexpr DWORD DS_MODALFRAME = 0x80u;
constexpr DWORD DS_SETFOREGROUND = 0x200u;

// Window messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT DM_GETDEFID = WM_USER + 0;

// Progress bars.
constexpr UINT PBM_SETRANGE = WM_USER + 1;  // lparam: minimum in the low word, maximum in the high word
constexpr UINT PBM_SETPOS = WM_USER + 2;    // wparam: the position
constexpr UINT PBM_DELTAPOS = WM_USER + 3;  // wparam: added to the position
constexpr UINT PBM_SETSTEP = WM_USER + 4;   // wparam: the step
constexpr UINT PBM_STEPIT = WM_USER + 5;    // advances by the step, starting over past the maximum

// GetWindowLongPtrW / SetWindowLongPtrW.
constexpr int GWLP_WNDPROC = -4;
constexpr int GWLP_HINSTANCE = -6;
constexpr int GWLP_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWLP_USERDATA = -21;
constexpr int DWLP_MSGRESULT = 0;
constexpr int DWLP_DLGPROC = 8;
constexpr int DWLP_USER = 16;

// The help message's information (lparam of WM_HELP).
constexpr int HELPINFO_WINDOW = 1;
struct HELPINFO {
    UINT cbSize;
    int iContextType;
    int iCtrlId;
    HANDLE hItemHandle;
    DWORD_PTR dwContextId;
    POINT MousePos;
};
typedef HELPINFO* LPHELPINFO;

// ShowWindow.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_CONTROL_ID_NOT_FOUND = 1421;

inline constexpr const wchar_t* WC_DIALOG = L"#32770";
inline constexpr const wchar_t* WC_BUTTONW = L"Button";
inline constexpr const wchar_t* WC_STATICW = L"Static";
inline constexpr const wchar_t* WC_EDITW = L"Edit";
inline constexpr const wchar_t* WC_COMBOBOXW = L"ComboBox";
inline constexpr const wchar_t* PROGRESS_CLASSW = L"msctls_progress32";
inline constexpr const wchar_t* TRACKBAR_CLASSW = L"msctls_trackbar32";

extern "C++" {

// Creates a modeless dialog from the template `template_name` (an id made with
// MAKEINTRESOURCEW) of `module`, with its controls, and sends WM_INITDIALOG (wparam the first
// tab stop, lparam `init_param`) to `procedure`. Null when the template is missing or damaged.
WIN_API HWND CreateDialogParamW(HINSTANCE module, LPCWSTR template_name, HWND owner, DLGPROC procedure,
                                LPARAM init_param);
// Runs a modal dialog: creates it as CreateDialogParamW does (the owner is disabled while it
// runs), shows it, and carries out the user-action source's actions until the dialog ends;
// then destroys it and answers the value given to EndDialog. -1 when the template is missing
// or damaged. Actions that run out end the dialog as the Escape key would (IDCANCEL through
// the dialog's procedure, and the dialog ended with IDCANCEL if the procedure does not end
// it); an action that does not fit ends it with IDCANCEL at once, without the procedure.
WIN_API INT_PTR DialogBoxParamW(HINSTANCE module, LPCWSTR template_name, HWND owner, DLGPROC procedure,
                                LPARAM init_param);
// Creates a window of a class: "msctls_progress32" (range 0 to 100, step 10, position 0),
// "Static", "Button", "Edit", "ComboBox" or "msctls_trackbar32". Child windows need a
// parent; `menu` is the child's control id.
WIN_API HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y,
                             int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// The thread's active window: the topmost running modal dialog, else the window the host
// program named (win::set_active_window), else null.
WIN_API HWND GetActiveWindow();
// The one dispatch: the window's procedure (for a dialog: its dialog procedure, then the
// dialog manager's defaults). 0 and ERROR_INVALID_WINDOW_HANDLE for a handle that is not a
// window (any more).
WIN_API LRESULT SendMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
WIN_API LRESULT SendDlgItemMessageW(HWND dialog, int control_id, UINT message, WPARAM wparam, LPARAM lparam);
WIN_API LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// What a window does with a message its procedure leaves: text messages keep the window's
// text; anything else answers 0.
WIN_API LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
WIN_API LONG_PTR GetWindowLongPtrW(HWND window, int index);
// GWLP_WNDPROC replaces the window's procedure (subclassing) and answers the previous one;
// GWL_STYLE, GWLP_ID, GWLP_USERDATA and, for dialogs, DWLP_MSGRESULT and DWLP_USER.
WIN_API LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);

WIN_API BOOL SetWindowTextW(HWND window, LPCWSTR text);
// Copies at most size - 1 characters and a terminating zero; answers the characters copied.
WIN_API int GetWindowTextW(HWND window, LPWSTR buffer, int size);
WIN_API int GetWindowTextLengthW(HWND window);
WIN_API BOOL SetDlgItemTextW(HWND dialog, int control_id, LPCWSTR text);
WIN_API UINT GetDlgItemTextW(HWND dialog, int control_id, LPWSTR buffer, int size);
WIN_API HWND GetDlgItem(HWND dialog, int control_id);
WIN_API int GetDlgCtrlID(HWND window);
WIN_API HWND GetParent(HWND window);
// Answers whether the window was disabled before.
WIN_API BOOL EnableWindow(HWND window, BOOL enable);
// A window is enabled when neither it nor a window it belongs to is disabled.
WIN_API BOOL IsWindowEnabled(HWND window);
WIN_API BOOL ShowWindow(HWND window, int command);
WIN_API BOOL IsWindowVisible(HWND window);
WIN_API HWND SetFocus(HWND window);
WIN_API HWND GetFocus();
// Marks the window to be painted when its modal loop next has nothing to do (a trackbar
// then reports NM_CUSTOMDRAW to its parent).
WIN_API BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
// Paints the window now if it is marked.
WIN_API BOOL UpdateWindow(HWND window);
// The window's size in pixels, from (0, 0).
WIN_API BOOL GetClientRect(HWND window, RECT* rect);
// Turns a rectangle in the dialog's units into pixels.
WIN_API BOOL MapDialogRect(HWND dialog, RECT* rect);

WIN_API BOOL CheckDlgButton(HWND dialog, int button_id, UINT check);
WIN_API UINT IsDlgButtonChecked(HWND dialog, int button_id);
// Checks `check_id` and unchecks every other radio button whose id is from `first_id` to
// `last_id`.
WIN_API BOOL CheckRadioButton(HWND dialog, int first_id, int last_id, int check_id);

// Ends the dialog: it is hidden and keeps its result; the window itself stays until its
// modal loop (or DestroyWindow) destroys it.
WIN_API BOOL EndDialog(HWND dialog, INT_PTR result);
// Destroys the window and its children; each gets WM_DESTROY and, last, WM_NCDESTROY.
WIN_API BOOL DestroyWindow(HWND window);
WIN_API BOOL IsWindow(HWND window);

}  // extern "C++"

namespace win {

// A static bitmap of a dialog.
struct Dialog_Bitmap {
    int control_id;
    UINT bitmap_id;
    int x, y, width, height;  // dialog units
    bool resource_found;      // the module holds bitmap `bitmap_id`
};

// One row of a combo box.
struct Combo_Row {
    std::wstring text;
    LPARAM data = 0;
};

// Everything a window is, as tests and the host program see it.
struct Window_State {
    HWND handle = nullptr;
    HWND parent = nullptr;   // the owner of a dialog, the parent of a child
    std::wstring class_name; // "#32770" for dialogs
    std::wstring text;       // the title of a dialog, the text of a control (of an edit, of a
                             // combo box's edit field; a drop-down list's shown text is its
                             // selected row's)
    DWORD style = 0;
    int control_id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool in_dialog_units = false;  // x, y, width, height come from a template
    bool visible = false;
    bool enabled = true;           // the window's own state (IsWindowEnabled also asks its owners)
    bool destroyed = false;
    bool subclassed = false;       // its procedure was replaced (SetWindowLongPtrW)

    // Dialogs.
    UINT template_id = 0;
    HINSTANCE module = nullptr;
    int font_points = 0;
    std::wstring font_face;
    std::vector<Dialog_Bitmap> bitmaps;
    bool modal = false;
    bool ended = false;
    INT_PTR end_result = 0;
    HWND focus = nullptr;          // the control that has the focus

    // Buttons: BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    UINT check = BST_UNCHECKED;

    // Combo boxes.
    std::vector<Combo_Row> rows;
    int selection = -1;            // CB_ERR for none
    bool dropped_down = false;
    int item_height = 16;          // pixels of one row (WM_MEASUREITEM may change it)

    // Edits (also a combo box's edit field): the typing limit and the selection.
    int text_limit = EDIT_DEFAULT_LIMIT;
    int selection_start = 0, selection_end = 0;

    // Progress bars and trackbars.
    int range_min = 0, range_max = 100, step = 10, position = 0;
    int tick_frequency = 1, page_size = 20, line_size = 1;
    int paint_count = 0;           // times the window was painted
    bool needs_paint = false;

    std::vector<HWND> children;  // in creation order
};

// The state of a window this process created; null for any other handle.
WIN_API const Window_State* window_state(HWND window);
// The state of the child with that control id; null when there is none.
WIN_API const Window_State* child_state(HWND dialog, int control_id);
// The children of `parent` of one class, in creation order.
WIN_API std::vector<const Window_State*> children_of_class(HWND parent, const wchar_t* class_name);
// Every dialog created so far, oldest first (destroyed ones excluded).
WIN_API std::vector<HWND> dialog_windows();
// The running modal dialogs, the outermost first.
WIN_API std::vector<HWND> modal_dialogs();
// Forgets every window (tests, and the host program between plots).
WIN_API void forget_windows();

// Called after every change of a window's state: creation, text, check, rows, selection,
// position, enabled state, end. The default does nothing. Returns the previous observer.
using Window_Observer = std::function<void(const Window_State& window)>;
WIN_API Window_Observer set_window_observer(Window_Observer observer);

// Names the window that GetActiveWindow answers when no modal dialog runs.
WIN_API void set_active_window(HWND window);

// Notifications of one control that run inside each other (a handler that changes the text
// of the edit whose EN_UPDATE it handles) are delivered up to this depth; deeper ones are
// left out and recorded as a dispatch fault, so a handler that keeps re-entering cannot
// overflow the stack yet shows up.
constexpr int MAX_NESTED_NOTIFICATIONS = 32;
// The dispatch faults seen since the last reset (win::reset_user_actions): texts naming
// the window and the notification.
WIN_API std::vector<std::wstring> dispatch_faults();

}  // namespace win
