// The host's standard drawing of 1-bit image rows for a device whose bitonal format
// differs from the rows': the part of the image inside the device's window is converted
// to the device's format and handed to the device's own bitonal image action; a device
// without one gets the image's foreground dot by dot through its dot action.
//
// Source layout: row k (from the top, the row of the larger y) starts k x row_bytes after
// `rows`; its first, most significant bit is the column of the smaller x. In format 3 the
// polarity is inverted: a clear bit is foreground.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/host/ht_draw.h"
#include "platform/host/ht_span_painter.h"

namespace {

bool is_installed(const HT_Action& action) { return action.enabled != 0 && action.function != nullptr; }

bool is_inverted(const HT_Bitonal_Format& format) { return format.format == 3; }

// The image's rectangle and the part of it inside the window.
struct Image_Area {
    std::int64_t left, bottom, right, top;                  // the whole image
    std::int64_t seen_left, seen_bottom, seen_right, seen_top;  // inside the window

    bool is_visible() const { return seen_left <= seen_right && seen_bottom <= seen_top; }
    std::int64_t seen_width() const { return seen_right - seen_left + 1; }
    std::int64_t seen_height() const { return seen_top - seen_bottom + 1; }
};

Image_Area image_area(const HT_DCI_Point& first, const HT_DCI_Point& second, const ht_fill::Window& window)
{
    Image_Area area{};
    area.left = std::min(first.x, second.x);
    area.right = std::max(first.x, second.x);
    area.bottom = std::min(first.y, second.y);
    area.top = std::max(first.y, second.y);
    area.seen_left = std::max(area.left, window.left);
    area.seen_right = std::min(area.right, window.right);
    area.seen_bottom = std::max(area.bottom, window.bottom);
    area.seen_top = std::min(area.top, window.top);
    return area;
}

bool source_bit(const std::uint8_t* row, std::int64_t column)
{
    return ((row[column >> 3] >> (7 - (column & 7))) & 1) != 0;
}

const std::uint8_t* source_row(const std::uint8_t* rows, std::int32_t row_bytes, std::int64_t k)
{
    return rows + k * row_bytes;
}

void draw_converted_rows(const HT_Action& action, const HT_Rendition* rendition, const Image_Area& area,
                         std::int32_t row_bytes, const std::uint8_t* rows, bool invert,
                         const HT_Bitonal_Format& device_format)
{
    const std::int64_t width = area.seen_width();
    const std::int64_t height = area.seen_height();
    const std::int64_t out_row_bytes = (width + 7) / 8;
    std::vector<std::uint8_t> converted(static_cast<std::size_t>(out_row_bytes * height), 0);
    for (std::int64_t j = 0; j < height; ++j) {
        const std::uint8_t* source = source_row(rows, row_bytes, area.top - (area.seen_top - j));
        std::uint8_t* target = converted.data() + j * out_row_bytes;
        for (std::int64_t i = 0; i < width; ++i) {
            if (source_bit(source, area.seen_left - area.left + i) != invert) {
                target[i >> 3] = static_cast<std::uint8_t>(target[i >> 3] | (0x80u >> (i & 7)));
            }
        }
    }
    const HT_DCI_Point first{static_cast<std::int32_t>(area.seen_left), static_cast<std::int32_t>(area.seen_top), 0};
    const HT_DCI_Point second{static_cast<std::int32_t>(area.seen_right), static_cast<std::int32_t>(area.seen_bottom),
                              0};
    reinterpret_cast<HT_Draw_Bitonal_Image_Action>(action.function)(action.object, rendition, &first, &second,
                                                                     static_cast<std::int32_t>(out_row_bytes),
                                                                     converted.data(), &device_format);
}

void draw_foreground_dots(const HT_Action& action, const HT_Rendition* rendition, const Image_Area& area,
                          std::int32_t row_bytes, const std::uint8_t* rows, bool inverted)
{
    const auto draw = reinterpret_cast<HT_Draw_DCI_Dot_Action>(action.function);
    for (std::int64_t y = area.seen_top; y >= area.seen_bottom; --y) {
        const std::uint8_t* source = source_row(rows, row_bytes, area.top - y);
        for (std::int64_t x = area.seen_left; x <= area.seen_right; ++x) {
            if (source_bit(source, x - area.left) != inverted) {
                const HT_DCI_Point point{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), 0};
                draw(action.object, rendition, &point, nullptr);
            }
        }
    }
}

}  // namespace

void HD_Standard_Draw_DCI_Bitonal_Image(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                        const HT_DCI_Point* first, const HT_DCI_Point* second, std::int32_t row_bytes,
                                        const std::uint8_t* rows, const HT_Bitonal_Format* format)
{
    if (device == nullptr || rendition == nullptr || first == nullptr || second == nullptr || rows == nullptr ||
        format == nullptr) {
        return;
    }
    const Image_Area area = image_area(*first, *second, ht_fill::device_window(*device));
    if (!area.is_visible()) {
        return;
    }
    const HT_Bitonal_Format device_format = device->working_renderer_options().bitonal_format();
    const HT_Action image_action = device->action(ACTION_DRAW_BITONAL_IMAGE);
    if (is_installed(image_action)) {
        draw_converted_rows(image_action, rendition, area, row_bytes, rows,
                            is_inverted(*format) != is_inverted(device_format), device_format);
        return;
    }
    const HT_Action dot_action = device->action(ACTION_DRAW_DCI_DOT);
    if (is_installed(dot_action)) {
        draw_foreground_dots(dot_action, rendition, area, row_bytes, rows, is_inverted(*format));
    }
}
