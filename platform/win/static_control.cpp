// Static texts and progress bars: windows that only show what the program tells them.

#include <algorithm>

#include "platform/win/window_registry.h"

namespace {

using win::detail::find_window;

// If range_max is below range_min, the upper bound is raised to range_min, so every position
// becomes range_min.
int clamp_to_range(const win::Window_State& bar, long long position) {
    return static_cast<int>(std::clamp<long long>(position, bar.range_min, std::max(bar.range_min, bar.range_max)));
}

// A bar stepped past its maximum starts over from its minimum.
int wrap_into_range(const win::Window_State& bar, long long position) {
    if (position <= bar.range_max && position >= bar.range_min)
        return static_cast<int>(position);
    const long long span = static_cast<long long>(bar.range_max) - bar.range_min;
    // An empty or inverted range leaves nothing to wrap into, so the bar sits at its minimum.
    if (span <= 0)
        return bar.range_min;
    // The remainder is made non-negative; for range 0..100 and position 105, the offset is (105 %
    // 100 + 100) % 100 = 5, so the bar shows 5.
    const long long offset = ((position - bar.range_min) % span + span) % span;
    return static_cast<int>(bar.range_min + offset);
}

}  // namespace

namespace win::detail {

LRESULT static_procedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    return DefWindowProcW(handle, message, wparam, lparam);
}

LRESULT progress_bar_procedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    Win_Window* bar = find_window(handle);
    if (!bar)
        return 0;
    win::Window_State& state = bar->state;
    LRESULT previous = 0;
    switch (message) {
    case PBM_SETRANGE:
        previous = MAKELPARAM(state.range_min, state.range_max);
        // LOWORD and HIWORD are unsigned 16-bit, so this range lies within 0..65535; the current
        // position is clamped again into the new range.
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
        // The sum is taken in long long so that a large delta cannot overflow int before clamping.
        state.position = clamp_to_range(state, static_cast<long long>(state.position) + static_cast<int>(wparam));
        break;
    case PBM_SETSTEP:
        previous = state.step;
        state.step = static_cast<int>(wparam);
        break;
    case PBM_STEPIT:
        previous = state.position;
        // Stepping wraps past the maximum instead of clamping like PBM_SETPOS and PBM_DELTAPOS.
        state.position = wrap_into_range(state, static_cast<long long>(state.position) + state.step);
        break;
    default:
        return DefWindowProcW(handle, message, wparam, lparam);
    }
    // Every handled message reaches the observer, PBM_SETSTEP included; the default case returns
    // before it.
    notify_observer(*bar);
    return previous;
}

}  // namespace win::detail
