#pragma once

// The observers of the file calls (set through win::set_file_observer and
// win::set_lock_conflict_observer), as the file calls tell them.

#include <string>

#include "platform/win/windows.h"

namespace win::file_observers {

// Whether a file observer is set: events are only made when one is.
bool watching_files();
void tell_file_event(const File_Event& event);
// Tells a failure with the system's reason for `error` (an errno value); `for_writing` when
// the call meant to change the file (an open for writing, a write, a move or a copy).
void tell_file_failure(const std::wstring& path, int error, bool for_writing = true);
void tell_lock_conflict(const std::wstring& path);

}  // namespace win::file_observers
