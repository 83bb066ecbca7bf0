#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/imaging/imaging_api.h"

namespace Imaging {

class DataBuffer;
class Image;

// The next row of an image where it lies, without copying it: one pointer for each tile
// column, to that tile (its part of the row starts `offset` bytes in), or null where the
// tile was never written and the row reads as the background. Valid until the next read or
// a change of the image.
struct RowView {
    const std::uint8_t* const* tiles = nullptr;  // tileCount entries; null when `blank`
    std::size_t offset = 0;
    std::int32_t tileCount = 0;
    std::int32_t tileEdge = 0;      // pixels of a tile's part of the row (the last may be cut)
    std::int32_t width = 0;         // pixels of the row
    bool blank = false;             // no tile at all in the row: every pixel is the background
    std::uint32_t background = 0;   // the background pixel as a value of the pixel type
    // The tile columns in runs, alternately without and with tiles, the first without (it
    // may be empty): runCount lengths that add up to tileCount; none when `blank`.
    const std::int32_t* runs = nullptr;
    std::int32_t runCount = 0;
    // Every pixel is the pixel above it, in the row this provider gave just before (rows of
    // enlarged images): a reader that still holds what it made of that row may use it again.
    // False wherever that is not known.
    bool likeRowAbove = false;
};

// Reads an image row by row, from its top row down, assembling each row from the tiles it
// crosses; untouched tiles contribute the background. Only one row is ever held, so the
// page is never materialised. The rows are in the image's layout (see Image).
class IMAGING_API RowProvider {
public:
    ~RowProvider();
    RowProvider(const RowProvider&) = delete;
    RowProvider& operator=(const RowProvider&) = delete;

    // Rows not read yet; 0 once the image is gone.
    std::int32_t rowsLeft() const;
    // The bytes of one row.
    std::int32_t rowBytes() const { return m_rowBytes; }

    // Reads the next row into the start of the buffer, enlarging a buffer too small for it.
    // Answers false when no row is left, the image is gone or the buffer cannot be enlarged;
    // the row is not consumed then.
    bool nextRow(DataBuffer& buffer);

    // Reads the next row as a view of its tiles (see RowView), for readers that take the
    // row apart anyway. Answers false when no row is left or the image is gone; the row is
    // not consumed then.
    bool nextRowView(RowView& view);

private:
    friend class Image;

    // The widest tile row there is: 128 pixels of 32 bits.
    static constexpr std::size_t kMaxTileRowBytes = 512;
    // Tile rows of this many bytes are told like the row above by the tile store.
    static constexpr std::int32_t kStretchRowBytes = 32;

    explicit RowProvider(Image* image);
    // Allocates the row's tile table; false when memory runs out.
    bool setUp();
    void detach();
    void prepareBackground();
    // Looks up the tiles of row m_nextRow's tile row (once for all its rows, while the image
    // allocates no tile); false when that tile row is blank.
    bool locateRow();
    std::size_t rowOffset() const;
    // Whether the row being read is like the row above in every tile.
    bool likeRowAbove() const;
    void findRuns();

    Image* m_image;
    std::int32_t m_nextRow = 0;
    std::int32_t m_height = 0;
    std::int32_t m_rowBytes = 0;
    // One tile row of background pixels, and the background value it was made for.
    std::array<std::uint8_t, kMaxTileRowBytes> m_backgroundRow{};
    std::uint32_t m_backgroundRowValue = 0;
    // The tiles of the tile row last looked up, and the state of the image's tiles then.
    std::unique_ptr<const std::uint8_t*[]> m_tileRowTiles;
    std::unique_ptr<std::uint8_t[]> m_unpacked;  // the packed tiles of that tile row, unpacked
    std::unique_ptr<std::int32_t[]> m_runs;      // its runs of columns without and with tiles
    std::unique_ptr<std::int32_t[]> m_ownColumns;  // its columns whose tiles are tiles of their own
    std::int32_t m_ownCount = 0;
    std::int32_t m_runCount = 0;
    std::int32_t m_tileColumns = 0;
    std::int32_t m_tileRowLoaded = -1;
    std::uint64_t m_tilesGeneration = 0;
    // Which rows of that tile row are like the row above in its packed tiles (bit k for row
    // k), and the row at which it was looked up last: a row looked up again is not compared
    // with the one before.
    std::uint64_t m_rowsLikeAbove = 0;
    std::int32_t m_rowLookedUp = -1;
};

}  // namespace Imaging
