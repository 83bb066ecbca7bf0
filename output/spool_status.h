#pragma once

// The spool status window: a small modeless window that shows, while a page goes to the
// print engine, a bar for the rows of the current copy, a bar for the copies when several
// are printed, and a picture of where the output goes. No message loop runs for it: the
// print job opens it, moves its bars by sending messages and ends it.

#include <cstdint>

#include "platform/win/dialogs.h"

// Dialog templates of the language resource module.
inline constexpr UINT IDD_SPOOL_STATUS = 112;        // output to the device
inline constexpr UINT IDD_SPOOL_STATUS_FILE = 116;   // output to a named file
inline constexpr UINT IDD_SPOOL_STATUS_EMPTY = 117;  // nothing was drawn in the picture
// Their texts.
inline constexpr int IDC_SPOOL_COPIES = 1041;
inline constexpr int IDC_SPOOL_PAGE = 1042;
// Their pictures.
inline constexpr UINT IDB_SPOOL_LOGO = 138;
inline constexpr UINT IDB_SPOOL_PRINTER = 139;
inline constexpr UINT IDB_SPOOL_FILE = 140;
inline constexpr UINT IDB_SPOOL_EMPTY = 141;

// Window state, once per process (one plot at a time).
extern HMODULE raster_spool_resource_module;  // also the instance of the bars
extern HWND raster_spool_window;              // stored by the dialog procedure with every message
extern HWND raster_spool_copies_bar;          // only with two or more copies
extern HWND raster_spool_rows_bar;
extern std::int32_t raster_spool_copies_range;  // 100 with two or more copies, else 0
extern std::int32_t raster_spool_rows_range;    // the page's rows

// Opens a new window for a job of `copy_count` copies of a page of `page_rows` rows;
// `to_named_file` when the output path has a file-name part.
void raster_spool_status_open(std::int32_t copy_count, std::int32_t page_rows, bool to_named_file);
// One step of the rows bar, of the copies bar.
void raster_spool_status_row_step();
void raster_spool_status_copies_step();
// The rows bar starts over for the replay of a copy, counting chunks 0 .. last_chunk_index.
void raster_spool_status_restart_rows(std::int32_t last_chunk_index);
// Ends the dialog; the window itself stays.
void raster_spool_status_end();

INT_PTR raster_plotter_spool_status_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
