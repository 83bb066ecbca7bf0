/*
 * Implements DataModel's check and copy: a model is valid only when bitsOf gives a nonzero count
 * for its pixel type that equals the stored bits per pixel.
 */
#include "platform/imaging/data_model.h"

#include <new>

namespace Imaging {

DataModel::DataModel(std::int32_t dataType, PixelType pixelType, std::int32_t bitsPerPixel)
    : m_dataType(dataType), m_pixelType(pixelType), m_bitsPerPixel(bitsPerPixel)
{
}

DataModel::~DataModel() = default;

bool DataModel::isValid() const
{
    const std::int32_t bits = bitsOf(m_pixelType);
    return bits != 0 && bits == m_bitsPerPixel;
}

std::unique_ptr<DataModel> DataModel::clone() const
{
    // Copies through the protected copy constructor; nothrow new makes a failed allocation return
    // null instead of throwing.
    return std::unique_ptr<DataModel>(new (std::nothrow) DataModel(*this));
}

}  // namespace Imaging
