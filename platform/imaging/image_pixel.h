#pragma once

#include <cstdint>

#include "platform/imaging/pixel_type.h"

namespace Imaging {

// One pixel value of a given pixel type, as used for an image's zero pixel and fill value.
// Values are cut to the type: a 1-bit pixel is 1 for any non-zero value, an 8-bit one keeps
// the low byte.
class ImagePixel {
public:
    explicit ImagePixel(PixelType type) : m_type(type) {}

    PixelType pixelType() const { return m_type; }
    std::uint32_t value() const { return m_value; }

    void setToZero() { m_value = 0; }
    void setValue(std::uint32_t value)
    {
        m_value = m_type == PixelType::Bits1 ? (value != 0 ? 1u : 0u) : value & maxValueOf(m_type);
    }

private:
    PixelType m_type;
    std::uint32_t m_value = 0;
};

}  // namespace Imaging
