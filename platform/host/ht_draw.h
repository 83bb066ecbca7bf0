#pragma once

// The host's drawing interface as devices meet it: points in device coordinates, the
// rendition (how a primitive is drawn), clip regions, the signatures of the renderer
// actions a device installs, and the host's standard drawing functions that a device can
// hand a primitive back to.

#include <cstdint>
#include <vector>

#include "platform/host/ht_api.h"
#include "platform/host/ht_object.h"
#include "platform/host/ht_renderer_data.h"
#include "platform/host/ht_renderer_options.h"
#include "platform/host/ht_smart_pointer.h"

class HT_Shared_Image;

// A point in device dots (DCI: device coordinates, integer). y grows upward.
struct HT_API HT_DCI_Point {
    std::int32_t x = 0, y = 0, z = 0;
};

// The same with single-precision coordinates.
struct HT_API HT_DCI_Float_Point {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// A clip region: one closed polygon in device coordinates, and two values the host hands
// on to image row sources unchanged.
class HT_API HT_Contour_Set_Data : public HT_Object {
public:
    struct Point {
        float x, y;
    };

    HT_Contour_Set_Data() = default;
    explicit HT_Contour_Set_Data(std::vector<Point> points, std::int32_t first_value = 0, std::int32_t second_value = 0);
    ~HT_Contour_Set_Data() override;

    std::int32_t point_count() const { return static_cast<std::int32_t>(m_points.size()); }
    const Point* points() const { return m_points.data(); }
    std::int32_t first_value() const { return m_first_value; }
    std::int32_t second_value() const { return m_second_value; }

    // True when (x, y) lies inside the polygon (even-odd rule; z is not used).
    bool point_inside(float x, float y, float z) const;

private:
    std::vector<Point> m_points;
    std::int32_t m_first_value = 0;
    std::int32_t m_second_value = 0;
};

// How a primitive is drawn: its colour (a 32-bit host colour, B in bits 0..7, G 8..15,
// R 16..23, alpha 24..31, and a palette index), the line weight, the style code and the
// clip region (null when the primitive is not clipped).
class HT_API HT_Rendition : public HT_Object {
public:
    static constexpr std::int32_t STYLE_DEFAULT = 0;

    HT_Rendition() = default;
    HT_Rendition(const HT_Rendition&) = default;
    HT_Rendition& operator=(const HT_Rendition&) = default;
    ~HT_Rendition() override;

    std::uint32_t color() const { return m_color; }
    void set_color(std::uint32_t color) { m_color = color; }
    std::int32_t palette_index() const { return m_palette_index; }
    void set_palette_index(std::int32_t index) { m_palette_index = index; }
    float weight() const { return m_weight; }
    void set_weight(float weight) { m_weight = weight; }
    std::int32_t style_code() const { return m_style_code; }
    void set_style_code(std::int32_t code) { m_style_code = code; }
    // The clip region, held by the rendition's own reference; null when not clipped.
    HT_Contour_Set_Data* clip_region() const { return m_clip_region.get(); }
    void set_clip_region(HT_Contour_Set_Data* region) { m_clip_region = region; }

private:
    std::uint32_t m_color = 0xFF000000u;
    std::int32_t m_palette_index = 0;
    float m_weight = 0.0f;
    std::int32_t m_style_code = STYLE_DEFAULT;
    HT_Smart_Pointer<HT_Contour_Set_Data> m_clip_region;
};

// The signatures of the renderer actions (the first argument is the device, the second the
// rendition). HT_Renderer_Data::set_action stores them type-erased; the host calls each
// through its own signature.
using HT_Clear_Drawing_Buffer_Action = void (*)(HT_Renderer_Data* device);
using HT_Draw_DCI_Dot_Action = void (*)(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                        const HT_DCI_Point* point, const std::uint32_t* color);
using HT_Draw_DCI_Polytriangle_Action = void (*)(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                                 std::int32_t count, const HT_DCI_Point* points);
using HT_Draw_Bitonal_Image_Action = void (*)(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                              const HT_DCI_Point* first, const HT_DCI_Point* second,
                                              std::int32_t row_bytes, const std::uint8_t* rows,
                                              const HT_Bitonal_Format* format);
using HT_Draw_Index8_Image_Action = void (*)(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                             const HT_DCI_Point* first, const HT_DCI_Point* second,
                                             std::int32_t row_bytes, const std::uint8_t* rows);
using HT_Draw_RGB32_Image_Action = void (*)(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                            const HT_DCI_Point* first, const HT_DCI_Point* second,
                                            std::int32_t row_bytes, const std::uint32_t* rows);
using HT_Draw_DCI_Image_Action = void (*)(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                          const HT_DCI_Point* point, const HT_Shared_Image* image);
using HT_Draw_DCI_Image_Float_Action = void (*)(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                                const HT_DCI_Float_Point* point, const HT_Shared_Image* image);

// The host's standard drawing, which a device hands primitives back to. They draw through
// the device's own installed actions.

// Fills a polygon of `count` points. `weight` is the least thickness in dots of the filled
// shape across its shorter extent (`wide`: the shape is wider than high, so the thickness
// is vertical); `flag` and `antialias` are the host's (1 and false from devices).
HT_API void HD_Fill_2DI_Polygon(HT_Renderer_Data* device, const HT_Rendition* rendition, std::int32_t count,
                                const HT_DCI_Point* points, std::int32_t flag, std::int32_t weight, bool wide,
                                bool antialias);
// Fills a triangle strip of `count` points, clipped to the rendition's clip region.
HT_API void HD_Standard_Draw_DCI_Polytriangle(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                              std::int32_t count, const HT_DCI_Point* points);
// Draws packed 1-bit rows between two corners, converting them to the device's format.
HT_API void HD_Standard_Draw_DCI_Bitonal_Image(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                               const HT_DCI_Point* first, const HT_DCI_Point* second,
                                               std::int32_t row_bytes, const std::uint8_t* rows,
                                               const HT_Bitonal_Format* format);
// Draws a shared image with its top-left corner at the point.
HT_API void HD_Standard_Draw_DCI_Image(HT_Renderer_Data* device, const HT_Rendition* rendition,
                                       const HT_DCI_Point* point, const HT_Shared_Image* image);
