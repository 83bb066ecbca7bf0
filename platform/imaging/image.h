#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/imaging/band_writer.h"
#include "platform/imaging/data_model.h"
#include "platform/imaging/image_pixel.h"
#include "platform/imaging/imaging_test_controls.h"
#include "platform/imaging/imaging_api.h"
#include "platform/imaging/size.h"
#include "platform/imaging/tile_store.h"

namespace Imaging {

class BandWriter;
class ImageContext;
class RowProvider;

// A tiled image. Pages are far larger than what a drawing inks, so the pixels live in square
// tiles that are allocated on their first write; a tile that was never written costs nothing
// and reads as the image's background: the zero pixel from creation on, the fill value after
// each clear. Clearing frees every tile.
//
// The tile size value v sets the edge of the square tiles: 2^(v+1) pixels for 1-bit images
// and 2^v for 8-bit ones, a tile of about 2^(2v) bytes; 2^(v-2) for 32-bit ones, a tile of a
// quarter of that, so that thin lines on a page in colour do not pay for wide tiles (value 5:
// 64, 32 and 8 pixels; 512 bytes, 1 KiB and 256 bytes). Values 3 to 8 are accepted.
//
// Memory for a tile can run out in the middle of drawing. The write that needed the tile is
// then dropped and the image reports itself invalid until the next clear, which brings every
// pixel back to a known value.
//
// Pixel data layout, also that of the rows a row provider delivers: rows top to bottom;
// 32-bit pixels are words in the machine's byte order, 8-bit pixels bytes, and 1-bit pixels
// are packed most significant bit first within each byte, bytes in memory order.
class IMAGING_API Image {
public:
    static constexpr std::int32_t kMinTileSizeValue = 3;
    static constexpr std::int32_t kMaxTileSizeValue = 8;

    // Answers null when the model is not valid, the zero pixel is of another pixel type, the
    // tile size value is out of range, the size is not positive, a row does not fit in a
    // 32-bit byte count, the image would need more than 2^30 tiles, or memory runs out.
    static std::unique_ptr<Image> create(Size size, const DataModel& model, const ImagePixel& zeroPixel,
                                         std::int32_t tileSizeValue);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    Size size() const { return m_size; }
    const DataModel& dataModel() const { return *m_model; }
    PixelType pixelType() const { return m_model->pixelType(); }
    const ImagePixel& zeroPixel() const { return m_zeroPixel; }
    std::int32_t tileSizeValue() const { return m_tileSizeValue; }
    // The number of bytes of one image row in the layout above.
    std::int32_t rowBytes() const { return m_rowBytes; }

    const ImagePixel& fillValue() const { return m_fillValue; }
    // Answers false, and changes nothing, for a pixel of another pixel type.
    bool setFillValue(const ImagePixel& value);
    // Frees every tile: all pixels read as the fill value, and the image is valid again.
    void clear();

    // False after a write was dropped for want of memory, until the next clear.
    bool isValid() const;

    // Write access to the pixels. The access mode and hint are the host's and are kept, not
    // interpreted. Answers null when memory runs out.
    std::unique_ptr<ImageContext> createContext(std::int32_t accessMode, std::int32_t hint);
    // Reads the whole image row by row from its top row; null when memory runs out.
    std::unique_ptr<RowProvider> createRowProvider();

    // The pixel at (x, y) as a value of the pixel type; 0 outside the image.
    std::uint32_t pixelAt(std::int32_t x, std::int32_t y) const;

    // What the tiles cost: tiles holding memory of their own, and the size of each.
    std::size_t tileCount() const;
    std::size_t tileBytes() const { return m_tiles.tileBytes(); }
    // The memory all tiles take, packed and shared ones included.
    std::size_t tileMemoryBytes() const;
    std::int32_t tileEdge() const { return std::int32_t{1} << m_edgeShift; }

private:
    friend class BandWriter;
    friend class ImageContext;
    friend class RowProvider;

    Image() = default;
    bool setUp(Size size, const DataModel& model, const ImagePixel& zeroPixel, std::int32_t tileSizeValue);

    // The tile at a tile position, allocated and filled with the background on first use;
    // null when memory runs out, in which case the image becomes invalid.
    std::uint8_t* writableTile(std::int32_t column, std::int32_t row)
    {
        std::uint8_t* tile = m_tiles.ownTile(column, row);
        return tile != nullptr ? tile : tileOfItsOwn(column, row);
    }
    std::uint8_t* tileOfItsOwn(std::int32_t column, std::int32_t row);
    // The same without telling the writers of tiles dropped meanwhile: for the band writer's
    // thread, while no writer holds a tile.
    std::uint8_t* newTile(std::int32_t column, std::int32_t row);

    // Gives a wide row written going down the page to the band writer (see BandWriter);
    // false when the caller is to write it.
    bool takeIntoBand(ImageContext* writer, std::int32_t row, std::int64_t first, std::int64_t end,
                      const std::uint8_t* data);
    // Writes every row the band writer holds: before anything else reads or writes the tiles.
    void catchUp() const;
    // Writes a full band into the tiles, a tile at a time, and settles them (on the band
    // writer's thread).
    // `scratch`: the band writer's room, a tile, a packed tile and indices (see TileStore).
    void writeBand(const BandWriter::Band& band, std::uint8_t* scratch);
    // Judges the tiles a full band makes from its tile column judgedFrom on (on the caller's
    // thread, reading nothing the band writer's thread writes); `scratch` as above.
    void judgeBand(BandWriter::Band& band, std::uint8_t* scratch) const;
    // The bytes of a pixel of an image that takes bands (8 or 32 bits).
    std::size_t bandPixelBytes() const;
    // Copies `bytes` from `offset` of each of a band's rows into the tile rows from `to` on.
    void copyBandRows(const BandWriter::Band& band, std::size_t offset, std::size_t bytes, std::uint8_t* to) const;
    // Judges the whole tile a band makes at `offset` bytes into its rows.
    TileStore::Verdict judgeBandTile(const BandWriter::Band& band, std::size_t offset, std::uint8_t* gathered,
                                     std::uint8_t* packed, std::uint8_t* indices) const;
    // Writers forget the tile they remember.
    void letWritersGo();
    // A writer finished the tile at a position: it is packed now where its values allow, and
    // writers holding it let go of it.
    void settleTile(std::int32_t column, std::int32_t row);
    void fillWithBackground(std::uint8_t* tile) const;
    // The 32-bit words a tile of background pixels is made of.
    std::uint32_t backgroundWord() const;
    std::int32_t tileRowBytes() const { return std::int32_t{1} << m_rowShift; }

    bool attach(ImageContext* context);
    void detach(ImageContext* context);
    bool attach(RowProvider* provider);
    void detach(RowProvider* provider);

    Size m_size;
    std::unique_ptr<DataModel> m_model;
    ImagePixel m_zeroPixel{PixelType::Bits8};
    ImagePixel m_fillValue{PixelType::Bits8};
    std::uint32_t m_background = 0;  // what untouched tiles read as
    std::int32_t m_tileSizeValue = 0;
    std::int32_t m_edgeShift = 0;    // log2 of the tile edge in pixels
    std::int32_t m_rowShift = 0;     // log2 of the bytes of one tile row
    std::int32_t m_rowBytes = 0;
    bool m_valid = true;
    TileStore m_tiles;
    std::vector<ImageContext*> m_contexts;
    std::vector<RowProvider*> m_providers;
    // Made with the first wide row; gone before the tiles.
    std::unique_ptr<BandWriter> m_bands;
    testing::Bands m_bandsWanted = testing::Bands::Thread;
    std::int64_t m_bandPixels = 0;
};

}  // namespace Imaging
