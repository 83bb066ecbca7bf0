#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/imaging/tile_store.h"

namespace Imaging {

class Image;
class ImageContext;

// Wide rows written going down the page (an image as large as the page) are gathered a tile
// row at a time and written into the tiles on a thread of their own, while the caller makes
// the next rows ready. Per tile that is one pass while the tile is in the cache, instead of a
// short copy per row, and the finished tile is checked and packed at once.
//
// Rows come as a band: a tile row's rows from its first, one after the other, each over the
// same columns. A full band goes to the thread; a band left partial (another write, a read,
// rows out of order) is written by the caller as the rows would have been. Until then the
// image is behind what its writers were told: every other access to it first calls
// Image::catchUp, which waits for the thread and writes what is gathered.
class BandWriter {
public:
    static constexpr std::int32_t kMaxRows = 64;

    // A band of `rows` rows of `bytes` bytes each, for pixels [first, end) of the image rows
    // from `firstRow` on. Rows of an enlarged image mostly repeat the row before: a row like
    // the one before is kept once, so row k is at data + place[k] * bytes.
    struct Band {
        std::int32_t firstRow = 0;
        std::int32_t rows = 0;
        std::int64_t first = 0;
        std::int64_t end = 0;
        std::size_t bytes = 0;
        std::uint8_t* data = nullptr;
        std::uint8_t place[kMaxRows] = {};
        std::uint8_t kept = 0;  // rows kept in data
        // Tiles the caller judged already, to share the work with the thread: from tile
        // column `judgedFrom` (counted from the band's first) on, what judging the tile the
        // band makes found, and its packed form (packedBytes each).
        std::int32_t judgedFrom = 0;
        TileStore::Verdict* verdicts = nullptr;
        std::uint8_t* packed = nullptr;
        std::size_t packedBytes = 0;
        const std::uint8_t* row(std::int32_t k) const { return data + place[k] * bytes; }
    };

    // Bands for an image of square tiles 2^edgeShift pixels on a side. The thread writing
    // them, and the caller judging its share, have `scratchBytes` of room each (check
    // hasScratch()); a packed tile takes `packedBytes`. `onThread` false writes each full
    // band at once, on the caller's thread.
    BandWriter(Image& image, std::int32_t edgeShift, std::size_t scratchBytes, std::size_t packedBytes, bool onThread);
    bool hasScratch() const { return m_scratch != nullptr && m_callerScratch != nullptr; }
    ~BandWriter();
    BandWriter(const BandWriter&) = delete;
    BandWriter& operator=(const BandWriter&) = delete;

    // Takes row `row` of a band for pixels [first, end), `bytes` of `data`, from `writer`:
    // the next row of the band being gathered, or, when `mayStart` (the row is the first of
    // a tile row inside the image), the first row of a new one. False when the row is not
    // taken: the caller catches up first and writes it itself.
    bool take(ImageContext* writer, std::int32_t row, std::int64_t first, std::int64_t end, const std::uint8_t* data,
              std::size_t bytes, bool mayStart);

    // Whether the image is behind: bands not yet written, or rows gathered.
    bool behind() const { return m_gathered != 0 || m_handedOver != m_written; }

    // Waits until every full band is written, then hands the rows of a partial band back to
    // the writer that gave them (ImageContext::writeRow).
    void catchUp();

    // The writer goes away: the rows it gave are written first.
    void forget(ImageContext* writer);

private:
    static constexpr std::size_t kBands = 3;

    struct Slot {
        Band band;
        std::unique_ptr<std::uint8_t[]> memory;
        std::size_t capacity = 0;
        std::unique_ptr<TileStore::Verdict[]> verdicts;
        std::unique_ptr<std::uint8_t[]> packed;
        std::size_t columns = 0;  // room in verdicts and packed
    };
    // The caller's share of the tiles to judge, in sixteenths of a band: more when it waits
    // for the thread, less when the thread waits for it.
    static constexpr std::int32_t kShares = 16;

    // Puts the next row gathered into a band.
    void keep(Band& band, const std::uint8_t* data);
    void handOver();
    void waitForWritten(std::uint64_t count);
    void writeBands();

    Image& m_image;
    const std::int32_t m_edgeShift;
    const std::int32_t m_rows;
    const std::size_t m_packedBytes;
    std::unique_ptr<std::uint8_t[]> m_scratch;        // the thread's
    std::unique_ptr<std::uint8_t[]> m_callerScratch;  // the caller's, for judging its share
    std::int32_t m_callerShare = kShares / 2;
    Slot m_slots[kBands];
    ImageContext* m_writer = nullptr;  // who gave the rows gathered
    std::int32_t m_gathered = 0;       // rows of the band m_handedOver gathered so far
    std::uint64_t m_handedOver = 0;    // bands given to the thread, counted from the start
    std::uint64_t m_written = 0;       // bands the thread finished (read by the caller under the lock)

    std::mutex m_mutex;
    std::condition_variable m_bandReady;
    std::condition_variable m_bandWritten;
    std::uint64_t m_writtenShared = 0;
    std::uint64_t m_handedOverShared = 0;
    bool m_stopping = false;
    bool m_threadTried = false;
    std::thread m_thread;
};

}  // namespace Imaging
