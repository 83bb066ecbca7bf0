#pragma once

#include <cstdint>

namespace Imaging {

// Width and height of an image in pixels.
struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

}  // namespace Imaging
