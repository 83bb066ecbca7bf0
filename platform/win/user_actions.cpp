// The user-action source: the queue of actions, the run's failure and ran-out marks, the
// event log and the records of what was shown.

#include "platform/win/user_actions.h"

#include <deque>
#include <mutex>
#include <utility>

#include "platform/win/shown_text.h"
#include "platform/win/user_actions_internal.h"
#include "platform/win/window_registry.h"

namespace {

// Every function below reads or changes this state only under `lock`. The mutex is recursive
// because take_open_again holds it while calling next_action and take_action, which lock it again.
struct Action_Source {
    std::recursive_mutex lock;
    std::deque<win::User_Action> queue;
    // Counts actions consumed since the last reset, including a refused one, and numbers the
    // "action N" log lines from zero.
    std::size_t taken = 0;
    // Stays true after the queue drains, so script_active still reports a run once every queued
    // action has been taken.
    bool queued_since_reset = false;
    // Set only by refuse_action, and only for the first refusal. Later refusals leave it
    // unchanged.
    std::optional<win::Script_Failure> failure;
    bool ran_out = false;
    std::vector<std::wstring> log;
    std::vector<win::Shown_Message_Box> message_boxes;
    std::vector<win::Shown_File_Dialog> file_dialogs;
    std::vector<win::Color_Picker_Call> color_picker_calls;
    int color_picker_preparations = 0;
    // reset_user_actions does not clear this, so an installed hook survives resets until
    // set_dialog_closing_hook replaces it.
    win::Dialog_Closing_Hook closing_hook;
};

Action_Source& source() {
    // Allocated once and never deleted, so it is never destroyed and stays usable from code that
    // runs during program exit.
    static Action_Source* instance = new Action_Source;
    return *instance;
}

std::wstring number(int value) { return std::to_wstring(value); }

const wchar_t* dialog_key_name(win::Dialog_Key key) {
    switch (key) {
    case win::Dialog_Key::ok: return L"OK";
    case win::Dialog_Key::cancel: return L"Cancel";
    case win::Dialog_Key::escape: return L"Escape";
    case win::Dialog_Key::enter: return L"Enter";
    case win::Dialog_Key::help: return L"Help (F1)";
    }
    // Reached only for a value outside the listed enumerators.
    return L"?";
}

const wchar_t* slider_key_name(win::Slider_Key key) {
    switch (key) {
    case win::Slider_Key::left: return L"Left";
    case win::Slider_Key::right: return L"Right";
    case win::Slider_Key::up: return L"Up";
    case win::Slider_Key::down: return L"Down";
    case win::Slider_Key::page_up: return L"Page Up";
    case win::Slider_Key::page_down: return L"Page Down";
    case win::Slider_Key::home: return L"Home";
    case win::Slider_Key::end: return L"End";
    }
    return L"?";
}

}  // namespace

namespace win {

User_Action User_Action::click(int control_id) {
    User_Action action;
    action.kind = Kind::click;
    action.control_id = control_id;
    return action;
}

User_Action User_Action::select_row(int control_id, int row) {
    User_Action action;
    action.kind = Kind::select_row;
    action.control_id = control_id;
    action.value = row;
    return action;
}

User_Action User_Action::close_up(int control_id) {
    User_Action action;
    action.kind = Kind::close_up;
    action.control_id = control_id;
    return action;
}

User_Action User_Action::type_text(int control_id, std::wstring text, int caret) {
    User_Action action;
    action.kind = Kind::type_text;
    action.control_id = control_id;
    action.text = std::move(text);
    action.caret = caret;
    return action;
}

User_Action User_Action::drag_slider(int control_id, int to) {
    User_Action action;
    action.kind = Kind::drag_slider;
    action.control_id = control_id;
    action.value = to;
    return action;
}

// `times` is stored in `value`, which describe shows as the repeat count.
User_Action User_Action::press_slider_key(int control_id, Slider_Key key, int times) {
    User_Action action;
    action.kind = Kind::slider_key;
    action.control_id = control_id;
    action.slider_key = key;
    action.value = times;
    return action;
}

User_Action User_Action::press(Dialog_Key key) {
    User_Action action;
    action.kind = Kind::press;
    action.dialog_key = key;
    return action;
}

User_Action User_Action::answer_message_box(int button) {
    User_Action action;
    action.kind = Kind::answer_message_box;
    action.value = button;
    return action;
}

User_Action User_Action::choose_file(std::wstring path) {
    User_Action action;
    action.kind = Kind::choose_file;
    action.text = std::move(path);
    return action;
}

User_Action User_Action::cancel_file_dialog() {
    User_Action action;
    action.kind = Kind::cancel_file_dialog;
    return action;
}

User_Action User_Action::pick_color(int index) {
    User_Action action;
    action.kind = Kind::pick_color;
    action.value = index;
    return action;
}

User_Action User_Action::cancel_color_picker() {
    User_Action action;
    action.kind = Kind::cancel_color_picker;
    return action;
}

User_Action User_Action::open_again(std::wstring dialog) {
    User_Action action;
    action.kind = Kind::open_again;
    action.text = std::move(dialog);
    return action;
}

// Builds the text used in log lines and failures. For example, a click on control 1001 becomes
// "click 1001", and type_text with a negative caret leaves out the " at" part.
std::wstring User_Action::describe() const {
    switch (kind) {
    case Kind::click: return L"click " + number(control_id);
    case Kind::select_row: return L"select row " + number(value) + L" of " + number(control_id);
    case Kind::close_up: return L"close up " + number(control_id);
    case Kind::type_text:
        return L"type " + shown_text(text) + L" into " + number(control_id) +
               (caret >= 0 ? L" at " + number(caret) : std::wstring());
    case Kind::drag_slider: return L"drag slider " + number(control_id) + L" to " + number(value);
    case Kind::slider_key:
        return L"press " + std::wstring(slider_key_name(slider_key)) + L" " + number(value) + L" time(s) on slider " +
               number(control_id);
    case Kind::press: return L"press " + std::wstring(dialog_key_name(dialog_key));
    case Kind::answer_message_box: return L"answer the message box with button " + number(value);
    case Kind::choose_file: return L"choose the file " + shown_text(text);
    case Kind::cancel_file_dialog: return L"cancel the file dialog";
    case Kind::pick_color: return L"pick colour " + number(value);
    case Kind::cancel_color_picker: return L"cancel the colour picker";
    case Kind::open_again: return L"open " + text + L" again";
    }
    return L"?";
}

void queue_action(User_Action action) {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    source().queue.push_back(std::move(action));
    // Marks the run active from now until the next reset, even if the queue later empties.
    source().queued_since_reset = true;
}

void queue_actions(const std::vector<User_Action>& actions) {
    // Each action takes the lock separately, so another thread can queue its own actions in
    // between.
    for (const User_Action& action : actions)
        queue_action(action);
}

// The closing hook is kept, and dispatch faults are cleared only after the lock is released.
void reset_user_actions() {
    {
        std::lock_guard<std::recursive_mutex> guard(source().lock);
        Action_Source& s = source();
        s.queue.clear();
        s.taken = 0;
        s.queued_since_reset = false;
        s.failure.reset();
        s.ran_out = false;
        s.log.clear();
        s.message_boxes.clear();
        s.file_dialogs.clear();
        s.color_picker_calls.clear();
        s.color_picker_preparations = 0;
    }
    detail::clear_dispatch_faults();
}

std::size_t pending_actions() {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    return source().queue.size();
}

std::size_t actions_taken() {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    return source().taken;
}

std::optional<Script_Failure> script_failure() {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    return source().failure;
}

bool script_ran_out() {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    return source().ran_out;
}

bool script_active() {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    // A script counts as active from the first queued action until the next reset, or while any
    // modal dialog is listed.
    return source().queued_since_reset || !modal_dialogs().empty();
}

bool take_open_again() {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    // The lock is held across peeking and taking, so no other thread can consume the front action
    // in between.
    const User_Action* next = detail::next_action();
    if (!next || next->kind != User_Action::Kind::open_again)
        return false;
    detail::take_action();
    return true;
}

void refuse_actions_left(const std::wstring& reason) {
    // Does nothing when the queue is empty or a failure was already recorded.
    detail::refuse_action(reason);
}

std::vector<std::wstring> event_log() {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    return source().log;
}

void log_event(const std::wstring& line) {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    source().log.push_back(line);
}

std::vector<Shown_Message_Box> shown_message_boxes() {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    return source().message_boxes;
}

std::vector<Shown_File_Dialog> shown_file_dialogs() {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    return source().file_dialogs;
}

std::vector<Color_Picker_Call> color_picker_calls() {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    return source().color_picker_calls;
}

void note_color_picker_prepared() {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    ++source().color_picker_preparations;
    // Each preparation is both counted and written to the event log.
    source().log.push_back(L"colour picker library prepared");
}

int color_picker_preparations() {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    return source().color_picker_preparations;
}

Dialog_Closing_Hook set_dialog_closing_hook(Dialog_Closing_Hook hook) {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    // Returns the previous hook so a caller can restore it later.
    return std::exchange(source().closing_hook, std::move(hook));
}

namespace detail {

const User_Action* next_action() {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    // The pointer stays valid only while that front element stays queued. Once this lock is
    // released, take_action, refuse_action or a reset on another thread can remove it.
    return source().queue.empty() ? nullptr : &source().queue.front();
}

void take_action() {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    Action_Source& s = source();
    if (s.queue.empty())
        return;
    // Logs before popping, so the line describes the action being consumed; the third action taken
    // is logged as "action 2: ...". An empty queue is ignored and not counted.
    s.log.push_back(L"action " + std::to_wstring(s.taken) + L": " + s.queue.front().describe());
    s.queue.pop_front();
    ++s.taken;
}

void refuse_action(const std::wstring& reason) {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    Action_Source& s = source();
    // Only the first refusal stops the run, and with nothing queued there is no action to name.
    if (s.queue.empty() || s.failure)
        return;
    // Records the refused action's zero-based index: after two actions were taken it records 2,
    // and taken then becomes 3.
    s.failure = Script_Failure{s.taken, s.queue.front().describe(), reason};
    s.log.push_back(L"action " + std::to_wstring(s.taken) + L" does not fit: " + s.queue.front().describe() + L": " +
                    reason + L"; the run stops");
    // Dropping the rest of the queue ends the run, and later next_action calls return null.
    s.queue.clear();
    ++s.taken;
}

bool run_stopped() {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    return source().failure.has_value();
}

void note_ran_out(const std::wstring& waiting) {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    // Stays set until reset_user_actions clears it.
    source().ran_out = true;
    source().log.push_back(L"the actions ran out while " + waiting + L" waited");
}

void record_message_box(const Shown_Message_Box& box) {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    source().message_boxes.push_back(box);
}

void record_file_dialog(const Shown_File_Dialog& shown) {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    source().file_dialogs.push_back(shown);
}

void record_color_picker_call(const Color_Picker_Call& call) {
    std::lock_guard<std::recursive_mutex> guard(source().lock);
    source().color_picker_calls.push_back(call);
}

void run_closing_hook(HWND dialog) {
    Dialog_Closing_Hook hook;
    {
        std::lock_guard<std::recursive_mutex> guard(source().lock);
        // The hook is copied under the lock and called after the lock is released. Other threads
        // are not blocked while it runs, and if it replaces itself through
        // set_dialog_closing_hook, this call is unaffected.
        hook = source().closing_hook;
    }
    if (hook)
        hook(dialog);
}

}  // namespace detail
}  // namespace win
