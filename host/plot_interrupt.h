#pragma once

// The user's interrupt (SIGINT, Ctrl-C) and a spooler's cancel (SIGTERM) during a plot. The
// signal handler only notes the request; the host hands it to the plot's progress object
// from its own code (between drawing elements and their pieces, and whenever the spool
// status window changes), where the driver polls it and ends the page cleanly. A second
// signal of either kind ends the program at once, removing the unfinished file named by
// set_unfinished_file first.

class HT_Plot_Progress;

namespace plot_interrupt {

// Installs the handlers for the duration of a plot; uninstall restores the previous ones.
void install();
void uninstall();
bool requested();
// The signal that asked for the end (SIGINT or SIGTERM); 0 when none did.
int signal_number();
// Passes a noted request on to the progress object; answers whether one was noted.
bool forward_to(HT_Plot_Progress* progress);
// A file to remove when a second signal ends the program (null: none). The text is copied.
void set_unfinished_file(const char* path);
// Notes a request as the handler does (tests).
void request(int signal);
void clear();

}  // namespace plot_interrupt
