/*
 * Sends plot output to a file or device descriptor, or to a captured test stream. open works out
 * the destination from the remembered definition, preferring the shoebox plot-to-file name over
 * the IO device path, and opens it for writing with truncation. write passes each request through
 * the test write allowance and then to the stream or to a retrying write loop. close flushes,
 * closes and resets the channel. Open failures go to the error handler as file-open errors, and
 * the test controls in the anonymous namespace are shared by every channel.
 */
#include "platform/host/ht_plotter_io.h"


#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/host/ht_error_handler.h"
#include "platform/host/ht_exception.h"
#include "platform/host/ht_io_components.h"
#include "platform/host/ht_plotter_configuration.h"
#include "platform/host/ht_plotter_definition.h"
#include "platform/host/ht_shoebox.h"
#include "platform/win/windows.h"

namespace {
// Test controls, shared by every channel of the process.
std::atomic<bool> open_fails{false};
// The allowance is atomic, so channels on several threads can draw from it at once; -1 switches
// the limit off.
std::atomic<long> write_allowance{-1};  // bytes still allowed; negative = no limit
// The sink pointer is not atomic, so reads and writes of it take this lock.
std::mutex sink_lock;
std::ostream* test_sink = nullptr;

std::ostream* current_test_sink() {
    std::lock_guard<std::mutex> guard(sink_lock);
    return test_sink;
}

// Takes up to `wanted` bytes from the test write allowance.
std::size_t allowed_bytes(std::size_t wanted) {
    // Example: with left 10 and wanted 25, 10 bytes are granted and the allowance drops to 0, so
    // the next call gets 0. If the compare-exchange fails because another thread drew bytes, or
    // fails spuriously, left is reloaded and the loop retries.
    long left = write_allowance.load();
    while (left >= 0) {
        std::size_t granted = std::min<std::size_t>(wanted, static_cast<std::size_t>(left));
        if (write_allowance.compare_exchange_weak(left, left - static_cast<long>(granted)))
            return granted;
    }
    // This is reached only when the allowance is negative, which means there is no limit.
    return wanted;
}

// Writes all bytes to the descriptor; answers how many reached it before an error.
std::size_t write_fully(int descriptor, const unsigned char* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        // Writes can be partial, so the loop continues from the offset reached. Example: for 100
        // bytes, a first write of 60 followed by an error returns 60.
        ssize_t written = ::write(descriptor, bytes + done, count - done);
        if (written < 0 && errno == EINTR)
            continue;
        // A zero result stops the loop as well as an error does; otherwise the loop would spin
        // without making progress.
        if (written <= 0)
            break;
        done += static_cast<std::size_t>(written);
    }
    return done;
}

// A wide path in the file system's encoding (UTF-8).
std::string utf8_path(const wchar_t* path) { return win::to_utf8(path ? path : L""); }

// The destination a definition names: its shoebox's plot-to-file name when the user plots
// to a file, else the device path of its IO configuration; empty when it names none.
std::string plotter_io_destination(const HT_Plotter_Definition* definition) {
    if (!definition)
        return {};
    // Missing shoebox, CAD shoebox or file name all fall through to the device path. A non-null
    // but empty file name still wins and yields an empty destination.
    if (HT_Smart_Pointer<HT_Shoebox> shoebox = definition->get_shoebox()) {
        if (HT_Smart_Pointer<HT_CAD_Shoebox> cad_shoebox = shoebox->get_cad_shoebox()) {
            if (const wchar_t* file_name = cad_shoebox->get_plot_to_file_name())
                return utf8_path(file_name);
        }
    }
    if (HT_Smart_Pointer<HT_Plotter_Configuration> configuration = definition->get_plotter_configuration()) {
        if (HT_Smart_Pointer<HT_Plotter_IO_Configuration> io = configuration->get_io_configuration())
            return utf8_path(io->get_device_path());
    }
    return {};
}

std::wstring open_failure_detail(const std::string& path, int error) {
    std::string text = "cannot open \"" + path + "\": " + std::strerror(error);
    std::wstring detail;
    for (unsigned char c : text)
        detail += c < 0x80 ? static_cast<wchar_t>(c) : L'?';
    return detail;
}
}  // namespace

HT_Plotter_IO::HT_Plotter_IO(HT_Smart_Pointer<HT_Error_Handler> error_handler)
    : m_error_handler(std::move(error_handler)) {}

// Only the descriptor or sink is released; the definition is not owned and is left alone.
HT_Plotter_IO::~HT_Plotter_IO() { close(); }

void HT_Plotter_IO::set_definition(HT_Plotter_Definition* definition) { m_definition = definition; }

void HT_Plotter_IO::begin(HT_Document_Info* info) { m_document_info = info; }

bool HT_Plotter_IO::open() {
    // The already-open check comes first, so the failure control cannot break a channel that is
    // already open, and the byte count is not reset.
    if (is_open())
        return true;
    if (open_fails) {
        report_failure(L"the output could not be opened (test control)");
        return false;
    }
    m_bytes_written = 0;
    // The sink is checked before the destination is resolved, so captured output needs no
    // definition at all.
    if (std::ostream* sink = current_test_sink()) {
        // The path is cleared so that get_destination_path reports empty for the sink.
        m_path.clear();
        m_sink = sink;
        return true;
    }
    m_path = plotter_io_destination(m_definition);
    if (m_path.empty()) {
        report_failure(L"no plot-to-file name and no output device path");
        return false;
    }
    // An existing file is truncated, and the descriptor is closed on exec. The 0644 mode is
    // further reduced by the process umask.
    int descriptor = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        // errno is read straight after the failing call, before anything else can change it.
        report_failure(open_failure_detail(m_path, errno).c_str());
        return false;
    }
    m_descriptor = descriptor;
    return true;
}

std::size_t HT_Plotter_IO::write(const void* data, std::size_t count) {
    // Rejected calls return before allowed_bytes runs, so they use up none of the test allowance.
    if (!is_open() || !data || count == 0)
        return 0;
    std::size_t allowed = allowed_bytes(count);
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t written = 0;
    if (m_sink) {
        m_sink->write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(allowed));
        // A stream write counts as all or nothing: if the stream fails, 0 is reported even when
        // some bytes may have reached it.
        written = m_sink->good() ? allowed : 0;
    } else {
        written = write_fully(m_descriptor, bytes, allowed);
    }
    // The running total is reset only by open and is still readable after close.
    m_bytes_written += written;
    return written;
}

void HT_Plotter_IO::close() {
    // Both branches are guarded, so closing a closed channel only resets fields that are already
    // reset. m_path and m_bytes_written are kept for later queries.
    if (m_sink)
        m_sink->flush();
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_sink = nullptr;
    m_descriptor = -1;
}

bool HT_Plotter_IO::is_open() const { return m_descriptor >= 0 || m_sink != nullptr; }

HT_Smart_Pointer<HT_Error_Handler> HT_Plotter_IO::get_error_handler() const { return m_error_handler; }

HT_Plotter_Definition* HT_Plotter_IO::get_definition() const { return m_definition; }

HT_Document_Info* HT_Plotter_IO::get_document_info() const { return m_document_info; }

// The pointer stays valid until the next open that changes m_path.
const char* HT_Plotter_IO::get_destination_path() const { return m_path.c_str(); }

std::size_t HT_Plotter_IO::get_bytes_written() const { return m_bytes_written; }

// With no handler, the failure is dropped and open's false return is the only sign of it. The
// source is named HT_Plotter_IO::open because that is the only caller.
void HT_Plotter_IO::report_failure(const wchar_t* detail) {
    if (m_error_handler)
        m_error_handler->report(HT_Error(nullptr, HT_ERROR_FILE_OPEN, L"HT_Plotter_IO::open", detail, L"ht_plotter_io"));
}

namespace ht_test {
void fail_plotter_io_open(bool fail) { open_fails = fail; }
// Every negative value becomes -1, which allowed_bytes reads as no limit.
void limit_plotter_io_writes(long bytes) { write_allowance = bytes < 0 ? -1 : bytes; }
void set_plotter_io_sink(std::ostream* sink) {
    std::lock_guard<std::mutex> guard(sink_lock);
    test_sink = sink;
}
void reset_plotter_io_controls() {
    fail_plotter_io_open(false);
    limit_plotter_io_writes(-1);
    set_plotter_io_sink(nullptr);
}
}  // namespace ht_test
