#include "platform/win/dialogs.h"

#include <algorithm>
#include <cwctype>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/win/dialog_template.h"

struct Win_Window {
    win::Window_State state;
    DLGPROC procedure = nullptr;
};

namespace {

constexpr const wchar_t* DIALOG_CLASS = L"#32770";
constexpr const wchar_t* STATIC_CLASS = L"Static";
constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;

struct Window_Registry {
    std::recursive_mutex lock;
    std::map<HWND, std::unique_ptr<Win_Window>> windows;
    std::vector<HWND> dialogs;  // creation order
    win::Window_Observer observer;
    HWND active_window = nullptr;
};

Window_Registry& registry() {
    static Window_Registry instance;
    return instance;
}

Win_Window* find_window(HWND handle) {
    auto& windows = registry().windows;
    auto found = windows.find(handle);
    return found == windows.end() ? nullptr : found->second.get();
}

void notify(const Win_Window& window) {
    if (registry().observer)
        registry().observer(window.state);
}

bool same_class(std::wstring_view a, std::wstring_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

Win_Window& add_window(win::Window_State state) {
    auto window = std::make_unique<Win_Window>();
    Win_Window& added = *window;
    added.state = std::move(state);
    added.state.handle = &added;
    registry().windows.emplace(added.state.handle, std::move(window));
    if (Win_Window* parent = find_window(added.state.parent); parent && (added.state.style & WS_CHILD))
        parent->state.children.push_back(added.state.handle);
    return added;
}

Win_Window* child_with_id(const Win_Window& dialog, int control_id) {
    for (HWND child : dialog.state.children)
        if (Win_Window* window = find_window(child); window && window->state.control_id == control_id)
            return window;
    return nullptr;
}

bool is_progress_bar(const Win_Window& window) {
    return same_class(window.state.class_name, PROGRESS_CLASSW);
}

int clamp_to_range(const win::Window_State& bar, long long position) {
    return static_cast<int>(std::clamp<long long>(position, bar.range_min, std::max(bar.range_min, bar.range_max)));
}

// A bar stepped past its maximum starts over from its minimum.
int wrap_into_range(const win::Window_State& bar, long long position) {
    if (position <= bar.range_max && position >= bar.range_min)
        return static_cast<int>(position);
    const long long span = static_cast<long long>(bar.range_max) - bar.range_min;
    if (span <= 0)
        return bar.range_min;
    const long long offset = ((position - bar.range_min) % span + span) % span;
    return static_cast<int>(bar.range_min + offset);
}

LRESULT progress_bar_message(Win_Window& bar, UINT message, WPARAM wparam, LPARAM lparam) {
    win::Window_State& state = bar.state;
    LRESULT previous = 0;
    switch (message) {
    case PBM_SETRANGE:
        previous = MAKELPARAM(state.range_min, state.range_max);
        state.range_min = LOWORD(lparam);
        state.range_max = HIWORD(lparam);
        state.position = clamp_to_range(state, state.position);
        break;
    case PBM_SETPOS:
        previous = state.position;
        state.position = clamp_to_range(state, static_cast<int>(wparam));
        break;
    case PBM_DELTAPOS:
        previous = state.position;
        state.position = clamp_to_range(state, static_cast<long long>(state.position) + static_cast<int>(wparam));
        break;
    case PBM_SETSTEP:
        previous = state.step;
        state.step = static_cast<int>(wparam);
        break;
    case PBM_STEPIT:
        previous = state.position;
        state.position = wrap_into_range(state, static_cast<long long>(state.position) + state.step);
        break;
    case WM_SETTEXT:
        state.text = lparam ? reinterpret_cast<LPCWSTR>(lparam) : L"";
        previous = TRUE;
        break;
    default:
        return 0;
    }
    notify(bar);
    return previous;
}

LRESULT dialog_message(Win_Window& dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    INT_PTR handled = dialog.procedure ? dialog.procedure(dialog.state.handle, message, wparam, lparam) : FALSE;
    if (message == WM_SETTEXT && !handled) {
        dialog.state.text = lparam ? reinterpret_cast<LPCWSTR>(lparam) : L"";
        notify(dialog);
        return TRUE;
    }
    return handled;
}

LRESULT static_message(Win_Window& control, UINT message, LPARAM lparam) {
    if (message != WM_SETTEXT)
        return 0;
    control.state.text = lparam ? reinterpret_cast<LPCWSTR>(lparam) : L"";
    notify(control);
    return TRUE;
}

std::optional<win::detail::Dialog_Template> load_template(HINSTANCE module, UINT id) {
    win::Resource resource = win::find_resource(module, RT_DIALOG, id);
    if (!resource.data)
        return std::nullopt;
    auto parsed = win::detail::parse_dialog_template(
        std::string_view(reinterpret_cast<const char*>(resource.data), resource.size));
    if (!parsed)
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return parsed;
}

void add_dialog_controls(Win_Window& dialog, const win::detail::Dialog_Template& dialog_template) {
    for (const auto& text : dialog_template.texts) {
        win::Window_State control;
        control.parent = dialog.state.handle;
        control.class_name = STATIC_CLASS;
        control.text = text.text;
        control.style = WS_CHILD | WS_VISIBLE | text.style;
        control.control_id = text.id;
        control.x = text.x, control.y = text.y, control.width = text.width, control.height = text.height;
        control.visible = true;
        add_window(std::move(control));
    }
    for (const auto& bitmap : dialog_template.bitmaps) {
        const bool found = win::find_resource(dialog.state.module, RT_BITMAP, bitmap.bitmap_id).data != nullptr;
        dialog.state.bitmaps.push_back(
            {bitmap.id, bitmap.bitmap_id, bitmap.x, bitmap.y, bitmap.width, bitmap.height, found});
    }
}

}  // namespace

HWND CreateDialogParamW(HINSTANCE module, LPCWSTR template_name, HWND owner, DLGPROC procedure, LPARAM init_param) {
    if (!template_name || !IS_INTRESOURCE(template_name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const UINT template_id = LOWORD(reinterpret_cast<std::uintptr_t>(template_name));
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    auto dialog_template = load_template(module, template_id);
    if (!dialog_template)
        return nullptr;

    win::Window_State state;
    state.parent = find_window(owner) ? owner : nullptr;
    state.class_name = DIALOG_CLASS;
    state.text = dialog_template->caption;
    state.style = dialog_template->style;
    state.width = dialog_template->width, state.height = dialog_template->height;
    state.visible = (dialog_template->style & WS_VISIBLE) != 0;
    state.template_id = template_id;
    state.module = module;
    state.font_points = dialog_template->font_points;
    state.font_face = dialog_template->font_face;
    Win_Window& dialog = add_window(std::move(state));
    dialog.procedure = procedure;
    registry().dialogs.push_back(dialog.state.handle);
    add_dialog_controls(dialog, *dialog_template);
    notify(dialog);

    if (procedure)
        procedure(dialog.state.handle, WM_INITDIALOG, 0, init_param);
    return dialog.state.handle;
}

HWND CreateWindowExW(DWORD, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y, int width, int height,
                     HWND parent, HMENU menu, HINSTANCE instance, LPVOID) {
    // Classes are known by name only; atoms are not registered here.
    if (!class_name || IS_INTRESOURCE(class_name) ||
        (!same_class(class_name, PROGRESS_CLASSW) && !same_class(class_name, STATIC_CLASS))) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    if (style & WS_CHILD) {
        if (!parent) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        if (!find_window(parent)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    }
    win::Window_State state;
    state.parent = parent;
    state.class_name = class_name;
    state.text = window_name ? window_name : L"";
    state.style = style;
    state.control_id = (style & WS_CHILD) ? static_cast<int>(reinterpret_cast<std::intptr_t>(menu)) : 0;
    state.x = x, state.y = y, state.width = width, state.height = height;
    state.visible = (style & WS_VISIBLE) != 0;
    state.module = instance;
    Win_Window& window = add_window(std::move(state));
    notify(window);
    return window.state.handle;
}

HWND GetActiveWindow() {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    return find_window(registry().active_window) ? registry().active_window : nullptr;
}

LRESULT SendMessageW(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    Win_Window* window = find_window(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (window->state.template_id != 0)
        return dialog_message(*window, message, wparam, lparam);
    if (is_progress_bar(*window))
        return progress_bar_message(*window, message, wparam, lparam);
    return static_message(*window, message, lparam);
}

BOOL SetWindowTextW(HWND window, LPCWSTR text) {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    if (!find_window(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L""));
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int control_id) {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    Win_Window* window = find_window(dialog);
    Win_Window* child = window ? child_with_id(*window, control_id) : nullptr;
    if (!child) {
        SetLastError(window ? ERROR_CONTROL_ID_NOT_FOUND : ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return child->state.handle;
}

BOOL SetDlgItemTextW(HWND dialog, int control_id, LPCWSTR text) {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    HWND child = GetDlgItem(dialog, control_id);
    return child ? SetWindowTextW(child, text) : FALSE;
}

BOOL EndDialog(HWND handle, INT_PTR result) {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    Win_Window* dialog = find_window(handle);
    if (!dialog || dialog->state.template_id == 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    dialog->state.ended = true;
    dialog->state.end_result = result;
    dialog->state.visible = false;
    notify(*dialog);
    return TRUE;
}

BOOL DestroyWindow(HWND handle) {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    Win_Window* window = find_window(handle);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    for (HWND child : std::vector<HWND>(window->state.children))
        DestroyWindow(child);
    window->state.destroyed = true;
    window->state.visible = false;
    notify(*window);
    if (Win_Window* parent = find_window(window->state.parent))
        std::erase(parent->state.children, handle);
    std::erase(registry().dialogs, handle);
    if (registry().active_window == handle)
        registry().active_window = nullptr;
    registry().windows.erase(handle);
    return TRUE;
}

BOOL IsWindow(HWND handle) {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    return find_window(handle) != nullptr;
}

namespace win {

const Window_State* window_state(HWND handle) {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    Win_Window* window = find_window(handle);
    return window ? &window->state : nullptr;
}

const Window_State* child_state(HWND dialog, int control_id) {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    Win_Window* window = find_window(dialog);
    Win_Window* child = window ? child_with_id(*window, control_id) : nullptr;
    return child ? &child->state : nullptr;
}

std::vector<const Window_State*> children_of_class(HWND parent, const wchar_t* class_name) {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    std::vector<const Window_State*> found;
    Win_Window* window = find_window(parent);
    if (!window || !class_name)
        return found;
    for (HWND child : window->state.children)
        if (Win_Window* state = find_window(child); state && same_class(state->state.class_name, class_name))
            found.push_back(&state->state);
    return found;
}

std::vector<HWND> dialog_windows() {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    return registry().dialogs;
}

void forget_windows() {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    registry().dialogs.clear();
    registry().windows.clear();
    registry().active_window = nullptr;
}

Window_Observer set_window_observer(Window_Observer observer) {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    return std::exchange(registry().observer, std::move(observer));
}

void set_active_window(HWND window) {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    registry().active_window = window;
}

}  // namespace win
