#pragma once

#include <cstdint>

#include "device/tests/draw_device_fixture.h"

// The small-raster device of the drawing tests, made by colour system and size, with a white
// background, for the image callbacks' tests.
class Image_Device_Test : public Draw_Device_Test {
protected:
    RASTER_Driver& make_device(std::int32_t color_system, std::int32_t width, std::int32_t height)
    {
        return Draw_Device_Test::make_device({.color_system = color_system, .width = width, .height = height});
    }
};
