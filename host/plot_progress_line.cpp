/*
 * Draws one self-overwriting progress line on a terminal: first for the rendering, then by
 * observing the driver's spool dialog through the window observer hook. Each observed window
 * change runs on_change, finds the dialog and its progress bars, and feeds the last bar to a
 * Progress_Bar_Counter for the rows. It then rebuilds the spool line from the dialog's title, its
 * template and its first bar. due limits both kinds of line to one every 100 ms unless the dialog
 * has ended, and message breaks the open line before it prints.
 */
#include "host/plot_progress_line.h"

#include <algorithm>

namespace {

constexpr auto SHOW_INTERVAL = std::chrono::milliseconds(100);

const char* destination(UINT template_id) {
    switch (template_id) {
    case 112: return "printer";
    case 116: return "file";
    case 117: return "no output (nothing was drawn)";
    // Any other template shows a question mark rather than failing.
    default: return "?";
    }
}

// Where a progress bar's step leads from `position`: past the maximum it starts over.
int stepped(const win::Window_State& bar, int position) {
    // Example: with range 0 to 100, step 10 and position 95, next is 105, which lies outside, so
    // the result is (105 - 0) % 100 = 5; the double modulo keeps a negative step inside the range
    // as well.
    const long long next = static_cast<long long>(position) + bar.step;
    if (next >= bar.range_min && next <= bar.range_max)
        return static_cast<int>(next);
    const long long span = static_cast<long long>(bar.range_max) - bar.range_min;
    // An empty or inverted range has nowhere to wrap to.
    if (span <= 0)
        return bar.range_min;
    return static_cast<int>(bar.range_min + ((next - bar.range_min) % span + span) % span);
}

}  // namespace

void Progress_Bar_Counter::follow(const win::Window_State& bar) {
    const bool same_range = bar.handle == m_bar && bar.range_min == m_range_min && bar.range_max == m_range_max;
    // Repeated notices of an unchanged position count nothing.
    if (same_range && bar.position == m_position)
        return;
    // A move that the step explains adds the step, even across the wrap: in range 0 to 4464 with
    // step 1, position 4464 going to 1 adds 1. Any other move restarts the count from the bar's
    // position.
    if (same_range && bar.position == stepped(bar, m_position))
        m_count += bar.step;
    else
        m_count = bar.position - bar.range_min;
    m_bar = bar.handle;
    m_range_min = bar.range_min;
    m_range_max = bar.range_max;
    m_position = bar.position;
}

Plot_Progress_Line::Plot_Progress_Line(std::FILE* terminal, std::function<void()> on_change, std::int32_t copies,
                                       std::int64_t page_rows)
    : m_terminal(terminal), m_on_change(std::move(on_change)), m_copies(copies), m_page_rows(page_rows) {
    // Keeps the observer it replaces; the destructor puts it back.
    m_previous = win::set_window_observer([this](const win::Window_State& window) { observe(window); });
}

Plot_Progress_Line::~Plot_Progress_Line() {
    win::set_window_observer(m_previous);
    // Ends an unfinished progress line so that later output starts on a fresh line.
    if (m_line_open)
        std::fputc('\n', m_terminal);
}

std::string Plot_Progress_Line::rendering_line(const Render_Progress& progress) {
    std::string line = "Rendering: " + std::to_string(progress.elements_done) + " of " +
                       std::to_string(progress.elements_total) + " elements";
    if (progress.pieces_total > 0)
        line += " (element " + std::to_string(progress.elements_done + 1) + ": " +
                std::to_string(progress.pieces_done * 100 / progress.pieces_total) + "%)";
    return line;
}

std::string Plot_Progress_Line::spool_line(const std::wstring& title, UINT template_id,
                                           const win::Window_State* copies_bar, std::int32_t copies,
                                           std::int64_t rows_done, std::int64_t rows_total) {
    std::string line = win::to_utf8(title) + " -> " + destination(template_id);
    if (copies_bar && copies > 1) {
        // The bar runs once over its range for all copies; its first step comes before any row.
        const std::int64_t range = std::max(1, copies_bar->range_max - copies_bar->range_min);
        const std::int64_t done = std::max(0, copies_bar->position - copies_bar->range_min - 1);
        // Example: with range 0 to 100, 3 copies and position 51, done is 50 and 50 * 3 / 100 + 1
        // gives copy 2; the min keeps the last step from showing copy 4.
        const std::int64_t copy = std::min<std::int64_t>(copies, done * copies / range + 1);
        line += " | copy " + std::to_string(copy) + " of " + std::to_string(copies);
    }
    // The rows shown never pass the page's rows, though the count itself can.
    line += " | rows " + std::to_string(std::min(rows_done, rows_total)) + "/" + std::to_string(rows_total);
    return line;
}

void Plot_Progress_Line::rendering(const Render_Progress& progress) {
    if (due(false))
        show(rendering_line(progress), false);
}

void Plot_Progress_Line::message(const std::string& line) {
    if (m_line_open)
        std::fputc('\n', m_terminal);
    std::fprintf(m_terminal, "%s\n", line.c_str());
    m_line_open = false;
    std::fflush(m_terminal);
}

void Plot_Progress_Line::observe(const win::Window_State& window) {
    if (m_on_change)
        m_on_change();
    // A change to a child such as a progress bar is mapped to its parent, the dialog that carries
    // a template id.
    const win::Window_State* dialog = window.template_id != 0 ? &window : win::window_state(window.parent);
    if (!dialog || dialog->template_id == 0)
        return;
    const auto bars = win::children_of_class(dialog->handle, PROGRESS_CLASSW);
    // With two or more bars, the first counts copies and the last counts rows; a single bar is
    // taken as the rows bar.
    const win::Window_State* copies_bar = bars.size() >= 2 ? bars.front() : nullptr;
    if (!bars.empty() && window.handle == bars.back()->handle)
        m_rows.follow(window);
    // An ended dialog is always shown, so the throttle cannot drop its final line.
    if (!due(dialog->ended))
        return;
    show(spool_line(dialog->text, dialog->template_id, copies_bar, m_copies, m_rows.count(), m_page_rows),
         dialog->ended);
}

bool Plot_Progress_Line::due(bool final) {
    const auto now = std::chrono::steady_clock::now();
    // A final line skips the interval but still resets the clock.
    if (!final && now - m_last_shown < SHOW_INTERVAL)
        return false;
    m_last_shown = now;
    return true;
}

void Plot_Progress_Line::show(const std::string& line, bool final) {
    // The carriage return and the erase-to-end-of-line escape overwrite the previous line in
    // place.
    std::fprintf(m_terminal, "\r\033[K%s", line.c_str());
    m_line_open = true;
    if (final) {
        std::fputc('\n', m_terminal);
        m_line_open = false;
    }
    std::fflush(m_terminal);
}
