#pragma once

// Images of a drawing drawn the way the host draws them on a device: resampled (nearest
// pixel) to the device resolution and handed over as rows in the device's own pixel form
// (palette indices, 32-bit host colours or packed bits, by colour system), or as a shared
// image whose rows the device requests itself.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "host/device_actions.h"
#include "host/drawing.h"
#include "host/page_transform.h"

class HT_Palette;

// A drawing the device cannot be given as it stands (an image too large for a shared image
// at the device's resolution).
class Render_Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Device pixels an image covers: columns left .. left + width - 1 and rows (y up)
// bottom .. bottom + height - 1.
struct Image_Placement {
    std::int32_t left = 0;
    std::int32_t bottom = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Shared images are made of the visible device pixels; more than this is refused.
inline constexpr std::int64_t SHARED_IMAGE_MAX_PIXELS = std::int64_t{1} << 26;
// Row images are handed over in bands of about this many bytes.
inline constexpr std::int64_t IMAGE_BAND_BYTES = 1 << 18;

struct Image_Device {
    std::int32_t color_system = 1;
    const HT_Palette* palette = nullptr;   // for colour system 0
    HT_Bitonal_Format bitonal_format{1};    // for colour system 2
    std::int32_t window_width = 0;
    std::int32_t window_height = 0;
};

class Image_Renderer {
public:
    Image_Renderer(Device_Actions& actions, const Image_Device& device, std::function<bool()> interrupted)
        : m_actions(actions), m_device(device), m_interrupted(std::move(interrupted)) {}

    // Draws the image over the placement. `clip` is the group's clip outline in dots (empty:
    // not clipped); row images are cut to it by the host, shared images by the device through
    // the rendition's clip region. An image still being decoded is drawn as its rows come, and
    // unless the drawing was interrupted its decoding has ended when this returns, whether or
    // not any of it was visible. Throws Render_Error, and Png_Error (host/png_file.h) for an
    // image whose rows cannot be decoded.
    void draw(const Drawing_Image& image, const Image_Placement& placement, const HT_Rendition& rendition,
              const std::vector<Dot_Point>& clip);

private:
    struct Visible {
        std::int32_t left, right, bottom, top;  // inclusive, inside the window
    };

    // Answers false when interrupted.
    bool draw_rows(const Rgba_Image& image, const Image_Placement& placement, const Visible& visible,
                   const HT_Rendition& rendition, const std::vector<Dot_Point>& clip);
    void draw_shared(const Rgba_Image& image, const Image_Placement& placement, const Visible& visible,
                     const HT_Rendition& rendition);
    void send_rows(const HT_Rendition& rendition, std::int32_t left, std::int32_t right, std::int32_t top,
                   std::int32_t bottom, std::int32_t row_bytes, const std::uint32_t* rows);

    Device_Actions& m_actions;
    Image_Device m_device;
    std::function<bool()> m_interrupted;
};
