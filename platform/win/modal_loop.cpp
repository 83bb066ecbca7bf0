// Modal loops and the other places that wait for the user: each takes the next action of
// the user-action source, checks that it fits, and carries it out as messages.

#include <sys/stat.h>

#include "platform/win/shown_text.h"
#include "platform/win/user_actions_internal.h"
#include "platform/win/window_registry.h"

namespace {

using win::User_Action;
using win::detail::find_window;
using Kind = User_Action::Kind;

std::wstring id_text(int id) { return std::to_wstring(id); }

bool is_class(const Win_Window& window, const wchar_t* class_name) {
    return win::detail::same_class(window.state.class_name, class_name);
}

bool combo_has_edit_field(const Win_Window& window) {
    // Only a combo box whose style is not a drop-down list has an edit field that typing can
    // reach.
    return is_class(window, WC_COMBOBOXW) && (window.state.style & CBS_TYPEMASK) != CBS_DROPDOWNLIST;
}

// The control an action names, or the reason it cannot be used.
std::wstring usable_control(HWND dialog, int control_id, Win_Window*& control) {
    // Checks run in order: the control exists, then it is visible, then it is enabled. The first
    // failure is the reason. `control` stays set for a hidden or disabled control and is null only
    // when the ID names no window.
    HWND handle = GetDlgItem(dialog, control_id);
    control = find_window(handle);
    if (!control)
        return win::detail::describe_window(dialog) + L" has no control " + id_text(control_id);
    if (!IsWindowVisible(handle))
        return L"control " + id_text(control_id) + L" is hidden";
    if (!IsWindowEnabled(handle))
        return L"control " + id_text(control_id) + L" is disabled";
    return L"";
}

// Answers an empty string when the action fits. Otherwise it answers a sentence naming the first
// rule the action breaks; kind-specific checks run only after usable_control has passed.
std::wstring why_control_action_does_not_fit(HWND dialog, const User_Action& action) {
    Win_Window* control = nullptr;
    if (std::wstring reason = usable_control(dialog, action.control_id, control); !reason.empty())
        return reason;
    const std::wstring name = L"control " + id_text(action.control_id);
    const win::Window_State& state = control->state;
    switch (action.kind) {
    case Kind::click:
        // Group boxes share the button class but are refused as click targets.
        if (!is_class(*control, WC_BUTTONW) || (state.style & BS_TYPEMASK) == BS_GROUPBOX)
            return name + L" is not a button";
        return L"";
    case Kind::select_row:
    case Kind::close_up:
        if (!is_class(*control, WC_COMBOBOXW))
            return name + L" is not a combo box";
        // close_up needs no row. select_row needs 0 <= value < row count, so value 3 on a combo
        // with 3 rows is refused with "(it has 3)".
        if (action.kind == Kind::select_row && (action.value < 0 || action.value >= static_cast<int>(state.rows.size())))
            return L"combo box " + id_text(action.control_id) + L" has no row " + id_text(action.value) + L" (it has " +
                   std::to_wstring(state.rows.size()) + L")";
        return L"";
    case Kind::type_text:
        if (!is_class(*control, WC_EDITW) && !combo_has_edit_field(*control))
            return name + L" takes no typing";
        // A negative caret passes here and carry_out reads it as the end of the text. A caret
        // equal to the length is allowed and goes after the last character.
        if (action.caret > static_cast<int>(state.text.size()))
            return L"the caret cannot go to " + id_text(action.caret) + L" in a text of " +
                   std::to_wstring(state.text.size()) + L" characters";
        return L"";
    case Kind::drag_slider:
        if (!is_class(*control, TRACKBAR_CLASSW))
            return name + L" is not a slider";
        // Both ends of the range are inclusive: with range 0 to 10, both 0 and 10 fit.
        if (action.value < state.range_min || action.value > state.range_max)
            return L"slider " + id_text(action.control_id) + L" cannot go to " + id_text(action.value) + L" (range " +
                   id_text(state.range_min) + L" to " + id_text(state.range_max) + L")";
        return L"";
    case Kind::slider_key:
        if (!is_class(*control, TRACKBAR_CLASSW))
            return name + L" is not a slider";
        // The value counts key presses, so 0 or less would do nothing.
        if (action.value < 1)
            return L"a key is pressed at least once";
        return L"";
    default:
        // Kinds with no control-specific rule fit once the control is usable.
        return L"";
    }
}

bool button_usable(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    // A missing button counts as unusable here, whereas press_escape and press_enter still send
    // the command when the button is absent.
    return button && IsWindowEnabled(button) && IsWindowVisible(button);
}

void send_command(HWND dialog, int id) {
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The Escape key: Cancel, unless the dialog's Cancel button is disabled.
void press_escape(HWND dialog) {
    HWND cancel = GetDlgItem(dialog, IDCANCEL);
    // A dialog with no Cancel button still gets IDCANCEL; only a present but disabled button
    // blocks Escape.
    if (!cancel || IsWindowEnabled(cancel))
        send_command(dialog, IDCANCEL);
}

void press_enter(HWND dialog) {
    const LRESULT answer = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    // The dialog's answer names a default button only when its high word holds the marker value;
    // otherwise Enter means IDOK. The command is then sent unless that button exists and is
    // disabled.
    const int id = HIWORD(answer) == 0x534B ? LOWORD(answer) : IDOK;
    HWND button = GetDlgItem(dialog, id);
    if (!button || IsWindowEnabled(button))
        send_command(dialog, id);
}

// F1: the help message goes to the dialog, naming the control that has the focus.
void press_help(HWND dialog) {
    // The focus is read from the dialog's own state. For an unknown dialog, or when nothing has
    // the focus, the help names the dialog itself with control ID 0.
    HWND focus = find_window(dialog) ? find_window(dialog)->state.focus : nullptr;
    HELPINFO info{};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    info.iCtrlId = focus ? GetDlgCtrlID(focus) : 0;
    info.hItemHandle = focus ? static_cast<HANDLE>(focus) : static_cast<HANDLE>(dialog);
    SendMessageW(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

void press_key(HWND dialog, win::Dialog_Key key) {
    switch (key) {
    case win::Dialog_Key::ok:
        // OK and Cancel act through the button itself (focus, then BM_CLICK), so the button's own
        // handling runs. Escape and Enter instead send WM_COMMAND straight to the dialog.
        // why_action_does_not_fit has already checked that these buttons are usable.
        SetFocus(GetDlgItem(dialog, IDOK));
        SendMessageW(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
        break;
    case win::Dialog_Key::cancel:
        SetFocus(GetDlgItem(dialog, IDCANCEL));
        SendMessageW(GetDlgItem(dialog, IDCANCEL), BM_CLICK, 0, 0);
        break;
    case win::Dialog_Key::escape:
        press_escape(dialog);
        break;
    case win::Dialog_Key::enter:
        press_enter(dialog);
        break;
    case win::Dialog_Key::help:
        press_help(dialog);
        break;
    }
}

bool message_box_has_button(UINT type, int button) {
    // An unknown type accepts no button, so every answer for such a box is refused and the box
    // gives closing_answer.
    switch (type & MB_TYPEMASK) {
    case MB_OK: return button == IDOK;
    case MB_OKCANCEL: return button == IDOK || button == IDCANCEL;
    case MB_ABORTRETRYIGNORE: return button == IDABORT || button == IDRETRY || button == IDIGNORE;
    case MB_YESNOCANCEL: return button == IDYES || button == IDNO || button == IDCANCEL;
    case MB_YESNO: return button == IDYES || button == IDNO;
    case MB_RETRYCANCEL: return button == IDRETRY || button == IDCANCEL;
    default: return false;
    }
}

// The button a message box answers when it is closed without a choice: Cancel where it has
// one, else the button that means "no".
int closing_answer(UINT type) {
    // MB_OKCANCEL, MB_YESNOCANCEL, MB_RETRYCANCEL and any unknown type all fall to the default and
    // answer IDCANCEL.
    switch (type & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNO: return IDNO;
    default: return IDCANCEL;
    }
}

bool file_exists(const std::wstring& path) {
    struct stat info{};
    // Anything stat can reach counts, folders included.
    return stat(win::to_utf8(path).c_str(), &info) == 0;
}

}  // namespace

namespace win::detail {

// Actions for a message box, file dialog or colour picker never fit a dialog's loop; the functions
// below take them while those are open. Every other kind is checked against the dialog's controls.
std::wstring why_action_does_not_fit(HWND dialog, const User_Action& action) {
    switch (action.kind) {
    case Kind::answer_message_box:
        return L"no message box is open";
    case Kind::choose_file:
    case Kind::cancel_file_dialog:
        return L"no file dialog is open";
    case Kind::pick_color:
    case Kind::cancel_color_picker:
        return L"the colour picker is not open";
    case Kind::open_again:
        return describe_window(dialog) + L" is still open";
    case Kind::press:
        if (action.dialog_key == Dialog_Key::ok && !button_usable(dialog, IDOK))
            return describe_window(dialog) + L" has no usable OK button";
        if (action.dialog_key == Dialog_Key::cancel && !button_usable(dialog, IDCANCEL))
            return describe_window(dialog) + L" has no usable Cancel button";
        return L"";
    default:
        return why_control_action_does_not_fit(dialog, action);
    }
}

void carry_out(HWND dialog, const User_Action& action) {
    // Control kinds have passed usable_control, so window is non-null for them. For press the
    // handle may be null and is not used.
    HWND control = GetDlgItem(dialog, action.control_id);
    Win_Window* window = find_window(control);
    switch (action.kind) {
    case Kind::click:
        SetFocus(control);
        SendMessageW(control, BM_CLICK, 0, 0);
        break;
    case Kind::select_row:
        SetFocus(control);
        user_select_row(*window, action.value);
        break;
    case Kind::close_up:
        SetFocus(control);
        user_close_up(*window);
        break;
    case Kind::type_text:
        SetFocus(control);
        // A negative caret means the end of the current text.
        user_put_caret(*window, action.caret < 0 ? static_cast<int>(window->state.text.size()) : action.caret);
        for (wchar_t key : action.text) {
            // A handler may disable, hide or destroy the control between two keys.
            if (!IsWindow(control) || !IsWindowEnabled(control))
                break;
            SendMessageW(control, WM_CHAR, key, 0);
            // A real message loop goes idle between the user's keys, and windows that a key
            // marked (a slider moved by an edit's handler) paint before the next one.
            paint_pending_windows();
        }
        break;
    case Kind::drag_slider:
        SetFocus(control);
        user_drag_slider(*window, action.value);
        break;
    case Kind::slider_key:
        SetFocus(control);
        // The window is looked up again on each press, since a handler for the previous key may
        // have destroyed the control.
        for (int i = 0; i < action.value && IsWindow(control); ++i)
            user_slider_key(*find_window(control), action.slider_key);
        break;
    case Kind::press:
        press_key(dialog, action.dialog_key);
        break;
    default:
        break;
    }
}

INT_PTR run_modal_loop(HWND dialog) {
    // The name is taken first so the closing log can still name the dialog after it is destroyed.
    const std::wstring name = describe_window(dialog);
    // A dialog already ended during its setup is never shown.
    if (Win_Window* window = find_window(dialog); window && !window->state.ended)
        ShowWindow(dialog, SW_SHOW);
    paint_pending_windows();
    for (;;) {
        Win_Window* window = find_window(dialog);
        // A dialog destroyed without ending answers -1 at once, with no closing log or hook.
        if (!window)
            return -1;
        if (window->state.ended)
            break;
        if (run_stopped()) {
            log_event(name + L" ends as Cancel: the run stopped");
            EndDialog(dialog, IDCANCEL);
            break;
        }
        const User_Action* next = next_action();
        if (!next) {
            note_ran_out(name);
            // With no actions left, Escape is pressed as a user would. Cancel is forced only if
            // the dialog's handler did not end it.
            press_escape(dialog);
            if (Win_Window* still = find_window(dialog); still && !still->state.ended)
                EndDialog(dialog, IDCANCEL);
            break;
        }
        if (std::wstring reason = why_action_does_not_fit(dialog, *next); !reason.empty()) {
            // A refused action is not carried out, and the dialog's state is checked again before
            // the next action is read.
            refuse_action(reason);
            continue;
        }
        // carry_out works from its own copy of the action, whatever take_action does to the source
        // behind next.
        const User_Action action = *next;
        take_action();
        carry_out(dialog, action);
        paint_pending_windows();
    }
    Win_Window* window = find_window(dialog);
    // If handlers destroyed the dialog while it ended, the result is -1.
    const INT_PTR result = window ? window->state.end_result : -1;
    log_event(name + L" closes with " + std::to_wstring(result));
    run_closing_hook(dialog);
    return result;
}

int answer_message_box(const Message_Box& box) {
    log_event(L"message box " + shown_text(box.caption) + L": " + shown_text(box.text));
    // The answer starts as the closing answer, and only a fitting answer_message_box action
    // replaces it. For example, an MB_YESNO box whose next action answers IDCANCEL refuses that
    // action and answers IDNO.
    int answer = closing_answer(box.type);
    // The stop is checked before next_action, so a stopped run leaves the action source alone and
    // the box keeps its closing answer.
    const User_Action* next = run_stopped() ? nullptr : next_action();
    if (run_stopped()) {
    } else if (!next) {
        note_ran_out(L"a message box");
    } else if (next->kind != Kind::answer_message_box) {
        refuse_action(L"a message box is open (" + shown_text(box.text) + L")");
    } else if (!message_box_has_button(box.type, next->value)) {
        refuse_action(L"the message box has no button " + std::to_wstring(next->value));
    } else {
        answer = next->value;
        take_action();
    }
    log_event(L"the message box answers " + std::to_wstring(answer));
    record_message_box({box.owner, box.text, box.caption, box.type, answer});
    return answer;
}

std::optional<std::wstring> answer_file_dialog(Shown_File_Dialog shown) {
    log_event(std::wstring(shown.save ? L"save" : L"open") + L" file dialog " + shown_text(shown.title));
    // answer stays empty (cancelled) unless a choose_file action passes every check. A cancel
    // action is taken, not refused.
    const User_Action* next = run_stopped() ? nullptr : next_action();
    if (run_stopped()) {
    } else if (!next) {
        note_ran_out(L"a file dialog");
    } else if (next->kind == Kind::cancel_file_dialog) {
        take_action();
    } else if (next->kind != Kind::choose_file) {
        refuse_action(L"a file dialog is open");
    } else if (next->text.empty()) {
        refuse_action(L"no file name was given");
    } else if (next->text.find(L'\0') != std::wstring::npos) {
        // No file dialog gives such a name, and every call past it would see a shorter one.
        refuse_action(L"a file name cannot hold the character NUL");
    } else if (!shown.save && (shown.flags & OFN_FILEMUSTEXIST) && !file_exists(next->text)) {
        refuse_action(L"the file must exist and does not");
    } else {
        shown.answer = next->text;
        // The overwrite question is recorded only for save dialogs with OFN_OVERWRITEPROMPT naming
        // an existing file; the chosen name stands either way.
        shown.asked_to_overwrite = shown.save && (shown.flags & OFN_OVERWRITEPROMPT) && file_exists(next->text);
        take_action();
    }
    log_event(shown.answer ? L"the file dialog answers " + shown_text(*shown.answer) : L"the file dialog is cancelled");
    record_file_dialog(shown);
    return shown.answer;
}

}  // namespace win::detail

namespace win {

int run_color_picker(const void* device_context, int current_index, int color_count, int first_reserved,
                     int second_reserved) {
    using namespace detail;
    log_event(L"colour picker opens at index " + std::to_wstring(current_index));
    // The answer starts as current_index and answered_by_user as false. A cancel, a stop, a
    // refusal or running out therefore all answer the index the picker opened at.
    Color_Picker_Call call{device_context, current_index, color_count, first_reserved, second_reserved, current_index,
                           false};
    const User_Action* next = run_stopped() ? nullptr : next_action();
    if (run_stopped()) {
    } else if (!next) {
        note_ran_out(L"the colour picker");
    } else if (next->kind == Kind::cancel_color_picker) {
        take_action();
    } else if (next->kind != Kind::pick_color) {
        refuse_action(L"the colour picker is open");
    } else if (next->value < 0 || next->value > 255) {
        refuse_action(L"the colour picker has no index " + std::to_wstring(next->value) + L" (0 to 255)");
    } else {
        call.answer = next->value;
        call.answered_by_user = true;
        take_action();
    }
    log_event(L"the colour picker answers " + std::to_wstring(call.answer));
    record_color_picker_call(call);
    return call.answer;
}

}  // namespace win
