/*
 * Builds the small-raster device for the image tests from a colour system and a size, always with
 * a white opaque background. It also reads and fills that device's pixels. Unlike the drawing
 * fixture's builder, it sets no dpi, renderer options or actions, and colour systems other than 0,
 * 1 and 2 get no raster. TearDown deletes the device and the shared progress object before the
 * host balance check.
 */
#include "device/tests/image_device_fixture.h"

#include "platform/imaging/image.h"
#include "platform/imaging/rgb_color.h"

void Image_Device_Test::TearDown()
{
    delete m_device;
    m_device = nullptr;
    delete m_progress;
    m_progress = nullptr;
    Host_Balance::TearDown();
}

RASTER_Driver& Image_Device_Test::make_device(std::int32_t color_system, std::int32_t width, std::int32_t height)
{
    // Any earlier device is deleted, while the progress object is created only once and kept for
    // later devices.
    delete m_device;
    if (m_progress == nullptr)
        m_progress = new HT_Plot_Progress;
    m_device = new RASTER_Driver;
    RASTER_Driver& d = *m_device;
    d.m_color_system = color_system;
    d.m_raster_width = width;
    d.m_raster_height = height;
    d.m_progress = m_progress;
    const std::uint8_t background[4] = {255, 255, 255, 255};
    std::copy(std::begin(background), std::end(background), d.m_background_rgb);
    // The three compare substitution indices from COMPARE_INDEX_1 start as -1, meaning no match.
    for (int k = 0; k < 3; ++k)
        d.m_substitution_index[RASTER_Driver::COMPARE_INDEX_1 + k] = -1;
    // Each raster is (width + 1) x (height + 1): an indexed raster with a grey ramp palette for 0,
    // kinds 3, 3, 3 for 1, kinds 0, 0, 3 for 2, and nothing for any other value.
    switch (color_system) {
    case 0: {
        Imaging::RgbColor packed[256];
        for (int i = 0; i < 256; ++i) {
            const auto v = static_cast<std::uint8_t>(i);
            d.m_palette.set_entry(i, HT_RGBA{v, v, v, 255});
            packed[i] = Imaging::RgbColor{v, v, v, 255};
        }
        d.m_raster.create_indexed(width + 1, height + 1, packed);
        break;
    }
    case 1: d.m_raster.create(width + 1, height + 1, 3, 3, 3); break;
    case 2: d.m_raster.create(width + 1, height + 1, 0, 0, 3); break;
    default: break;
    }
    return d;
}

std::uint32_t Image_Device_Test::pixel(std::int32_t column, std::int32_t row) const
{
    // Reads through the raster's image, so it needs a colour system for which a raster was made.
    return m_device->m_raster.image()->pixelAt(column, row);
}

void Image_Device_Test::fill_raster(std::uint32_t value)
{
    Raster_Buffer& raster = m_device->m_raster;
    for (std::int32_t y = 0; y < raster.height(); ++y)
        for (std::int32_t x = 0; x < raster.width(); ++x) {
            // The write is chosen by colour system: the low byte for 0, the whole value for 1, and
            // a 1-bit write otherwise.
            if (m_device->m_color_system == 0)
                raster.put8(x, y, static_cast<std::uint8_t>(value));
            else if (m_device->m_color_system == 1)
                raster.put32(x, y, value);
            else
                raster.put1(x, y, static_cast<std::int32_t>(value));
        }
}
