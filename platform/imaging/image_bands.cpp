// The image's side of the band writer: wide rows going down the page given to it, the
// tiles of a full band judged and written a tile at a time.

#include <algorithm>
#include <cstring>

#include "platform/imaging/image.h"

namespace Imaging {

// Answers false, leaving the row to the caller, when bands are off, the image is 1-bit, the row is
// shorter than m_bandPixels, or a tile is taller than a band can hold. The band writer is made on
// the first row that qualifies. If making it fails or it gets no scratch, it is dropped and the
// row goes to the caller, so a later qualifying row tries again.
bool Image::takeIntoBand(ImageContext* writer, std::int32_t row, std::int64_t first, std::int64_t end,
                         const std::uint8_t* data)
{
    const PixelType type = pixelType();
    if (m_bandsWanted == testing::Bands::Off || type == PixelType::Bits1 || end - first < m_bandPixels) {
        return false;
    }
    const std::int32_t edge = tileEdge();
    if (edge > BandWriter::kMaxRows) {
        return false;
    }
    if (!m_bands) {
        // The scratch holds a tile, then a packed tile, then the word indices, in the order
        // writeBand and judgeBand carve it up.
        const std::size_t scratch = m_tiles.tileBytes() + m_tiles.packedBytes() + m_tiles.wordIndexBytes();
        m_bands.reset(new (std::nothrow) BandWriter(*this, m_edgeShift, scratch, m_tiles.packedBytes(),
                                                    m_bandsWanted == testing::Bands::Thread));
        if (m_bands && !m_bands->hasScratch()) {
            m_bands.reset();
        }
        if (!m_bands) {
            return false;
        }
    }
    const std::size_t pixelBytes = bandPixelBytes();
    // A row starts a band only at the top of a tile row that lies wholly inside the image: with
    // edge 8 and height 100, row 88 qualifies (96 <= 100), but row 96 does not (104 > 100).
    const bool firstOfTileRow = (row & (edge - 1)) == 0 && std::int64_t{row} + edge <= m_size.height;
    // The length is given in bytes: 100 pixels of a 32-bit image are 400 bytes.
    return m_bands->take(writer, row, first, end, data, static_cast<std::size_t>(end - first) * pixelBytes,
                         firstOfTileRow);
}

void Image::catchUp() const
{
    // Images that never took a band pay only the null test.
    if (m_bands && m_bands->behind()) {
        m_bands->catchUp();
    }
}

std::size_t Image::bandPixelBytes() const
{
    // A 1-bit image never gets here because takeIntoBand refuses it, so anything that is not
    // 32-bit is 8-bit.
    return pixelType() == PixelType::Bits32 ? 4 : 1;
}

void Image::copyBandRows(const BandWriter::Band& band, std::size_t offset, std::size_t bytes, std::uint8_t* to) const
{
    for (std::int32_t k = 0; k < band.rows; ++k) {
        // Tile row k lies k << m_rowShift bytes into `to`. `to` may point into the middle of a
        // tile row, which lets writeBand place a partial segment.
        std::memcpy(to + (static_cast<std::size_t>(k) << m_rowShift), band.row(k) + offset, bytes);
    }
}

void Image::judgeBand(BandWriter::Band& band, std::uint8_t* scratch) const
{
    const std::size_t pixelBytes = bandPixelBytes();
    const std::int32_t firstColumn = static_cast<std::int32_t>(band.first >> m_edgeShift);
    // Counts every tile column the band touches, including partial ones at either end: with edge
    // 8, first 5 and end 30 that is 0 through (29 >> 3), four columns.
    const std::int32_t columns = static_cast<std::int32_t>(((band.end - 1) >> m_edgeShift) - firstColumn + 1);
    std::uint8_t* gathered = scratch;
    // The packed room of the scratch is skipped: each tile's packed form goes into its own slot in
    // band.packed, so writeBand can use it later.
    std::uint8_t* indices = gathered + m_tiles.tileBytes() + m_tiles.packedBytes();
    for (std::int32_t i = band.judgedFrom; i < columns; ++i) {
        const std::int64_t tileStart = std::int64_t{firstColumn + i} << m_edgeShift;
        // With first 5, end 30 and edge 8, column 0 starts before the band and column 3 ends at
        // 32, past 30, so only columns 1 and 2 are judged.
        if (tileStart < band.first || tileStart + tileEdge() > band.end) {
            band.verdicts[i] = TileStore::Verdict{};  // a tile the band makes in part: not judged here
            continue;
        }
        // Column 1 starts at pixel 8, so with first 5 its data lies (8 - 5) * 4 = 12 bytes into
        // each row of a 32-bit band.
        const auto offset = static_cast<std::size_t>(tileStart - band.first) * pixelBytes;
        band.verdicts[i] = judgeBandTile(band, offset, gathered, band.packed + static_cast<std::size_t>(i) * band.packedBytes,
                                         indices);
    }
}

TileStore::Verdict Image::judgeBandTile(const BandWriter::Band& band, std::size_t offset, std::uint8_t* gathered,
                                        std::uint8_t* packed, std::uint8_t* indices) const
{
    const std::size_t tileRowBytes = std::size_t{1} << m_rowShift;
    // When a tile row is a multiple of 32 bytes (32-bit pixels, edge 8 or more), judgeRows reads
    // the band's rows in place. Narrower rows, such as 8 bytes for an 8-bit tile of edge 8, are
    // first gathered into one contiguous tile.
    if (tileRowBytes % 32 == 0) {
        // Straight from the band's rows: a row the band keeps once is looked at once.
        const std::uint8_t* rows[BandWriter::kMaxRows];
        for (std::int32_t k = 0; k < band.rows; ++k) {
            rows[k] = band.row(k) + offset;
        }
        return m_tiles.judgeRows(rows, static_cast<std::uint32_t>(m_rowShift), packed, indices);
    }
    copyBandRows(band, offset, tileRowBytes, gathered);
    return m_tiles.judge(gathered, packed, indices);
}

void Image::writeBand(const BandWriter::Band& band, std::uint8_t* scratch)
{
    const std::size_t pixelBytes = bandPixelBytes();
    const std::int32_t tileRow = band.firstRow >> m_edgeShift;
    const std::int64_t edge = tileEdge();
    const std::int32_t firstColumn = static_cast<std::int32_t>(band.first >> m_edgeShift);
    std::uint8_t* gathered = scratch;
    std::uint8_t* packed = gathered + m_tiles.tileBytes();
    std::uint8_t* indices = packed + m_tiles.packedBytes();
    // The band is walked one tile segment at a time. A segment ends at its tile's right edge or at
    // band.end.
    for (std::int64_t x = band.first; x < band.end;) {
        const auto column = static_cast<std::int32_t>(x >> m_edgeShift);
        const std::int64_t tileStart = std::int64_t{column} << m_edgeShift;
        const std::int64_t segmentEnd = std::min(tileStart + edge, band.end);
        const auto bytes = static_cast<std::size_t>(segmentEnd - x) * pixelBytes;
        const auto offset = static_cast<std::size_t>(x - band.first) * pixelBytes;
        x = segmentEnd;
        // Only a segment spanning a tile's full width matches a tile row's byte count. It takes
        // this path only when no tile exists yet at that position.
        if (bytes == static_cast<std::size_t>(1) << m_rowShift && !m_tiles.hasTile(column, tileRow)) {
            // The band makes the whole tile: it is checked in the cache (or was, by the
            // caller), and takes memory of its own only when it cannot be packed.
            const std::int32_t i = column - firstColumn;
            const bool judged = i >= band.judgedFrom;
            // A tile judged earlier has its packed form in its band.packed slot; one judged now
            // packs into the scratch room.
            const std::uint8_t* packedTile = judged ? band.packed + static_cast<std::size_t>(i) * band.packedBytes : packed;
            const TileStore::Verdict verdict =
                judged ? band.verdicts[i] : judgeBandTile(band, offset, gathered, packed, indices);
            // Placing with null data first lets a tile that packs skip the copy. Only NeedsTile
            // gathers the rows and places again.
            TileStore::Placed placed = m_tiles.place(column, tileRow, verdict, packedTile, nullptr);
            if (placed == TileStore::Placed::NeedsTile) {
                copyBandRows(band, offset, bytes, gathered);
                placed = m_tiles.place(column, tileRow, verdict, packedTile, gathered);
            }
            if (placed == TileStore::Placed::OutOfMemory) {
                m_valid = false;
            }
            continue;
        }
        std::uint8_t* tile = m_tiles.ownTile(column, tileRow);
        if (tile == nullptr) {
            // On the band writer's thread a missing tile comes from newTile. If that fails, the
            // segment is skipped.
            tile = newTile(column, tileRow);
        }
        if (tile != nullptr) {
            // Only the band's first tile can start before band.first: with first 5 and tileStart 0
            // on an 8-bit image, the data goes 5 bytes into each tile row.
            std::uint8_t* to = tile + (tileStart < band.first ? static_cast<std::size_t>(band.first - tileStart) * pixelBytes : 0);
            copyBandRows(band, offset, bytes, to);
            // Every row of the tile was just written: it is finished.
            m_tiles.settle(column, tileRow);
        }
    }
}

}  // namespace Imaging
