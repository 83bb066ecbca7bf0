#include "output/row_pipeline.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>

#include "output/row_conversion.h"

namespace {

std::atomic<bool> worker_threads_refused{false};

}  // namespace

void row_pipeline_testing::refuse_worker_threads(bool refuse) { worker_threads_refused = refuse; }

Row_Pipeline::Row_Pipeline(const Conversion& conversion, std::size_t band_bytes, std::size_t second_row_offset,
                           std::int32_t bands)
    : m_conversion(conversion), m_band_bytes(band_bytes), m_second_row_offset(second_row_offset),
      m_bands(std::clamp(bands, 1, std::max(1, conversion.page_rows / 2 + conversion.page_rows % 2))) {}

Row_Pipeline::~Row_Pipeline() { stop(); }

bool Row_Pipeline::allocate() {
    if (!m_ring)
        m_ring.reset(new (std::nothrow) std::uint8_t[m_band_bytes * static_cast<std::size_t>(m_bands)]());
    return m_ring != nullptr;
}

void Row_Pipeline::start() {
    if (!m_ring || m_worker.joinable() || worker_threads_refused)
        return;
    try {
        m_worker = std::thread([this] { convert_ahead(); });
    } catch (const std::system_error&) {
        // No thread to spare: the rows are converted when they are asked for.
    }
}

std::uint8_t* Row_Pipeline::band_buffer(std::int32_t row) const {
    return m_ring.get() + static_cast<std::size_t>(row / 2 % m_bands) * m_band_bytes;
}

std::uint8_t* Row_Pipeline::row_place(std::int32_t row) const {
    return band_buffer(row) + (row % 2 != 0 ? m_second_row_offset : 0);
}

// The row before was converted just before this one into its place, where it stays until the
// worker (or the caller) converts further rows into its buffer: a row like it is copied.
bool Row_Pipeline::convert(std::int32_t row) {
    return raster_plotter_convert_row(m_conversion.rows, m_conversion.buffer, m_conversion.bits_per_pixel,
                                      m_conversion.grey, m_conversion.pixel_count, row_place(row),
                                      row > 0 ? row_place(row - 1) : nullptr);
}

// The worker: each row goes into its band's buffer once the band that used the buffer before
// has been sent.
void Row_Pipeline::convert_ahead() {
    for (std::int32_t row = 0; row < m_conversion.page_rows; ++row) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_room.wait(lock, [&] { return m_stopping || row / 2 - m_bands_sent < m_bands; });
            if (m_stopping)
                return;
        }
        bool converted = false;
        try {
            converted = convert(row);
        } catch (...) {
            // No exception may leave the worker: a row whose reading raised is one that
            // could not be read.
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (converted)
                m_rows_converted = row + 1;
            else
                m_no_more_rows = true;
        }
        m_row_ready.notify_one();
        if (!converted)
            return;
    }
}

const std::uint8_t* Row_Pipeline::converted_row(std::int32_t row) {
    // A row whose band buffer still holds a band not sent would never come.
    if (!m_ring || row < 0 || row >= m_conversion.page_rows || row / 2 - m_bands_sent >= m_bands)
        return nullptr;
    if (!m_worker.joinable()) {
        return !m_stopping && convert(row) ? band_buffer(row) : nullptr;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    m_row_ready.wait(lock, [&] { return m_rows_converted > row || m_no_more_rows || m_stopping; });
    if (m_rows_converted <= row)
        return nullptr;
    return band_buffer(row);
}

void Row_Pipeline::band_sent() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_bands_sent;
    }
    m_room.notify_one();
}

void Row_Pipeline::stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_room.notify_one();
    if (m_worker.joinable())
        m_worker.join();
}
