// Trackbars (sliders): a position within a range, with tick frequency, page and line size.
// The program's changes notify nothing; a moved position is painted when the modal loop is
// idle, and painting asks the parent first (NM_CUSTOMDRAW). The user's drags and keys send
// WM_HSCROLL with the trackbar codes, and a drag ends with NM_RELEASEDCAPTURE.

#include <algorithm>

#include "platform/win/window_registry.h"

namespace {

using win::detail::find_window;

int clamp_position(const win::Window_State& state, long long position) {
    if (state.range_min > state.range_max)
        return state.range_min;
    return static_cast<int>(std::clamp<long long>(position, state.range_min, state.range_max));
}

// Moves the thumb; marks the trackbar for painting when it moved and `redraw` asks for it.
bool move_to(Win_Window& trackbar, long long position, bool redraw) {
    win::Window_State& state = trackbar.state;
    const int moved = clamp_position(state, position);
    if (moved == state.position)
        return false;
    state.position = moved;
    if (redraw)
        win::detail::mark_for_paint(state);
    win::detail::notify_observer(trackbar);
    return true;
}

void range_changed(Win_Window& trackbar, bool redraw) {
    win::Window_State& state = trackbar.state;
    state.position = clamp_position(state, state.position);
    if (redraw)
        win::detail::mark_for_paint(state);
    win::detail::notify_observer(trackbar);
}

}  // namespace

namespace win::detail {

LRESULT trackbar_procedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    Win_Window* trackbar = find_window(handle);
    if (!trackbar)
        return 0;
    win::Window_State& state = trackbar->state;
    switch (message) {
    case TBM_GETPOS:
        return state.position;
    case TBM_GETRANGEMIN:
        return state.range_min;
    case TBM_GETRANGEMAX:
        return state.range_max;
    case TBM_SETPOS:
        move_to(*trackbar, static_cast<LONG>(lparam), wparam != 0);
        return 0;
    case TBM_SETRANGE:
        // The bounds are the two signed halves of lparam.
        state.range_min = static_cast<short>(LOWORD(lparam));
        state.range_max = static_cast<short>(HIWORD(lparam));
        range_changed(*trackbar, wparam != 0);
        return 0;
    case TBM_SETRANGEMIN:
        state.range_min = static_cast<LONG>(lparam);
        range_changed(*trackbar, wparam != 0);
        return 0;
    case TBM_SETRANGEMAX:
        state.range_max = static_cast<LONG>(lparam);
        range_changed(*trackbar, wparam != 0);
        return 0;
    case TBM_SETTICFREQ:
        state.tick_frequency = static_cast<int>(wparam);
        win::detail::mark_for_paint(state);
        notify_observer(*trackbar);
        return 0;
    case TBM_SETPAGESIZE: {
        const int previous = state.page_size;
        state.page_size = static_cast<int>(lparam);
        notify_observer(*trackbar);
        return previous;
    }
    case TBM_GETPAGESIZE:
        return state.page_size;
    case TBM_SETLINESIZE: {
        const int previous = state.line_size;
        state.line_size = static_cast<int>(lparam);
        notify_observer(*trackbar);
        return previous;
    }
    case TBM_GETLINESIZE:
        return state.line_size;
    default:
        return DefWindowProcW(handle, message, wparam, lparam);
    }
}

void user_drag_slider(Win_Window& window, int to) {
    HWND handle = window.state.handle;
    if (move_to(window, to, true)) {
        notify_parent_scroll(handle, TB_THUMBTRACK, to);
        paint_pending_windows();
    }
    Win_Window* trackbar = find_window(handle);
    if (!trackbar)
        return;
    notify_parent_scroll(handle, TB_THUMBPOSITION, trackbar->state.position);
    notify_parent_scroll(handle, TB_ENDTRACK, 0);
    NMHDR released{};
    released.code = NM_RELEASEDCAPTURE;
    notify_parent(handle, released);
}

void user_slider_key(Win_Window& window, Slider_Key key) {
    HWND handle = window.state.handle;
    const win::Window_State& state = window.state;
    WORD code = TB_LINEDOWN;
    long long to = state.position;
    switch (key) {
    case Slider_Key::left:
    case Slider_Key::up:
        code = TB_LINEUP, to -= state.line_size;
        break;
    case Slider_Key::right:
    case Slider_Key::down:
        code = TB_LINEDOWN, to += state.line_size;
        break;
    case Slider_Key::page_up:
        code = TB_PAGEUP, to -= state.page_size;
        break;
    case Slider_Key::page_down:
        code = TB_PAGEDOWN, to += state.page_size;
        break;
    case Slider_Key::home:
        code = TB_TOP, to = state.range_min;
        break;
    case Slider_Key::end:
        code = TB_BOTTOM, to = state.range_max;
        break;
    }
    // At the end of the range the key moves nothing and reports nothing but its release.
    if (move_to(window, to, true))
        notify_parent_scroll(handle, code, 0);
    paint_pending_windows();
    if (find_window(handle))
        notify_parent_scroll(handle, TB_ENDTRACK, 0);
}

}  // namespace win::detail
