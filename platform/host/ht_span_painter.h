#pragma once

// Draws fill spans through a device's own installed actions, as the host's renderer does:
// it never touches the device's drawing buffer itself.
//
// A span goes to the device as a one-row image through the image action of the device's
// colour system when the device has installed one (8-bit palette-index rows in colour
// system 0, 32-bit colour rows in colour system 1, 1-bit rows in colour system 2), long
// spans in pieces of SPAN_PIECE dots; otherwise dot by dot through the dot action.

#include <array>
#include <cstdint>

#include "platform/host/ht_api.h"
#include "platform/host/ht_draw.h"
#include "platform/host/ht_span_scanner.h"

namespace ht_fill {

// The lattice points a device draws: its working window, from the window origin to the
// origin plus the window size, both ends included.
HT_API Window device_window(const HT_Renderer_Data& device);

// Whether a device's 1-bit rows set a bit for a colour (a host colour word): in the
// inverted format 3 the set bits are black, otherwise the set bits are any colour but black.
HT_API bool bitonal_bit_for_color(const HT_Bitonal_Format& format, std::uint32_t color);

class HT_API Span_Painter {
public:
    static constexpr std::int32_t SPAN_PIECE = 1024;

    Span_Painter(HT_Renderer_Data* device, const HT_Rendition* rendition);

    // False when the device has neither an image action for its colour system nor a dot action.
    bool can_paint() const { return m_route != Route::NOTHING; }
    void paint(const Span& span);

private:
    enum class Route { INDEX8_ROWS, RGB32_ROWS, BITONAL_ROWS, DOTS, NOTHING };

    void paint_piece(std::int32_t y, std::int32_t left, std::int32_t count);

    const HT_Rendition* m_rendition;
    Route m_route = Route::NOTHING;
    HT_Action m_action;
    HT_Bitonal_Format m_bitonal_format;
    // One piece of a span in each row form, every pixel in the rendition's colour.
    std::array<std::uint8_t, SPAN_PIECE> m_index_row{};
    std::array<std::uint32_t, SPAN_PIECE> m_rgb_row{};
    std::array<std::uint8_t, SPAN_PIECE / 8> m_bit_row{};
};

}  // namespace ht_fill
