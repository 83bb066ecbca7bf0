#pragma once

// How the modal loops, message boxes, file dialogs and the colour picker take their actions
// from the user-action source. Not part of the public interface.

#include <optional>
#include <string>

#include "platform/win/file_dialogs.h"
#include "platform/win/user_actions.h"

namespace win::detail {

// The next action, or null when none is left. The pointer is good until the next call.
const User_Action* next_action();
// The next action is being carried out: logs it and moves on.
void take_action();
// The next action does not fit: the run stops, with its index and the reason.
void refuse_action(const std::wstring& reason);
// The run stopped at an action that did not fit.
bool run_stopped();
// Something wanted an action when none was left.
void note_ran_out(const std::wstring& waiting);

void record_message_box(const Shown_Message_Box& box);
void record_file_dialog(const Shown_File_Dialog& shown);
void record_color_picker_call(const Color_Picker_Call& call);
void run_closing_hook(HWND dialog);

// Runs a modal dialog's loop until the dialog ends; answers its result.
INT_PTR run_modal_loop(HWND dialog);

// The scripted answer to a message box (recorded and logged).
int answer_message_box(const Message_Box& box);
// Records a file dialog and takes its answer: the chosen path, or none.
std::optional<std::wstring> answer_file_dialog(Shown_File_Dialog shown);

// Carries out one action in the dialog; the action already fits.
void carry_out(HWND dialog, const User_Action& action);
// Why the action does not fit the dialog now; empty when it fits.
std::wstring why_action_does_not_fit(HWND dialog, const User_Action& action);

}  // namespace win::detail
