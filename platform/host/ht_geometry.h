#pragma once

#include <cstdint>

#include "platform/host/ht_api.h"

// Small value types of the host's device interface. They are plain aggregates so that
// the driver can build them on the stack and pass them by value.

// An integer point or size (x, y).
struct HT_API HT_Int_XY {
    int32_t x = 0;
    int32_t y = 0;

    friend bool operator==(const HT_Int_XY&, const HT_Int_XY&) = default;
};

// An integer triple of red, green and blue (levels, counts or components).
struct HT_API HT_Int_RGB {
    int32_t r = 0;
    int32_t g = 0;
    int32_t b = 0;

    friend bool operator==(const HT_Int_RGB&, const HT_Int_RGB&) = default;
};

// An integer rectangle in device coordinates, both edges inclusive.
struct HT_API HT_Int_Rectangle {
    int32_t left = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t top = 0;

    friend bool operator==(const HT_Int_Rectangle&, const HT_Int_Rectangle&) = default;
};

// A colour of red, green, blue and alpha bytes, the layout of a palette entry.
struct HT_API HT_RGBA {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    friend bool operator==(const HT_RGBA&, const HT_RGBA&) = default;
};
