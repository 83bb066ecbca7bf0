/*
 * Tests that a Progress_Bar_Counter can count rows beyond the bar's 16-bit range, and that
 * Plot_Progress_Line builds the spool and rendering status lines. Rows_Bar sends each message to a
 * progress bar and then hands the bar's new state to the counter. The counter therefore sees every
 * range, step and position change in the order the messages were sent.
 */
#include <gtest/gtest.h>

#include "host/plot_progress_line.h"

namespace {

// A progress bar of the window stand-in, stepped as the driver steps its rows bar.
struct Rows_Bar {
    HWND bar = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_VISIBLE, 15, 25, 300, 20, nullptr, nullptr, nullptr, nullptr);
    Progress_Bar_Counter counter;

    // Clears the recorded window state so each test starts with no windows.
    ~Rows_Bar() { win::forget_windows(); }
    void send(UINT message, WPARAM wparam, LPARAM lparam) {
        SendMessageW(bar, message, wparam, lparam);
        // Following after every message lets the counter notice each wrap and each reset as it
        // happens.
        counter.follow(*win::window_state(bar));
    }
    void restart(int range) {
        send(PBM_SETRANGE, 0, MAKELPARAM(0, range));
        // A step of 1 makes each PBM_STEPIT advance the position by exactly one row.
        send(PBM_SETSTEP, 1, 0);
        send(PBM_SETPOS, 0, 0);
    }
};

TEST(Plot_Progress_Line, CountsTheRowsOfAPageBeyondTheBarsSixteenBitRange) {
    Rows_Bar rows;
    ASSERT_NE(rows.bar, nullptr);
    // 70,000 rows: the bar's range becomes 4,464 and its position starts over past it.
    rows.restart(70000);
    // MAKELPARAM keeps only the low 16 bits, so 70000 − 65536 = 4464.
    EXPECT_EQ(win::window_state(rows.bar)->range_max, 4464);
    for (int r = 0; r < 70000; ++r)
        rows.send(PBM_STEPIT, 0, 0);
    EXPECT_EQ(rows.counter.count(), 70000);
    // The replay of a copy restarts the bar over the chunks; the count starts again.
    rows.restart(70003);
    // Setting the position back to 0 resets the count even though the range hardly changed.
    EXPECT_EQ(rows.counter.count(), 0);
    for (int r = 0; r < 5000; ++r)
        rows.send(PBM_STEPIT, 0, 0);
    EXPECT_EQ(rows.counter.count(), 5000);
    // The next copy's restart keeps the range; the position set back still restarts.
    rows.restart(70003);
    EXPECT_EQ(rows.counter.count(), 0);
}

TEST(Plot_Progress_Line, ShowsCopiesAsCopiesAndTheHostsOwnRowCount) {
    win::Window_State copies_bar;
    copies_bar.range_min = 0;
    copies_bar.range_max = 100;
    struct Case {
        const wchar_t* title;
        UINT template_id;
        int copies_position;  // -1: no copies bar
        std::int32_t copies;
        std::int64_t rows_done;
        const char* line;
    };
    // Copies bar positions 34 and 35 fall on either side of the copy 1/copy 2 boundary. Rows past
    // the total, such as 70002, show as 70000. The template id selects "printer", "file" or "no
    // output".
    const Case cases[] = {
        {L"Print Spool Status (3 Copies)", 112, 1, 3, 0,
         "Print Spool Status (3 Copies) -> printer | copy 1 of 3 | rows 0/70000"},
        {L"Print Spool Status (3 Copies)", 112, 34, 3, 69000,
         "Print Spool Status (3 Copies) -> printer | copy 1 of 3 | rows 69000/70000"},
        {L"Print Spool Status (3 Copies)", 112, 35, 3, 1200,
         "Print Spool Status (3 Copies) -> printer | copy 2 of 3 | rows 1200/70000"},
        {L"Print Spool Status (3 Copies)", 112, 100, 3, 70002,
         "Print Spool Status (3 Copies) -> printer | copy 3 of 3 | rows 70000/70000"},
        {L"Print Spool Status", 116, -1, 1, 4464, "Print Spool Status -> file | rows 4464/70000"},
        {L"Print Spool Status", 117, -1, 1, 10, "Print Spool Status -> no output (nothing was drawn) | rows 10/70000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        copies_bar.position = c.copies_position;
        EXPECT_EQ(Plot_Progress_Line::spool_line(c.title, c.template_id, c.copies_position < 0 ? nullptr : &copies_bar,
                                                 c.copies, c.rows_done, 70000),
                  c.line);
    }
}

TEST(Plot_Progress_Line, ShowsTheRenderingByElementsAndThePartOfTheElementBeingDrawn) {
    EXPECT_EQ(Plot_Progress_Line::rendering_line(Render_Progress{12, 340, 0, 0}), "Rendering: 12 of 340 elements");
    // The element shown is the done count plus one, and 450 of 1000 displays as 45%.
    EXPECT_EQ(Plot_Progress_Line::rendering_line(Render_Progress{0, 1, 450, 1000}),
              "Rendering: 0 of 1 elements (element 1: 45%)");
}

}  // namespace
