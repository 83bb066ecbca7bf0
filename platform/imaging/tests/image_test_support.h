/*
 * Builds images with the driver's tile size value and reads them back row by row through a row
 * provider, so that tests can compare whole rows byte for byte.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/imaging/data_buffer.h"
#include "platform/imaging/data_model.h"
#include "platform/imaging/image.h"
#include "platform/imaging/image_context.h"
#include "platform/imaging/image_pixel.h"
#include "platform/imaging/row_provider.h"

namespace imaging_test {

constexpr std::int32_t kTileSizeValue = 5;  // what the driver asks for

inline std::int32_t bitsFor(Imaging::PixelType type)
{
    return Imaging::bitsOf(type);
}

inline std::unique_ptr<Imaging::Image> makeImage(Imaging::PixelType type, std::int32_t width, std::int32_t height,
                                                 std::uint32_t zeroValue = 0)
{
    // The model uses data type code 3 and as many bits as the pixel type.
    const Imaging::DataModel model(3, type, bitsFor(type));
    Imaging::ImagePixel zero(type);
    // setValue cuts the zero value to the pixel type, so any non-zero value gives 1 for Bits1.
    zero.setValue(zeroValue);
    return Imaging::Image::create(Imaging::Size{width, height}, model, zero, kTileSizeValue);
}

// Every row of the image as its row provider delivers them.
inline std::vector<std::vector<std::uint8_t>> readAllRows(Imaging::Image& image)
{
    std::vector<std::vector<std::uint8_t>> rows;
    auto provider = image.createRowProvider();
    Imaging::DataBuffer buffer;
    // Reading stops at the first failed row, or at once when no provider could be made; each row
    // keeps only rowBytes bytes of the buffer, which may be larger.
    while (provider && provider->rowsLeft() > 0 && provider->nextRow(buffer)) {
        rows.emplace_back(buffer.data(), buffer.data() + provider->rowBytes());
    }
    return rows;
}

inline std::uint32_t wordAt(const std::vector<std::uint8_t>& row, std::size_t pixel)
{
    std::uint32_t word;
    // memcpy reads the word whatever the alignment of the row's data, in machine byte order.
    std::memcpy(&word, row.data() + pixel * 4, sizeof word);
    return word;
}

}  // namespace imaging_test
