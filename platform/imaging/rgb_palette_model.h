#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/imaging/data_model.h"
#include "platform/imaging/imaging_api.h"
#include "platform/imaging/rgb_color.h"

namespace Imaging {

// An 8-bit indexed data model: each pixel is an index into a palette of up to 256 colours.
class IMAGING_API RgbPaletteModel : public DataModel {
public:
    static constexpr std::int32_t kMaxEntries = 256;

    // Copies entryCount colours. A count outside 1..256 or a missing colour array makes a
    // model that is not valid (and holds no colours).
    RgbPaletteModel(std::int32_t entryCount, const RgbColor* colors);
    ~RgbPaletteModel() override;

    std::int32_t entryCount() const { return m_entryCount; }
    // The colour at an index; an index outside the palette answers an all-zero colour.
    RgbColor entry(std::int32_t index) const;

    bool isValid() const override;
    std::unique_ptr<DataModel> clone() const override;

protected:
    RgbPaletteModel(const RgbPaletteModel&) = default;

private:
    std::int32_t m_entryCount = 0;
    std::array<RgbColor, kMaxEntries> m_entries{};
};

}  // namespace Imaging
