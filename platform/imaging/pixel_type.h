#pragma once

#include <cstdint>

namespace Imaging {

// The bits-per-pixel value of a data model: which of the three pixel widths an image holds.
enum class PixelType : std::int32_t {
    Bits1 = 0,   // packed, most significant bit first within each byte
    Bits8 = 1,   // one byte: a value or a palette index
    Bits32 = 3,  // one 32-bit word in the machine's byte order
};

// The number of bits a pixel of the type occupies, or 0 for a value that names no type.
constexpr std::int32_t bitsOf(PixelType type)
{
    switch (type) {
    case PixelType::Bits1: return 1;
    case PixelType::Bits8: return 8;
    case PixelType::Bits32: return 32;
    }
    return 0;
}

// The largest pixel value the type can hold.
constexpr std::uint32_t maxValueOf(PixelType type)
{
    switch (type) {
    case PixelType::Bits1: return 1u;
    case PixelType::Bits8: return 0xFFu;
    case PixelType::Bits32: return 0xFFFFFFFFu;
    }
    return 0u;
}

}  // namespace Imaging
