#pragma once

// The user-action source: what "the user" does while modal dialogs, message boxes, file
// dialogs and the colour picker run. Tests fill it in code, the host program from a script
// file; every modal loop takes the next action and carries it out as the messages a real
// user's action causes:
//
//   click(id)                 a button: an automatic check box toggles, an automatic radio
//                             button checks itself and unchecks its group; then BN_CLICKED
//   select_row(id, row)       a combo box: the list opens (CBN_DROPDOWN), the row becomes
//                             the selection, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP
//   close_up(id)              a combo box opened and closed again without a choice:
//                             CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP
//   type_text(id, text[, at]) an edit (or a combo box's edit field): the caret is put at
//                             `at` (default: the end), then each character is one key: it
//                             replaces the selection, EN_UPDATE and EN_CHANGE follow
//                             (CBN_EDITUPDATE, CBN_EDITCHANGE in a combo box); a key past the
//                             edit's limit changes nothing and sends EN_MAXTEXT; '\b' is the
//                             backspace key
//   drag_slider(id, to)       a trackbar's thumb dragged with the mouse: WM_HSCROLL
//                             TB_THUMBTRACK (when it moves), TB_THUMBPOSITION, TB_ENDTRACK,
//                             then NM_RELEASEDCAPTURE; dragging to where it is = a click on it
//   slider_key(id, key, n)    a key pressed n times on a trackbar: each moves it by its line
//                             or page size or to an end, with WM_HSCROLL of that code, then
//                             TB_ENDTRACK when the key is let go
//   press(key)                OK (button 1), Cancel (button 2), Escape (WM_COMMAND IDCANCEL),
//                             Enter (the default button), Help (F1: WM_HELP)
//   answer_message_box(id)    the button of the message box (IDOK, IDCANCEL, IDYES, ...)
//   choose_file(path)         the file dialog's answer; cancel_file_dialog() closes it
//   pick_color(index)         the colour picker's answer (0..255); cancel_color_picker()
//                             closes it, which answers the index it was opened with
//   open_again(what)          the user opens the host's dialog again after it closed: the
//                             host takes it between its dialogs (take_open_again); while a
//                             dialog, message box or picker is open it does not fit
//
// An action that does not fit the moment (no such control, a disabled or hidden control, a
// control of the wrong kind, a row or position that does not exist, an answer to a dialog
// that is not open, a dialog action while a message box is open) is not carried out: it
// stops the run with its index and the reason (script_failure), and every open modal loop
// then ends as Cancel without running the dialogs' handlers. When the actions run out while
// a modal loop waits, the loop ends as Escape would and the run is marked as having run out.
//
// Everything that happens is written to the event log, one line per event, which a host
// program can print; the texts an event or a reason carries (typed texts, paths, message
// boxes) are shown there as win::shown_text shows them, so that none breaks its line. The
// message boxes, file dialogs and colour picker calls are also kept as records for tests.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/dialogs.h"

namespace win {

enum class Dialog_Key { ok, cancel, escape, enter, help };
enum class Slider_Key { left, right, up, down, page_up, page_down, home, end };

struct User_Action {
    enum class Kind {
        click,
        select_row,
        close_up,
        type_text,
        drag_slider,
        slider_key,
        press,
        answer_message_box,
        choose_file,
        cancel_file_dialog,
        pick_color,
        cancel_color_picker,
        open_again,
    };
    Kind kind = Kind::click;
    int control_id = 0;
    int value = 0;             // row, slider position, message box button, colour index, key count
    int caret = -1;            // type_text: where the caret is put first; -1 for the end
    std::wstring text;         // type_text: the keys; choose_file: the path; open_again: the dialog
    Dialog_Key dialog_key = Dialog_Key::ok;
    Slider_Key slider_key = Slider_Key::right;

    static User_Action click(int control_id);
    static User_Action select_row(int control_id, int row);
    static User_Action close_up(int control_id);
    static User_Action type_text(int control_id, std::wstring text, int caret = -1);
    static User_Action drag_slider(int control_id, int to);
    static User_Action press_slider_key(int control_id, Slider_Key key, int times = 1);
    static User_Action press(Dialog_Key key);
    static User_Action answer_message_box(int button);
    static User_Action choose_file(std::wstring path);
    static User_Action cancel_file_dialog();
    static User_Action pick_color(int index);
    static User_Action cancel_color_picker();
    static User_Action open_again(std::wstring dialog);

    // "click 1003", "select row 3 of 1002", "type \"12\\b\" into 1033", ...; one line
    std::wstring describe() const;
};

// Adds actions at the end of the queue.
WIN_API void queue_action(User_Action action);
WIN_API void queue_actions(const std::vector<User_Action>& actions);
// Empties the queue and forgets the log, the records, a failure, the ran-out mark and the
// dispatch faults (a new run).
WIN_API void reset_user_actions();
// Actions still waiting.
WIN_API std::size_t pending_actions();
// Actions taken so far in this run (carried out or refused).
WIN_API std::size_t actions_taken();

struct Script_Failure {
    std::size_t index;       // of the action in this run, from 0
    std::wstring action;     // its description
    std::wstring reason;
};
// The action that did not fit, if one did not.
WIN_API std::optional<Script_Failure> script_failure();
// A modal loop, message box, file dialog or colour picker wanted an action when none was
// left.
WIN_API bool script_ran_out();
// Whether a run is under way: actions were queued since the last reset, or a modal loop runs.
WIN_API bool script_active();

// A host that opens its dialog again as a user does, between two openings: when the next
// action is open_again, takes it (logged as carried out) and answers true.
WIN_API bool take_open_again();
// The host opens no dialog any more: an action still waiting does not fit. It becomes the
// run's failure with the reason, as an action refused in a dialog does; the rest are dropped.
WIN_API void refuse_actions_left(const std::wstring& reason);

// The event log of this run, one line per event.
WIN_API std::vector<std::wstring> event_log();
WIN_API void log_event(const std::wstring& line);

struct Shown_Message_Box {
    HWND owner;
    std::wstring text;
    std::wstring caption;
    UINT type;
    int answer;
};
WIN_API std::vector<Shown_Message_Box> shown_message_boxes();

struct Color_Picker_Call {
    const void* device_context;  // the dialog library's device-context object handed over
    int current_index;
    int color_count;
    int first_reserved;
    int second_reserved;
    int answer;
    bool answered_by_user;       // false: cancelled, ran out or stopped
};
WIN_API std::vector<Color_Picker_Call> color_picker_calls();
// The colour picker library's preparation (InitColorDLL): counted and logged.
WIN_API void note_color_picker_prepared();
WIN_API int color_picker_preparations();
// The colour picker's part (the "color.dll" stand-in calls it): records the call and answers
// the user's index, or the current index when the user cancels.
WIN_API int run_color_picker(const void* device_context, int current_index, int color_count, int first_reserved,
                             int second_reserved);

// Called with each modal dialog just before its loop destroys it (its state and controls as
// they stood when it ended), e.g. to draw a picture of it. Returns the previous hook.
using Dialog_Closing_Hook = std::function<void(HWND dialog)>;
WIN_API Dialog_Closing_Hook set_dialog_closing_hook(Dialog_Closing_Hook hook);

}  // namespace win
