/*
 * Opens and drives the spool status dialog, keeping its handles in process-wide globals.
 * raster_spool_status_open resets those globals, sets the bar ranges and then creates the dialog.
 * The dialog procedure records the window handle on every message and builds the bars on
 * WM_INITDIALOG, which arrives before the creation call returns. The step, restart and end
 * functions each check their handle first, so they do nothing when the window or a bar was never
 * made.
 */
#include "output/spool_status.h"

#include <cwchar>

#include "device/plot_state.h"
#include "plugin/app.h"

HMODULE raster_spool_resource_module = nullptr;
HWND raster_spool_window = nullptr;
HWND raster_spool_copies_bar = nullptr;
HWND raster_spool_rows_bar = nullptr;
std::int32_t raster_spool_copies_range = 0;
std::int32_t raster_spool_rows_range = 0;

namespace {

constexpr const wchar_t* COPIES_TITLE_FORMAT = L"Print Spool Status (%d Copies)";
constexpr const wchar_t* ONE_COPY_TEXT = L"Current Page";
constexpr int BAR_LEFT = 15;
constexpr int FIRST_BAR_TOP = 25;
constexpr int SECOND_BAR_TOP = 75;
constexpr int BAR_WIDTH = 300;
constexpr int BAR_HEIGHT = 20;

// A null output driver means nothing was drawn, and that wins over where the output goes.
UINT status_template(bool to_named_file) {
    if (raster_current_output_driver == nullptr)
        return IDD_SPOOL_STATUS_EMPTY;
    return to_named_file ? IDD_SPOOL_STATUS_FILE : IDD_SPOOL_STATUS;
}

// The range goes in the upper half of the message's second parameter: only its low 16 bits
// take effect.
HWND create_bar(HWND window, int top, std::int32_t range) {
    HWND bar = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER, BAR_LEFT, top, BAR_WIDTH,
                               BAR_HEIGHT, window, nullptr, raster_spool_resource_module, nullptr);
    SendMessageW(bar, PBM_SETRANGE, 0, MAKELPARAM(0, range));
    SendMessageW(bar, PBM_SETSTEP, 1, 0);
    return bar;
}

void create_bars(HWND window) {
    // Without a copies bar, the rows bar takes the top place; with one, it sits below it.
    int rows_top = FIRST_BAR_TOP;
    if (raster_spool_copies_range != 0) {
        raster_spool_copies_bar = create_bar(window, FIRST_BAR_TOP, raster_spool_copies_range);
        rows_top = SECOND_BAR_TOP;
    }
    raster_spool_rows_bar = create_bar(window, rows_top, raster_spool_rows_range);
}

void set_texts(std::int32_t copy_count) {
    // Several copies go into the title, e.g. 3 gives "Print Spool Status (3 Copies)"; a single
    // copy relabels the two texts instead.
    if (copy_count >= 2) {
        wchar_t title[64];
        std::swprintf(title, sizeof title / sizeof title[0], COPIES_TITLE_FORMAT, copy_count);
        SetWindowTextW(raster_spool_window, title);
    } else {
        SetDlgItemTextW(raster_spool_window, IDC_SPOOL_COPIES, ONE_COPY_TEXT);
        SetDlgItemTextW(raster_spool_window, IDC_SPOOL_PAGE, L"");
    }
}

}  // namespace

void raster_spool_status_open(std::int32_t copy_count, std::int32_t page_rows, bool to_named_file) {
    raster_spool_resource_module = raster_plotter_resource_module();
    raster_spool_copies_range = copy_count >= 2 ? 100 : 0;
    raster_spool_rows_range = page_rows;
    // A window of an earlier job must not receive this job's steps.
    raster_spool_window = nullptr;
    raster_spool_copies_bar = nullptr;
    raster_spool_rows_bar = nullptr;

    const UINT template_id = status_template(to_named_file);
    CreateDialogParamW(raster_spool_resource_module, MAKEINTRESOURCEW(template_id), GetActiveWindow(),
                       raster_plotter_spool_status_proc, 0);
    // The handle comes from the dialog procedure, not from the creation call's result. Because it
    // was reset to null above, it stays null when creation failed; then no text is set and no bar
    // ever steps.
    if (raster_spool_window == nullptr)
        return;
    set_texts(copy_count);
    // The copies bar is already one step in when the window opens.
    if (copy_count >= 2)
        raster_spool_status_copies_step();
}

void raster_spool_status_row_step() {
    if (raster_spool_rows_bar)
        SendMessageW(raster_spool_rows_bar, PBM_STEPIT, 0, 0);
}

void raster_spool_status_copies_step() {
    if (raster_spool_copies_bar)
        SendMessageW(raster_spool_copies_bar, PBM_STEPIT, 0, 0);
}

void raster_spool_status_restart_rows(std::int32_t last_chunk_index) {
    if (!raster_spool_rows_bar)
        return;
    // The range is encoded as in create_bar, and the position goes back to 0 so the replay counts
    // chunks from the start.
    SendMessageW(raster_spool_rows_bar, PBM_SETRANGE, 0, MAKELPARAM(0, last_chunk_index));
    SendMessageW(raster_spool_rows_bar, PBM_SETSTEP, 1, 0);
    SendMessageW(raster_spool_rows_bar, PBM_SETPOS, 0, 0);
}

void raster_spool_status_end() {
    if (raster_spool_window)
        EndDialog(raster_spool_window, 0);
}

INT_PTR raster_plotter_spool_status_proc(HWND window, UINT message, WPARAM, LPARAM) {
    // The handle is stored before the message test so that it is already known while WM_INITDIALOG
    // is handled.
    raster_spool_window = window;
    if (message != WM_INITDIALOG)
        return FALSE;
    create_bars(window);
    return TRUE;
}
