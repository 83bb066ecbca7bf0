#pragma once

// The user's interrupt (SIGINT) during a plot. The signal handler only notes the request;
// the host hands it to the plot's progress object from its own code (between drawing
// elements and whenever the spool status window changes), where the driver polls it and
// ends the page cleanly. A second interrupt ends the program at once.

class HT_Plot_Progress;

namespace plot_interrupt {

// Installs the handler for the duration of a plot; uninstall restores the previous one.
void install();
void uninstall();
bool requested();
// Passes a noted request on to the progress object; answers whether one was noted.
bool forward_to(HT_Plot_Progress* progress);
// Notes a request as the handler does (tests).
void request();
void clear();

}  // namespace plot_interrupt
