#pragma once

// The host's renderer: draws a drawing through the renderer actions a device installed, as
// the CAD host does. Lines become triangle strips of the line's weight, filled polygons
// triangles, dots device dots, images rows or shared images (host/image_renderer.h); all go
// to the window the device established, and a group's clip outline becomes the clip region
// of the renditions of its elements. Colour system, window and bitonal format are those of
// the device's working renderer options (what establish set for the picture); the palette
// is that of the device's renderer options.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/device_actions.h"
#include "host/drawing.h"
#include "host/image_renderer.h"
#include "host/page_transform.h"

class HT_Renderer_Data;
class Palette_Matcher;

// How far a rendering has come: the elements drawn (every element inside groups counts, a
// group itself does not) and, of the element being drawn, the pieces handed to the device
// (triangle strips or dots).
struct Render_Progress {
    std::size_t elements_done = 0;
    std::size_t elements_total = 0;
    std::size_t pieces_done = 0;
    std::size_t pieces_total = 0;
};

class Drawing_Renderer {
public:
    // `interrupted` is asked between elements, between the strips and runs of dots of one
    // element and between image bands, so that one heavy element does not hold off an
    // interrupt; when it answers true the rendering stops. `progress`, when given, is told
    // at the same points how far the rendering has come.
    Drawing_Renderer(HT_Renderer_Data& device, const Page_Geometry& page, std::function<bool()> interrupted = {},
                     std::function<void(const Render_Progress&)> progress = {});
    ~Drawing_Renderer();

    // Clears the device's drawing buffer and draws the drawing. Answers false when it was
    // interrupted. Exceptions of the device pass through; Render_Error for an image the
    // device cannot be given, Png_Error for an image whose rows cannot be decoded.
    bool render(const Drawing& drawing);

    // The rendition weight that the device turns into the given thickness in dots: the
    // device reads weights in tenths of an inch of its resolution.
    static float rendition_weight(double dots, double dpi);

private:
    struct Group_State {
        const std::vector<Dot_Point>* clip = nullptr;  // in dots; null: not clipped
        HT_Contour_Set_Data* clip_region = nullptr;
    };

    // Each answers false when the rendering was interrupted.
    bool draw_elements(const std::vector<Drawing_Element>& elements, const Group_State& state);
    bool draw(const Drawing_Polyline& line, const Group_State& state);
    bool draw(const Drawing_Polygon& polygon, const Group_State& state);
    bool draw(const Drawing_Dots& dots, const Group_State& state);
    bool draw(const Drawing_Image& image, const Group_State& state);
    bool draw(const Drawing_Group& group, const Group_State& state);
    // Reports the progress of the element being drawn and answers whether to stop.
    bool checkpoint(std::size_t pieces_done, std::size_t pieces_total);

    HT_Rendition rendition_for(const Drawing_Color& color, float weight, const Group_State& state);
    std::vector<Dot_Point> to_dots(const std::vector<Drawing_Point>& points) const;
    // Hands triangle strips to the device: whole when they lie in the window, else cut to
    // it triangle by triangle. Answers false when interrupted.
    bool fill_strips(const HT_Rendition& rendition, const std::vector<std::vector<Dot_Point>>& strips);
    void send_strip(const HT_Rendition& rendition, const std::vector<Dot_Point>& strip);
    bool in_window(const Dot_Point& point) const;

    Device_Actions m_actions;
    HT_Renderer_Data& m_device;
    Page_Geometry m_page;
    std::function<bool()> m_interrupted;
    std::function<void(const Render_Progress&)> m_on_progress;
    Render_Progress m_progress;
    Page_Transform* m_transform = nullptr;  // while rendering
    std::int32_t m_color_system = 1;
    std::vector<HT_DCI_Point> m_points;     // reused for every strip
    std::unique_ptr<Palette_Matcher> m_palette_matcher;
};
