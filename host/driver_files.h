#pragma once

// The files the driver reads and writes while its dialog is open, as the platform's file calls
// tell them: which file was the dialog's working definitions file, which files hold what it
// wrote once it is done, and why a write failed. Each finished file is written to the event
// log as it comes ("the driver wrote "/tmp/orvel4850.px_""), so that what happened says what
// was written where.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/windows.h"

// What the driver did with files during one opening of its dialog.
struct Opening_Files {
    // The working definitions file: the file named "orvel4850.px_" that the opening went for
    // before the user did anything. None when it went for none (it found no place for one).
    std::optional<std::string> working_file;
    // The files that hold what the driver wrote, each once, in the order they were finished.
    std::vector<std::string> written;
    // The system's reason of the last write that failed; empty when none did.
    std::string failure;

    bool wrote(const std::string& path) const;
};

// Watches the file calls from its construction to its destruction.
class Driver_Files {
public:
    Driver_Files();
    ~Driver_Files();
    Driver_Files(const Driver_Files&) = delete;
    Driver_Files& operator=(const Driver_Files&) = delete;

    // An opening begins: what comes is told about it.
    void start_opening();
    // What the opening did; files written but not yet finished are taken as finished.
    Opening_Files finish_opening();

private:
    void take(const win::File_Event& event);
    void finish(const std::string& path);
    void forget(const std::string& path);

    win::File_Observer m_previous;
    Opening_Files m_opening;
    std::size_t m_actions_at_start = 0;
    std::vector<std::string> m_unfinished;  // written, not yet moved into place or removed
};
