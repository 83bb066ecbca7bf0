#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/imaging/imaging_api.h"

namespace Imaging {

// A byte buffer that receives rows from a row provider.
class IMAGING_API DataBuffer {
public:
    DataBuffer();
    ~DataBuffer();
    DataBuffer(const DataBuffer&) = delete;
    DataBuffer& operator=(const DataBuffer&) = delete;

    // Makes the buffer hold exactly `bytes` bytes (their contents are not kept). Answers false,
    // leaving the buffer empty, for a negative size or when memory runs out.
    bool setSize(std::int64_t bytes);

    std::uint8_t* data() { return m_data.get(); }
    const std::uint8_t* data() const { return m_data.get(); }
    std::size_t size() const { return m_size; }

private:
    std::unique_ptr<std::uint8_t[]> m_data;
    std::size_t m_size = 0;
};

}  // namespace Imaging
