#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/imaging/data_buffer.h"
#include "platform/imaging/row_provider.h"

// The page rows converted into engine pixels ahead of the print engine. A worker thread reads
// and converts the rows into a ring of band buffers while the calling thread hands the bands
// before them to the engine, so that the conversion and the engine's work overlap. A band
// buffer holds the two rows of a band where the engine takes them: the first at its start,
// the second `second_row_offset` bytes in.
//
// The worker does nothing but read the page image through its row provider (and the palette
// for indexed rows) and write the ring: every call into the engine, the spool and the status
// window stays with the caller, and nothing the worker does can raise. While the pipeline
// lives, nothing else may touch the provider, its image or its data buffer. When no thread can
// be started, each row is converted on the calling thread when it is asked for, as without a
// worker; what the caller gets is the same either way.
class Row_Pipeline {
public:
    // What the rows are converted from and how (see raster_plotter_convert_row).
    struct Conversion {
        Imaging::RowProvider& rows;
        Imaging::DataBuffer& buffer;
        std::int32_t bits_per_pixel = 24;
        std::int32_t grey = 0;
        std::int32_t pixel_count = 0;  // pixels converted into each row
        std::int32_t page_rows = 0;    // rows asked for at most
    };

    // A ring of `bands` band buffers of `band_bytes` each, no more than the page has bands;
    // nothing is allocated yet.
    Row_Pipeline(const Conversion& conversion, std::size_t band_bytes, std::size_t second_row_offset,
                 std::int32_t bands);
    // Stops the worker and waits for it.
    ~Row_Pipeline();
    Row_Pipeline(const Row_Pipeline&) = delete;
    Row_Pipeline& operator=(const Row_Pipeline&) = delete;

    // Allocates the ring, zero-filled, once; false when memory runs out.
    bool allocate();
    // Starts converting ahead on a worker thread; without one to spare, rows are converted
    // when they are asked for.
    void start();
    bool has_worker() const { return m_worker.joinable(); }

    // The band buffer that holds `row` converted, in its half (the rows of a page are asked
    // for in order, from row 0, each once); it stays as it is until band_sent. Null when the
    // row could not be converted (the provider had no row left): no later row follows then;
    // also when the row's band buffer still holds a band not sent.
    const std::uint8_t* converted_row(std::int32_t row);
    // The band of the two rows asked for last has reached the engine: its buffer may take
    // further rows.
    void band_sent();
    // Stops the worker (at most the row it converts is finished) and waits for it; the
    // pipeline gives no further row. Doing it again does nothing.
    void stop();

private:
    // The buffer of the band `row` belongs to, and the row's place in it.
    std::uint8_t* band_buffer(std::int32_t row) const;
    std::uint8_t* row_place(std::int32_t row) const;
    bool convert(std::int32_t row);
    void convert_ahead();

    const Conversion m_conversion;
    const std::size_t m_band_bytes;
    const std::size_t m_second_row_offset;
    const std::int32_t m_bands;
    std::unique_ptr<std::uint8_t[]> m_ring;

    std::mutex m_mutex;
    std::condition_variable m_row_ready;  // the worker converted a row, or can convert no more
    std::condition_variable m_room;       // a band buffer came free, or the worker is to stop
    std::int32_t m_rows_converted = 0;    // rows ready in the ring, from row 0
    std::int32_t m_bands_sent = 0;        // bands whose buffers may be used again (the caller's)
    bool m_no_more_rows = false;          // a row could not be converted
    bool m_stopping = false;
    std::thread m_worker;
};

namespace row_pipeline_testing {
// While set, no worker thread starts, as when the system has none to give.
void refuse_worker_threads(bool refuse);
}  // namespace row_pipeline_testing
