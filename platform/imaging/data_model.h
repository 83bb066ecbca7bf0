#pragma once

#include <cstdint>
#include <memory>

#include "platform/imaging/imaging_api.h"
#include "platform/imaging/pixel_type.h"

namespace Imaging {

// Describes the pixels of an image: the host's data type code (carried along, not
// interpreted here), the pixel type and the bits per pixel that go with it. An image keeps
// its own copy of the model it was created with.
class IMAGING_API DataModel {
public:
    DataModel(std::int32_t dataType, PixelType pixelType, std::int32_t bitsPerPixel);
    virtual ~DataModel();

    std::int32_t dataType() const { return m_dataType; }
    PixelType pixelType() const { return m_pixelType; }
    std::int32_t bitsPerPixel() const { return m_bitsPerPixel; }

    // A model is usable when its pixel type is one of the three and the bits per pixel
    // agree with it; an image is never made from a model that is not.
    virtual bool isValid() const;

    // A copy of the same dynamic type, or null when memory runs out.
    virtual std::unique_ptr<DataModel> clone() const;

protected:
    DataModel(const DataModel&) = default;
    DataModel& operator=(const DataModel&) = delete;

private:
    std::int32_t m_dataType;
    PixelType m_pixelType;
    std::int32_t m_bitsPerPixel;
};

}  // namespace Imaging
