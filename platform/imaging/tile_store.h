#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/imaging/chunk_supply.h"

namespace Imaging {

// The memory behind a tiled image: a directory of tile pointers and the tiles themselves,
// carved in order of first use out of large zero-filled chunks. The directory has two levels:
// blocks of 32 x 32 tile positions, made when the first tile inside them is, under one small
// table of blocks, so that the untouched area of a page costs neither tiles nor directory. A
// count of tiles per tile row tells a reader which rows are blank without looking further.
// Freeing the tiles returns every chunk and block at once. Pages that are mostly blank
// therefore cost about their inked tiles.
//
// Filled areas make many tiles of one value, and edges and enlarged images many tiles of a
// few. Every few thousand new tiles, the ones made a batch before are checked: a tile
// of the background value is dropped, a tile of another single value is replaced by a shared
// read-only tile of that value (past the 256 shared tiles, as in a photograph, it is packed
// as one value), and a tile of two to sixteen values is kept packed (the values and an index
// of two bits a word for up to four values, of three bits for up to eight, of four bits for
// more: an eighth, under a quarter or three eighths of a 32-bit tile); their memory is
// reused by the next tiles. A tile that a writer going down the page has just finished is
// checked at once instead (settle), while it is still in the cache; a tile made whole at
// once (a band of rows, see BandWriter) is checked before it takes any memory (judge, place).
// Readers get packed tiles unpacked (rowTiles, word). A write into a shared or packed tile
// first gives the position a tile of its own again. Writers holding on to a tile's address
// must let go of it when that happens (compactions() changes, or the writer settled it).
//
// Chunks are mapped straight from the system, 2 MiB each and aligned to that: a full page
// raster takes hundreds of megabytes, and the first write into fresh memory costs a good
// part of the time of drawing it (a helper thread takes those faults ahead, see
// ChunkSupply). Tiles fill a chunk in order, so a sparse page still pays only for the
// chunks its tiles occupy.
class TileStore {
public:
    TileStore() = default;
    ~TileStore() { freeBlocks(); }
    TileStore(const TileStore&) = delete;
    TileStore& operator=(const TileStore&) = delete;

    // Sets up an empty directory of columns x rows tiles of tileBytes each. Answers false when
    // the directory cannot be allocated.
    bool reset(std::int32_t columns, std::int32_t rows, std::size_t tileBytes);

    std::int32_t columns() const { return m_columns; }
    std::int32_t rows() const { return m_rows; }
    std::size_t tileBytes() const { return m_tileBytes; }
    std::size_t tileCount() const { return m_tileCount; }
    // The memory the tiles take: whole tiles, packed tiles and the shared tiles.
    std::size_t tileMemoryBytes() const
    {
        std::size_t bytes = m_tileCount * m_tileBytes + m_shared.size() * m_tileBytes;
        for (const PackedForm& form : m_forms) {
            bytes += form.count * form.bytes;
        }
        return bytes;
    }
    // Changes whenever a tile is allocated or replaced, or all are freed.
    std::uint64_t generation() const { return m_generation; }
    // Changes whenever tiles were dropped or replaced by shared ones.
    std::uint64_t compactions() const { return m_compactions; }

    // The pattern of 32-bit words that a tile of background pixels holds: tiles found to be
    // all background are dropped.
    void setBackgroundWord(std::uint32_t word) { m_backgroundWord = word; }

    // Whether a position has a tile (of its own, shared or packed). Positions are not checked.
    bool hasTile(std::int32_t column, std::int32_t row) const { return entry(column, row) != nullptr; }
    // The 32-bit word at a byte offset (a multiple of 4) of the tile at a position that has
    // one. Positions are not checked.
    std::uint32_t word(std::int32_t column, std::int32_t row, std::size_t offset) const;

    // The tile at a position for writing: null when the position has no tile of its own.
    std::uint8_t* ownTile(std::int32_t column, std::int32_t row) const
    {
        std::uint8_t* tile = entry(column, row);
        return markOf(tile) == 0 ? tile : nullptr;
    }

    // Whether any tile of a tile row was made. Rows are not checked.
    bool rowHasTiles(std::int32_t row) const { return m_rowTileCounts.get()[row] != 0; }

    // The tiles of a tile row, one pointer for each of its columns (null where none was
    // made), into `tiles`; packed tiles are unpacked into `unpacked`, tileBytes for each
    // column. Rows are not checked. Answers which of the first 64 stretches of 32 bytes are
    // like the stretch before them in every packed tile: bit s for stretch s (never the
    // first). Tiles of their own can change in place at any time: their columns go into
    // `ownColumns` (`ownCount` of them) for the reader to compare.
    std::uint64_t rowTiles(std::int32_t row, const std::uint8_t** tiles, std::uint8_t* unpacked,
                           std::int32_t* ownColumns, std::int32_t& ownCount) const;

    // Allocates a tile of its own for a position that has none: zero-filled where the
    // position had no tile, a copy of the shared tile where it had one. Null when memory
    // runs out. `fresh` tells which.
    std::uint8_t* allocate(std::int32_t column, std::int32_t row, bool& fresh);

    // What checking a tile found: keep it whole, drop it (all background), share the tile of
    // its one value, or keep it packed in a form.
    struct Verdict {
        enum Kind : std::uint8_t { Whole, Background, Single, Packed };
        Kind kind = Whole;
        std::uint8_t form = 0;
        std::uint32_t word = 0;  // the value of a Single tile
    };

    // Looks at the tile of its own at a position now instead of a batch later: for a writer
    // that has just finished it, while its memory is still in the cache. Answers whether the
    // tile was dropped, shared or packed (its memory is then free for the next tile).
    bool settle(std::int32_t column, std::int32_t row);

    // Checks a tile that has not taken its place yet, so that nothing is written twice:
    // `indices` holds wordIndexBytes(), `packed` packedBytes() for the tile's packed form,
    // filled when the verdict is Packed.
    Verdict judge(const std::uint8_t* tile, std::uint8_t* packed, std::uint8_t* indices) const;
    // The same for a tile whose rows of 2^rowShift bytes (32 or more) lie apart, at rows[k];
    // rows at the same address are alike without a look.
    Verdict judgeRows(const std::uint8_t* const* rows, std::uint32_t rowShift, std::uint8_t* packed,
                      std::uint8_t* indices) const;
    std::size_t wordIndexBytes() const { return m_tileBytes / sizeof(std::uint32_t) + 1; }
    std::size_t packedBytes() const { return m_forms[kForms - 1].bytes; }
    // Places a tile judged so at a position without one: nothing for a background tile, a
    // shared or packed tile where it can, a tile of its own holding `tile` otherwise. `tile`
    // may be null for a verdict other than Whole: NeedsTile then tells that it is wanted
    // after all.
    enum class Placed { Done, NeedsTile, OutOfMemory };
    Placed place(std::int32_t column, std::int32_t row, const Verdict& verdict, const std::uint8_t* packed,
                 const std::uint8_t* tile);

    // Frees every tile; all positions read as untouched again.
    void freeAll();

private:
    static constexpr std::int32_t kBlockShift = 5;  // blocks of 32 x 32 tile positions
    static constexpr std::int32_t kBlockEdge = 1 << kBlockShift;
    static constexpr std::size_t kBlockSlots = std::size_t{kBlockEdge} * kBlockEdge;

    struct FreeMemory {
        void operator()(void* p) const { std::free(p); }
    };
    struct UnmapChunk {
        void operator()(std::uint8_t* chunk) const;
    };
    // A tile made since the last compaction, and where it is.
    struct RecentTile {
        std::uint8_t* tile;
        std::int32_t column;
        std::int32_t row;
    };
    // Tiles are looked at a batch late: a writer going down the page row by row is still
    // filling the tiles it made last (a tile row of the widest page is fewer than a batch),
    // and packing those would only unpack them again.
    static constexpr std::size_t kCompactionBatch = 4096;
    static constexpr std::size_t kRecentTiles = 2 * kCompactionBatch;
    static constexpr std::size_t kMaxSharedTiles = 256;
    // The shared tiles by word: twice as many slots as tiles, each the tile's index.
    static constexpr std::uint32_t kSharedSlotBits = 9;
    static constexpr std::size_t kSharedSlots = std::size_t{1} << kSharedSlotBits;
    static constexpr std::uint16_t kNoSharedTile = 0xFFFF;
    struct SharedTile {
        std::uint32_t word;
        std::unique_ptr<std::uint8_t[]> tile;
    };

    // Shared and packed tiles are marked in the directory by the lowest address bits: the
    // mark of a packed tile is kPackedMark plus its form.
    static constexpr std::uintptr_t kSharedMark = 1;
    static constexpr std::uintptr_t kPackedMark = 2;
    static constexpr std::uintptr_t kMarks = 7;
    static constexpr std::size_t kMaxPackedValues = 16;
    static constexpr std::size_t kForms = 3;

    // A form of packed tiles: room for `values` values, then `bits` bits of index a word;
    // the memory for them carved out of chunks of their own, and what is free to reuse.
    struct PackedForm {
        std::size_t values = 0;
        std::uint32_t bits = 0;
        std::size_t bytes = 0;
        std::vector<std::unique_ptr<std::uint8_t[], UnmapChunk>> chunks;
        std::uint8_t* next = nullptr;
        std::size_t left = 0;
        std::uint8_t* free = nullptr;
        std::size_t count = 0;  // tiles packed in this form
    };
    static bool isPacked(const std::uint8_t* entry) { return markOf(entry) >= kPackedMark; }
    static std::uintptr_t markOf(const std::uint8_t* entry) { return reinterpret_cast<std::uintptr_t>(entry) & kMarks; }
    static std::uint8_t* untagged(std::uint8_t* entry)
    {
        return reinterpret_cast<std::uint8_t*>(reinterpret_cast<std::uintptr_t>(entry) & ~kMarks);
    }
    static std::uint8_t* marked(std::uint8_t* memory, std::uintptr_t mark)
    {
        return reinterpret_cast<std::uint8_t*>(reinterpret_cast<std::uintptr_t>(memory) | mark);
    }
    // The tile of a directory entry in full, into `out` (tileBytes). For a packed tile,
    // answers which of its 32-byte stretches repeat the one before (see unpackIndices).
    std::uint64_t unpack(const std::uint8_t* entry, std::uint8_t* out) const;
    // The distinct words of a tile, up to kMaxPackedValues, and for each word the index of
    // its value; 0 when the tile holds more.
    std::size_t valuesOf(const std::uint8_t* tile, std::uint32_t* values, std::uint8_t* indices) const;
    // valuesOf for a tile of whole stretches, stretch s at stretchAt(s).
    template <typename StretchAt>
    std::size_t valuesOfStretches(StretchAt stretchAt, std::uint32_t* values, std::uint8_t* indices) const;
    // The verdict on a tile of `count` values (0: more than can be packed), packed into
    // `packed` when that is the verdict.
    Verdict verdictOf(std::size_t count, const std::uint32_t* values, const std::uint8_t* indices,
                      std::uint8_t* packed) const;
    // Carries out a verdict on the tile of its own at a position; true when its memory was freed.
    bool carryOut(const Verdict& verdict, const std::uint8_t* packed, std::uint8_t* tile, std::int32_t column,
                  std::int32_t row);
    // The directory entry of a Single or Packed verdict: a shared tile, or packed memory
    // filled; null when there is none to be had.
    std::uint8_t* sharedOrPacked(const Verdict& verdict, const std::uint8_t* packed);
    // The block of a position, made when it has none; null when memory runs out.
    std::uint8_t** blockFor(std::int32_t column, std::int32_t row);
    void pack(const PackedForm& form, const std::uint32_t* values, std::size_t count, const std::uint8_t* indices,
              std::uint8_t* packed) const;
    std::uint8_t* takePackedMemory(PackedForm& form);
    static void freePackedMemory(PackedForm& form, std::uint8_t* packed);
    std::uint8_t* entry(std::int32_t column, std::int32_t row) const
    {
        std::uint8_t* const* block = m_blocks.get()[blockIndexOf(column, row)];
        return block != nullptr ? block[slotOf(column, row)] : nullptr;
    }
    std::uint8_t*& slot(std::int32_t column, std::int32_t row)
    {
        return m_blocks.get()[blockIndexOf(column, row)][slotOf(column, row)];
    }
    std::uint8_t* takeTileMemory();
    void compact();
    // Drops, shares or packs an own tile as its values allow; true when its memory was freed.
    bool examine(std::uint8_t* tile, std::int32_t column, std::int32_t row);
    std::uint8_t* sharedTile(std::uint32_t word);
    static constexpr std::array<std::uint16_t, kSharedSlots> filledSharedSlots()
    {
        std::array<std::uint16_t, kSharedSlots> slots{};
        slots.fill(kNoSharedTile);
        return slots;
    }

    std::size_t blockIndexOf(std::int32_t column, std::int32_t row) const
    {
        return static_cast<std::size_t>(row >> kBlockShift) * static_cast<std::size_t>(m_blockColumns) +
               static_cast<std::size_t>(column >> kBlockShift);
    }
    static std::size_t slotOf(std::int32_t column, std::int32_t row)
    {
        return (static_cast<std::size_t>(row & (kBlockEdge - 1)) << kBlockShift) |
               static_cast<std::size_t>(column & (kBlockEdge - 1));
    }
    std::size_t blockCount() const
    {
        return static_cast<std::size_t>(m_blockColumns) * static_cast<std::size_t>(m_blockRows);
    }
    bool startChunk();
    void freeBlocks();

    std::int32_t m_columns = 0;
    std::int32_t m_rows = 0;
    std::int32_t m_blockColumns = 0;
    std::int32_t m_blockRows = 0;
    std::size_t m_tileBytes = 0;
    std::size_t m_tilesPerChunk = 0;
    std::size_t m_tileCount = 0;
    std::size_t m_blocksInUse = 0;
    std::uint64_t m_generation = 0;
    std::uint64_t m_compactions = 0;
    std::uint32_t m_backgroundWord = 0;
    std::unique_ptr<RecentTile[]> m_recent;
    std::unique_ptr<std::uint8_t[]> m_wordIndices;  // valuesOf's indices, one for each word of a tile
    std::unique_ptr<std::uint8_t[]> m_packedScratch;  // a tile packed before it takes its place
    std::size_t m_recentCount = 0;
    std::uint8_t* m_freeTiles = nullptr;  // tile memory to reuse, chained through its first bytes
    // Packed tiles of up to 4 values (2-bit indices), of up to 8 (3-bit) and of up to 16 (4-bit).
    PackedForm m_forms[kForms];
    std::vector<SharedTile> m_shared;
    std::array<std::uint16_t, kSharedSlots> m_sharedSlots = filledSharedSlots();
    std::unique_ptr<std::uint8_t**[], FreeMemory> m_blocks;
    std::unique_ptr<std::int32_t[], FreeMemory> m_rowTileCounts;
    ChunkSupply m_supply;
    std::vector<std::unique_ptr<std::uint8_t[], UnmapChunk>> m_chunks;
    std::uint8_t* m_nextTile = nullptr;
    std::size_t m_tilesLeftInChunk = 0;
};

}  // namespace Imaging
