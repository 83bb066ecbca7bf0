#include "platform/imaging/tile_store.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <sys/mman.h>

#include "platform/imaging/imaging_test_controls.h"

namespace Imaging {

namespace {

// One huge page of the machine: large enough to take a page raster's memory in few faults,
// small enough that the one partly used chunk of a sparse page costs little.
constexpr std::size_t kChunkBytes = std::size_t{2} << 20;

// A zero-filled chunk aligned to its size, so that the system can back it by one huge page;
// null when memory runs out.
std::uint8_t* mapChunk()
{
    // Map twice the size and trim to the aligned middle: mmap only promises page alignment.
    const std::size_t span = 2 * kChunkBytes;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) {
        return nullptr;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kChunkBytes - 1) & ~(std::uintptr_t{kChunkBytes} - 1);
    if (aligned > start) {
        munmap(mapped, aligned - start);
    }
    if (const std::uintptr_t tail = start + span - (aligned + kChunkBytes); tail > 0) {
        munmap(reinterpret_cast<void*>(aligned + kChunkBytes), tail);
    }
    auto* chunk = reinterpret_cast<std::uint8_t*>(aligned);
    madvise(chunk, kChunkBytes, MADV_HUGEPAGE);  // a hint: without huge pages all still works
    return chunk;
}

// Test control: the k-th tile allocation from now fails (0 = never).
int g_tileAllocationsBeforeFailure = 0;

bool tileAllocationForcedToFail()
{
    if (g_tileAllocationsBeforeFailure <= 0) {
        return false;
    }
    return --g_tileAllocationsBeforeFailure == 0;
}

}  // namespace

namespace testing {
void failTileAllocationAfter(int k)
{
    g_tileAllocationsBeforeFailure = k > 0 ? k : 0;
}
}  // namespace testing

bool TileStore::reset(std::int32_t columns, std::int32_t rows, std::size_t tileBytes)
{
    freeAll();
    m_blocks.reset();
    m_rowTileCounts.reset();
    m_columns = 0;
    m_rows = 0;
    m_blockColumns = 0;
    m_blockRows = 0;
    if (columns <= 0 || rows <= 0 || tileBytes == 0 || tileBytes > kChunkBytes) {
        return false;
    }
    const std::int32_t blockColumns = (columns + kBlockEdge - 1) >> kBlockShift;
    const std::int32_t blockRows = (rows + kBlockEdge - 1) >> kBlockShift;
    const std::size_t blocks = static_cast<std::size_t>(blockColumns) * static_cast<std::size_t>(blockRows);
    m_blocks.reset(static_cast<std::uint8_t***>(std::calloc(blocks, sizeof(std::uint8_t**))));
    m_rowTileCounts.reset(static_cast<std::int32_t*>(std::calloc(static_cast<std::size_t>(rows), sizeof(std::int32_t))));
    if (!m_blocks || !m_rowTileCounts) {
        m_blocks.reset();
        m_rowTileCounts.reset();
        return false;
    }
    m_recent.reset(new (std::nothrow) RecentTile[kRecentTiles]);
    if (!m_recent) {
        m_blocks.reset();
        m_rowTileCounts.reset();
        return false;
    }
    m_tileBytes = tileBytes;
    m_tilesPerChunk = kChunkBytes / tileBytes;
    // Room for every chunk the image can ever need, so that adding one never reallocates.
    const std::size_t positions = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
    try {
        m_chunks.reserve((positions + m_tilesPerChunk - 1) / m_tilesPerChunk);
        m_shared.reserve(kMaxSharedTiles);
    } catch (const std::bad_alloc&) {
        m_blocks.reset();
        m_rowTileCounts.reset();
        return false;
    }
    m_columns = columns;
    m_rows = rows;
    m_blockColumns = blockColumns;
    m_blockRows = blockRows;
    return true;
}

void TileStore::rowTiles(std::int32_t row, const std::uint8_t** tiles) const
{
    const std::size_t firstBlock = static_cast<std::size_t>(row >> kBlockShift) * static_cast<std::size_t>(m_blockColumns);
    const std::size_t firstSlot = static_cast<std::size_t>(row & (kBlockEdge - 1)) << kBlockShift;
    for (std::int32_t blockColumn = 0; blockColumn < m_blockColumns; ++blockColumn) {
        const std::int32_t column = blockColumn << kBlockShift;
        const auto count = static_cast<std::size_t>(std::min(kBlockEdge, m_columns - column));
        std::uint8_t* const* block = m_blocks.get()[firstBlock + static_cast<std::size_t>(blockColumn)];
        if (block == nullptr) {
            std::fill_n(tiles + column, count, nullptr);
        } else {
            for (std::size_t i = 0; i < count; ++i) {
                tiles[static_cast<std::size_t>(column) + i] = untagged(block[firstSlot + i]);
            }
        }
    }
}

void TileStore::UnmapChunk::operator()(std::uint8_t* chunk) const
{
    munmap(chunk, kChunkBytes);
}

bool TileStore::startChunk()
{
    std::unique_ptr<std::uint8_t[], UnmapChunk> chunk(mapChunk());
    if (!chunk) {
        return false;
    }
    m_nextTile = chunk.get();
    m_tilesLeftInChunk = m_tilesPerChunk;
    m_chunks.push_back(std::move(chunk));  // capacity reserved in reset(): cannot throw
    return true;
}

std::uint8_t* TileStore::takeTileMemory()
{
    if (m_freeTiles != nullptr) {
        std::uint8_t* tile = m_freeTiles;
        std::memcpy(&m_freeTiles, tile, sizeof m_freeTiles);
        std::memset(tile, 0, m_tileBytes);
        return tile;
    }
    if (m_tilesLeftInChunk == 0 && !startChunk()) {
        return nullptr;
    }
    std::uint8_t* tile = m_nextTile;
    m_nextTile += m_tileBytes;
    --m_tilesLeftInChunk;
    return tile;
}

std::uint8_t* TileStore::allocate(std::int32_t column, std::int32_t row, bool& fresh)
{
    if (tileAllocationForcedToFail()) {
        return nullptr;
    }
    std::uint8_t**& block = m_blocks.get()[blockIndexOf(column, row)];
    if (block == nullptr) {
        block = static_cast<std::uint8_t**>(std::calloc(kBlockSlots, sizeof(std::uint8_t*)));
        if (block == nullptr) {
            return nullptr;
        }
        ++m_blocksInUse;
    }
    if (m_recentCount == kRecentTiles) {
        compact();
    }
    std::uint8_t* tile = takeTileMemory();
    if (tile == nullptr) {
        return nullptr;
    }
    std::uint8_t*& position = slot(column, row);
    fresh = position == nullptr;
    if (fresh) {
        ++m_rowTileCounts.get()[row];
    } else {
        std::memcpy(tile, untagged(position), m_tileBytes);
    }
    position = tile;
    ++m_tileCount;
    ++m_generation;
    m_recent[m_recentCount++] = RecentTile{tile, column, row};
    return tile;
}

bool TileStore::uniformWord(const std::uint8_t* tile, std::uint32_t& word) const
{
    std::memcpy(&word, tile, sizeof word);
    for (std::size_t offset = sizeof word; offset < m_tileBytes; offset += sizeof word) {
        std::uint32_t next;
        std::memcpy(&next, tile + offset, sizeof next);
        if (next != word) {
            return false;
        }
    }
    return true;
}

// The shared tile of a word, made on first use; null when there are too many or memory runs out.
std::uint8_t* TileStore::sharedTile(std::uint32_t word)
{
    for (const SharedTile& shared : m_shared) {
        if (shared.word == word) {
            return shared.tile.get();
        }
    }
    if (m_shared.size() == kMaxSharedTiles) {
        return nullptr;
    }
    std::unique_ptr<std::uint8_t[]> tile(new (std::nothrow) std::uint8_t[m_tileBytes]);
    if (!tile) {
        return nullptr;
    }
    for (std::size_t offset = 0; offset < m_tileBytes; offset += sizeof word) {
        std::memcpy(tile.get() + offset, &word, sizeof word);
    }
    m_shared.push_back(SharedTile{word, std::move(tile)});  // capacity reserved in reset()
    return m_shared.back().tile.get();
}

void TileStore::compact()
{
    for (std::size_t i = 0; i < m_recentCount; ++i) {
        const RecentTile& recent = m_recent[i];
        std::uint32_t word;
        if (!uniformWord(recent.tile, word)) {
            continue;
        }
        std::uint8_t*& position = slot(recent.column, recent.row);
        if (word == m_backgroundWord) {
            position = nullptr;
            --m_rowTileCounts.get()[recent.row];
        } else if (std::uint8_t* shared = sharedTile(word)) {
            position = reinterpret_cast<std::uint8_t*>(reinterpret_cast<std::uintptr_t>(shared) | 1u);
        } else {
            continue;
        }
        std::memcpy(recent.tile, &m_freeTiles, sizeof m_freeTiles);
        m_freeTiles = recent.tile;
        --m_tileCount;
    }
    m_recentCount = 0;
    ++m_generation;
    ++m_compactions;
}

void TileStore::freeBlocks()
{
    if (m_blocksInUse == 0) {
        return;
    }
    for (std::size_t i = 0; i < blockCount(); ++i) {
        std::free(m_blocks.get()[i]);
        m_blocks.get()[i] = nullptr;
    }
    m_blocksInUse = 0;
}

void TileStore::freeAll()
{
    if (m_tileCount == 0 && m_chunks.empty() && m_blocksInUse == 0) {
        return;  // nothing to forget
    }
    ++m_generation;
    freeBlocks();
    std::fill_n(m_rowTileCounts.get(), static_cast<std::size_t>(m_rows), 0);
    m_chunks.clear();
    m_freeTiles = nullptr;
    m_recentCount = 0;
    m_nextTile = nullptr;
    m_tilesLeftInChunk = 0;
    m_tileCount = 0;
}

}  // namespace Imaging
