/*
 * Paints fill spans by calling the device's installed actions. The constructor picks a route once
 * from the device's colour system and fills one piece-sized row in each form with the rendition's
 * colour. paint then sends each span in pieces as one-row images, or dot by dot.
 */
#include "platform/host/ht_span_painter.h"

#include <algorithm>

namespace ht_fill {

namespace {

bool is_installed(const HT_Action& action) { return action.enabled != 0 && action.function != nullptr; }

std::int32_t image_action_for(std::int32_t color_system)
{
    switch (color_system) {
    case 0: return ACTION_DRAW_INDEX8_IMAGE;
    case 1: return ACTION_DRAW_RGB32_IMAGE;
    case 2: return ACTION_DRAW_BITONAL_IMAGE;
    default: return -1;
    }
}

}  // namespace

Window device_window(const HT_Renderer_Data& device)
{
    const HT_Renderer_Options& options = device.working_renderer_options();
    const HT_Int_XY origin = options.window_origin();
    const HT_Int_XY size = options.window_size();
    // The ends are summed in 64 bits, so an origin plus a size past the 32-bit range does not
    // wrap.
    return Window{origin.x, origin.y, std::int64_t{origin.x} + size.x, std::int64_t{origin.y} + size.y};
}

bool bitonal_bit_for_color(const HT_Bitonal_Format& format, std::uint32_t color)
{
    // Only the low 24 bits count, so the top byte of the colour word never affects whether it is
    // black.
    const bool black = (color & 0x00FFFFFFu) == 0;
    return format.format == 3 ? black : !black;
}

Span_Painter::Span_Painter(HT_Renderer_Data* device, const HT_Rendition* rendition)
    : m_rendition(rendition)
{
    // Without a device or a rendition the route stays NOTHING, so can_paint is false and paint
    // does nothing.
    if (device == nullptr || rendition == nullptr) {
        return;
    }
    const HT_Renderer_Options& options = device->working_renderer_options();
    const std::int32_t color_system = options.color_system();
    m_action = device->action(image_action_for(color_system));
    if (is_installed(m_action)) {
        m_route = color_system == 0 ? Route::INDEX8_ROWS : color_system == 1 ? Route::RGB32_ROWS : Route::BITONAL_ROWS;
    } else {
        m_action = device->action(ACTION_DRAW_DCI_DOT);
        m_route = is_installed(m_action) ? Route::DOTS : Route::NOTHING;
    }
    m_bitonal_format = options.bitonal_format();
    // Every dot of a span has the same colour, so these rows are filled once here and every piece
    // reuses their start.
    m_index_row.fill(static_cast<std::uint8_t>(rendition->palette_index()));
    m_rgb_row.fill(rendition->color());
    m_bit_row.fill(bitonal_bit_for_color(m_bitonal_format, rendition->color()) ? 0xFF : 0x00);
}

void Span_Painter::paint(const Span& span)
{
    if (m_route == Route::DOTS) {
        const auto draw = reinterpret_cast<HT_Draw_DCI_Dot_Action>(m_action.function);
        for (std::int64_t x = span.left; x <= span.right; ++x) {
            const HT_DCI_Point point{static_cast<std::int32_t>(x), span.y, 0};
            draw(m_action.object, m_rendition, &point, nullptr);
        }
        return;
    }
    if (m_route == Route::NOTHING) {
        return;
    }
    // A span 0..2500 goes out as pieces 0..1023, 1024..2047 and 2048..2500 (453 dots). left is
    // 64-bit so the step cannot overflow near the 32-bit limit.
    for (std::int64_t left = span.left; left <= span.right; left += SPAN_PIECE) {
        const std::int64_t count = std::min<std::int64_t>(SPAN_PIECE, std::int64_t{span.right} - left + 1);
        paint_piece(span.y, static_cast<std::int32_t>(left), static_cast<std::int32_t>(count));
    }
}

void Span_Painter::paint_piece(std::int32_t y, std::int32_t left, std::int32_t count)
{
    const HT_DCI_Point first{left, y, 0};
    const HT_DCI_Point second{left + count - 1, y, 0};
    switch (m_route) {
    case Route::INDEX8_ROWS:
        reinterpret_cast<HT_Draw_Index8_Image_Action>(m_action.function)(m_action.object, m_rendition, &first,
                                                                          &second, count, m_index_row.data());
        break;
    case Route::RGB32_ROWS:
        // The size passed is in bytes, four per 32-bit pixel.
        reinterpret_cast<HT_Draw_RGB32_Image_Action>(m_action.function)(m_action.object, m_rendition, &first,
                                                                         &second, count * 4, m_rgb_row.data());
        break;
    case Route::BITONAL_ROWS:
        // The size is a byte count: 453 dots need (453 + 7) / 8 = 57 bytes of the all-set or
        // all-clear bit row.
        reinterpret_cast<HT_Draw_Bitonal_Image_Action>(m_action.function)(
            m_action.object, m_rendition, &first, &second, (count + 7) / 8, m_bit_row.data(), &m_bitonal_format);
        break;
    case Route::DOTS:
    case Route::NOTHING:
        break;
    }
}

}  // namespace ht_fill
