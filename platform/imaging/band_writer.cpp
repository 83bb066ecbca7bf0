#include "platform/imaging/band_writer.h"

#include <cstring>
#include <new>
#include <system_error>

#include "platform/imaging/image.h"
#include "platform/imaging/image_context.h"

namespace Imaging {

BandWriter::BandWriter(Image& image, std::int32_t edgeShift, std::size_t scratchBytes, std::size_t packedBytes,
                       bool onThread)
    : m_image(image),
      m_edgeShift(edgeShift),
      m_rows(std::int32_t{1} << edgeShift),
      m_packedBytes(packedBytes),
      m_scratch(new (std::nothrow) std::uint8_t[scratchBytes]),
      m_callerScratch(new (std::nothrow) std::uint8_t[scratchBytes]),
      m_threadTried(!onThread)
{
}

BandWriter::~BandWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_bandReady.notify_one();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool BandWriter::take(ImageContext* writer, std::int32_t row, std::int64_t first, std::int64_t end,
                      const std::uint8_t* data, std::size_t bytes, bool mayStart)
{
    Slot& slot = m_slots[m_handedOver % kBands];
    if (m_gathered != 0) {
        const Band& band = slot.band;
        if (writer != m_writer || row != band.firstRow + m_gathered || first != band.first || end != band.end) {
            return false;
        }
        keep(slot.band, data);
        if (++m_gathered == m_rows) {
            handOver();
        }
        return true;
    }
    if (!mayStart) {
        return false;
    }
    // The slot's last band must be written before it takes this one.
    if (m_handedOver - m_written >= kBands) {
        waitForWritten(m_handedOver - kBands + 1);
        if (m_callerShare < kShares) {
            ++m_callerShare;  // the thread is behind: this thread judges more
        }
    }
    const std::size_t needed = bytes * static_cast<std::size_t>(m_rows);
    if (slot.capacity < needed) {
        slot.memory.reset(new (std::nothrow) std::uint8_t[needed]);
        slot.capacity = slot.memory ? needed : 0;
        if (!slot.memory) {
            return false;
        }
    }
    const auto columns = static_cast<std::size_t>(((end - 1) >> m_edgeShift) - (first >> m_edgeShift) + 1);
    if (slot.columns < columns) {
        slot.verdicts.reset(new (std::nothrow) TileStore::Verdict[columns]);
        slot.packed.reset(new (std::nothrow) std::uint8_t[columns * m_packedBytes]);
        slot.columns = slot.verdicts && slot.packed ? columns : 0;
    }
    slot.band = Band{row, m_rows, first, end, bytes, slot.memory.get(), {}, 0};
    slot.band.judgedFrom = static_cast<std::int32_t>(columns);
    if (slot.columns != 0) {
        slot.band.verdicts = slot.verdicts.get();
        slot.band.packed = slot.packed.get();
        slot.band.packedBytes = m_packedBytes;
    }
    // Writers remembering a tile would write past the rows gathered here, or into a tile
    // the thread is writing: they look their tiles up again, and so catch up first.
    m_image.letWritersGo();
    m_writer = writer;
    keep(slot.band, data);
    if (++m_gathered == m_rows) {
        handOver();
    }
    return true;
}

void BandWriter::keep(Band& band, const std::uint8_t* data)
{
    // Comparing with the row kept last costs less than a copy that the thread then reads
    // from another core.
    if (band.kept != 0) {
        const std::uint8_t* last = band.data + static_cast<std::size_t>(band.kept - 1) * band.bytes;
        if (std::memcmp(last, data, band.bytes) == 0) {
            band.place[m_gathered] = static_cast<std::uint8_t>(band.kept - 1);
            return;
        }
    }
    std::memcpy(band.data + static_cast<std::size_t>(band.kept) * band.bytes, data, band.bytes);
    band.place[m_gathered] = band.kept++;
}

void BandWriter::handOver()
{
    Band& band = m_slots[m_handedOver % kBands].band;
    if (band.verdicts != nullptr && m_thread.joinable()) {
        // This thread's share of the tiles, from the right, while the band is in its cache.
        const std::int32_t columns = band.judgedFrom;
        band.judgedFrom = columns - columns * m_callerShare / kShares;
        m_image.judgeBand(band, m_callerScratch.get());
    }
    m_gathered = 0;
    ++m_handedOver;
    if (!m_threadTried) {
        m_threadTried = true;
        try {
            m_thread = std::thread([this] { writeBands(); });
        } catch (const std::system_error&) {
            // No thread to spare: the bands are written here, each when it is full.
        }
    }
    if (!m_thread.joinable()) {
        m_image.writeBand(m_slots[(m_handedOver - 1) % kBands].band, m_scratch.get());
        m_written = m_handedOver;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_writtenShared + 1 == m_handedOver && m_callerShare > 0) {
            --m_callerShare;  // the thread has written every band before: it waits for this one
        }
        m_handedOverShared = m_handedOver;
    }
    m_bandReady.notify_one();
}

void BandWriter::waitForWritten(std::uint64_t count)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_bandWritten.wait(lock, [&] { return m_writtenShared >= count || !m_thread.joinable(); });
    m_written = m_thread.joinable() ? m_writtenShared : m_written;
}

void BandWriter::catchUp()
{
    if (m_handedOver != m_written) {
        waitForWritten(m_handedOver);
    }
    if (m_gathered == 0) {
        return;
    }
    const Band band = m_slots[m_handedOver % kBands].band;
    const std::int32_t rows = m_gathered;
    ImageContext* writer = m_writer;
    m_gathered = 0;
    m_writer = nullptr;
    for (std::int32_t k = 0; k < rows; ++k) {
        writer->writeRow(band.firstRow + k, band.first, band.end, band.first, band.row(k), false);
    }
}

void BandWriter::forget(ImageContext* writer)
{
    if (m_gathered != 0 && m_writer == writer) {
        catchUp();
    }
}

void BandWriter::writeBands()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_bandReady.wait(lock, [&] { return m_writtenShared != m_handedOverShared || m_stopping; });
        if (m_writtenShared == m_handedOverShared) {
            return;  // stopping, and every band handed over is written
        }
        const Band band = m_slots[m_writtenShared % kBands].band;
        lock.unlock();
        m_image.writeBand(band, m_scratch.get());
        lock.lock();
        ++m_writtenShared;
        m_bandWritten.notify_one();
    }
}

}  // namespace Imaging
