#pragma once

#include <cstdint>

#include "device/raster_driver.h"
#include "platform/host/ht_draw.h"
#include "platform/host/ht_shoebox.h"
#include "plugin/tests/host_balance.h"

// A device with a small page raster of (width + 1) x (height + 1) pixels in one colour
// system, as establish and begin of picture leave it, for the image callbacks' tests.
// Colour system 0 has a palette whose entry i is (i, i, i) except the few a test sets.
class Image_Device_Test : public Host_Balance {
protected:
    void TearDown() override;

    // Makes the device; every earlier one is deleted.
    RASTER_Driver& make_device(std::int32_t color_system, std::int32_t width, std::int32_t height);
    RASTER_Driver& device() { return *m_device; }
    HT_Renderer_Data* renderer() { return m_device; }
    HT_Plot_Progress& progress() { return *m_progress; }

    // The raster pixel at (column, row): an index, a bit or R, G, B, A from the lowest byte.
    std::uint32_t pixel(std::int32_t column, std::int32_t row) const;
    // Sets every pixel of the raster to a value, so that what a drawing leaves out shows.
    void fill_raster(std::uint32_t value);

private:
    RASTER_Driver* m_device = nullptr;
    HT_Plot_Progress* m_progress = nullptr;
};
