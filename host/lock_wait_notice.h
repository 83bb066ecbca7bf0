#pragma once

// The driver waits without a word while another plot holds its copies spool file (it tries
// the lock again and again until it gets it, or until the plot is interrupted), so that a
// plot looks hung. The host hears from the platform of each lock held by another and tells
// the user once that the plot waits, for what and where.

#include <atomic>
#include <functional>
#include <string>

#include "platform/win/windows.h"

class Lock_Wait_Notice {
public:
    // `say` shows a message line (without the program's name) to the user. While the notice
    // lives it is the platform's lock-conflict observer.
    explicit Lock_Wait_Notice(std::function<void(const std::string& line)> say);
    ~Lock_Wait_Notice();
    Lock_Wait_Notice(const Lock_Wait_Notice&) = delete;
    Lock_Wait_Notice& operator=(const Lock_Wait_Notice&) = delete;

    // "waiting for another plot to finish with the copies spool file /work/orvel.cpy".
    static std::string text(const std::wstring& path);

private:
    std::function<void(const std::string&)> m_say;
    std::atomic<bool> m_told{false};
    win::Lock_Conflict_Observer m_previous;
};
