#include "platform/imaging/row_provider.h"

#include <algorithm>
#include <cstring>

#include "platform/imaging/data_buffer.h"
#include "platform/imaging/image.h"

namespace Imaging {

RowProvider::RowProvider(Image* image)
    : m_image(image), m_height(image->size().height), m_rowBytes(image->rowBytes())
{
    prepareBackground();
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

bool RowProvider::nextRow(DataBuffer& buffer)
{
    if (rowsLeft() <= 0) {
        return false;
    }
    const auto rowBytes = static_cast<std::size_t>(m_rowBytes);
    if (buffer.size() < rowBytes && !buffer.setSize(m_rowBytes)) {
        return false;
    }
    if (m_backgroundRowValue != m_image->m_background) {
        prepareBackground();  // the image was cleared to another fill value meanwhile
    }
    const TileStore& tiles = m_image->m_tiles;
    const std::int32_t edgeShift = m_image->m_edgeShift;
    const std::int32_t tileRow = m_nextRow >> edgeShift;
    const std::size_t rowInTile = static_cast<std::size_t>(m_nextRow & ((1 << edgeShift) - 1))
                                  << m_image->m_rowShift;
    const auto tileRowBytes = static_cast<std::size_t>(m_image->tileRowBytes());

    std::uint8_t* out = buffer.data();
    std::int32_t column = 0;
    for (std::size_t done = 0; done < rowBytes; done += tileRowBytes, ++column) {
        const std::uint8_t* tile = tiles.tile(column, tileRow);
        const std::uint8_t* from = tile != nullptr ? tile + rowInTile : m_backgroundRow.data();
        std::memcpy(out + done, from, std::min(tileRowBytes, rowBytes - done));
    }
    ++m_nextRow;
    return true;
}

}  // namespace Imaging
