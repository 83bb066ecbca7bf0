/*
 * Creates and writes the page raster. Each creator releases the old image, builds a temporary data
 * model and passes it to create_image, which makes a zero-filled tiled image and then its write
 * access. Every pixel and row writer goes through that access and does nothing when creation
 * failed, so a failed raster silently drops its pixels. Width and height are set only once a data
 * model exists.
 */
#include "device/raster_buffer.h"

#include <new>

#include "platform/imaging/image_pixel.h"
#include "platform/imaging/rgb_palette_model.h"

namespace {

// The host's tile size value for page rasters, and the access the draw callbacks need.
constexpr std::int32_t RASTER_TILE_SIZE_VALUE = 5;
constexpr std::int32_t RASTER_ACCESS_MODE = 1;
constexpr std::int32_t RASTER_ACCESS_HINT = 4;

}  // namespace

Raster_Buffer::Raster_Buffer() = default;

Raster_Buffer::~Raster_Buffer()
{
    release();
}

void Raster_Buffer::release()
{
    // The access is reset before the image it was created from.
    m_image_access.reset();
    m_data_model.reset();
    m_image.reset();
}

void Raster_Buffer::create_indexed(std::int32_t width, std::int32_t height, const Imaging::RgbColor* colors)
{
    release();
    // With no model or an invalid one the raster is left without an image, and width and height
    // keep their previous values.
    m_data_model.reset(new (std::nothrow) Imaging::RgbPaletteModel(256, colors));
    if (!m_data_model || !m_data_model->isValid()) {
        m_data_model.reset();
        return;
    }
    create_image(width, height);
}

void Raster_Buffer::create(std::int32_t width, std::int32_t height, std::int32_t kind, std::int32_t /*second_kind*/,
                           std::int32_t data_type)
{
    release();
    Imaging::PixelType type;
    std::int32_t bits;
    switch (kind) {
    case KIND_1_BIT:
        type = Imaging::PixelType::Bits1;
        bits = 1;
        break;
    case KIND_8_BIT:
        type = Imaging::PixelType::Bits8;
        bits = 8;
        break;
    case KIND_32_BIT:
        type = Imaging::PixelType::Bits32;
        bits = 32;
        break;
    // Any other kind, 2 included, leaves the raster without an image.
    default:
        return;
    }
    m_data_model.reset(new (std::nothrow) Imaging::DataModel(data_type, type, bits));
    if (!m_data_model) {
        return;
    }
    create_image(width, height);
}

// The steps both creations share once the data model exists: the image with tiles of the
// host's size, every pixel at the zero pixel, then the write access.
void Raster_Buffer::create_image(std::int32_t width, std::int32_t height)
{
    m_width = width;
    m_height = height;
    // The zero pixel in the model's own type serves as both the initial value and the fill value.
    Imaging::ImagePixel zero(m_data_model->pixelType());
    zero.setToZero();
    m_image = Imaging::Image::create(Imaging::Size{width, height}, *m_data_model, zero, RASTER_TILE_SIZE_VALUE);
    if (m_image) {
        m_image->setFillValue(zero);
        m_image->clear();
    }
    m_data_model.reset();  // the image keeps its own copy
    if (m_image) {
        m_image_access = m_image->createContext(RASTER_ACCESS_MODE, RASTER_ACCESS_HINT);
    }
}

void Raster_Buffer::put8_row(std::int32_t x, std::int32_t y, std::int32_t count, const std::uint8_t* values)
{
    if (image_holds(Imaging::PixelType::Bits8) && m_image_access) {
        m_image_access->putRow(y, x, count, values);
    }
}

void Raster_Buffer::put32_row(std::int32_t x, std::int32_t y, std::int32_t count, const std::uint32_t* values)
{
    if (image_holds(Imaging::PixelType::Bits32) && m_image_access) {
        m_image_access->putRow(y, x, count, values);
    }
}

void Raster_Buffer::put_row(std::int32_t x, std::int32_t y, std::int32_t count, const void* data)
{
    // Unlike the typed row writers, this checks no pixel type, so the caller must match the
    // image's row layout.
    if (m_image_access) {
        m_image_access->putRow(y, x, count, data);
    }
}
