#pragma once

// The host's calls of a device's renderer actions. Each call looks the action up in the
// device's action table: a disabled action is skipped; an enabled action with a callback
// calls it with the object it was installed for; an enabled action without a callback is
// drawn by the host's standard drawing where the host has one (polytriangles, bitonal
// images, shared images) and skipped where it has none (dots, index and colour rows, clear).

#include <cstdint>

#include "platform/host/ht_draw.h"

class Device_Actions {
public:
    explicit Device_Actions(HT_Renderer_Data& device) : m_device(device) {}

    void clear_drawing_buffer();
    void dot(const HT_Rendition& rendition, const HT_DCI_Point& point);
    void polytriangle(const HT_Rendition& rendition, std::int32_t count, const HT_DCI_Point* points);
    void index8_image(const HT_Rendition& rendition, const HT_DCI_Point& first, const HT_DCI_Point& second,
                      std::int32_t row_bytes, const std::uint8_t* rows);
    void rgb32_image(const HT_Rendition& rendition, const HT_DCI_Point& first, const HT_DCI_Point& second,
                     std::int32_t row_bytes, const std::uint32_t* rows);
    void bitonal_image(const HT_Rendition& rendition, const HT_DCI_Point& first, const HT_DCI_Point& second,
                       std::int32_t row_bytes, const std::uint8_t* rows, const HT_Bitonal_Format& format);
    void dci_image(const HT_Rendition& rendition, const HT_DCI_Point& point, const HT_Shared_Image& image);

    HT_Renderer_Data& device() const { return m_device; }

private:
    HT_Renderer_Data& m_device;
};
