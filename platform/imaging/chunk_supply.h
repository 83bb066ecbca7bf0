#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Imaging {

// Large zero-filled chunks of memory for a tile store, mapped straight from the system and
// aligned to their size.
//
// Once an image has taken many chunks it is likely to take many more, and the first write
// to fresh memory costs the system as much time as drawing into it. From then on a helper
// thread maps the next few chunks ahead and touches them, so that the faults are taken on
// another core while the image is drawn; a chunk still being prepared is never waited for,
// the taker maps one of its own. The chunks handed out are the same either way: zero-filled
// memory of kBytes.
class ChunkSupply {
public:
    static constexpr std::size_t kBytes = std::size_t{2} << 20;

    ChunkSupply() = default;
    ~ChunkSupply();
    ChunkSupply(const ChunkSupply&) = delete;
    ChunkSupply& operator=(const ChunkSupply&) = delete;

    // A zero-filled chunk of kBytes; null when memory runs out.
    std::uint8_t* take();
    // Returns a chunk from take() to the system.
    static void release(std::uint8_t* chunk);

private:
    // Chunks kept ready: enough to cover the helper's lag, few enough to cost little when
    // the image is done.
    static constexpr std::size_t kAhead = 4;
    // Chunks an image takes before the helper starts (32 MiB): small images and line
    // drawings never start it, nor pay for the chunks it keeps ready.
    static constexpr std::size_t kTakenBeforeHelper = 16;

    static std::uint8_t* map();
    // Has the system back every page of a chunk now.
    static void populate(std::uint8_t* chunk, std::size_t pageBytes);
    void startHelper();
    void prepareAhead();

    std::mutex m_mutex;
    std::condition_variable m_wanted;
    std::thread m_helper;
    std::uint8_t* m_ready[kAhead] = {};
    std::size_t m_readyCount = 0;
    std::size_t m_taken = 0;
    bool m_stopping = false;
};

}  // namespace Imaging
