/*
 * Notes SIGINT and SIGTERM during a plot in an atomic that the handler sets and the rest of the
 * host reads, and passes the note on to a progress object as an abort request. install must come
 * before the plot and uninstall after it. Between them, a second signal makes the handler remove
 * the file given to set_unfinished_file and end the process by the signal's default action. A
 * Forwarder thread calls forward_to every tenth of a second until it is destroyed.
 */
#include "host/plot_interrupt.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>

#include "platform/host/ht_shoebox.h"

namespace {

constexpr int HANDLED_SIGNALS[] = {SIGINT, SIGTERM};

// Set by the handler, read by the plot's code and by the forwarder's thread.
std::atomic<int> g_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler sets it");
struct sigaction g_previous[2] = {};
bool g_installed = false;
// Read by the handler: a fixed buffer, written only while the handlers are not installed
// or before the plot's first output.
char g_unfinished_file[4096] = {};

extern "C" void on_signal(int signal) {
    if (g_signal != 0) {
        // The second request: the plot is not waited for.
        if (g_unfinished_file[0] != '\0')
            ::unlink(g_unfinished_file);
        // Restoring the default action before raising makes the raised signal end the process
        // instead of entering this handler again.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_signal = signal;
}

}  // namespace

namespace plot_interrupt {

void install() {
    g_signal = 0;
    struct sigaction action {};
    action.sa_handler = on_signal;
    // Both signals are blocked while the handler runs, so a second one cannot interrupt the first
    // part-way through.
    sigemptyset(&action.sa_mask);
    for (int signal : HANDLED_SIGNALS)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESTART;
    g_installed = true;
    for (int i = 0; i < 2; ++i)
        g_installed = ::sigaction(HANDLED_SIGNALS[i], &action, &g_previous[i]) == 0 && g_installed;
}

void uninstall() {
    if (g_installed)
        for (int i = 0; i < 2; ++i)
            ::sigaction(HANDLED_SIGNALS[i], &g_previous[i], nullptr);
    g_installed = false;
}

bool requested() { return g_signal != 0; }

int signal_number() { return g_signal; }

bool forward_to(HT_Plot_Progress* progress) {
    if (g_signal == 0)
        return false;
    // Checking first means that repeated forwarding asks for the abort only once.
    if (progress && !progress->abort_requested())
        progress->request_abort();
    return true;
}

void set_unfinished_file(const char* path) {
    // A null or too long path clears the name rather than storing a cut one; a strlen below the
    // buffer's size leaves room for the terminator.
    if (!path || std::strlen(path) >= sizeof g_unfinished_file) {
        g_unfinished_file[0] = '\0';
        return;
    }
    std::strcpy(g_unfinished_file, path);
}

// m_thread is declared after the mutex, the condition and the flag, so they exist before the
// thread starts using them.
Forwarder::Forwarder(HT_Plot_Progress* progress) : m_thread([this, progress] { run(progress); }) {}

Forwarder::~Forwarder() {
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void Forwarder::run(HT_Plot_Progress* progress) {
    constexpr auto INTERVAL = std::chrono::milliseconds(100);
    std::unique_lock<std::mutex> guard(m_lock);
    // wait_for answers false when the interval passes without m_stop, so the loop forwards every
    // 100 ms and ends as soon as the destructor sets the flag.
    while (!m_wake.wait_for(guard, INTERVAL, [this] { return m_stop; }))
        forward_to(progress);
}

void request(int signal) { g_signal = signal; }
void clear() { g_signal = 0; }

}  // namespace plot_interrupt
