#pragma once

// The plot's progress on a terminal: one line on standard error, rewritten as the plot goes
// on. While the drawing renders it shows the elements drawn,
//   Rendering: 12 of 340 elements (element 13: 45%)
// and while the driver sends the page it mirrors the driver's spool status window,
//   Print Spool Status (3 Copies) -> printer | copy 2 of 3 | rows 1200/70000
// The line ends with a new line when the window's dialog ends.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "host/drawing_renderer.h"
#include "platform/win/dialogs.h"

// Counts the steps of one of the driver's progress bars. A bar's range holds 16 bits only
// (a page of 70,000 rows gets a range of 4,464 and its position starts over), so the host
// counts every step itself. A step is a change to the position the bar's step leads to;
// any other change (a new bar, a new range, a position set) starts the count again from the
// bar's position.
class Progress_Bar_Counter {
public:
    void follow(const win::Window_State& bar);
    std::int64_t count() const { return m_count; }

private:
    HWND m_bar = nullptr;
    int m_range_min = 0, m_range_max = 0, m_position = 0;
    std::int64_t m_count = 0;
};

class Plot_Progress_Line {
public:
    // `on_change` is called for every change of a window (the host passes on the user's
    // interrupt from there while the page is sent). `copies` is the copies of the plot and
    // `page_rows` the rows of its page.
    Plot_Progress_Line(std::FILE* terminal, std::function<void()> on_change, std::int32_t copies,
                       std::int64_t page_rows);
    ~Plot_Progress_Line();
    Plot_Progress_Line(const Plot_Progress_Line&) = delete;
    Plot_Progress_Line& operator=(const Plot_Progress_Line&) = delete;

    // Shows the rendering's progress (at most every tenth of a second).
    void rendering(const Render_Progress& progress);
    // A message line of the plot: written on a line of its own, below the progress line,
    // which is shown again with its next change.
    void message(const std::string& line);

    // The lines (exposed for tests). The copies figure is the copy being sent, from the
    // copies bar's position out of its range.
    static std::string rendering_line(const Render_Progress& progress);
    static std::string spool_line(const std::wstring& title, UINT template_id, const win::Window_State* copies_bar,
                                  std::int32_t copies, std::int64_t rows_done, std::int64_t rows_total);

private:
    void observe(const win::Window_State& window);
    bool due(bool final);
    void show(const std::string& line, bool final);

    std::FILE* m_terminal;
    std::function<void()> m_on_change;
    std::int32_t m_copies;
    std::int64_t m_page_rows;
    win::Window_Observer m_previous;
    Progress_Bar_Counter m_rows;
    std::chrono::steady_clock::time_point m_last_shown{};
    bool m_line_open = false;
};
