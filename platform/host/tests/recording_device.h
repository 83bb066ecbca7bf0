/*
 * Stands in for a device in drawing tests. Its actions mark lattice points on an inclusive grid,
 * counting how many times each point is painted and keeping the last value written. Writes outside
 * the grid and calls per action number are counted. Tests draw through the host and then query
 * these counts and values.
 */
#pragma once

// A device for testing the host's standard drawing: it installs actions that record what
// the host asks it to draw on a grid of lattice points (device coordinates, y upward),
// the way a real device would paint its raster.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/host/ht_draw.h"

// Each action is a static function that gets back to this object by casting the device it
// receives.
class Recording_Device : public HT_Renderer_Data {
public:
    // A window of (width + 1) x (height + 1) lattice points from (0, 0).
    Recording_Device(std::int32_t color_system, std::int32_t width, std::int32_t height, std::int32_t bitonal_format = 1)
        : m_width(width), m_height(height),
          m_paints(static_cast<std::size_t>((width + 1) * (height + 1)), 0),
          m_values(m_paints.size(), 0)
    {
        // The settings in effect are the working options; the host's drawing reads the window
        // size, colour system and bitonal format from these.
        m_working_renderer_options.set_window_size(HT_Int_XY{width, height});
        m_working_renderer_options.set_color_system(color_system);
        m_working_renderer_options.set_bitonal_format(bitonal_format);
        // What the device offers differs from what is in effect, as for the driver's device.
        m_device_renderer_options.set_color_system(color_system == 1 ? 0 : 1);
        m_device_renderer_options.set_window_size(HT_Int_XY{32767, 32767});
        // Only the dot action and the one image action chosen below are installed on top of this.
        set_standard_actions(false);
        set_action(ACTION_DRAW_DCI_DOT, &record_dot);
        // Colour system 0 gets only the 8-bit palette image action, 1 only the 32-bit one and 2
        // only the bitonal one; any other installs no image action.
        switch (color_system) {
        case 0: set_action(ACTION_DRAW_INDEX8_IMAGE, &record_index8); break;
        case 1: set_action(ACTION_DRAW_RGB32_IMAGE, &record_rgb32); break;
        case 2: set_action(ACTION_DRAW_BITONAL_IMAGE, &record_bitonal); break;
        default: break;
        }
    }
    // Answers the offered options, as a device may; the host must not draw by them.
    HT_Renderer_Options& current_renderer_options() override { return m_device_renderer_options; }

    // Sets the action's function to null, which the host's installed() treats as absent, so a test
    // can make the host fall back to the next image action.
    void remove_action(std::int32_t number) { set_action(number, HT_Action_Function{nullptr}); }

    // Points outside the grid read as never painted.
    std::int32_t paints(std::int64_t x, std::int64_t y) const
    {
        return inside(x, y) ? m_paints[index(x, y)] : 0;
    }
    std::uint32_t value(std::int64_t x, std::int64_t y) const { return inside(x, y) ? m_values[index(x, y)] : 0; }
    // Counts points painted at least once; a point painted twice still counts once.
    std::int32_t painted_points() const
    {
        return static_cast<std::int32_t>(std::count_if(m_paints.begin(), m_paints.end(), [](int n) { return n > 0; }));
    }
    // Above 1 when some point was painted more than once, for example where two shapes overlap.
    std::int32_t most_paints() const { return *std::max_element(m_paints.begin(), m_paints.end()); }
    std::int32_t outside_writes() const { return m_outside; }
    // Zero for an action that was never called.
    std::int32_t calls(std::int32_t action) const
    {
        auto found = m_calls.find(action);
        return found == m_calls.end() ? 0 : found->second;
    }
    // The bitonal format the last bitonal image arrived in.
    std::int32_t last_bitonal_format() const { return m_last_bitonal_format; }

private:
    // Bounds are inclusive: width 4 allows x from 0 to 4, five points.
    bool inside(std::int64_t x, std::int64_t y) const { return x >= 0 && y >= 0 && x <= m_width && y <= m_height; }
    // Row-major order: with width 4, point (2, 1) is at 1 * 5 + 2 = 7.
    std::size_t index(std::int64_t x, std::int64_t y) const { return static_cast<std::size_t>(y * (m_width + 1) + x); }

    // A write outside the grid is only counted; a write inside bumps the point's count, and the
    // last value wins.
    void mark(std::int64_t x, std::int64_t y, std::uint32_t value)
    {
        if (!inside(x, y)) {
            ++m_outside;
            return;
        }
        ++m_paints[index(x, y)];
        m_values[index(x, y)] = value;
    }

    // Valid because these actions are installed only on a Recording_Device.
    static Recording_Device& of(HT_Renderer_Data* device) { return *static_cast<Recording_Device*>(device); }

    // The image actions take the corners in any order; row k is the k-th row from the top.
    template <class Pixel>
    static void record_rows(HT_Renderer_Data* device, std::int32_t action, const HT_DCI_Point* first,
                            const HT_DCI_Point* second, Pixel pixel)
    {
        // Walks from the top row down, so k counts rows from the top and i counts columns from the
        // left: corners (10, 20) and (12, 19) give row k = 0 at y = 20 and k = 1 at y = 19.
        Recording_Device& d = of(device);
        ++d.m_calls[action];
        const std::int64_t left = std::min(first->x, second->x), right = std::max(first->x, second->x);
        const std::int64_t bottom = std::min(first->y, second->y), top = std::max(first->y, second->y);
        for (std::int64_t y = top; y >= bottom; --y) {
            for (std::int64_t x = left; x <= right; ++x) {
                pixel(x, y, top - y, x - left);
            }
        }
    }
    // A null colour pointer falls back to the rendition's colour.
    static void record_dot(HT_Renderer_Data* device, const HT_Rendition* rendition, const HT_DCI_Point* point,
                           const std::uint32_t* color)
    {
        Recording_Device& d = of(device);
        ++d.m_calls[ACTION_DRAW_DCI_DOT];
        d.mark(point->x, point->y, color ? *color : rendition->color());
    }
    static void record_index8(HT_Renderer_Data* device, const HT_Rendition*, const HT_DCI_Point* first,
                              const HT_DCI_Point* second, std::int32_t row_bytes, const std::uint8_t* rows)
    {
        // Each palette index is one byte, so the byte stride indexes pixels directly.
        record_rows(device, ACTION_DRAW_INDEX8_IMAGE, first, second, [&](std::int64_t x, std::int64_t y, std::int64_t k, std::int64_t i) {
            of(device).mark(x, y, rows[k * row_bytes + i]);
        });
    }
    static void record_rgb32(HT_Renderer_Data* device, const HT_Rendition*, const HT_DCI_Point* first,
                             const HT_DCI_Point* second, std::int32_t row_bytes, const std::uint32_t* rows)
    {
        record_rows(device, ACTION_DRAW_RGB32_IMAGE, first, second, [&](std::int64_t x, std::int64_t y, std::int64_t k, std::int64_t i) {
            // The stride arrives in bytes; dividing by four turns it into 32-bit words.
            of(device).mark(x, y, rows[k * (row_bytes / 4) + i]);
        });
    }
    static void record_bitonal(HT_Renderer_Data* device, const HT_Rendition*, const HT_DCI_Point* first,
                               const HT_DCI_Point* second, std::int32_t row_bytes, const std::uint8_t* rows,
                               const HT_Bitonal_Format* format)
    {
        // The format is recorded before the rows are read.
        of(device).m_last_bitonal_format = format->format;
        record_rows(device, ACTION_DRAW_BITONAL_IMAGE, first, second, [&](std::int64_t x, std::int64_t y, std::int64_t k, std::int64_t i) {
            // Reads the leftmost pixel from the high bit: i = 9 reads byte 1, shifted right by 7 -
            // 1 = 6.
            of(device).mark(x, y, (rows[k * row_bytes + (i >> 3)] >> (7 - (i & 7))) & 1);
        });
    }

    std::int64_t m_width, m_height;
    // One count per lattice point, row-major, (width + 1) x (height + 1) entries.
    std::vector<std::int32_t> m_paints;
    std::vector<std::uint32_t> m_values;
    std::int32_t m_outside = 0;
    // Calls per action number.
    std::map<std::int32_t, std::int32_t> m_calls;
    // Stays -1 until a bitonal image arrives.
    std::int32_t m_last_bitonal_format = -1;
};

// Builds the device with the same arguments as the constructor.
inline std::unique_ptr<Recording_Device> make_recording_device(std::int32_t color_system, std::int32_t width,
                                                               std::int32_t height, std::int32_t bitonal_format = 1)
{
    return std::unique_ptr<Recording_Device>(new Recording_Device(color_system, width, height, bitonal_format));
}
