#include "platform/imaging/chunk_supply.h"

#include <system_error>

#include <sys/mman.h>
#include <unistd.h>

namespace Imaging {

ChunkSupply::~ChunkSupply()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wanted.notify_all();
    if (m_helper.joinable()) {
        m_helper.join();
    }
    for (std::size_t i = 0; i < m_readyCount; ++i) {
        release(m_ready[i]);
    }
}

std::uint8_t* ChunkSupply::map()
{
    // Map twice the size and trim to the aligned middle: mmap only promises page alignment.
    const std::size_t span = 2 * kBytes;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kBytes - 1) & ~(std::uintptr_t{kBytes} - 1);
    if (aligned > start) {
        munmap(mapped, aligned - start);
    }
    if (const std::uintptr_t tail = start + span - (aligned + kBytes); tail > 0) {
        munmap(reinterpret_cast<void*>(aligned + kBytes), tail);
    }
    // No huge-page hint: where the system has to compact memory to find a huge page, the
    // first write into a chunk stalls for milliseconds (measured: a page's worth of chunks
    // took ten times longer with the hint than in 4 KiB pages).
    return reinterpret_cast<std::uint8_t*>(aligned);
}

void ChunkSupply::release(std::uint8_t* chunk)
{
    munmap(chunk, kBytes);
}

std::uint8_t* ChunkSupply::take()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_taken;
        if (m_readyCount > 0) {
            std::uint8_t* chunk = m_ready[--m_readyCount];
            m_wanted.notify_one();
            return chunk;
        }
        if (m_taken == kTakenBeforeHelper) {
            startHelper();
        }
    }
    return map();
}

void ChunkSupply::startHelper()
{
    try {
        m_helper = std::thread([this] { prepareAhead(); });
    } catch (const std::system_error&) {
        // No thread to spare: every chunk is mapped by its taker, as before the helper.
    }
}

void ChunkSupply::populate(std::uint8_t* chunk, std::size_t pageBytes)
{
#ifdef MADV_POPULATE_WRITE
    // One call backs the whole chunk, without a fault for each page.
    if (madvise(chunk, kBytes, MADV_POPULATE_WRITE) == 0) {
        return;
    }
#endif
    // Writing a zero into every page makes the system back it now, here; memory stays
    // zero-filled.
    for (std::size_t offset = 0; offset < kBytes; offset += pageBytes) {
        reinterpret_cast<volatile std::uint8_t*>(chunk)[offset] = 0;
    }
}

void ChunkSupply::prepareAhead()
{
    const auto pageBytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wanted.wait(lock, [this] { return m_stopping || m_readyCount < kAhead; });
        if (m_stopping) {
            return;
        }
        lock.unlock();
        std::uint8_t* chunk = map();
        if (chunk == nullptr) {
            return;  // memory is short: the taker meets it itself
        }
        populate(chunk, pageBytes);
        lock.lock();
        if (m_stopping) {
            release(chunk);
            return;
        }
        m_ready[m_readyCount++] = chunk;
    }
}

}  // namespace Imaging
