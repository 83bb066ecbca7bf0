#pragma once

// The part of the Windows dialog and common-control layer that the driver uses: modeless
// dialogs made from a dialog template of a module's resources, static texts and bitmaps,
// child progress bars, and the messages that change them. There is no screen and no
// message loop: every window's state is kept here, where tests and the host program read
// it (win::window_state), and an observer can follow every change (win::set_window_observer).
//
// Dialog template resource (type RT_DIALOG): UTF-8 text, one statement per line, blank
// lines and lines starting with '#' ignored, texts in double quotes (\" and \\ escapes):
//
//   dialog <width> <height>                          size in dialog units (required)
//   caption "<text>"
//   font <points> "<face>"
//   style <flag> ...                                 WS_POPUP WS_VISIBLE WS_CAPTION
//                                                    DS_MODALFRAME DS_SETFOREGROUND DS_SETFONT
//   ltext <id> <x> <y> <width> <height> "<text>" [SS_CENTERIMAGE]
//                                                    a static text control
//   bitmap <id> <bitmap id> <x> <y> <width> <height> a static bitmap showing the module's
//                                                    bitmap resource <bitmap id>
//
// Positions and sizes of a template are in dialog units; those given to CreateWindowExW are
// in pixels. A template that does not parse makes CreateDialogParamW fail.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/windows.h"

typedef struct Win_Menu* HMENU;
typedef INT_PTR (*DLGPROC)(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

#define MAKEINTRESOURCEW(id) (reinterpret_cast<LPCWSTR>(static_cast<std::uintptr_t>(static_cast<WORD>(id))))
#define IS_INTRESOURCE(name) ((reinterpret_cast<std::uintptr_t>(name) >> 16) == 0)
#define MAKELPARAM(low, high) \
    (static_cast<LPARAM>(static_cast<DWORD>((static_cast<WORD>(low)) | (static_cast<DWORD>(static_cast<WORD>(high)) << 16))))
#define LOWORD(value) (static_cast<WORD>(static_cast<std::uintptr_t>(value) & 0xFFFF))
#define HIWORD(value) (static_cast<WORD>((static_cast<std::uintptr_t>(value) >> 16) & 0xFFFF))

// Window styles.
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_CHILD = 0x40000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_CAPTION = 0x00C00000u;
constexpr DWORD WS_BORDER = 0x00800000u;
constexpr DWORD DS_SETFONT = 0x40u;
constexpr DWORD DS_MODALFRAME = 0x80u;
constexpr DWORD DS_SETFOREGROUND = 0x200u;
constexpr DWORD SS_LEFT = 0x0u;
constexpr DWORD SS_BITMAP = 0xEu;
constexpr DWORD SS_CENTERIMAGE = 0x200u;

// Messages.
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_USER = 0x0400;
constexpr UINT PBM_SETRANGE = WM_USER + 1;  // lparam: minimum in the low word, maximum in the high word
constexpr UINT PBM_SETPOS = WM_USER + 2;    // wparam: the position
constexpr UINT PBM_DELTAPOS = WM_USER + 3;  // wparam: added to the position
constexpr UINT PBM_SETSTEP = WM_USER + 4;   // wparam: the step
constexpr UINT PBM_STEPIT = WM_USER + 5;    // advances by the step, starting over past the maximum

constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_CONTROL_ID_NOT_FOUND = 1421;

inline constexpr const wchar_t* PROGRESS_CLASSW = L"msctls_progress32";

extern "C++" {

// Creates a modeless dialog from the template `template_name` (an id made with
// MAKEINTRESOURCEW) of `module`, with its controls, and sends WM_INITDIALOG (wparam 0,
// lparam `init_param`) to `procedure`. Null when the template is missing or damaged.
WIN_API HWND CreateDialogParamW(HINSTANCE module, LPCWSTR template_name, HWND owner, DLGPROC procedure,
                                LPARAM init_param);
// Creates a window of a registered class: "msctls_progress32" (a progress bar, range 0 to
// 100, step 10, position 0) or "Static". Child windows need a parent; `menu` is the
// child's control id.
WIN_API HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y,
                             int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// The thread's active window; null unless the host program named one (win::set_active_window).
WIN_API HWND GetActiveWindow();
// Progress-bar messages to a progress bar; any message to a dialog goes to its procedure.
WIN_API LRESULT SendMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
WIN_API BOOL SetWindowTextW(HWND window, LPCWSTR text);
WIN_API BOOL SetDlgItemTextW(HWND dialog, int control_id, LPCWSTR text);
WIN_API HWND GetDlgItem(HWND dialog, int control_id);
// Ends the dialog: it is hidden and keeps its result; the window itself stays.
WIN_API BOOL EndDialog(HWND dialog, INT_PTR result);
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

// Everything a window is, as tests and the host program see it.
struct Window_State {
    HWND handle = nullptr;
    HWND parent = nullptr;   // the owner of a dialog, the parent of a child
    std::wstring class_name; // "#32770" for dialogs
    std::wstring text;       // the title of a dialog, the text of a control
    DWORD style = 0;
    int control_id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool visible = false;
    bool destroyed = false;

    // Dialogs.
    UINT template_id = 0;
    HINSTANCE module = nullptr;
    int font_points = 0;
    std::wstring font_face;
    std::vector<Dialog_Bitmap> bitmaps;
    bool ended = false;
    INT_PTR end_result = 0;

    // Progress bars.
    int range_min = 0, range_max = 100, step = 10, position = 0;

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
// Forgets every window (tests, and the host program between plots).
WIN_API void forget_windows();

// Called after every change of a window's state: creation, text, progress bar, end. The
// default does nothing. Returns the previous observer.
using Window_Observer = std::function<void(const Window_State& window)>;
WIN_API Window_Observer set_window_observer(Window_Observer observer);

// Names the window that GetActiveWindow answers.
WIN_API void set_active_window(HWND window);

}  // namespace win
