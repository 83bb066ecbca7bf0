#pragma once

// The driver's spool status window mirrored on a terminal: one line on standard error that
// is rewritten as the window changes, e.g.
//   Print Spool Status (3 Copies) -> printer | copies 33/100 | rows 1200/4464
// and ended with a new line when the window's dialog ends.

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/win/dialogs.h"

class Spool_Progress_Line {
public:
    // `on_change` is called for every change of a window (the host uses it to pass on the
    // user's interrupt while the page is being sent).
    Spool_Progress_Line(std::FILE* terminal, std::function<void()> on_change);
    ~Spool_Progress_Line();
    Spool_Progress_Line(const Spool_Progress_Line&) = delete;
    Spool_Progress_Line& operator=(const Spool_Progress_Line&) = delete;

    // The line for a status window's dialog (exposed for tests).
    static std::string line_for(const win::Window_State& dialog);

private:
    void observe(const win::Window_State& window);

    std::FILE* m_terminal;
    std::function<void()> m_on_change;
    win::Window_Observer m_previous;
    std::chrono::steady_clock::time_point m_last_shown{};
    bool m_line_open = false;
};
