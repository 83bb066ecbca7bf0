// The host's standard drawing of a shared image: the picture goes to the device as a whole,
// through the image action the device has installed for its colour system (32-bit colour
// rows, 8-bit palette-index rows or 1-bit rows, in this order of preference).

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/host/ht_draw.h"
#include "platform/host/ht_shared_image.h"

namespace {

// The host colour word of a pixel: B in bits 0..7, G 8..15, R 16..23, alpha 24..31.
std::uint32_t host_color(HT_RGBA p)
{
    return std::uint32_t{p.b} | std::uint32_t{p.g} << 8 | std::uint32_t{p.r} << 16 | std::uint32_t{p.a} << 24;
}

bool is_dark(HT_RGBA p)
{
    return p.a != 0 && (p.r * 30 + p.g * 59 + p.b * 11) < 128 * 100;
}

std::uint8_t nearest_palette_index(const HT_Palette& palette, HT_RGBA p)
{
    int best = 0;
    int best_distance = std::numeric_limits<int>::max();
    for (int i = 0; i < HT_Palette::entry_count; ++i) {
        const HT_RGBA e = palette.entry(i);
        const int dr = p.r - e.r, dg = p.g - e.g, db = p.b - e.b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    return static_cast<std::uint8_t>(best);
}

template <class Action>
Action installed(const HT_Renderer_Data* device, std::int32_t number)
{
    const HT_Action action = device->action(number);
    return action.enabled && action.function ? reinterpret_cast<Action>(action.function) : nullptr;
}

}  // namespace

void HD_Standard_Draw_DCI_Image(HT_Renderer_Data* device, const HT_Rendition* rendition, const HT_DCI_Point* point,
                                const HT_Shared_Image* image)
{
    if (device == nullptr || point == nullptr || image == nullptr || image->width() <= 0 || image->height() <= 0) {
        return;
    }
    const std::int32_t w = image->width();
    const std::int32_t h = image->height();
    const HT_DCI_Point first = *point;
    const HT_DCI_Point second{point->x + w - 1, point->y - h + 1, point->z};
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);

    if (auto draw = installed<HT_Draw_RGB32_Image_Action>(device, ACTION_DRAW_RGB32_IMAGE)) {
        std::vector<std::uint32_t> rows(count);
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x)
                rows[static_cast<std::size_t>(y) * w + x] = host_color(image->pixel(x, y));
        draw(device, rendition, &first, &second, w * 4, rows.data());
    } else if (auto draw8 = installed<HT_Draw_Index8_Image_Action>(device, ACTION_DRAW_INDEX8_IMAGE)) {
        const HT_Palette& palette = device->renderer_options().palette();
        std::vector<std::uint8_t> rows(count);
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x)
                rows[static_cast<std::size_t>(y) * w + x] = nearest_palette_index(palette, image->pixel(x, y));
        draw8(device, rendition, &first, &second, w, rows.data());
    } else if (auto draw1 = installed<HT_Draw_Bitonal_Image_Action>(device, ACTION_DRAW_BITONAL_IMAGE)) {
        const std::int32_t row_bytes = (w + 7) / 8;
        std::vector<std::uint8_t> rows(static_cast<std::size_t>(row_bytes) * h);
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x)
                if (is_dark(image->pixel(x, y)))
                    rows[static_cast<std::size_t>(y) * row_bytes + x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
        const HT_Bitonal_Format format = device->current_renderer_options().bitonal_format();
        draw1(device, rendition, &first, &second, row_bytes, rows.data(), &format);
    }
}
