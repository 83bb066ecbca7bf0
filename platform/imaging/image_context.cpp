/*
 * Writes pixels into an Image's tiles. Single-pixel writers keep one tile remembered through
 * selectTile, so only a move to another tile reaches the image. putRow clips a row to the image
 * and offers a wide 8- or 32-bit row to the image's band writer. Otherwise it lets pending band
 * rows land first, then writes the row one tile segment at a time. The context tracks the last two
 * rows written to spot a writer going down the page, and settles each tile when such a writer
 * writes the tile's bottom row. Once detached, every write is dropped.
 */
#include "platform/imaging/image_context.h"

#include <algorithm>
#include <cstring>

#include "platform/imaging/image.h"

namespace Imaging {

ImageContext::ImageContext(Image* image, PixelType pixelType, std::int32_t edgeShift, std::int32_t rowShift,
                           std::int32_t accessMode, std::int32_t hint)
    : m_image(image),
      m_pixelType(pixelType),
      m_edgeShift(edgeShift),
      m_rowShift(rowShift),
      m_accessMode(accessMode),
      m_hint(hint)
{
}

ImageContext::~ImageContext()
{
    // A context already detached has no image to unregister from.
    if (m_image != nullptr) {
        m_image->detach(this);
    }
}

bool ImageContext::selectTile(std::int32_t x, std::int32_t y)
{
    // Forgetting first means a failed selection leaves no stale tile, and locate will try to
    // select again on the next write.
    forgetTile();
    if (m_image == nullptr) {
        return false;
    }
    const Size size = m_image->size();
    if (x < 0 || y < 0 || x >= size.width || y >= size.height) {
        return false;
    }
    // Band rows still pending may belong to this tile, so they are written before the tile is
    // handed out.
    m_image->catchUp();
    const std::int32_t column = x >> m_edgeShift;
    const std::int32_t row = y >> m_edgeShift;
    std::uint8_t* tile = m_image->writableTile(column, row);
    if (tile == nullptr) {
        return false;
    }
    const std::uint32_t edge = 1u << m_edgeShift;
    m_tileX = static_cast<std::uint32_t>(column) << m_edgeShift;
    m_tileY = static_cast<std::uint32_t>(row) << m_edgeShift;
    // The remembered extent is clipped to the image, so locate's one comparison also rejects
    // pixels past the right or bottom edge: with width 100 and edge 8, column 12 gives m_tileX 96
    // and width 4.
    m_tileWidth = std::min(edge, static_cast<std::uint32_t>(size.width) - m_tileX);
    m_tileHeight = std::min(edge, static_cast<std::uint32_t>(size.height) - m_tileY);
    m_tile = tile;
    return true;
}

void ImageContext::forgetTile()
{
    m_tileX = 0;
    m_tileY = 0;
    m_tileWidth = 0;
    m_tileHeight = 0;
    m_tile = nullptr;
}

void ImageContext::detach()
{
    forgetTile();
    m_image = nullptr;
}

void ImageContext::putRow(std::int32_t row, std::int32_t column, std::int32_t count, const void* data)
{
    if (m_image == nullptr || data == nullptr || count <= 0) {
        return;
    }
    const Size size = m_image->size();
    if (row < 0 || row >= size.height) {
        return;
    }
    const std::int64_t first = std::max<std::int64_t>(column, 0);
    // The 64-bit sums cannot overflow. For example, column -3 and count 10 on width 100 give first
    // 0 and end 7.
    const std::int64_t end = std::min<std::int64_t>(std::int64_t{column} + count, size.width);
    const auto* source = static_cast<const std::uint8_t*>(data);
    const std::int32_t rowOfTile = row & ((1 << m_edgeShift) - 1);
    // A writer going down the page row by row (an image, a fill) has finished a tile when it
    // writes the tile's last row; the tile is looked at while it is still in the cache.
    const bool goingDown = m_currentRow == row - 1 || (m_currentRow == row && m_previousRow == row - 1);
    // Only the bottom row of a tile row finishes tiles, for example rows 7, 15 and 23 when the
    // edge is 8.
    const bool finishesTiles = rowOfTile == (1 << m_edgeShift) - 1 && goingDown;
    // The row is recorded before the empty-clip return, so a row lying wholly outside the image
    // sideways still counts for going down.
    if (m_currentRow != row) {
        m_previousRow = m_currentRow;
        m_currentRow = row;
    }
    if (first >= end) {
        return;
    }
    const std::size_t skipped = static_cast<std::size_t>(first - column);
    // 1-bit data gets no pointer and so never goes to the band writer, because the skipped bits
    // need not end on a byte boundary.
    const std::uint8_t* firstPixel = m_pixelType == PixelType::Bits32  ? source + skipped * 4
                                     : m_pixelType == PixelType::Bits8 ? source + skipped
                                                                        : nullptr;
    if (firstPixel != nullptr && m_image->takeIntoBand(this, row, first, end, firstPixel)) {
        return;
    }
    // Pending band rows land first, so this row cannot be overwritten later by older band data for
    // the same tiles.
    m_image->catchUp();
    writeRow(row, first, end, column, source, finishesTiles);
}

void ImageContext::writeRow(std::int32_t row, std::int64_t first, std::int64_t end, std::int32_t column,
                            const std::uint8_t* source, bool finishesTiles)
{
    const std::int32_t tileRow = row >> m_edgeShift;
    // The byte offset of this row within each tile.
    const std::size_t rowInTile = static_cast<std::size_t>(row & ((1 << m_edgeShift) - 1)) << m_rowShift;

    // Each kind of pixel has a loop of its own: this runs for every pixel of every image.
    switch (m_pixelType) {
    case PixelType::Bits1:
        forEachSegment(first, end, column, tileRow, rowInTile, finishesTiles,
                       [this, source](std::uint8_t* tileRowStart, std::size_t dx, std::size_t s, std::size_t pixels) {
                           putBitRun(tileRowStart, static_cast<std::uint32_t>(dx), source,
                                     static_cast<std::uint32_t>(s), static_cast<std::uint32_t>(pixels));
                       });
        break;
    case PixelType::Bits8:
        forEachSegment(first, end, column, tileRow, rowInTile, finishesTiles,
                       [source](std::uint8_t* tileRowStart, std::size_t dx, std::size_t s, std::size_t pixels) {
                           std::memcpy(tileRowStart + dx, source + s, pixels);
                       });
        break;
    case PixelType::Bits32:
        forEachSegment(first, end, column, tileRow, rowInTile, finishesTiles,
                       [source](std::uint8_t* tileRowStart, std::size_t dx, std::size_t s, std::size_t pixels) {
                           // A whole row of an 8-pixel tile, the common case, as one fixed-size copy.
                           if (pixels == 8) {
                               std::memcpy(tileRowStart + dx * 4, source + s * 4, 32);
                           } else {
                               std::memcpy(tileRowStart + dx * 4, source + s * 4, pixels * 4);
                           }
                       });
        break;
    }
}

template <typename PutSegment>
void ImageContext::forEachSegment(std::int64_t first, std::int64_t end, std::int32_t column, std::int32_t tileRow,
                                  std::size_t rowInTile, bool finishesTiles, PutSegment put)
{
    for (std::int64_t x = first; x < end;) {
        const auto tileColumn = static_cast<std::int32_t>(x >> m_edgeShift);
        const std::int64_t tileStart = std::int64_t{tileColumn} << m_edgeShift;
        const std::int64_t segmentEnd = std::min(tileStart + (std::int64_t{1} << m_edgeShift), end);
        // A null tile (out of memory) drops the segment, and its tile is not settled.
        if (std::uint8_t* tile = m_image->writableTile(tileColumn, tileRow)) {
            // dx: the segment's first pixel in the tile; the source pixel it comes from.
            put(tile + rowInTile, static_cast<std::size_t>(x - tileStart), static_cast<std::size_t>(x - column),
                static_cast<std::size_t>(segmentEnd - x));
            if (finishesTiles) {
                // Settling follows the write, because the bottom row completes the tile.
                m_image->settleTile(tileColumn, tileRow);
            }
        }
        x = segmentEnd;
    }
}

void ImageContext::putBitRun(std::uint8_t* tileRow, std::uint32_t firstBit, const std::uint8_t* source,
                             std::uint32_t sourceBit, std::uint32_t count)
{
    std::uint32_t done = 0;
    // When both start bits are byte-aligned, whole bytes are copied and the loop handles only the
    // tail: firstBit 8, sourceBit 16 and count 21 copy 2 bytes, then 5 bits.
    if (((firstBit | sourceBit) & 7u) == 0) {
        const std::uint32_t wholeBytes = count / 8;
        std::memcpy(tileRow + firstBit / 8, source + sourceBit / 8, wholeBytes);
        done = wholeBytes * 8;
    }
    for (; done < count; ++done) {
        const std::uint32_t from = sourceBit + done;
        const std::uint32_t to = firstBit + done;
        // Bits are taken most significant first, so bit b of a byte is (byte >> (7 - b)) & 1.
        const bool set = ((source[from >> 3] >> (7u - (from & 7u))) & 1u) != 0;
        const auto mask = static_cast<std::uint8_t>(0x80u >> (to & 7u));
        std::uint8_t& byte = tileRow[to >> 3];
        byte = set ? static_cast<std::uint8_t>(byte | mask) : static_cast<std::uint8_t>(byte & ~mask);
    }
}

}  // namespace Imaging
