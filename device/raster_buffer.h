#pragma once

#include <cstdint>
#include <memory>

#include "platform/imaging/data_model.h"
#include "platform/imaging/image.h"
#include "platform/imaging/image_context.h"
#include "platform/imaging/rgb_color.h"

// The page raster of one picture: an image of the host's imaging library in 1-bit, 8-bit,
// 8-bit indexed or 32-bit form, and the image access through which the draw callbacks set
// its pixels. The output side reads the rows back from the image itself.
//
// The pixel operations do no clipping of their own: the callers keep x within 0 .. width - 1
// and y within 0 .. height - 1. The image access drops what falls outside, and a raster
// without an image ignores them.
class Raster_Buffer {
public:
    // Pixel kinds that create() takes.
    static constexpr std::int32_t KIND_1_BIT = 0;
    static constexpr std::int32_t KIND_8_BIT = 1;
    static constexpr std::int32_t KIND_32_BIT = 3;

    Raster_Buffer();
    virtual ~Raster_Buffer();
    Raster_Buffer(const Raster_Buffer&) = delete;
    Raster_Buffer& operator=(const Raster_Buffer&) = delete;

    // Replaces the image by an 8-bit image with a palette of 256 colours.
    void create_indexed(std::int32_t width, std::int32_t height, const Imaging::RgbColor* colors);
    // Replaces the image by a 1-bit, 8-bit or 32-bit image; the second kind is not used.
    void create(std::int32_t width, std::int32_t height, std::int32_t kind, std::int32_t second_kind,
                std::int32_t data_type);
    // Deletes the image access and the image; width and height stay.
    void release();

    void put1(std::int32_t x, std::int32_t y, std::int32_t bit)
    {
        if (m_image_access) {
            m_image_access->put1(x, y, bit);
        }
    }
    void put8(std::int32_t x, std::int32_t y, std::uint8_t value)
    {
        if (m_image_access) {
            m_image_access->put8(x, y, value);
        }
    }
    void put32(std::int32_t x, std::int32_t y, std::uint32_t value)
    {
        if (m_image_access) {
            m_image_access->put32(x, y, value);
        }
    }
    // The pixels x .. x + count - 1 of row y, one byte each (8-bit images only).
    void put8_row(std::int32_t x, std::int32_t y, std::int32_t count, const std::uint8_t* values);
    // The pixels x .. x + count - 1 of row y, one word each (32-bit images only).
    void put32_row(std::int32_t x, std::int32_t y, std::int32_t count, const std::uint32_t* values);
    // count pixels of row y from column x, in the image's own row layout (packed bits
    // for a 1-bit image).
    void put_row(std::int32_t x, std::int32_t y, std::int32_t count, const void* data);

    std::int32_t width() const { return m_width; }
    std::int32_t height() const { return m_height; }
    Imaging::Image* image() const { return m_image.get(); }
    Imaging::ImageContext* image_access() const { return m_image_access.get(); }
    // True for a 1-bit raster, the only one packed rows of bits can be written to.
    bool holds_1_bit_pixels() const { return image_holds(Imaging::PixelType::Bits1); }

private:
    void create_image(std::int32_t width, std::int32_t height);
    bool image_holds(Imaging::PixelType type) const
    {
        return m_image && m_image->pixelType() == type;
    }

    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    // Set only while an image is being created.
    std::unique_ptr<Imaging::DataModel> m_data_model;
    std::unique_ptr<Imaging::Image> m_image;
    std::unique_ptr<Imaging::ImageContext> m_image_access;
};
