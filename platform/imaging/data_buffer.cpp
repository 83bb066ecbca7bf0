/*
 * Gives DataBuffer its storage: setSize drops the old bytes first, so every failed call leaves the
 * buffer empty with a size of zero.
 */
#include "platform/imaging/data_buffer.h"

#include <new>

namespace Imaging {

DataBuffer::DataBuffer() = default;
DataBuffer::~DataBuffer() = default;

bool DataBuffer::setSize(std::int64_t bytes)
{
    m_data.reset();
    m_size = 0;
    if (bytes < 0) {
        return false;
    }
    // A zero size allocates nothing: data() stays null and size() stays zero.
    if (bytes == 0) {
        return true;
    }
    m_data.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(bytes)]);
    if (!m_data) {
        return false;
    }
    m_size = static_cast<std::size_t>(bytes);
    return true;
}

}  // namespace Imaging
