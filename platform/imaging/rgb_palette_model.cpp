/*
 * Keeps a copy of up to 256 palette colours for an 8-bit indexed data model and answers them by
 * index, cloning itself as a DataModel.
 */
#include "platform/imaging/rgb_palette_model.h"

#include <algorithm>
#include <new>

namespace Imaging {

namespace {
// Palette indices are unsigned integers; the driver names its own images with the same code.
constexpr std::int32_t kIndexDataType = 3;
}  // namespace

RgbPaletteModel::RgbPaletteModel(std::int32_t entryCount, const RgbColor* colors)
    : DataModel(kIndexDataType, PixelType::Bits8, 8)
{
    // Rejected input leaves m_entryCount at 0, so isValid answers false and every entry() gives
    // the all-zero colour.
    if (colors == nullptr || entryCount < 1 || entryCount > kMaxEntries) {
        return;
    }
    m_entryCount = entryCount;
    std::copy_n(colors, entryCount, m_entries.begin());
}

RgbPaletteModel::~RgbPaletteModel() = default;

RgbColor RgbPaletteModel::entry(std::int32_t index) const
{
    if (index < 0 || index >= m_entryCount) {
        return RgbColor{};
    }
    return m_entries[static_cast<std::size_t>(index)];
}

bool RgbPaletteModel::isValid() const
{
    return m_entryCount > 0 && DataModel::isValid();
}

std::unique_ptr<DataModel> RgbPaletteModel::clone() const
{
    // The nothrow allocation gives a null pointer when memory runs out, so a caller may get an
    // empty clone.
    return std::unique_ptr<DataModel>(new (std::nothrow) RgbPaletteModel(*this));
}

}  // namespace Imaging
