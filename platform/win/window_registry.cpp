#include "platform/win/window_registry.h"

#include "platform/win/gdi.h"

#include <algorithm>
#include <cwctype>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// The single shared state behind every function below; the public functions take `lock` before
// they touch it.
struct Window_Registry {
    std::recursive_mutex lock;
    // Owns every live window; the key is the handle, which add_window sets to the object's own
    // address.
    std::unordered_map<HWND, std::unique_ptr<Win_Window>> windows;
    // Only windows of the dialog class are listed here; paint_pending_windows walks this list, and
    // DestroyWindow removes entries from it.
    std::vector<HWND> dialogs;  // creation order
    // GetFocus and GetActiveWindow read the last entry.
    std::vector<HWND> modal;    // running modal loops, innermost last
    win::Window_Observer observer;
    // Set by set_active_window and cleared when that window is destroyed; GetActiveWindow prefers
    // the innermost modal dialog over it.
    HWND active_window = nullptr;
    std::vector<std::wstring> faults;
    // Windows destroyed while a message was being dispatched: their memory stays until the
    // outermost dispatch has returned, so a procedure that destroys its own window never
    // runs on freed memory, and a new window never gets a handle still in use up the stack.
    std::vector<std::unique_ptr<Win_Window>> destroyed;
    // The number of SendMessageW, CallWindowProcW and DestroyWindow calls currently running,
    // nested or not.
    int dispatch_depth = 0;
    // A window was marked to be painted since painting last found none: until then, looking
    // for marked windows is skipped (it is asked after every key).
    bool paint_marked = false;
};

// The instance is created on the heap and never deleted, so it still exists when messages are sent
// after other statics have been destroyed.
Window_Registry& registry() {
    static Window_Registry* instance = new Window_Registry;  // modules may send messages during exit
    return *instance;
}

using win::detail::find_window;

// Keeps the registry's dispatch depth for one message.
class Dispatch_Scope {
public:
    Dispatch_Scope() { ++registry().dispatch_depth; }
    // When the outermost dispatch returns, windows destroyed during it are freed. For example, a
    // procedure destroys its own window inside SendMessageW: the depth is 1, so the window moves
    // to `destroyed`; the depth then falls to 0 here, and the window is freed only after its
    // procedure has returned.
    ~Dispatch_Scope() {
        if (--registry().dispatch_depth == 0)
            registry().destroyed.clear();
    }
    Dispatch_Scope(const Dispatch_Scope&) = delete;
    Dispatch_Scope& operator=(const Dispatch_Scope&) = delete;
};

// With no dispatch running, erasing the map entry frees the window at once. Otherwise ownership
// moves to `destroyed` first, and the erase removes only the emptied entry. Either way, the handle
// is no longer found afterwards.
void release_window(HWND handle) {
    auto& r = registry();
    auto found = r.windows.find(handle);
    if (found == r.windows.end())
        return;
    if (r.dispatch_depth > 0)
        r.destroyed.push_back(std::move(found->second));
    r.windows.erase(found);
}

}  // namespace

namespace win::detail {

std::recursive_mutex& window_lock() { return registry().lock; }

// Answers null for a null handle, for an unknown handle, and for a window already marked destroyed
// but not yet released, so callers never reach a window that is being torn down.
Win_Window* find_window(HWND handle) {
    if (!handle)
        return nullptr;
    auto& windows = registry().windows;
    auto found = windows.find(handle);
    return found == windows.end() || found->second->state.destroyed ? nullptr : found->second.get();
}

void notify_observer(const Win_Window& window) {
    if (registry().observer)
        registry().observer(window.state);
}

// Compares case-insensitively, one character at a time; the lengths must match too. For example,
// "Button" and "BUTTON" are equal, while "Butto" and "Button" are not.
bool same_class(std::wstring_view a, std::wstring_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

bool is_dialog(const Win_Window& window) { return same_class(window.state.class_name, WC_DIALOG); }

// Using the object's address as its handle keeps handles unique, because the object lives at least
// as long as its map entry, and deferred freeing keeps that address occupied while a dispatch up
// the stack may still hold it. `procedure` and `class_procedure` start out equal, so a new window
// is not subclassed.
Win_Window& add_window(Window_State state, WNDPROC class_procedure) {
    auto window = std::make_unique<Win_Window>();
    Win_Window& added = *window;
    added.state = std::move(state);
    added.state.handle = reinterpret_cast<HWND>(&added);
    added.procedure = class_procedure;
    added.class_procedure = class_procedure;
    registry().windows.emplace(added.state.handle, std::move(window));
    // The window becomes a child only if it has WS_CHILD and a live parent; its handle and control
    // id are appended together, keeping the parent's two lists index-aligned.
    if (Win_Window* parent = find_window(added.state.parent); parent && (added.state.style & WS_CHILD)) {
        parent->state.children.push_back(added.state.handle);
        parent->child_ids.push_back(added.state.control_id);
    }
    // Raising `paint_marked` ensures the next paint_pending_windows call does not skip a window
    // created already marked.
    if (added.state.needs_paint)
        registry().paint_marked = true;
    if (is_dialog(added))
        registry().dialogs.push_back(added.state.handle);
    return added;
}

// Walks the two lists up to the shorter length and returns the first live match, so with duplicate
// ids the earliest added child wins. Returns null when no live child has the id.
Win_Window* child_with_id(const Win_Window& dialog, int control_id) {
    const std::size_t count = std::min(dialog.state.children.size(), dialog.child_ids.size());
    for (std::size_t i = 0; i < count; ++i)
        if (dialog.child_ids[i] == control_id)
            if (Win_Window* window = find_window(dialog.state.children[i]))
                return window;
    return nullptr;
}

// Both flags are set: the window's own flag, and the registry flag that stops
// paint_pending_windows from returning early.
void mark_for_paint(win::Window_State& window) {
    window.needs_paint = true;
    registry().paint_marked = true;
}

// Resolves a class name, in any letter case, to its built-in procedure; an unknown class gives
// null.
WNDPROC class_procedure_of(std::wstring_view class_name) {
    struct Known_Class {
        const wchar_t* name;
        WNDPROC procedure;
    };
    static const Known_Class classes[] = {
        {WC_DIALOG, dialog_class_procedure},   {WC_STATICW, static_procedure},
        {PROGRESS_CLASSW, progress_bar_procedure}, {WC_BUTTONW, button_procedure},
        {WC_EDITW, edit_procedure},             {WC_COMBOBOXW, combo_box_procedure},
        {TRACKBAR_CLASSW, trackbar_procedure},
    };
    for (const Known_Class& known : classes)
        if (same_class(class_name, known.name))
            return known.procedure;
    return nullptr;
}

// The fault is kept for dispatch_faults() and also written to the event log.
void record_dispatch_fault(const std::wstring& fault) {
    registry().faults.push_back(fault);
    win::log_event(L"dispatch fault: " + fault);
}

void clear_dispatch_faults() {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    registry().faults.clear();
}

// Dialogs are named by their template id, other windows by their control id.
std::wstring describe_window(HWND handle) {
    Win_Window* window = find_window(handle);
    if (!window)
        return L"(no window)";
    if (is_dialog(*window))
        return L"dialog " + std::to_wstring(window->state.template_id);
    return L"control " + std::to_wstring(window->state.control_id);
}

namespace {

// Counts one notification of a control for as long as it runs.
class Notification_Scope {
public:
    // The scope stores the handle rather than a pointer because the notification may destroy the
    // control; the destructor looks the handle up again, so it never touches a freed control.
    explicit Notification_Scope(Win_Window& control) : m_handle(control.state.handle) {
        ++control.notification_depth;
    }
    ~Notification_Scope() {
        if (Win_Window* control = find_window(m_handle))
            --control->notification_depth;
    }
    Notification_Scope(const Notification_Scope&) = delete;
    Notification_Scope& operator=(const Notification_Scope&) = delete;

private:
    HWND m_handle;
};

// Refuses to send once the control's count of running notifications reaches the limit, and records
// which notification of which window was dropped.
bool may_notify(Win_Window& control, const wchar_t* what) {
    if (control.notification_depth < MAX_NESTED_NOTIFICATIONS)
        return true;
    record_dispatch_fault(std::wstring(what) + L" of " + describe_window(control.state.handle) + L" nested more than " +
                          std::to_wstring(MAX_NESTED_NOTIFICATIONS) + L" deep; left out");
    return false;
}

}  // namespace

// Sends WM_COMMAND with the control id in the low word, the code in the high word, and the
// control's handle as lParam. Nothing is sent if the control or its parent is gone.
void notify_parent_command(HWND handle, WORD code) {
    Win_Window* control = find_window(handle);
    if (!control || !find_window(control->state.parent))
        return;
    if (!may_notify(*control, (L"notification " + std::to_wstring(code)).c_str()))
        return;
    Notification_Scope scope(*control);
    SendMessageW(control->state.parent, WM_COMMAND, MAKEWPARAM(control->state.control_id, code),
                 reinterpret_cast<LPARAM>(handle));
}

// hwndFrom and idFrom are filled in before the depth check. The return value is the parent's
// answer, or 0 when nothing was sent.
LRESULT notify_parent(HWND handle, NMHDR& header) {
    Win_Window* control = find_window(handle);
    if (!control || !find_window(control->state.parent))
        return 0;
    header.hwndFrom = handle;
    header.idFrom = static_cast<UINT_PTR>(control->state.control_id);
    if (!may_notify(*control, (L"notification " + std::to_wstring(static_cast<int>(header.code))).c_str()))
        return 0;
    Notification_Scope scope(*control);
    return SendMessageW(control->state.parent, WM_NOTIFY, static_cast<WPARAM>(control->state.control_id),
                        reinterpret_cast<LPARAM>(&header));
}

void notify_parent_scroll(HWND handle, WORD code, int position) {
    Win_Window* control = find_window(handle);
    if (!control || !find_window(control->state.parent))
        return;
    if (!may_notify(*control, L"WM_HSCROLL"))
        return;
    Notification_Scope scope(*control);
    // A trackbar with TBS_VERT reports through WM_VSCROLL; any other reports through WM_HSCROLL.
    const UINT message = (control->state.style & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    SendMessageW(control->state.parent, message, MAKEWPARAM(code, position), reinterpret_cast<LPARAM>(handle));
}

bool is_owner_drawn_combo_box(const Win_Window& window) {
    return same_class(window.state.class_name, WC_COMBOBOXW) &&
           (window.state.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE));
}

namespace {

// An owner-drawn combo box has its owner draw the row it shows.
void owner_draws_shown_row(Win_Window& combo) {
    // The parent is asked to draw the selected row inside the control's edit area. The drawing
    // width is the client width less the arrow button, never below 0, and the height is capped at
    // the row height.
    HWND handle = combo.state.handle;
    RECT size{};
    GetClientRect(handle, &size);
    HDC dc = GetDC(handle);
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_COMBOBOX;
    draw.CtlID = static_cast<UINT>(combo.state.control_id);
    // With no selection, -1 becomes the largest UINT value, which is the "no item" id; item data
    // is filled in only for a real row.
    draw.itemID = static_cast<UINT>(combo.state.selection);
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = ODS_COMBOBOXEDIT | (IsWindowEnabled(handle) ? 0u : ODS_DISABLED);
    draw.hwndItem = handle;
    draw.hDC = dc;
    draw.rcItem = {0, 0, std::max<LONG>(size.right - ARROW_BUTTON_WIDTH, 0), std::min<LONG>(size.bottom, combo.state.item_height)};
    if (combo.state.selection >= 0)
        draw.itemData = static_cast<ULONG_PTR>(combo.state.rows[static_cast<std::size_t>(combo.state.selection)].data);
    SendMessageW(combo.state.parent, WM_DRAWITEM, static_cast<WPARAM>(combo.state.control_id), reinterpret_cast<LPARAM>(&draw));
    ReleaseDC(handle, dc);
}

// A trackbar asks its parent before it paints itself.
void trackbar_asks_before_painting(Win_Window& trackbar) {
    // Sends only the CDDS_PREPAINT stage of NM_CUSTOMDRAW, over the whole client area; the
    // parent's answer is not used.
    HWND handle = trackbar.state.handle;
    HDC dc = GetDC(handle);
    NMCUSTOMDRAW draw{};
    draw.hdr.code = NM_CUSTOMDRAW;
    draw.dwDrawStage = CDDS_PREPAINT;
    draw.hdc = dc;
    GetClientRect(handle, &draw.rc);
    notify_parent(handle, draw.hdr);
    ReleaseDC(handle, dc);
}

}  // namespace

// The flag is cleared before the parent is asked, so a handler that marks the window again while
// it paints leaves a fresh mark for the next round.
void paint_window(Win_Window& window) {
    window.state.needs_paint = false;
    ++window.state.paint_count;
    if (same_class(window.state.class_name, TRACKBAR_CLASSW))
        trackbar_asks_before_painting(window);
    else if (is_owner_drawn_combo_box(window))
        owner_draws_shown_row(window);
}

// Only visible dialogs and their direct children are examined. If nothing marked is found,
// paint_marked is cleared; a window still marked inside a hidden dialog is then found again only
// after some later mark_for_paint call, for example the one ShowWindow makes.
void paint_pending_windows() {
    // A handler may mark windows again while they paint; a few rounds settle every real
    // dialog, more means two windows keep repainting each other.
    constexpr int MAX_ROUNDS = 16;
    if (!registry().paint_marked)
        return;
    for (int round = 0; round < MAX_ROUNDS; ++round) {
        std::vector<HWND> marked;
        for (HWND dialog : registry().dialogs) {
            Win_Window* window = find_window(dialog);
            if (!window || !window->state.visible)
                continue;
            if (window->state.needs_paint)
                marked.push_back(dialog);
            for (HWND child : window->state.children)
                if (Win_Window* control = find_window(child); control && control->state.needs_paint)
                    marked.push_back(child);
        }
        if (marked.empty()) {
            registry().paint_marked = false;
            return;
        }
        // needs_paint is checked again before each paint, because an earlier paint in the same
        // round may have painted or destroyed the window.
        for (HWND handle : marked)
            if (Win_Window* window = find_window(handle); window && window->state.needs_paint)
                paint_window(*window);
    }
    // Reached only when every one of the 16 rounds still found marked windows; paint_marked stays
    // set.
    record_dispatch_fault(L"windows kept marking each other to be painted; painting stopped");
}

void push_modal(HWND dialog) { registry().modal.push_back(dialog); }

// Removes the dialog wherever it sits in the stack, not only from the top.
void pop_modal(HWND dialog) { std::erase(registry().modal, dialog); }

HWND innermost_modal() { return registry().modal.empty() ? nullptr : registry().modal.back(); }

}  // namespace win::detail

using win::detail::window_lock;

// An unknown or destroyed handle answers 0 and sets ERROR_INVALID_WINDOW_HANDLE. The
// Dispatch_Scope keeps the window's memory alive even if the procedure destroys the window.
LRESULT SendMessageW(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Win_Window* window = find_window(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    Dispatch_Scope scope;
    return window->procedure ? window->procedure(handle, message, wparam, lparam)
                             : DefWindowProcW(handle, message, wparam, lparam);
}

// Answers 0 when the dialog has no such control; GetDlgItem has then set the last error.
LRESULT SendDlgItemMessageW(HWND dialog, int control_id, UINT message, WPARAM wparam, LPARAM lparam) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    HWND control = GetDlgItem(dialog, control_id);
    return control ? SendMessageW(control, message, wparam, lparam) : 0;
}

// The handle is not checked: the procedure receives it exactly as given. A null procedure answers
// 0.
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (!procedure)
        return 0;
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Dispatch_Scope scope;
    return procedure(window, message, wparam, lparam);
}

// Handles only the three text messages; any other message answers 0. WM_GETTEXT copies at most
// size - 1 characters and then the terminator. For example, the text "Hello" with size 4 gives
// "Hel" and returns 3.
LRESULT DefWindowProcW(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Win_Window* window = find_window(handle);
    if (!window)
        return 0;
    switch (message) {
    case WM_SETTEXT:
        window->state.text = lparam ? reinterpret_cast<LPCWSTR>(lparam) : L"";
        win::detail::notify_observer(*window);
        return TRUE;
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window->state.text.size());
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<LPWSTR>(lparam);
        const std::size_t size = wparam;
        if (!buffer || size == 0)
            return 0;
        const std::size_t copied = std::min(size - 1, window->state.text.size());
        window->state.text.copy(buffer, copied);
        buffer[copied] = L'\0';
        return static_cast<LRESULT>(copied);
    }
    default:
        return 0;
    }
}

// Indexes that only dialogs have answer 0 for other windows without setting an error; an unknown
// index sets ERROR_INVALID_PARAMETER.
LONG_PTR GetWindowLongPtrW(HWND handle, int index) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Win_Window* window = find_window(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    const bool dialog = win::detail::is_dialog(*window);
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(window->procedure);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(window->state.module);
    case GWLP_ID:
        return window->state.control_id;
    case GWL_STYLE:
        return static_cast<LONG_PTR>(window->state.style);
    case GWLP_USERDATA:
        return window->user_data;
    case DWLP_MSGRESULT:
        return dialog ? window->message_result : 0;
    case DWLP_DLGPROC:
        return dialog ? reinterpret_cast<LONG_PTR>(window->dialog_procedure) : 0;
    case DWLP_USER:
        return dialog ? window->dialog_user : 0;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
}

// Each successful change returns the previous value.
LONG_PTR SetWindowLongPtrW(HWND handle, int index, LONG_PTR value) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Win_Window* window = find_window(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    const bool dialog = win::detail::is_dialog(*window);
    switch (index) {
    case GWLP_WNDPROC: {
        if (!value) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        auto previous = reinterpret_cast<LONG_PTR>(window->procedure);
        window->procedure = reinterpret_cast<WNDPROC>(value);
        // `subclassed` is recomputed on every change, so putting the class procedure back clears
        // it.
        window->state.subclassed = window->procedure != window->class_procedure;
        return previous;
    }
    case GWLP_ID:
        // The matching entry in the parent's child_ids list is updated too, so GetDlgItem finds
        // the control under its new id.
        if (Win_Window* parent = find_window(window->state.parent)) {
            const auto& children = parent->state.children;
            const auto at = std::find(children.begin(), children.end(), handle) - children.begin();
            if (static_cast<std::size_t>(at) < parent->child_ids.size())
                parent->child_ids[static_cast<std::size_t>(at)] = static_cast<int>(value);
        }
        return std::exchange(window->state.control_id, static_cast<int>(value));
    case GWL_STYLE: {
        auto previous = static_cast<LONG_PTR>(window->state.style);
        window->state.style = static_cast<DWORD>(value);
        return previous;
    }
    case GWLP_USERDATA:
        return std::exchange(window->user_data, value);
    case DWLP_MSGRESULT:
        if (dialog)
            return std::exchange(window->message_result, value);
        break;
    case DWLP_USER:
        if (dialog)
            return std::exchange(window->dialog_user, value);
        break;
    default:
        break;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
}

// The text goes through WM_SETTEXT, so a subclassed procedure sees it. TRUE is returned whatever
// the procedure answers.
BOOL SetWindowTextW(HWND handle, LPCWSTR text) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    if (!find_window(handle)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SendMessageW(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L""));
    return TRUE;
}

int GetWindowTextW(HWND handle, LPWSTR buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    // The buffer is emptied first, so a failed call leaves an empty string behind.
    buffer[0] = L'\0';
    if (!find_window(handle)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(SendMessageW(handle, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

// An unknown handle gives 0 through SendMessageW.
int GetWindowTextLengthW(HWND handle) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    return static_cast<int>(SendMessageW(handle, WM_GETTEXTLENGTH, 0, 0));
}

HWND GetDlgItem(HWND dialog, int control_id) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Win_Window* window = find_window(dialog);
    Win_Window* child = window ? win::detail::child_with_id(*window, control_id) : nullptr;
    if (!child) {
        // The last error tells whether the dialog itself or only the control was missing.
        SetLastError(window ? ERROR_CONTROL_ID_NOT_FOUND : ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return child->state.handle;
}

int GetDlgCtrlID(HWND handle) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Win_Window* window = find_window(handle);
    return window ? window->state.control_id : 0;
}

// A top-level window, or a child whose parent is gone, has no parent here.
HWND GetParent(HWND handle) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Win_Window* window = find_window(handle);
    return window && find_window(window->state.parent) ? window->state.parent : nullptr;
}

BOOL SetDlgItemTextW(HWND dialog, int control_id, LPCWSTR text) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    HWND child = GetDlgItem(dialog, control_id);
    return child ? SetWindowTextW(child, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int control_id, LPWSTR buffer, int size) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    HWND child = GetDlgItem(dialog, control_id);
    if (!child) {
        // A missing control still leaves an empty string in the buffer.
        if (buffer && size > 0)
            buffer[0] = L'\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(child, buffer, size));
}

// Returns TRUE if the window was disabled before this call.
BOOL EnableWindow(HWND handle, BOOL enable) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Win_Window* window = find_window(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const bool was_disabled = !window->state.enabled;
    window->state.enabled = enable != FALSE;
    // The two values are equal only when the state changed: for example, it was disabled (true)
    // and is now enabled (true). Only then is the window repainted, WM_ENABLE sent and the
    // observer told.
    if (was_disabled == window->state.enabled) {
        win::detail::mark_for_paint(window->state);
        SendMessageW(handle, WM_ENABLE, enable ? TRUE : FALSE, 0);
        win::detail::notify_observer(*window);
    }
    return was_disabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND handle) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Win_Window* window = find_window(handle);
    if (!window)
        return FALSE;
    // A control of a disabled dialog takes no input either.
    for (Win_Window* w = window; w; w = (w->state.style & WS_CHILD) ? find_window(w->state.parent) : nullptr)
        if (!w->state.enabled)
            return FALSE;
    return TRUE;
}

// Any command other than SW_HIDE shows the window. On a change, the paint mark is cleared and set
// again only when the window becomes visible. Returns the previous visibility.
BOOL ShowWindow(HWND handle, int command) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Win_Window* window = find_window(handle);
    if (!window)
        return FALSE;
    const bool was_visible = window->state.visible;
    window->state.visible = command != SW_HIDE;
    if (was_visible != window->state.visible) {
        window->state.needs_paint = false;
        if (window->state.visible)
            win::detail::mark_for_paint(window->state);
        win::detail::notify_observer(*window);
    }
    return was_visible ? TRUE : FALSE;
}

// TRUE only if every window from this one up to the first non-child is visible. A child whose
// parent is gone ends the walk and gives FALSE, and so does a visible control inside a hidden
// dialog.
BOOL IsWindowVisible(HWND handle) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    for (Win_Window* w = find_window(handle); w; w = (w->state.style & WS_CHILD) ? find_window(w->state.parent) : nullptr) {
        if (!w->state.visible)
            return FALSE;
        if (!(w->state.style & WS_CHILD))
            return TRUE;
    }
    return FALSE;
}

// The focus is stored in the dialog: the parent for a child, or the window itself when it is
// top-level. The dialog's previous focus is returned, and no focus messages are sent.
HWND SetFocus(HWND handle) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Win_Window* window = find_window(handle);
    if (!window)
        return nullptr;
    Win_Window* dialog = (window->state.style & WS_CHILD) ? find_window(window->state.parent) : window;
    if (!dialog)
        return nullptr;
    return std::exchange(dialog->state.focus, handle);
}

// Only the innermost modal dialog's focus is reported; with no modal loop running, or with the
// focused window gone, the answer is null.
HWND GetFocus() {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Win_Window* dialog = find_window(win::detail::innermost_modal());
    return dialog && find_window(dialog->state.focus) ? dialog->state.focus : nullptr;
}

// The rectangle and the erase flag are ignored; the whole window is marked.
BOOL InvalidateRect(HWND handle, const RECT*, BOOL) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Win_Window* window = find_window(handle);
    if (!window)
        return FALSE;
    win::detail::mark_for_paint(window->state);
    return TRUE;
}

BOOL UpdateWindow(HWND handle) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Win_Window* window = find_window(handle);
    if (!window)
        return FALSE;
    // Paints at once only a marked window that is visible all the way up; otherwise nothing
    // happens, and the call still answers TRUE.
    if (window->state.needs_paint && IsWindowVisible(handle))
        win::detail::paint_window(*window);
    return TRUE;
}

BOOL GetClientRect(HWND handle, RECT* rect) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Win_Window* window = find_window(handle);
    if (!window || !rect)
        return FALSE;
    RECT size{0, 0, window->state.width, window->state.height};
    // Sizes kept in dialog units are converted against the dialog: the parent for a child, or the
    // window itself otherwise.
    if (window->state.in_dialog_units) {
        HWND dialog = (window->state.style & WS_CHILD) ? window->state.parent : handle;
        MapDialogRect(dialog, &size);
    }
    *rect = size;
    return TRUE;
}

BOOL IsWindow(HWND handle) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    return find_window(handle) != nullptr;
}

// WM_DESTROY goes to the window first, then its children are destroyed depth-first, then
// WM_NCDESTROY is sent, and only after that is the window unlinked. After each message the window
// is looked up again: if a handler already destroyed it, the call answers TRUE at once.
BOOL DestroyWindow(HWND handle) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Win_Window* window = find_window(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Dispatch_Scope scope;
    SendMessageW(handle, WM_DESTROY, 0, 0);
    if ((window = find_window(handle)) == nullptr)
        return TRUE;
    // The loop works on a copy, because each child removes itself from this list as it is
    // destroyed.
    for (HWND child : std::vector<HWND>(window->state.children))
        DestroyWindow(child);
    SendMessageW(handle, WM_NCDESTROY, 0, 0);
    if ((window = find_window(handle)) == nullptr)
        return TRUE;
    // The window is marked before the observer is told, so the observer sees it destroyed and
    // hidden; find_window no longer returns it from here on.
    window->state.destroyed = true;
    window->state.visible = false;
    win::detail::notify_observer(*window);
    auto& r = registry();
    if (Win_Window* parent = find_window(window->state.parent)) {
        auto& children = parent->state.children;
        const auto at = std::find(children.begin(), children.end(), handle) - children.begin();
        // The same index is erased from both lists, keeping handles and control ids aligned.
        if (static_cast<std::size_t>(at) < children.size()) {
            children.erase(children.begin() + at);
            if (static_cast<std::size_t>(at) < parent->child_ids.size())
                parent->child_ids.erase(parent->child_ids.begin() + at);
        }
    }
    std::erase(r.dialogs, handle);
    win::detail::pop_modal(handle);
    if (r.active_window == handle)
        r.active_window = nullptr;
    release_window(handle);
    return TRUE;
}

// The innermost running modal dialog wins over the window set by set_active_window.
HWND GetActiveWindow() {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    if (HWND modal = win::detail::innermost_modal(); find_window(modal))
        return modal;
    return find_window(registry().active_window) ? registry().active_window : nullptr;
}

namespace win {

// The pointer refers to the registry's own window object, so it becomes invalid once that window
// is released.
const Window_State* window_state(HWND handle) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Win_Window* window = find_window(handle);
    return window ? &window->state : nullptr;
}

const Window_State* child_state(HWND dialog, int control_id) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    Win_Window* window = find_window(dialog);
    Win_Window* child = window ? detail::child_with_id(*window, control_id) : nullptr;
    return child ? &child->state : nullptr;
}

// Only direct children are searched; a null class name gives an empty list.
std::vector<const Window_State*> children_of_class(HWND parent, const wchar_t* class_name) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    std::vector<const Window_State*> found;
    Win_Window* window = find_window(parent);
    if (!window || !class_name)
        return found;
    for (HWND child : window->state.children)
        if (Win_Window* state = find_window(child); state && detail::same_class(state->state.class_name, class_name))
            found.push_back(&state->state);
    return found;
}

std::vector<HWND> dialog_windows() {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    return registry().dialogs;
}

std::vector<HWND> modal_dialogs() {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    return registry().modal;
}

// Drops every window without sending any message. The objects are freed now, or, if a dispatch is
// running, when the outermost one returns. Faults, the observer and paint_marked are kept.
void forget_windows() {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    auto& r = registry();
    r.dialogs.clear();
    r.modal.clear();
    for (auto& [handle, window] : r.windows)
        r.destroyed.push_back(std::move(window));
    r.windows.clear();
    if (r.dispatch_depth == 0)
        r.destroyed.clear();
    r.active_window = nullptr;
}

Window_Observer set_window_observer(Window_Observer observer) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    return std::exchange(registry().observer, std::move(observer));
}

// The handle is not checked here; GetActiveWindow ignores it once it no longer names a live
// window.
void set_active_window(HWND window) {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    registry().active_window = window;
}

std::vector<std::wstring> dispatch_faults() {
    std::lock_guard<std::recursive_mutex> guard(window_lock());
    return registry().faults;
}

}  // namespace win
