#pragma once

// What a dialog shows, as text: every control with its kind, text, enabled state, check, and
// a list's rows and selection.

#include <string>

#include "platform/win/dialogs.h"

// The dialog's title line and one line per control, in template order.
std::string dialog_report(const win::Window_State& dialog);
