// Buttons: push buttons, check boxes, radio buttons and group boxes.

#include <vector>

#include "platform/win/window_registry.h"

namespace {

using win::detail::find_window;

// The low four style bits pick the button kind, so other flags do not change it: a style of
// BS_MULTILINE | BS_AUTOCHECKBOX (0x2003) still gives 0x3.
DWORD button_type(const Win_Window& button) { return button.state.style & BS_TYPEMASK; }

// Push buttons, default push buttons and group boxes have no check state, so BM_GETCHECK answers
// unchecked for them and set_check leaves them alone.
bool has_check(const Win_Window& button) {
    switch (button_type(button)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_AUTORADIOBUTTON:
        return true;
    default:
        return false;
    }
}

void set_check(Win_Window& button, UINT check) {
    if (!has_check(button))
        return;
    // Any value above BST_INDETERMINATE, and BST_INDETERMINATE on a two-state kind, becomes
    // BST_CHECKED: 5 on any check kind, or 2 on a BS_CHECKBOX, both end up checked.
    if (check > BST_INDETERMINATE || (check == BST_INDETERMINATE && button_type(button) != BS_3STATE &&
                                      button_type(button) != BS_AUTO3STATE))
        check = BST_CHECKED;
    // An unchanged state returns here, so setting the same value again neither repaints nor
    // notifies the observer.
    if (button.state.check == check)
        return;
    button.state.check = check;
    win::detail::mark_for_paint(button.state);
    win::detail::notify_observer(button);
}

// The siblings of an automatic radio button's group: from the closest control at or before
// it that starts a group (WS_GROUP) up to the next one that does.
std::vector<HWND> radio_group(const Win_Window& button) {
    Win_Window* parent = find_window(button.state.parent);
    if (!parent)
        return {button.state.handle};
    const std::vector<HWND>& siblings = parent->state.children;
    std::size_t at = 0;
    while (at < siblings.size() && siblings[at] != button.state.handle)
        ++at;
    std::size_t first = at;
    // Walks back from the button to the nearest sibling with WS_GROUP; the first child starts a
    // group even without that style, and handles with no window are passed over.
    while (first > 0) {
        Win_Window* control = find_window(siblings[first]);
        if (control && (control->state.style & WS_GROUP))
            break;
        --first;
    }
    std::vector<HWND> group;
    for (std::size_t i = first; i < siblings.size(); ++i) {
        Win_Window* control = find_window(siblings[i]);
        if (!control)
            continue;
        // The group's first member may carry WS_GROUP itself; only a later one ends the group.
        // With children A(WS_GROUP), B, C, D(WS_GROUP) and the button C, the group is A, B, C.
        if (i > first && (control->state.style & WS_GROUP))
            break;
        group.push_back(siblings[i]);
    }
    return group;
}

// A click that the button takes itself, before it tells its parent.
void click(Win_Window& button) {
    switch (button_type(button)) {
    case BS_AUTOCHECKBOX:
        set_check(button, button.state.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        // Cycles unchecked, checked, indeterminate: 0 to 1, 1 to 2, 2 to 0.
        set_check(button, (button.state.check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        set_check(button, BST_CHECKED);
        // Only other automatic radio buttons of the button class are cleared; plain radio buttons
        // or check boxes in the same group keep their state.
        for (HWND member : radio_group(button))
            if (Win_Window* other = find_window(member);
                other && other != &button && win::detail::same_class(other->state.class_name, WC_BUTTONW) &&
                button_type(*other) == BS_AUTORADIOBUTTON)
                set_check(*other, BST_UNCHECKED);
        break;
    default:
        break;
    }
}

}  // namespace

namespace win::detail {

LRESULT button_procedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    Win_Window* button = find_window(handle);
    if (!button)
        return 0;
    switch (message) {
    case BM_GETCHECK:
        return has_check(*button) ? static_cast<LRESULT>(button->state.check) : BST_UNCHECKED;
    case BM_SETCHECK:
        set_check(*button, static_cast<UINT>(wparam));
        return 0;
    case BM_GETSTATE:
        // Answers only the check bits, the same value as BM_GETCHECK for check kinds and 0 for the
        // others.
        return has_check(*button) ? static_cast<LRESULT>(button->state.check) : 0;
    case BM_CLICK:
        // A disabled button or a group box takes no click: its state does not change and no
        // BN_CLICKED goes out.
        if (!IsWindowEnabled(handle) || button_type(*button) == BS_GROUPBOX)
            return 0;
        // The button's own state changes first, so a parent that reads the check while handling
        // BN_CLICKED sees the new value.
        click(*button);
        notify_parent_command(handle, BN_CLICKED);
        return 0;
    default:
        return DefWindowProcW(handle, message, wparam, lparam);
    }
}

}  // namespace win::detail
