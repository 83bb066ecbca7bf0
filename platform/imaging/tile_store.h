#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace Imaging {

// The memory behind a tiled image: a directory of tile pointers, one per tile position, and
// the tiles themselves, carved in order of first use out of large zero-filled chunks. A
// position that was never asked for holds no memory at all; freeing the tiles returns every
// chunk at once. Pages that are mostly blank therefore cost about their inked tiles.
//
// Chunks are mapped straight from the system, 2 MiB each and aligned to that, and offered
// for huge pages: a full page raster is gigabytes, and taking its memory in 4 KiB faults
// costs more time than drawing it. Tiles fill a chunk in order, so a sparse page still pays
// only for the chunks its tiles occupy.
class TileStore {
public:
    TileStore() = default;
    TileStore(const TileStore&) = delete;
    TileStore& operator=(const TileStore&) = delete;

    // Sets up an empty directory of columns x rows tiles of tileBytes each. Answers false when
    // the directory cannot be allocated.
    bool reset(std::int32_t columns, std::int32_t rows, std::size_t tileBytes);

    std::int32_t columns() const { return m_columns; }
    std::int32_t rows() const { return m_rows; }
    std::size_t tileBytes() const { return m_tileBytes; }
    std::size_t tileCount() const { return m_tileCount; }

    // The tile at a position, or null when it was never allocated. Positions are not checked.
    std::uint8_t* tile(std::int32_t column, std::int32_t row) const
    {
        return m_directory.get()[indexOf(column, row)];
    }

    // Allocates the tile at a position (which must hold none yet), zero-filled; null when
    // memory runs out.
    std::uint8_t* allocate(std::int32_t column, std::int32_t row);

    // Frees every tile; all positions read as untouched again.
    void freeAll();

private:
    struct FreeMemory {
        void operator()(void* p) const { std::free(p); }
    };
    struct UnmapChunk {
        void operator()(std::uint8_t* chunk) const;
    };

    std::size_t indexOf(std::int32_t column, std::int32_t row) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) +
               static_cast<std::size_t>(column);
    }
    bool startChunk();

    std::int32_t m_columns = 0;
    std::int32_t m_rows = 0;
    std::size_t m_tileBytes = 0;
    std::size_t m_tilesPerChunk = 0;
    std::size_t m_tileCount = 0;
    std::unique_ptr<std::uint8_t*[], FreeMemory> m_directory;
    std::vector<std::unique_ptr<std::uint8_t[], UnmapChunk>> m_chunks;
    std::uint8_t* m_nextTile = nullptr;
    std::size_t m_tilesLeftInChunk = 0;
};

}  // namespace Imaging
