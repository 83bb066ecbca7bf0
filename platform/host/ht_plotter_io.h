#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "platform/host/ht_object.h"
#include "platform/host/ht_smart_pointer.h"

class HT_Error_Handler;
class HT_Plotter_Definition;
class HT_Document_Info;

// The host's plotter output channel. A device hands it its plotter definition, tells it
// when a document begins, opens it, writes the printer's bytes through it and closes it.
//
// Destination: the definition's shoebox plot-to-file name when the user plots to a file,
// otherwise the device path of the definition's IO configuration. A stream sink set by a
// test (ht_test::set_plotter_io_sink) takes precedence over both, so that output can be
// captured without files.
//
// Ownership: the channel keeps a reference of its own on the error handler. It does NOT
// own the definition: a device owns its definition and deletes it directly, so the channel
// only remembers the pointer and reads it when it opens; the definition must still exist
// then. The channel never touches the definition in its destructor.
class HT_API HT_Plotter_IO : public HT_Object {
public:
    explicit HT_Plotter_IO(HT_Smart_Pointer<HT_Error_Handler> error_handler);
    ~HT_Plotter_IO() override;

    HT_Plotter_IO(const HT_Plotter_IO&) = delete;
    HT_Plotter_IO& operator=(const HT_Plotter_IO&) = delete;

    // Remembers the definition whose shoebox and IO configuration name the destination.
    virtual void set_definition(HT_Plotter_Definition* definition);
    // A new document begins; an open destination stays open.
    virtual void begin(HT_Document_Info* info);
    // Opens the destination; true when it is ready for writing. Opening an open channel
    // answers true and keeps it as it is.
    virtual bool open();
    // Writes count bytes; answers the number of bytes written (less than count on a
    // failing destination, 0 when the channel is not open or data is null).
    virtual std::size_t write(const void* data, std::size_t count);
    // Flushes and closes the destination; closing a closed channel does nothing.
    virtual void close();

    bool is_open() const;
    HT_Smart_Pointer<HT_Error_Handler> get_error_handler() const;
    HT_Plotter_Definition* get_definition() const;
    HT_Document_Info* get_document_info() const;
    // Destination path of the current (or last) open; empty for the test stream sink.
    const char* get_destination_path() const;
    // Total bytes written since the last open.
    std::size_t get_bytes_written() const;

private:
    void report_failure(const wchar_t* detail);

    int m_descriptor = -1;            // the open file or device; -1 when none
    std::ostream* m_sink = nullptr;   // the test stream sink while open through it
    std::string m_path;               // destination of the current or last open
    std::size_t m_bytes_written = 0;
    HT_Smart_Pointer<HT_Error_Handler> m_error_handler;
    HT_Plotter_Definition* m_definition = nullptr;  // not owned, see above
    HT_Document_Info* m_document_info = nullptr;
};

// Test controls of every plotter output channel of the process.
namespace ht_test {
// Every open from now answers false until cleared.
HT_API void fail_plotter_io_open(bool fail);
// Writes stop after `bytes` more bytes in total from now (0 = the next write writes
// nothing); a negative value removes the limit.
HT_API void limit_plotter_io_writes(long bytes);
// Sends the output of every channel opened from now to `sink` instead of a file or
// device; null restores the normal destinations. The stream must outlive the channels.
HT_API void set_plotter_io_sink(std::ostream* sink);
// Clears all of the above.
HT_API void reset_plotter_io_controls();
}  // namespace ht_test
