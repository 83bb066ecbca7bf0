#pragma once

// The user's interrupt (SIGINT, Ctrl-C) and a spooler's cancel (SIGTERM) during a plot. The
// signal handler only notes the request; the host hands it to the plot's progress object
// from its own code (between drawing elements and their pieces, whenever the spool status
// window changes, and from a Forwarder's thread while the driver works without calling the
// host), where the driver polls it and ends the page cleanly. A second
// signal of either kind ends the program at once, removing the unfinished file named by
// set_unfinished_file first.

#include <condition_variable>
#include <mutex>
#include <thread>

class HT_Plot_Progress;

namespace plot_interrupt {

// While it lives, a noted request reaches the progress object within a tenth of a second also
// while the driver holds the control for long without calling the host (waiting for the
// copies spool file another job holds, for instance).
class Forwarder {
public:
    explicit Forwarder(HT_Plot_Progress* progress);
    ~Forwarder();
    Forwarder(const Forwarder&) = delete;
    Forwarder& operator=(const Forwarder&) = delete;

private:
    void run(HT_Plot_Progress* progress);

    std::mutex m_lock;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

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
