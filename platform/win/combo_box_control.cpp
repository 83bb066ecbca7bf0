// Combo boxes: a list of rows (text and item data) with one selected row, and for the
// drop-down kind an edit field. A drop-down list shows its selected row's text.

#include <algorithm>
#include <cwctype>

#include "platform/win/window_registry.h"

namespace {

using win::detail::find_window;

bool is_drop_down_list(const Win_Window& combo) { return (combo.state.style & CBS_TYPEMASK) == CBS_DROPDOWNLIST; }

bool keeps_strings(const Win_Window& combo) {
    const DWORD style = combo.state.style;
    // Rows keep text unless the box is owner-drawn without CBS_HASSTRINGS; then the added
    // parameter is kept as the row's item data and its text stays empty.
    return !(style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (style & CBS_HASSTRINGS);
}

int row_count(const Win_Window& combo) { return static_cast<int>(combo.state.rows.size()); }

bool is_row(const Win_Window& combo, WPARAM index) {
    // The index is read as an int, so WPARAM(-1) becomes -1 and is no row, and so is any index at
    // or past the row count.
    return static_cast<long long>(static_cast<int>(index)) >= 0 && static_cast<int>(index) < row_count(combo);
}

// The shown text follows the selection (a drop-down list has no text of its own; an edit
// field takes the selected row's text).
void show_selection(Win_Window& combo) {
    win::Window_State& state = combo.state;
    // With no selection a drop-down list shows nothing, while the other kinds keep whatever text
    // their field holds; the caret then goes to the end of the shown text.
    if (state.selection >= 0)
        state.text = state.rows[static_cast<std::size_t>(state.selection)].text;
    else if (is_drop_down_list(combo))
        state.text.clear();
    state.selection_start = state.selection_end = static_cast<int>(state.text.size());
    win::detail::mark_for_paint(state);
}

bool equal_ignoring_case(std::wstring_view a, std::wstring_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

// The first row after `start` (wrapping around) whose text is `text` or, unless `exact`,
// starts with it. An empty text matches no row.
LRESULT find_row(const Win_Window& combo, WPARAM start, LPARAM text_parameter, bool exact) {
    const auto* text = reinterpret_cast<LPCWSTR>(text_parameter);
    const int count = row_count(combo);
    // A null or empty text, or a box with no rows, finds nothing.
    if (!text || !*text || count == 0)
        return CB_ERR;
    const std::wstring_view wanted(text);
    // A start that is no row (such as -1) searches from row 0; otherwise from the next row,
    // wrapping, so the start row is tried last. With 4 rows and start 2 the order is 3, 0, 1, 2.
    const int first = is_row(combo, start) ? static_cast<int>(start) + 1 : 0;
    for (int n = 0; n < count; ++n) {
        const int row = (first + n) % count;
        std::wstring_view candidate = combo.state.rows[static_cast<std::size_t>(row)].text;
        // A prefix match cuts the candidate to the wanted length; a shorter candidate stays whole
        // and fails the length check in std::equal. Both sides are compared through towlower, so
        // case is ignored.
        if (!exact && candidate.size() > wanted.size())
            candidate = candidate.substr(0, wanted.size());
        if (equal_ignoring_case(candidate, wanted))
            return row;
    }
    return CB_ERR;
}

LRESULT insert_row(Win_Window& combo, int index, LPARAM parameter) {
    win::Window_State& state = combo.state;
    win::Combo_Row row;
    if (keeps_strings(combo))
        row.text = parameter ? reinterpret_cast<LPCWSTR>(parameter) : L"";
    else
        row.data = parameter;
    // A negative index appends; with CBS_SORT it walks back past rows whose text compares greater
    // by wcscmp, so equal texts go after existing ones. Rows "a", "c" and new "b": index 2, "c" >
    // "b" gives 1, "a" is not greater, so "b" lands at 1.
    if (index < 0) {
        index = row_count(combo);
        if (state.style & CBS_SORT)
            while (index > 0 && std::wcscmp(state.rows[static_cast<std::size_t>(index) - 1].text.c_str(),
                                            row.text.c_str()) > 0)
                --index;
    }
    state.rows.insert(state.rows.begin() + index, std::move(row));
    // Keeps the selection on the same row: inserting at or before it pushes it down by one.
    if (state.selection >= index)
        ++state.selection;
    win::detail::mark_for_paint(state);
    win::detail::notify_observer(combo);
    return index;
}

LRESULT delete_row(Win_Window& combo, WPARAM index) {
    win::Window_State& state = combo.state;
    if (!is_row(combo, index))
        return CB_ERR;
    const int row = static_cast<int>(index);
    state.rows.erase(state.rows.begin() + row);
    // Deleting the selected row clears the selection and the shown text follows; rows after the
    // deleted one move up, so a later selection moves up too. The answer is the number of rows
    // left.
    if (state.selection == row) {
        state.selection = -1;
        show_selection(combo);
    } else if (state.selection > row) {
        --state.selection;
    }
    win::detail::notify_observer(combo);
    return row_count(combo);
}

LRESULT select_row(Win_Window& combo, WPARAM index) {
    // Any index that is no row, -1 included, clears the selection, and then the text is emptied
    // for every kind; the answer is CB_ERR in that case even when clearing was asked for.
    combo.state.selection = is_row(combo, index) ? static_cast<int>(index) : -1;
    if (combo.state.selection < 0)
        combo.state.text.clear();  // no selection empties an edit field too
    show_selection(combo);
    win::detail::notify_observer(combo);
    return combo.state.selection >= 0 ? combo.state.selection : CB_ERR;
}

LRESULT copy_row_text(const Win_Window& combo, WPARAM index, LPARAM buffer) {
    if (!is_row(combo, index) || !buffer)
        return CB_ERR;
    const std::wstring& text = combo.state.rows[static_cast<std::size_t>(index)].text;
    auto* out = reinterpret_cast<LPWSTR>(buffer);
    // Writes the text and a terminating zero, so the caller's buffer must hold the text's length
    // plus one; the answer is the length without the terminator.
    text.copy(out, text.size());
    out[text.size()] = L'\0';
    return static_cast<LRESULT>(text.size());
}

// Sends a notification and answers the combo box again, which a handler may have destroyed.
Win_Window* notify(HWND handle, WORD code) {
    win::detail::notify_parent_command(handle, code);
    // A null answer means a notification handler destroyed the combo box, and callers must stop
    // using it.
    return find_window(handle);
}

}  // namespace

namespace win::detail {

LRESULT combo_box_procedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    Win_Window* combo = find_window(handle);
    if (!combo)
        return 0;
    win::Window_State& state = combo->state;
    switch (message) {
    case CB_ADDSTRING:
        return insert_row(*combo, -1, lparam);
    case CB_INSERTSTRING: {
        const int index = static_cast<int>(wparam);
        // Only -1 through the row count are accepted, and -1 means the end: with 3 rows, 3 or -1
        // append and 4 fails. An explicit index is never re-sorted, even with CBS_SORT.
        if (index > row_count(*combo) || index < -1)
            return CB_ERR;
        return insert_row(*combo, index == -1 ? row_count(*combo) : index, lparam);
    }
    case CB_DELETESTRING:
        return delete_row(*combo, wparam);
    case CB_RESETCONTENT:
        // Empties rows, selection and text together, so the picture and the observer see an empty
        // box.
        state.rows.clear();
        state.selection = -1;
        state.text.clear();
        show_selection(*combo);
        notify_observer(*combo);
        return 0;
    case CB_GETCOUNT:
        return row_count(*combo);
    case CB_GETCURSEL:
        return state.selection >= 0 ? state.selection : CB_ERR;
    case CB_SETCURSEL:
        return select_row(*combo, wparam);
    case CB_GETLBTEXT:
        return copy_row_text(*combo, wparam, lparam);
    case CB_GETLBTEXTLEN:
        // The length excludes the terminating zero, one less than the buffer CB_GETLBTEXT needs.
        return is_row(*combo, wparam) ? static_cast<LRESULT>(state.rows[wparam].text.size()) : CB_ERR;
    case CB_GETITEMDATA:
        return is_row(*combo, wparam) ? state.rows[wparam].data : CB_ERR;
    case CB_SETITEMDATA:
        if (!is_row(*combo, wparam))
            return CB_ERR;
        state.rows[wparam].data = lparam;
        notify_observer(*combo);
        return 0;
    case CB_FINDSTRING:
        return find_row(*combo, wparam, lparam, false);
    case CB_FINDSTRINGEXACT:
        return find_row(*combo, wparam, lparam, true);
    case CB_SELECTSTRING: {
        const LRESULT row = find_row(*combo, wparam, lparam, false);
        // Selecting a string uses the prefix, case-ignoring match and then selects as CB_SETCURSEL
        // does, notifying the observer.
        return row == CB_ERR ? CB_ERR : select_row(*combo, static_cast<WPARAM>(row));
    }
    case CB_SHOWDROPDOWN:
        state.dropped_down = wparam != 0;
        // Only the dropped-down flag changes; no CBN_DROPDOWN or CBN_CLOSEUP goes out from this
        // message.
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return state.dropped_down ? TRUE : FALSE;
    case CB_GETITEMHEIGHT:
        return state.item_height;
    case CB_SETITEMHEIGHT:
        // A height of zero or less is refused and the old height kept.
        if (static_cast<int>(lparam) <= 0)
            return CB_ERR;
        state.item_height = static_cast<int>(lparam);
        return 0;
    case CB_LIMITTEXT:
        // 0 lifts the limit; any larger value is capped at EDIT_NO_LIMIT so it fits an int.
        state.text_limit = wparam == 0 ? EDIT_NO_LIMIT : static_cast<int>(std::min<WPARAM>(wparam, EDIT_NO_LIMIT));
        return TRUE;
    case WM_CHAR:
        // A drop-down list has no edit field, so typed characters are ignored there, as they are
        // in a disabled box.
        if (!is_drop_down_list(*combo) && IsWindowEnabled(handle))
            type_into_text(*combo, static_cast<wchar_t>(wparam), CBN_EDITUPDATE, CBN_EDITCHANGE, 0);
        return 0;
    case WM_SETTEXT:
        // A drop-down list's text follows its selection, so setting text directly is refused.
        if (is_drop_down_list(*combo))
            return CB_ERR;
        return DefWindowProcW(handle, message, wparam, lparam);
    default:
        return DefWindowProcW(handle, message, wparam, lparam);
    }
}

// Replays a user's choice: CBN_DROPDOWN, the selection, CBN_SELCHANGE, CBN_SELENDOK, then the flag
// is cleared and CBN_CLOSEUP sent. Each notification looks the window up again by handle and the
// sequence stops if a handler destroyed it.
void user_select_row(Win_Window& window, int row) {
    HWND handle = window.state.handle;
    window.state.dropped_down = true;
    Win_Window* combo = notify(handle, CBN_DROPDOWN);
    if (!combo)
        return;
    select_row(*combo, static_cast<WPARAM>(row));
    if (!(combo = notify(handle, CBN_SELCHANGE)) || !(combo = notify(handle, CBN_SELENDOK)))
        return;
    combo->state.dropped_down = false;
    notify(handle, CBN_CLOSEUP);
}

// Replays a dismissed drop-down: CBN_DROPDOWN, CBN_SELENDCANCEL, then CBN_CLOSEUP, leaving the
// selection as it was and stopping early if the box is destroyed.
void user_close_up(Win_Window& window) {
    HWND handle = window.state.handle;
    window.state.dropped_down = true;
    Win_Window* combo = notify(handle, CBN_DROPDOWN);
    if (!combo || !(combo = notify(handle, CBN_SELENDCANCEL)))
        return;
    combo->state.dropped_down = false;
    notify(handle, CBN_CLOSEUP);
}

}  // namespace win::detail
