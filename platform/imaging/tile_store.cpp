#include "platform/imaging/tile_store.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/imaging/imaging_test_controls.h"
#include "platform/imaging/index_unpacking.h"

namespace Imaging {

namespace {

constexpr std::size_t kChunkBytes = ChunkSupply::kBytes;

// Packed tiles keep track of their words in stretches of 32 bytes.
constexpr std::size_t kStretchBytes = 32;

// Whether two stretches of 32 bytes are equal, without a call.
inline bool sameStretch(const std::uint8_t* a, const std::uint8_t* b)
{
    std::uint64_t x[4];
    std::uint64_t y[4];
    std::memcpy(x, a, sizeof x);
    std::memcpy(y, b, sizeof y);
    return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3])) == 0;
}

// The 8 words of a stretch as at most two values: the first word's, and the value of the first
// word unlike it; `alike` has bit k set where word k is the first value, or is 0 when the
// stretch holds more than two values.
struct TwoValues {
    std::uint32_t first;
    std::uint32_t second;
    unsigned alike;
};
constexpr unsigned kAllWords = 0xFFu;
constexpr std::uint64_t kEveryByte = 0x0101010101010101u;

// Bit k for each word k of a stretch equal to `word`.
inline unsigned wordsEqualTo(const std::uint8_t* stretch, std::uint32_t word)
{
#if defined(__SSE2__)
    const __m128i value = _mm_set1_epi32(static_cast<int>(word));
    const __m128i low = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(stretch)), value);
    const __m128i high = _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(stretch + 16)), value);
    return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(low))) |
           static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(high))) << 4;
#else
    unsigned mask = 0;
    for (unsigned k = 0; k < 8; ++k) {
        std::uint32_t w;
        std::memcpy(&w, stretch + k * sizeof w, sizeof w);
        mask |= static_cast<unsigned>(w == word) << k;
    }
    return mask;
#endif
}

inline TwoValues twoValuesOf(const std::uint8_t* stretch)
{
    TwoValues two{};
    std::memcpy(&two.first, stretch, sizeof two.first);
    const unsigned first = wordsEqualTo(stretch, two.first);
    if (first == kAllWords) {
        two.alike = first;
        return two;
    }
    const unsigned other = static_cast<unsigned>(std::countr_zero(first ^ kAllWords));
    std::memcpy(&two.second, stretch + other * sizeof two.second, sizeof two.second);
    const unsigned second = wordsEqualTo(stretch, two.second);
    two.alike = (first | second) == kAllWords ? first : 0;
    return two;
}

// Byte k all ones for each bit k of a mask of 8 words, in the order indices are kept
// (index k in byte k of a little-endian word).
inline std::uint64_t bytesOfWords(unsigned mask)
{
    std::uint64_t bytes = 0;
    for (unsigned k = 0; k < 8; ++k) {
        bytes |= static_cast<std::uint64_t>((0u - ((mask >> k) & 1u)) & 0xFFu) << (8 * k);
    }
    return bytes;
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
    m_wordIndices.reset(new (std::nothrow) std::uint8_t[tileBytes / sizeof(std::uint32_t) + 1]);
    if (!m_recent || !m_wordIndices) {
        m_blocks.reset();
        m_rowTileCounts.reset();
        return false;
    }
    m_tileBytes = tileBytes;
    m_tilesPerChunk = kChunkBytes / tileBytes;
    // The values, then the indices; a multiple of 8 bytes, which leaves the three lowest
    // address bits free for the directory's marks.
    const std::size_t words = tileBytes / sizeof(std::uint32_t);
    const struct {
        std::size_t values;
        std::uint32_t bits;
    } forms[kForms] = {{4, 2}, {8, 3}, {16, 4}};
    for (std::size_t f = 0; f < kForms; ++f) {
        m_forms[f].values = forms[f].values;
        m_forms[f].bits = forms[f].bits;
        const std::size_t bytes = forms[f].values * sizeof(std::uint32_t) + (words * forms[f].bits + 7) / 8;
        m_forms[f].bytes = (bytes + 7) & ~std::size_t{7};
    }
    m_packedScratch.reset(new (std::nothrow) std::uint8_t[m_forms[kForms - 1].bytes]);
    if (!m_packedScratch) {
        m_blocks.reset();
        m_rowTileCounts.reset();
        return false;
    }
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

std::uint64_t TileStore::rowTiles(std::int32_t row, const std::uint8_t** tiles, std::uint8_t* unpacked,
                                  std::int32_t* ownColumns, std::int32_t& ownCount) const
{
    ownCount = 0;
    // Every stretch but the first, until a packed tile says otherwise.
    const std::size_t stretches = m_tileBytes / kStretchBytes;
    std::uint64_t likeAbove =
        (stretches >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << stretches) - 1) & ~std::uint64_t{1};
    const std::size_t firstBlock = static_cast<std::size_t>(row >> kBlockShift) * static_cast<std::size_t>(m_blockColumns);
    const std::size_t firstSlot = static_cast<std::size_t>(row & (kBlockEdge - 1)) << kBlockShift;
    for (std::int32_t blockColumn = 0; blockColumn < m_blockColumns; ++blockColumn) {
        const std::int32_t column = blockColumn << kBlockShift;
        const auto count = static_cast<std::size_t>(std::min(kBlockEdge, m_columns - column));
        std::uint8_t* const* block = m_blocks.get()[firstBlock + static_cast<std::size_t>(blockColumn)];
        if (block == nullptr) {
            std::fill_n(tiles + column, count, nullptr);
            continue;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t at = static_cast<std::size_t>(column) + i;
            std::uint8_t* entry = block[firstSlot + i];
            if (isPacked(entry)) {
                std::uint8_t* out = unpacked + at * m_tileBytes;
                likeAbove &= unpack(entry, out);
                tiles[at] = out;
            } else {
                tiles[at] = untagged(entry);
                // Shared tiles (one value) and untouched ones repeat every row.
                if (entry != nullptr && markOf(entry) == 0) {
                    ownColumns[ownCount++] = static_cast<std::int32_t>(at);
                }
            }
        }
    }
    return likeAbove;
}


std::uint32_t TileStore::word(std::int32_t column, std::int32_t row, std::size_t offset) const
{
    const std::uint8_t* entry = this->entry(column, row);
    const std::uint8_t* memory = untagged(const_cast<std::uint8_t*>(entry));
    std::uint32_t value;
    if (isPacked(entry)) {
        const PackedForm& form = m_forms[markOf(entry) - kPackedMark];
        const std::size_t bit = offset / sizeof value * form.bits;
        const std::uint8_t* indices = memory + form.values * sizeof value;
        // A 3-bit index may run on into the next byte.
        unsigned bits = indices[bit / 8];
        if (bit % 8 + form.bits > 8) {
            bits |= static_cast<unsigned>(indices[bit / 8 + 1]) << 8;
        }
        const std::size_t index = (bits >> (bit % 8)) & ((1u << form.bits) - 1);
        std::memcpy(&value, memory + index * sizeof value, sizeof value);
    } else {
        std::memcpy(&value, memory + offset, sizeof value);
    }
    return value;
}

std::uint64_t TileStore::unpack(const std::uint8_t* entry, std::uint8_t* out) const
{
    const std::uint8_t* memory = untagged(const_cast<std::uint8_t*>(entry));
    if (!isPacked(entry)) {
        std::memcpy(out, memory, m_tileBytes);
        return 0;
    }
    const PackedForm& form = m_forms[markOf(entry) - kPackedMark];
    // Packed tiles hold whole stretches of eight words: tiles under 64 bytes gain nothing
    // from packing and stay whole.
    std::uint32_t values[kMaxPackedValues];
    std::memcpy(values, memory, form.values * sizeof(std::uint32_t));
    return unpackIndices(values, memory + form.values * sizeof(std::uint32_t), form.bits,
                         m_tileBytes / sizeof(std::uint32_t), out);
}


namespace {

// The distinct words of a tile, up to kMaxPackedValues, and for each word the index of its
// value. `indexOf` (see ValueList) keeps the values.
class ValueList {
public:
    ValueList(std::uint32_t* values, std::size_t limit) : m_values(values), m_limit(limit) {}
    std::size_t count() const { return m_count; }
    std::size_t last() const { return m_last; }
    void setLast(std::size_t last) { m_last = last; }
    // The index of a word, its value added when new (m_last); false past the limit.
    bool indexOf(std::uint32_t word)
    {
        if (m_count == 0 || m_values[m_last] != word) {
            std::size_t k = 0;
            while (k < m_count && m_values[k] != word) {
                ++k;
            }
            if (k == m_count) {
                if (m_count == m_limit) {
                    return false;
                }
                m_values[m_count++] = word;
            }
            m_last = k;
        }
        return true;
    }

private:
    std::uint32_t* m_values;
    std::size_t m_limit;
    std::size_t m_count = 0;
    std::size_t m_last = 0;  // neighbours mostly repeat: the value last seen is tried first
};

}  // namespace

template <typename StretchAt>
std::size_t TileStore::valuesOfStretches(StretchAt stretchAt, std::uint32_t* values, std::uint8_t* indices) const
{
    // Rows of a tile mostly repeat the row above (enlarged images, vertical edges): a stretch
    // of 8 words like the one before (or the very same memory) takes its indices as they
    // are. The indices of a stretch are gathered in a register and stored at once, so that a
    // repeat never reads back indices just stored a byte at a time.
    constexpr std::size_t kStretchWords = kStretchBytes / sizeof(std::uint32_t);
    const std::size_t stretches = m_tileBytes / kStretchBytes;
    ValueList list(values, kMaxPackedValues);
    std::uint64_t stretchIndices = 0;
    const std::uint8_t* before = nullptr;
    for (std::size_t s = 0; s < stretches; ++s) {
        const std::uint8_t* stretch = stretchAt(s);
        if (s != 0 && (stretch == before || sameStretch(stretch, before))) {
            // The indices of the stretch before.
        } else if (const TwoValues two = twoValuesOf(stretch); two.alike != 0) {
            // One or two values, the usual stretch of an enlarged image or an edge: the
            // words are told apart by two compares, not one branch each.
            if (!list.indexOf(two.first)) {
                return 0;
            }
            const std::uint64_t firstIndex = list.last() * kEveryByte;
            if (two.alike == kAllWords) {
                stretchIndices = firstIndex;
            } else {
                if (!list.indexOf(two.second)) {
                    return 0;
                }
                const std::uint64_t bytes = bytesOfWords(two.alike ^ kAllWords);
                stretchIndices = (firstIndex & ~bytes) | (list.last() * kEveryByte & bytes);
                // The value last seen is that of the last word, as if they were read in turn.
                if ((two.alike & 0x80u) != 0) {
                    list.setLast(static_cast<std::size_t>(firstIndex & 0xFF));
                }
            }
        } else {
            stretchIndices = 0;
            for (std::size_t k = 0; k < kStretchWords; ++k) {
                std::uint32_t word;
                std::memcpy(&word, stretch + k * sizeof word, sizeof word);
                if (!list.indexOf(word)) {
                    return 0;
                }
                stretchIndices |= static_cast<std::uint64_t>(list.last()) << (8 * k);
            }
        }
        before = stretch;
        // Index k of the stretch is byte k in memory.
        const std::uint64_t inMemoryOrder =
            std::endian::native == std::endian::little ? stretchIndices : __builtin_bswap64(stretchIndices);
        std::memcpy(indices + s * kStretchWords, &inMemoryOrder, sizeof inMemoryOrder);
    }
    return list.count();
}

std::size_t TileStore::valuesOf(const std::uint8_t* tile, std::uint32_t* values, std::uint8_t* indices) const
{
    if (m_tileBytes >= kStretchBytes) {
        return valuesOfStretches([tile](std::size_t s) { return tile + s * kStretchBytes; }, values, indices);
    }
    // Tiles of fewer words than a stretch.
    ValueList list(values, kMaxPackedValues);
    for (std::size_t i = 0; i < m_tileBytes / sizeof(std::uint32_t); ++i) {
        std::uint32_t word;
        std::memcpy(&word, tile + i * sizeof word, sizeof word);
        if (!list.indexOf(word)) {
            return 0;
        }
        indices[i] = static_cast<std::uint8_t>(list.last());
    }
    return list.count();
}

void TileStore::pack(const PackedForm& form, const std::uint32_t* values, std::size_t count,
                     const std::uint8_t* indices, std::uint8_t* packed) const
{
    std::memset(packed, 0, form.values * sizeof(std::uint32_t));
    std::memcpy(packed, values, count * sizeof(std::uint32_t));
    std::uint8_t* out = packed + form.values * sizeof(std::uint32_t);
    // Tiles hold a multiple of four words: whole bytes of indices.
    const std::size_t words = m_tileBytes / sizeof(std::uint32_t);
    if (form.bits == 3) {
        for (std::size_t i = 0; i < words; i += 8) {
            unsigned group = 0;
            for (unsigned k = 0; k < 8; ++k) {
                group |= static_cast<unsigned>(indices[i + k]) << (3 * k);
            }
            out[i / 8 * 3] = static_cast<std::uint8_t>(group);
            out[i / 8 * 3 + 1] = static_cast<std::uint8_t>(group >> 8);
            out[i / 8 * 3 + 2] = static_cast<std::uint8_t>(group >> 16);
        }
    } else if (form.bits == 2) {
        for (std::size_t i = 0; i < words; i += 4) {
            out[i / 4] = static_cast<std::uint8_t>(indices[i] | indices[i + 1] << 2 | indices[i + 2] << 4 | indices[i + 3] << 6);
        }
    } else {
        for (std::size_t i = 0; i < words; i += 2) {
            out[i / 2] = static_cast<std::uint8_t>(indices[i] | indices[i + 1] << 4);
        }
    }
}

std::uint8_t* TileStore::takePackedMemory(PackedForm& form)
{
    if (form.free != nullptr) {
        std::uint8_t* packed = form.free;
        std::memcpy(&form.free, packed, sizeof form.free);
        return packed;
    }
    if (form.left == 0) {
        std::unique_ptr<std::uint8_t[], UnmapChunk> chunk(m_supply.take());
        if (!chunk) {
            return nullptr;
        }
        try {
            form.chunks.push_back(std::move(chunk));
        } catch (const std::bad_alloc&) {
            return nullptr;  // the chunk goes back with `chunk`
        }
        form.next = form.chunks.back().get();
        form.left = kChunkBytes / form.bytes;
    }
    std::uint8_t* packed = form.next;
    form.next += form.bytes;
    --form.left;
    return packed;
}

void TileStore::freePackedMemory(PackedForm& form, std::uint8_t* packed)
{
    std::memcpy(packed, &form.free, sizeof form.free);
    form.free = packed;
}

void TileStore::UnmapChunk::operator()(std::uint8_t* chunk) const
{
    ChunkSupply::release(chunk);
}

bool TileStore::startChunk()
{
    std::unique_ptr<std::uint8_t[], UnmapChunk> chunk(m_supply.take());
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
    if (blockFor(column, row) == nullptr) {
        return nullptr;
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
        unpack(position, tile);
        if (isPacked(position)) {
            PackedForm& form = m_forms[markOf(position) - kPackedMark];
            freePackedMemory(form, untagged(position));
            --form.count;
        }
    }
    position = tile;
    ++m_tileCount;
    ++m_generation;
    m_recent[m_recentCount++] = RecentTile{tile, column, row};
    return tile;
}

std::uint8_t** TileStore::blockFor(std::int32_t column, std::int32_t row)
{
    std::uint8_t**& block = m_blocks.get()[blockIndexOf(column, row)];
    if (block == nullptr) {
        block = static_cast<std::uint8_t**>(std::calloc(kBlockSlots, sizeof(std::uint8_t*)));
        if (block == nullptr) {
            return nullptr;
        }
        ++m_blocksInUse;
    }
    return block;
}

// The shared tile of a word, made on first use; null when there are too many or memory runs out.
std::uint8_t* TileStore::sharedTile(std::uint32_t word)
{
    // A photograph asks for thousands of colours once all shared tiles are taken: the words
    // are found through a small hash table, not by a search through every shared tile.
    std::size_t slot = (word * 0x9E3779B1u) >> (32 - kSharedSlotBits);
    for (; m_sharedSlots[slot] != kNoSharedTile; slot = (slot + 1) & (kSharedSlots - 1)) {
        const SharedTile& shared = m_shared[m_sharedSlots[slot]];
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
    m_sharedSlots[slot] = static_cast<std::uint16_t>(m_shared.size() - 1);
    return m_shared.back().tile.get();
}

bool TileStore::settle(std::int32_t column, std::int32_t row)
{
    std::uint8_t* tile = ownTile(column, row);
    if (tile == nullptr || !examine(tile, column, row)) {
        return false;
    }
    ++m_generation;
    return true;
}

TileStore::Verdict TileStore::judge(const std::uint8_t* tile, std::uint8_t* packed, std::uint8_t* indices) const
{
    std::uint32_t values[kMaxPackedValues];
    return verdictOf(valuesOf(tile, values, indices), values, indices, packed);
}

TileStore::Verdict TileStore::judgeRows(const std::uint8_t* const* rows, std::uint32_t rowShift, std::uint8_t* packed,
                                        std::uint8_t* indices) const
{
    std::uint32_t values[kMaxPackedValues];
    // Stretches and rows are powers of two: stretch s lies in row s >> shift.
    const std::uint32_t shift = rowShift - std::countr_zero(kStretchBytes);
    const std::size_t within = (std::size_t{1} << shift) - 1;
    const std::size_t count = valuesOfStretches(
        [rows, shift, within](std::size_t s) { return rows[s >> shift] + (s & within) * kStretchBytes; }, values,
        indices);
    return verdictOf(count, values, indices, packed);
}

TileStore::Verdict TileStore::verdictOf(std::size_t count, const std::uint32_t* values, const std::uint8_t* indices,
                                        std::uint8_t* packed) const
{
    if (count == 0) {
        return Verdict{};
    }
    if (count == 1) {
        return Verdict{values[0] == m_backgroundWord ? Verdict::Background : Verdict::Single, 0, values[0]};
    }
    std::size_t f = 0;
    while (count > m_forms[f].values) {
        ++f;
    }
    const PackedForm& form = m_forms[f];
    // Tiles too small to gain from packing stay whole; 3-bit indices go in groups of eight.
    if (form.bytes >= m_tileBytes / 2 || (form.bits == 3 && m_tileBytes % (8 * sizeof(std::uint32_t)) != 0)) {
        return Verdict{};
    }
    pack(form, values, count, indices, packed);
    return Verdict{Verdict::Packed, static_cast<std::uint8_t>(f), 0};
}

bool TileStore::carryOut(const Verdict& verdict, const std::uint8_t* packed, std::uint8_t* tile, std::int32_t column,
                         std::int32_t row)
{
    std::uint8_t*& position = slot(column, row);
    switch (verdict.kind) {
    case Verdict::Whole:
        return false;
    case Verdict::Background:
        position = nullptr;
        --m_rowTileCounts.get()[row];
        break;
    case Verdict::Single:
    case Verdict::Packed: {
        std::uint8_t* entry = sharedOrPacked(verdict, packed);
        if (entry == nullptr) {
            return false;
        }
        position = entry;
        break;
    }
    }
    std::memcpy(tile, &m_freeTiles, sizeof m_freeTiles);
    m_freeTiles = tile;
    --m_tileCount;
    return true;
}

std::uint8_t* TileStore::sharedOrPacked(const Verdict& verdict, const std::uint8_t* packed)
{
    std::size_t f = verdict.form;
    if (verdict.kind == Verdict::Single) {
        if (std::uint8_t* shared = sharedTile(verdict.word)) {
            return marked(shared, kSharedMark);
        }
        // More single values than shared tiles (a photograph): the value packed, at a small
        // part of a tile's memory, where that gains anything.
        f = 0;
        if (m_forms[f].bytes >= m_tileBytes / 2) {
            return nullptr;
        }
    } else if (verdict.kind != Verdict::Packed) {
        return nullptr;
    }
    PackedForm& form = m_forms[f];
    std::uint8_t* memory = takePackedMemory(form);
    if (memory == nullptr) {
        return nullptr;
    }
    if (verdict.kind == Verdict::Single) {
        std::memset(memory, 0, form.bytes);  // every index 0: the first value
        std::memcpy(memory, &verdict.word, sizeof verdict.word);
    } else {
        std::memcpy(memory, packed, form.bytes);
    }
    ++form.count;
    return marked(memory, kPackedMark + f);
}

bool TileStore::examine(std::uint8_t* tile, std::int32_t column, std::int32_t row)
{
    return carryOut(judge(tile, m_packedScratch.get(), m_wordIndices.get()), m_packedScratch.get(), tile, column, row);
}

TileStore::Placed TileStore::place(std::int32_t column, std::int32_t row, const Verdict& verdict,
                                   const std::uint8_t* packed, const std::uint8_t* tile)
{
    if (verdict.kind == Verdict::Background) {
        return Placed::Done;
    }
    if (blockFor(column, row) == nullptr) {
        return Placed::OutOfMemory;
    }
    std::uint8_t* entry = sharedOrPacked(verdict, packed);
    if (entry == nullptr) {
        if (tile == nullptr) {
            return Placed::NeedsTile;
        }
        bool fresh = false;
        std::uint8_t* own = allocate(column, row, fresh);
        if (own == nullptr) {
            return Placed::OutOfMemory;
        }
        std::memcpy(own, tile, m_tileBytes);
        return Placed::Done;
    }
    slot(column, row) = entry;
    ++m_rowTileCounts.get()[row];
    ++m_generation;
    return Placed::Done;
}

void TileStore::compact()
{
    const std::size_t examined = std::min(m_recentCount, kCompactionBatch);
    for (std::size_t i = 0; i < examined; ++i) {
        const RecentTile& recent = m_recent[i];
        // A tile settled early has left its position (its memory may serve another one).
        if (entry(recent.column, recent.row) == recent.tile) {
            examine(recent.tile, recent.column, recent.row);
        }
    }
    // The later batch waits for the next time.
    std::copy(m_recent.get() + examined, m_recent.get() + m_recentCount, m_recent.get());
    m_recentCount -= examined;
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
    for (PackedForm& form : m_forms) {
        form.chunks.clear();
        form.next = nullptr;
        form.left = 0;
        form.free = nullptr;
        form.count = 0;
    }
    m_recentCount = 0;
    m_nextTile = nullptr;
    m_tilesLeftInChunk = 0;
    m_tileCount = 0;
}

}  // namespace Imaging
