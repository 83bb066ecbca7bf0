/*
 * Reads an image's rows top down by looking up the tiles of one tile row at a time and cutting
 * each row out of them. locateRow fills the cached pointer table, the unpacked copies of packed
 * tiles, the runs of columns with and without tiles and the list of columns with tiles of their
 * own; it repeats the look-up only when the tile row or the tile store's generation changes.
 * nextRow copies each tile's slice, or the background row where there is no tile, into a buffer,
 * while nextRowView hands out the cached pointers. setUp must succeed before any read, and the
 * image and the provider detach from each other whichever goes first.
 */
#include "platform/imaging/row_provider.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/imaging/data_buffer.h"
#include "platform/imaging/image.h"

namespace Imaging {

RowProvider::RowProvider(Image* image)
    : m_image(image), m_height(image->size().height), m_rowBytes(image->rowBytes())
{
    prepareBackground();
}

// m_unpacked holds a whole tile for every column, since every tile of a row may be packed. m_runs
// needs columns + 1 entries: columns alternating with and without tiles, starting with a tile,
// give an empty first run and then one run per column.
bool RowProvider::setUp()
{
    m_tileColumns = m_image->m_tiles.columns();
    const auto columns = static_cast<std::size_t>(m_tileColumns);
    m_tileRowTiles.reset(new (std::nothrow) const std::uint8_t*[columns]);
    m_unpacked.reset(new (std::nothrow) std::uint8_t[columns * m_image->m_tiles.tileBytes()]);
    m_runs.reset(new (std::nothrow) std::int32_t[columns + 1]);
    m_ownColumns.reset(new (std::nothrow) std::int32_t[columns]);
    return m_tileRowTiles != nullptr && m_unpacked != nullptr && m_runs != nullptr && m_ownColumns != nullptr;
}

RowProvider::~RowProvider()
{
    if (m_image != nullptr) {
        m_image->detach(this);
    }
}

void RowProvider::detach()
{
    m_image = nullptr;
}

std::int32_t RowProvider::rowsLeft() const
{
    return m_image != nullptr ? m_height - m_nextRow : 0;
}

void RowProvider::prepareBackground()
{
    // Bits1 fills every bit of a byte for any non-zero background, so 1 becomes 0xFF; Bits8
    // repeats the byte and Bits32 repeats the word in machine byte order.
    const std::uint32_t value = m_image->m_background;
    const auto bytes = static_cast<std::size_t>(m_image->tileRowBytes());
    switch (m_image->pixelType()) {
    case PixelType::Bits1:
        std::memset(m_backgroundRow.data(), value != 0 ? 0xFF : 0x00, bytes);
        break;
    case PixelType::Bits8:
        std::memset(m_backgroundRow.data(), static_cast<int>(value), bytes);
        break;
    case PixelType::Bits32:
        for (std::size_t offset = 0; offset < bytes; offset += sizeof value) {
            std::memcpy(m_backgroundRow.data() + offset, &value, sizeof value);
        }
        break;
    }
    m_backgroundRowValue = value;
}

bool RowProvider::locateRow()
{
    m_image->catchUp();
    const TileStore& tiles = m_image->m_tiles;
    // With edgeShift 3 (tiles eight rows high), row 19 lies in tile row 2.
    const std::int32_t tileRow = m_nextRow >> m_image->m_edgeShift;
    if (!tiles.rowHasTiles(tileRow)) {
        return false;
    }
    if (tileRow != m_tileRowLoaded || tiles.generation() != m_tilesGeneration) {
        const std::uint64_t stretchesLikeAbove =
            tiles.rowTiles(tileRow, m_tileRowTiles.get(), m_unpacked.get(), m_ownColumns.get(), m_ownCount);
        // Where a tile row is one stretch, stretch k is row k; other rows are not told.
        m_rowsLikeAbove = m_image->tileRowBytes() == kStretchRowBytes ? stretchesLikeAbove : 0;
        // The row at which a look-up happens is never told like the row above, because the
        // reader's row before it came from tiles as they were before.
        m_rowLookedUp = m_nextRow;
        m_tileRowLoaded = tileRow;
        m_tilesGeneration = tiles.generation();
        findRuns();
    }
    return true;
}

void RowProvider::findRuns()
{
    // Runs alternate from a run without tiles: columns [null, tile, tile, null] give {1, 2, 1},
    // and [tile, null] give {0, 1, 1}, the first run being empty.
    m_runCount = 0;
    bool withTiles = false;
    std::int32_t length = 0;
    for (std::int32_t column = 0; column < m_tileColumns; ++column) {
        if ((m_tileRowTiles[static_cast<std::size_t>(column)] != nullptr) != withTiles) {
            m_runs[static_cast<std::size_t>(m_runCount++)] = length;
            withTiles = !withTiles;
            length = 0;
        }
        ++length;
    }
    // The run still open when the loop ends is always stored, so runCount is at least 1.
    m_runs[static_cast<std::size_t>(m_runCount++)] = length;
}

bool RowProvider::likeRowAbove() const
{
    // The bit of m_rowsLikeAbove for this row; bit 0 is never set, so a set bit means the row
    // above lies in the same tile.
    const std::int32_t rowInTile = m_nextRow & (m_image->tileEdge() - 1);
    if (m_rowLookedUp == m_nextRow || ((m_rowsLikeAbove >> rowInTile) & 1u) == 0) {
        return false;
    }
    // Tiles of their own are compared now: a writer may have changed them since the look-up.
    const std::size_t rowBytes = static_cast<std::size_t>(m_image->tileRowBytes());
    const std::size_t offset = rowOffset();
    for (std::int32_t i = 0; i < m_ownCount; ++i) {
        const std::uint8_t* tile = m_tileRowTiles[static_cast<std::size_t>(m_ownColumns[static_cast<std::size_t>(i)])];
        // Offset minus one tile row is the same tile's row above, never before the tile start
        // since the bit for its first row is never set.
        if (std::memcmp(tile + offset, tile + offset - rowBytes, rowBytes) != 0) {
            return false;
        }
    }
    return true;
}

std::size_t RowProvider::rowOffset() const
{
    const std::int32_t edgeShift = m_image->m_edgeShift;
    // With edgeShift 3 and rowShift 5 (32-byte tile rows), row 19 starts 3 << 5 = 96 bytes into
    // its tile.
    return static_cast<std::size_t>(m_nextRow & ((1 << edgeShift) - 1)) << m_image->m_rowShift;
}

bool RowProvider::nextRowView(RowView& view)
{
    if (rowsLeft() <= 0) {
        return false;
    }
    // A blank tile row still counts as a row read; the reader fills it with the background.
    view.blank = !locateRow();
    view.tiles = view.blank ? nullptr : m_tileRowTiles.get();
    view.offset = rowOffset();
    view.tileCount = m_tileColumns;
    view.tileEdge = m_image->tileEdge();
    view.width = m_image->size().width;
    view.background = m_image->m_background;
    view.runs = view.blank ? nullptr : m_runs.get();
    view.runCount = view.blank ? 0 : m_runCount;
    // Computed before m_nextRow moves on, since likeRowAbove works on the row being read.
    view.likeRowAbove = !view.blank && likeRowAbove();
    ++m_nextRow;
    return true;
}

bool RowProvider::nextRow(DataBuffer& buffer)
{
    if (rowsLeft() <= 0) {
        return false;
    }
    const auto rowBytes = static_cast<std::size_t>(m_rowBytes);
    // A buffer only grows; one larger than the row keeps its size and the bytes past the row are
    // left alone.
    if (buffer.size() < rowBytes && !buffer.setSize(m_rowBytes)) {
        return false;
    }
    if (m_backgroundRowValue != m_image->m_background) {
        prepareBackground();  // the image was cleared to another fill value meanwhile
    }
    const bool blank = !locateRow();
    const std::size_t offset = rowOffset();
    const auto tileRowBytes = static_cast<std::size_t>(m_image->tileRowBytes());
    std::uint8_t* out = buffer.data();
    std::int32_t column = 0;
    // The last column's slice is cut when the width does not fill it: 203 pixels of 32 bits make
    // 812 bytes, so with 32-byte tile rows column 25 copies only 12 bytes.
    for (std::size_t done = 0; done < rowBytes; done += tileRowBytes, ++column) {
        const std::uint8_t* tile = blank ? nullptr : m_tileRowTiles[static_cast<std::size_t>(column)];
        const std::uint8_t* from = tile != nullptr ? tile + offset : m_backgroundRow.data();
        std::memcpy(out + done, from, std::min(tileRowBytes, rowBytes - done));
    }
    ++m_nextRow;
    return true;
}

}  // namespace Imaging
