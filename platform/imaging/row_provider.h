#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/imaging/imaging_api.h"

namespace Imaging {

class DataBuffer;
class Image;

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

private:
    friend class Image;

    // The widest tile row there is: 128 pixels of 32 bits.
    static constexpr std::size_t kMaxTileRowBytes = 512;

    explicit RowProvider(Image* image);
    void detach();
    void prepareBackground();

    Image* m_image;
    std::int32_t m_nextRow = 0;
    std::int32_t m_height = 0;
    std::int32_t m_rowBytes = 0;
    // One tile row of background pixels, and the background value it was made for.
    std::array<std::uint8_t, kMaxTileRowBytes> m_backgroundRow{};
    std::uint32_t m_backgroundRowValue = 0;
};

}  // namespace Imaging
