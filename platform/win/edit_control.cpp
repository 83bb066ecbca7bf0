// Edits: single-line text with a typing limit and a selection. Every change of the text,
// typed or set by the program, is reported to the parent (EN_UPDATE, then EN_CHANGE), so a
// handler that changes the text again runs inside its own notification.

#include <algorithm>
#include <utility>

#include "platform/win/window_registry.h"

namespace {

using win::detail::find_window;

int text_length(const Win_Window& edit) { return static_cast<int>(edit.state.text.size()); }

void set_selection(Win_Window& edit, long long start, long long end) {
    const int length = text_length(edit);
    if (start < 0) {  // -1: no selection, the caret stays where the selection ended
        edit.state.selection_start = edit.state.selection_end;
        return;
    }
    if (end < 0 || end > length)
        end = length;
    start = std::min<long long>(start, length);
    if (start > end)
        std::swap(start, end);
    edit.state.selection_start = static_cast<int>(start);
    edit.state.selection_end = static_cast<int>(end);
}

// Tells the parent about a change of the text; the edit may be gone afterwards.
void report_change(HWND handle, WORD update_code, WORD change_code) {
    win::detail::notify_parent_command(handle, update_code);
    win::detail::notify_parent_command(handle, change_code);
}

// Replaces the selection with `text`, as far as the limit allows; false when nothing fits.
bool replace_selection(Win_Window& edit, const std::wstring& text) {
    win::Window_State& state = edit.state;
    const int selected = state.selection_end - state.selection_start;
    const int room = std::max(0, state.text_limit - (text_length(edit) - selected));
    const std::wstring fitting = text.substr(0, static_cast<std::size_t>(room));
    if (fitting.empty() && !text.empty())
        return false;
    state.text.replace(static_cast<std::size_t>(state.selection_start), static_cast<std::size_t>(selected), fitting);
    state.selection_start += static_cast<int>(fitting.size());
    state.selection_end = state.selection_start;
    win::detail::notify_observer(edit);
    return true;
}

}  // namespace

namespace win::detail {

void type_into_text(Win_Window& window, wchar_t key, WORD update_code, WORD change_code, WORD full_code) {
    HWND handle = window.state.handle;
    win::Window_State& state = window.state;
    if (key == L'\b') {
        if (state.selection_start == state.selection_end) {
            if (state.selection_start == 0)
                return;
            --state.selection_start;
        }
        state.text.erase(static_cast<std::size_t>(state.selection_start),
                         static_cast<std::size_t>(state.selection_end - state.selection_start));
        state.selection_end = state.selection_start;
        notify_observer(window);
        report_change(handle, update_code, change_code);
        return;
    }
    if (!replace_selection(window, std::wstring(1, key))) {
        if (full_code != 0)
            notify_parent_command(handle, full_code);
        return;
    }
    report_change(handle, update_code, change_code);
}

void user_put_caret(Win_Window& edit, int position) {
    set_selection(edit, position, position);
}

LRESULT edit_procedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    Win_Window* edit = find_window(handle);
    if (!edit)
        return 0;
    win::Window_State& state = edit->state;
    switch (message) {
    case WM_SETTEXT:
        // The program's text is taken whole, past the typing limit too.
        state.text = lparam ? reinterpret_cast<LPCWSTR>(lparam) : L"";
        state.selection_start = state.selection_end = 0;
        win::detail::mark_for_paint(state);
        notify_observer(*edit);
        report_change(handle, EN_UPDATE, EN_CHANGE);
        return TRUE;
    case WM_CHAR:
        if (IsWindowEnabled(handle))
            type_into_text(*edit, static_cast<wchar_t>(wparam), EN_UPDATE, EN_CHANGE, EN_MAXTEXT);
        return 0;
    case EM_LIMITTEXT:
        state.text_limit = wparam == 0 ? EDIT_NO_LIMIT : static_cast<int>(std::min<WPARAM>(wparam, EDIT_NO_LIMIT));
        notify_observer(*edit);
        return 0;
    case EM_GETLIMITTEXT:
        return state.text_limit;
    case EM_SETSEL:
        set_selection(*edit, static_cast<int>(wparam), static_cast<int>(lparam));
        notify_observer(*edit);
        return 0;
    case EM_GETSEL:
        if (wparam)
            *reinterpret_cast<DWORD*>(wparam) = static_cast<DWORD>(state.selection_start);
        if (lparam)
            *reinterpret_cast<DWORD*>(lparam) = static_cast<DWORD>(state.selection_end);
        return MAKELONG(state.selection_start, state.selection_end);
    case EM_SCROLLCARET:
        return TRUE;
    case EM_REPLACESEL: {
        const std::wstring text = lparam ? reinterpret_cast<LPCWSTR>(lparam) : L"";
        if (replace_selection(*edit, text))
            report_change(handle, EN_UPDATE, EN_CHANGE);
        return 0;
    }
    default:
        return DefWindowProcW(handle, message, wparam, lparam);
    }
}

}  // namespace win::detail
