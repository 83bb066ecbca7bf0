/*
 * Mirrors the driver's spool status dialog on a terminal by hooking the window observer: every
 * window change calls on_change, and a change to a dialog or to a control inside one redraws a
 * single status line at most every 100 ms. The dialog's end is always drawn and followed by a new
 * line. The previous observer is restored on destruction.
 */
#include "host/spool_progress_line.h"

namespace {

constexpr auto SHOW_INTERVAL = std::chrono::milliseconds(100);

const char* destination(UINT template_id) {
    switch (template_id) {
    case 112: return "printer";
    case 116: return "file";
    case 117: return "no output (nothing was drawn)";
    default: return "?";
    }
}

}  // namespace

Spool_Progress_Line::Spool_Progress_Line(std::FILE* terminal, std::function<void()> on_change)
    : m_terminal(terminal), m_on_change(std::move(on_change)) {
    // The previous observer is kept so the destructor can put it back.
    m_previous = win::set_window_observer([this](const win::Window_State& window) { observe(window); });
}

Spool_Progress_Line::~Spool_Progress_Line() {
    win::set_window_observer(m_previous);
    // A line still open is ended so that later output starts on its own line.
    if (m_line_open)
        std::fputc('\n', m_terminal);
}

std::string Spool_Progress_Line::line_for(const win::Window_State& dialog) {
    std::string line = win::to_utf8(dialog.text) + " -> " + destination(dialog.template_id);
    const auto bars = win::children_of_class(dialog.handle, PROGRESS_CLASSW);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // With two or more bars the first counts copies and the rest rows; a single bar counts
        // rows.
        const bool copies_bar = bars.size() >= 2 && i == 0;
        line += std::string(" | ") + (copies_bar ? "copies " : "rows ") + std::to_string(bars[i]->position) + "/" +
                std::to_string(bars[i]->range_max);
    }
    return line;
}

void Spool_Progress_Line::observe(const win::Window_State& window) {
    if (m_on_change)
        m_on_change();
    // A window without a template id stands for a control, so its parent's state is taken as the
    // dialog.
    const win::Window_State* dialog = window.template_id != 0 ? &window : win::window_state(window.parent);
    if (!dialog || dialog->template_id == 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    // The end of a dialog is always drawn, so the final counts are never skipped by the interval.
    if (!dialog->ended && now - m_last_shown < SHOW_INTERVAL)
        return;
    m_last_shown = now;
    // Carriage return and the erase-line escape rewrite the same line in place.
    std::fprintf(m_terminal, "\r\033[K%s", line_for(*dialog).c_str());
    m_line_open = true;
    if (dialog->ended) {
        std::fputc('\n', m_terminal);
        m_line_open = false;
    }
    std::fflush(m_terminal);
}
