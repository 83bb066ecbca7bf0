/*
 * Builds a RASTER_Driver directly, without configure or establish, by writing its fields the way
 * establish and begin of picture would leave them. Tests can then read, fill and draw on its page
 * raster. make_device may be called more than once in a test: it deletes the previous device but
 * keeps a single progress object across devices, and TearDown deletes both before the host balance
 * check. pixel, pixels_set and fill_raster work on whichever raster kind the colour system chose.
 */
#include "device/tests/draw_device_fixture.h"

#include <algorithm>

#include "device/draw_callbacks.h"
#include "platform/imaging/image.h"
#include "platform/imaging/rgb_color.h"

void Draw_Device_Test::TearDown()
{
    delete m_device;
    m_device = nullptr;
    delete m_progress;
    m_progress = nullptr;
    Host_Balance::TearDown();
}

RASTER_Driver& Draw_Device_Test::make_device(const Setup& setup)
{
    // The progress object is created only once and then reused, so what a test sets on it survives
    // a remade device.
    delete m_device;
    if (m_progress == nullptr) {
        m_progress = new HT_Plot_Progress;
    }
    m_device = new RASTER_Driver;
    RASTER_Driver& d = *m_device;
    d.m_color_system = setup.color_system;
    d.m_dpi = setup.dpi;
    d.m_raster_width = setup.width;
    d.m_raster_height = setup.height;
    d.m_progress = m_progress;
    // A light background gives RGBA (255, 255, 255, 255) and a dark one gives (0, 0, 0, 255).
    const std::uint8_t shade = setup.light_background ? 255 : 0;
    const std::uint8_t background[4] = {shade, shade, shade, 255};
    std::copy(std::begin(background), std::end(background), d.m_background_rgb);
    // The three compare substitution indices, from COMPARE_INDEX_1 on, are marked as having no
    // match with -1.
    for (int k = 0; k < 3; ++k) {
        d.m_substitution_index[RASTER_Driver::COMPARE_INDEX_1 + k] = -1;
    }

    HT_Renderer_Options& working = d.working_renderer_options();
    working.set_color_system(setup.color_system);
    working.set_window_size(HT_Int_XY{setup.width, setup.height});
    working.set_bitonal_format(setup.light_background ? 3 : 1);
    // The dot drawer is chosen by resolution: 720 dpi is above 400 and takes the over-400 variant,
    // while the default 360 takes the plain one.
    d.set_action(ACTION_DRAW_DCI_DOT,
                 setup.dpi > 400 ? &raster_plotter_draw_over400dpi_dci_dot : &raster_plotter_draw_dci_dot);

    // Every raster is one pixel wider and taller than the window, so the default 20 x 10 gives 21
    // x 11 pixels. Colour system 0 takes the 8-bit indexed raster, 1 kinds 3, 3, 3 with the 32-bit
    // image action, 2 kinds 0, 0, 3 with the bitonal action, and any other value a raster of kind
    // 3 with no image action installed.
    switch (setup.color_system) {
    case 0: {
        // The same grey ramp, with entry i equal to (i, i, i, 255), goes into the device palette
        // and into the packed palette that the indexed raster is created with.
        Imaging::RgbColor packed[256];
        for (int i = 0; i < 256; ++i) {
            const auto v = static_cast<std::uint8_t>(i);
            d.m_palette.set_entry(i, HT_RGBA{v, v, v, 255});
            packed[i] = Imaging::RgbColor{v, v, v, 255};
        }
        d.m_raster.create_indexed(setup.width + 1, setup.height + 1, packed);
        d.set_action(ACTION_DRAW_INDEX8_IMAGE, &raster_plotter_draw_index8_image);
        break;
    }
    case 1:
        d.m_raster.create(setup.width + 1, setup.height + 1, 3, 3, 3);
        d.set_action(ACTION_DRAW_RGB32_IMAGE, &raster_plotter_draw_rgb32_image);
        break;
    case 2:
        d.m_raster.create(setup.width + 1, setup.height + 1, 0, 0, 3);
        d.set_action(ACTION_DRAW_BITONAL_IMAGE, &raster_plotter_draw_bitonal_image);
        break;
    default:
        d.m_raster.create(setup.width + 1, setup.height + 1, 3, 3, 3);
        break;
    }
    return d;
}

std::uint32_t Draw_Device_Test::pixel(std::int64_t column, std::int64_t row) const
{
    // The coordinates are narrowed to 32 bits, so callers may pass 64-bit positions that fit.
    return m_device->m_raster.image()->pixelAt(static_cast<std::int32_t>(column), static_cast<std::int32_t>(row));
}

std::int32_t Draw_Device_Test::pixels_set() const
{
    const Imaging::Image* image = m_device->m_raster.image();
    std::int32_t set = 0;
    for (std::int32_t y = 0; y < image->size().height; ++y) {
        for (std::int32_t x = 0; x < image->size().width; ++x) {
            // Counts non-zero pixel values; on a 32-bit raster even opaque black counts, because
            // its alpha byte is set.
            set += image->pixelAt(x, y) != 0;
        }
    }
    return set;
}

void Draw_Device_Test::draw_dot(const HT_Rendition& rendition, HT_DCI_Point point, const std::uint32_t* color)
{
    const HT_Action dot = m_device->action(ACTION_DRAW_DCI_DOT);
    // Calls the installed dot action through the HT_Draw_DCI_Dot_Action signature with the
    // action's own object, passing the colour pointer on unchanged, null included.
    reinterpret_cast<HT_Draw_DCI_Dot_Action>(dot.function)(dot.object, &rendition, &point, color);
}

void Draw_Device_Test::fill_raster(std::uint32_t value)
{
    Raster_Buffer& raster = m_device->m_raster;
    for (std::int32_t y = 0; y < raster.height(); ++y)
        for (std::int32_t x = 0; x < raster.width(); ++x) {
            // The write is chosen by colour system: the low byte for 0, the whole value for 1, and
            // a 1-bit write for any other system, including the default raster kind.
            if (m_device->m_color_system == 0)
                raster.put8(x, y, static_cast<std::uint8_t>(value));
            else if (m_device->m_color_system == 1)
                raster.put32(x, y, value);
            else
                raster.put1(x, y, static_cast<std::int32_t>(value));
        }
}
