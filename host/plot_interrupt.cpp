#include "host/plot_interrupt.h"

#include <csignal>

#include "platform/host/ht_shoebox.h"

namespace {

volatile std::sig_atomic_t g_requested = 0;
void (*g_previous_handler)(int) = SIG_DFL;
bool g_installed = false;

extern "C" void on_interrupt(int) {
    g_requested = 1;
    std::signal(SIGINT, SIG_DFL);  // a second interrupt is not waited for
}

}  // namespace

namespace plot_interrupt {

void install() {
    g_requested = 0;
    g_previous_handler = std::signal(SIGINT, on_interrupt);
    g_installed = g_previous_handler != SIG_ERR;
}

void uninstall() {
    if (g_installed)
        std::signal(SIGINT, g_previous_handler);
    g_installed = false;
}

bool requested() { return g_requested != 0; }

bool forward_to(HT_Plot_Progress* progress) {
    if (g_requested == 0)
        return false;
    if (progress && !progress->abort_requested())
        progress->request_abort();
    return true;
}

void request() { g_requested = 1; }
void clear() { g_requested = 0; }

}  // namespace plot_interrupt
