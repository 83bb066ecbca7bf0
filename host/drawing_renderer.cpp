/*
 * Walks a drawing's element tree and hands each element to the device through Device_Actions,
 * converting millimetres to dots with a Page_Transform that exists only while render runs. render
 * sets up the per-drawing state (transform, colour system, palette matcher, progress totals) and
 * clears the buffer before draw_elements recurses through groups. Each draw overload turns its
 * element into polytriangles, dots or an image call. Every loop reports through checkpoint, and an
 * answer to stop unwinds all the way up as false.
 */
#include "host/drawing_renderer.h"

#include <algorithm>
#include <cmath>

#include "host/device_colors.h"
#include "host/tessellation.h"
#include "platform/host/ht_renderer_data.h"
#include "platform/host/ht_span_painter.h"

namespace {

// Coordinates beyond this (in dots) are cut away before they are rounded to integers.
constexpr double DOT_LIMIT = 1 << 30;

std::int32_t to_dot(double value) {
    // Clamping before rounding keeps the result within int32 range, e.g. 5e9 dots becomes
    // 1073741824.
    return static_cast<std::int32_t>(std::lround(std::clamp(value, -DOT_LIMIT, DOT_LIMIT)));
}

// The thickness the device gives filled shapes at the least: one dot.
constexpr double HAIRLINE_DOTS = 0.5;

// Dots are cheap to draw: the interrupt is asked once per this many.
constexpr std::size_t DOTS_PER_CHECKPOINT = 4096;

// Groups are not counted themselves, which matches draw_elements: it advances elements_done only
// for items that are not groups.
std::size_t count_elements(const std::vector<Drawing_Element>& elements) {
    std::size_t count = 0;
    for (const Drawing_Element& element : elements) {
        if (const auto* group = std::get_if<Drawing_Group>(&element))
            count += count_elements(group->elements);
        else
            ++count;
    }
    return count;
}

}  // namespace

Drawing_Renderer::Drawing_Renderer(HT_Renderer_Data& device, const Page_Geometry& page,
                                   std::function<bool()> interrupted,
                                   std::function<void(const Render_Progress&)> progress)
    : m_actions(device),
      m_device(device),
      m_page(page),
      m_interrupted(std::move(interrupted)),
      m_on_progress(std::move(progress)) {}

Drawing_Renderer::~Drawing_Renderer() = default;

// Half a dot above the whole dots wanted, so that the device's single-precision product
// truncates to them whatever its rounding.
float Drawing_Renderer::rendition_weight(double dots, double dpi) {
    // E.g. 3 dots at 600 dpi gives (3 + 0.5) / 60 ≈ 0.0583, and the device's 0.0583 × 60 = 3.5
    // truncates to 3; the 1e-6 keeps a value such as 2.9999999 from flooring to 2.
    return static_cast<float>((std::floor(dots + 1e-6) + 0.5) / (dpi * 0.1));
}

bool Drawing_Renderer::render(const Drawing& drawing) {
    Page_Transform transform(m_page, drawing);
    // The transform lives in this stack frame; the pointer is cleared again before a normal
    // return.
    m_transform = &transform;
    m_color_system = m_device.working_renderer_options().color_system();
    // A fresh matcher is built for each render, so matches remembered for an earlier drawing's
    // palette are not reused.
    m_palette_matcher = std::make_unique<Palette_Matcher>(m_device.renderer_options().palette());
    m_actions.clear_drawing_buffer();
    // Progress restarts at zero, with the element count of the whole tree as its total.
    m_progress = Render_Progress{0, count_elements(drawing.content.elements), 0, 0};
    const bool complete = draw_elements(drawing.content.elements, Group_State{});
    m_transform = nullptr;
    return complete;
}

bool Drawing_Renderer::checkpoint(std::size_t pieces_done, std::size_t pieces_total) {
    m_progress.pieces_done = pieces_done;
    m_progress.pieces_total = pieces_total;
    if (m_on_progress)
        m_on_progress(m_progress);
    return m_interrupted && m_interrupted();
}

bool Drawing_Renderer::draw_elements(const std::vector<Drawing_Element>& elements, const Group_State& state) {
    for (const Drawing_Element& element : elements) {
        // Checked before each element, so an interrupt raised during the previous element stops
        // the walk before the next one starts.
        if (checkpoint(0, 0))
            return false;
        const bool is_group = std::holds_alternative<Drawing_Group>(element);
        if (!std::visit([&](const auto& item) { return draw(item, state); }, element))
            return false;
        // A group's own elements were already counted inside its recursive call.
        if (!is_group)
            ++m_progress.elements_done;
    }
    return true;
}

HT_Rendition Drawing_Renderer::rendition_for(const Drawing_Color& color, float weight, const Group_State& state) {
    HT_Rendition rendition;
    rendition.set_color(host_color(color.r, color.g, color.b));
    rendition.set_palette_index(color.palette_index ? *color.palette_index
                                                    : m_palette_matcher->nearest(color.r, color.g, color.b));
    rendition.set_weight(weight);
    rendition.set_clip_region(state.clip_region);
    return rendition;
}

std::vector<Dot_Point> Drawing_Renderer::to_dots(const std::vector<Drawing_Point>& points) const {
    std::vector<Dot_Point> dots;
    dots.reserve(points.size());
    for (const Drawing_Point& point : points)
        dots.push_back(m_transform->to_dots(point));
    return dots;
}

bool Drawing_Renderer::in_window(const Dot_Point& point) const {
    // The window bounds are inclusive: a point exactly at window_width counts as inside.
    return point.x >= 0.0 && point.y >= 0.0 && point.x <= m_page.window_width && point.y <= m_page.window_height;
}

void Drawing_Renderer::send_strip(const HT_Rendition& rendition, const std::vector<Dot_Point>& strip) {
    // The reused buffer avoids an allocation for each strip; its contents hold only until the next
    // send.
    m_points.clear();
    for (const Dot_Point& point : strip)
        m_points.push_back(HT_DCI_Point{to_dot(point.x), to_dot(point.y), 0});
    m_actions.polytriangle(rendition, static_cast<std::int32_t>(m_points.size()), m_points.data());
}

bool Drawing_Renderer::fill_strips(const HT_Rendition& rendition, const std::vector<std::vector<Dot_Point>>& strips) {
    for (std::size_t s = 0; s < strips.size(); ++s) {
        if (checkpoint(s, strips.size()))
            return false;
        const std::vector<Dot_Point>& strip = strips[s];
        // A strip of fewer than three points makes no triangle and is skipped without a device
        // call.
        if (strip.size() < 3)
            continue;
        if (std::all_of(strip.begin(), strip.end(), [this](const Dot_Point& p) { return in_window(p); })) {
            send_strip(rendition, strip);
            continue;
        }
        // A strip's triangles are the consecutive triples (0,1,2), (1,2,3) and so on. Each is cut
        // to the window, and the convex piece that results is sent as a fan from its first point,
        // e.g. a pentagon as three triangles.
        for (std::size_t t = 0; t + 2 < strip.size(); ++t) {
            const std::vector<Dot_Point> piece = clip_triangle_to_window(strip[t], strip[t + 1], strip[t + 2],
                                                                         m_page.window_width, m_page.window_height);
            for (std::size_t k = 1; k + 1 < piece.size(); ++k)
                send_strip(rendition, {piece[0], piece[k], piece[k + 1]});
            if (checkpoint(s, strips.size()))
                return false;
        }
    }
    return true;
}

bool Drawing_Renderer::draw(const Drawing_Polyline& line, const Group_State& state) {
    // Lines thinner than one dot are widened to one dot; the rendition weight uses only the x
    // resolution.
    const double width = std::max(m_transform->page_mm_to_dots(line.weight_mm), 1.0);
    const HT_Rendition rendition = rendition_for(line.color, rendition_weight(width, m_page.x_dpi), state);
    return fill_strips(rendition, stroke_polyline(to_dots(line.points), width, line.closed));
}

bool Drawing_Renderer::draw(const Drawing_Polygon& polygon, const Group_State& state) {
    // With 0.5 dots, rendition_weight floors to 0 whole dots and adds half, e.g. 0.5 / 60 at 600
    // dpi, so the device's product truncates to 0.
    const HT_Rendition rendition = rendition_for(polygon.color, rendition_weight(HAIRLINE_DOTS, m_page.x_dpi), state);
    return fill_strips(rendition, triangulate_polygon(to_dots(polygon.points)));
}

bool Drawing_Renderer::draw(const Drawing_Dots& dots, const Group_State& state) {
    const HT_Rendition rendition = rendition_for(dots.color, 0.0f, state);
    for (std::size_t i = 0; i < dots.points.size(); ++i) {
        // The interrupt is asked at i = 4095, 8191 and so on, rather than once per dot.
        if (i % DOTS_PER_CHECKPOINT == DOTS_PER_CHECKPOINT - 1 && checkpoint(i, dots.points.size()))
            return false;
        const Dot_Point dot = m_transform->to_dots(dots.points[i]);
        const HT_DCI_Point device_point{to_dot(dot.x), to_dot(dot.y), 0};
        if (device_point.x >= 0 && device_point.y >= 0 && device_point.x <= m_page.window_width &&
            device_point.y <= m_page.window_height)
            m_actions.dot(rendition, device_point);
    }
    return true;
}

bool Drawing_Renderer::draw(const Drawing_Image& image, const Group_State& state) {
    const Dot_Point corner = m_transform->to_dots(image.position);
    const Dot_Point far_corner =
        m_transform->to_dots(Drawing_Point{image.position.x + image.width_mm, image.position.y + image.height_mm});
    Image_Placement placement;
    placement.left = to_dot(corner.x);
    placement.bottom = to_dot(corner.y);
    const auto extent = [](std::int32_t from, std::int32_t to) {
        // Each extent is at least one dot, even when the far corner rounds onto or before the near
        // one; the 64-bit difference cannot overflow.
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{to} - from, 1, INT32_MAX));
    };
    placement.width = extent(placement.left, to_dot(far_corner.x));
    placement.height = extent(placement.bottom, to_dot(far_corner.y));

    Image_Device device;
    device.color_system = m_color_system;
    device.palette = &m_device.renderer_options().palette();
    device.bitonal_format = m_device.working_renderer_options().bitonal_format();
    device.window_width = m_page.window_width;
    device.window_height = m_page.window_height;
    // An empty outline stands for no clip when the group state has none.
    static const std::vector<Dot_Point> NO_CLIP;
    Image_Renderer renderer(m_actions, device, m_interrupted);
    renderer.draw(image, placement, rendition_for(Drawing_Color{}, 0.0f, state), state.clip ? *state.clip : NO_CLIP);
    // The image renderer stops between its bands when interrupted.
    return !(m_interrupted && m_interrupted());
}

bool Drawing_Renderer::draw(const Drawing_Group& group, const Group_State& state) {
    if (group.clip.empty())
        return draw_elements(group.elements, state);
    // The clip is converted once; the nested draws receive pointers to this vector and to the
    // region, which both last until the call below returns.
    const std::vector<Dot_Point> clip = to_dots(group.clip);
    std::vector<HT_Contour_Set_Data::Point> region_points;
    region_points.reserve(clip.size());
    for (const Dot_Point& point : clip)
        region_points.push_back({static_cast<float>(point.x), static_cast<float>(point.y)});
    // The region's first value is its point count, which image row sources read.
    const auto count = static_cast<std::int32_t>(region_points.size());
    HT_Smart_Pointer<HT_Contour_Set_Data> region(new HT_Contour_Set_Data(std::move(region_points), count, 0));
    if (!region)
        throw Render_Error("out of memory for a clip region");
    return draw_elements(group.elements, Group_State{&clip, region.get()});
}
