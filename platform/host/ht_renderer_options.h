#pragma once

#include <cstdint>

#include "platform/host/ht_api.h"
#include "platform/host/ht_geometry.h"
#include "platform/host/ht_object.h"
#include "platform/host/ht_palette.h"

// How 1-bit image rows are to be read. The first 32-bit value is the format code, which
// is what a device compares: 1 = a set bit is drawn in the foreground on the background,
// 3 = the same with the polarity inverted.
struct HT_API HT_Bitonal_Format {
    int32_t format = 0;

    friend bool operator==(const HT_Bitonal_Format&, const HT_Bitonal_Format&) = default;
};

// What the host's renderer is told about the drawing buffer of a device: pixel depth and
// aspect, the window in device pixels, the colour system (0 indexed, 1 RGB, 2 bitonal),
// the palette, the scale of fill patterns and the bitonal image format. A device keeps
// two of them (the device options and the working options); copies are independent except
// for the palette, whose entries are shared until written.
class HT_API HT_Renderer_Options : public HT_Object {
public:
    HT_Renderer_Options();
    ~HT_Renderer_Options() override;
    HT_Renderer_Options(const HT_Renderer_Options& other);
    HT_Renderer_Options& operator=(const HT_Renderer_Options& other);

    void set_buffer_depth(int32_t bits) { m_buffer_depth = bits; }
    int32_t buffer_depth() const { return m_buffer_depth; }

    void set_pixel_aspect(float aspect) { m_pixel_aspect = aspect; }
    float pixel_aspect() const { return m_pixel_aspect; }

    void set_window_origin(const HT_Int_XY& origin) { m_window_origin = origin; }
    const HT_Int_XY& window_origin() const { return m_window_origin; }

    void set_window_size(const HT_Int_XY& size) { m_window_size = size; }
    const HT_Int_XY& window_size() const { return m_window_size; }

    void set_color_system(int32_t color_system) { m_color_system = color_system; }
    int32_t color_system() const { return m_color_system; }

    void set_palette(const HT_Palette& palette) { m_palette = palette; }
    const HT_Palette& palette() const { return m_palette; }

    void set_pattern_scale(float scale) { m_pattern_scale = scale; }
    float pattern_scale() const { return m_pattern_scale; }

    void set_bitonal_format(int32_t format) { m_bitonal_format.format = format; }
    void set_bitonal_format(const HT_Bitonal_Format& format) { m_bitonal_format = format; }
    const HT_Bitonal_Format& bitonal_format() const { return m_bitonal_format; }

private:
    int32_t m_buffer_depth = 32;
    float m_pixel_aspect = 1.0f;
    HT_Int_XY m_window_origin{0, 0};
    HT_Int_XY m_window_size{0, 0};
    int32_t m_color_system = 1;
    HT_Palette m_palette;
    float m_pattern_scale = 1.0f;
    HT_Bitonal_Format m_bitonal_format{1};
};
