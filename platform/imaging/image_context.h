#pragma once

#include <cstdint>

#include "platform/imaging/imaging_api.h"
#include "platform/imaging/pixel_type.h"

namespace Imaging {

class Image;

// Write access to the pixels of an image. The single-pixel writers are inline and cheap: the
// context remembers the last tile it wrote to, so a run of writes into one tile costs a
// range test and a store each; only a write into another tile goes out of line to find (and
// on first use allocate) that tile.
//
// Every writer is safe for any arguments: pixels outside the image, and writes of another
// pixel width than the image's (put8 on a 32-bit image, for instance), are dropped, and so is
// everything once the image is gone.
class IMAGING_API ImageContext {
public:
    ~ImageContext();
    ImageContext(const ImageContext&) = delete;
    ImageContext& operator=(const ImageContext&) = delete;

    Image* image() const { return m_image; }
    std::int32_t accessMode() const { return m_accessMode; }
    std::int32_t hint() const { return m_hint; }

    // One pixel of a 1-bit image: any non-zero bit value sets it.
    void put1(std::int32_t x, std::int32_t y, std::int32_t bit)
    {
        std::uint8_t* byte = locate(PixelType::Bits1, x, y);
        if (byte == nullptr) {
            return;
        }
        // Tiles start on multiples of eight pixels, so the bit within the byte follows x.
        const auto mask = static_cast<std::uint8_t>(0x80u >> (static_cast<std::uint32_t>(x) & 7u));
        *byte = bit != 0 ? static_cast<std::uint8_t>(*byte | mask) : static_cast<std::uint8_t>(*byte & ~mask);
    }

    // One pixel of an 8-bit image.
    void put8(std::int32_t x, std::int32_t y, std::uint8_t value)
    {
        if (std::uint8_t* p = locate(PixelType::Bits8, x, y)) {
            *p = value;
        }
    }

    // One pixel of a 32-bit image.
    void put32(std::int32_t x, std::int32_t y, std::uint32_t value)
    {
        if (std::uint8_t* p = locate(PixelType::Bits32, x, y)) {
            *reinterpret_cast<std::uint32_t*>(p) = value;
        }
    }

    // `count` pixels of row `row` from column `column` on, from data in the image's own
    // layout: bytes, 32-bit words, or packed bits whose first (most significant) bit is the
    // pixel at `column`. The part outside the image is dropped.
    void putRow(std::int32_t row, std::int32_t column, std::int32_t count, const void* data);

private:
    friend class BandWriter;
    friend class Image;

    // Writes pixels [first, end) of a row, whose source `data` starts at `column`; settles
    // the tiles when the row finishes them.
    void writeRow(std::int32_t row, std::int64_t first, std::int64_t end, std::int32_t column, const std::uint8_t* data,
                  bool finishesTiles);

    // Calls put(tile row start, first pixel in the tile, first source pixel, pixels) for each
    // tile's part of columns [first, end) of a row, whose source starts at `column`.
    template <typename PutSegment>
    void forEachSegment(std::int64_t first, std::int64_t end, std::int32_t column, std::int32_t tileRow,
                        std::size_t rowInTile, bool finishesTiles, PutSegment put);

    ImageContext(Image* image, PixelType pixelType, std::int32_t edgeShift, std::int32_t rowShift,
                 std::int32_t accessMode, std::int32_t hint);

    // The address of the byte that holds pixel (x, y), or null when the write is dropped.
    std::uint8_t* locate(PixelType type, std::int32_t x, std::int32_t y)
    {
        if (type != m_pixelType) {
            return nullptr;
        }
        // Unsigned differences fold the tests against both sides of the cached tile, and
        // against the image's bounds, into one comparison each.
        std::uint32_t dx = static_cast<std::uint32_t>(x) - m_tileX;
        std::uint32_t dy = static_cast<std::uint32_t>(y) - m_tileY;
        if (dx >= m_tileWidth || dy >= m_tileHeight) {
            if (!selectTile(x, y)) {
                return nullptr;
            }
            dx = static_cast<std::uint32_t>(x) - m_tileX;
            dy = static_cast<std::uint32_t>(y) - m_tileY;
        }
        return m_tile + (dy << m_rowShift) + byteOffset(type, dx);
    }

    static std::uint32_t byteOffset(PixelType type, std::uint32_t dx)
    {
        switch (type) {
        case PixelType::Bits1: return dx >> 3;
        case PixelType::Bits8: return dx;
        case PixelType::Bits32: return dx << 2;
        }
        return 0;
    }

    // Makes the tile holding (x, y) the remembered one, allocating it on first use. False
    // when (x, y) lies outside the image, the image is gone or memory runs out.
    bool selectTile(std::int32_t x, std::int32_t y);
    // Forgets the remembered tile (the image freed its tiles).
    void forgetTile();
    // The image is being destroyed: every later write is dropped.
    void detach();

    void putBitRun(std::uint8_t* tileRow, std::uint32_t firstBit, const std::uint8_t* source,
                   std::uint32_t sourceBit, std::uint32_t count);

    Image* m_image;
    PixelType m_pixelType;
    std::int32_t m_edgeShift;
    std::int32_t m_rowShift;
    std::int32_t m_accessMode;
    std::int32_t m_hint;
    // The remembered tile: its first pixel in image coordinates, the part of it that lies
    // inside the image (0 x 0 when none is remembered) and its memory.
    std::uint32_t m_tileX = 0;
    std::uint32_t m_tileY = 0;
    std::uint32_t m_tileWidth = 0;
    std::uint32_t m_tileHeight = 0;
    std::uint8_t* m_tile = nullptr;
    // The row putRow wrote last, and the row it wrote before that one.
    std::int32_t m_currentRow = -2;
    std::int32_t m_previousRow = -2;
};

}  // namespace Imaging
