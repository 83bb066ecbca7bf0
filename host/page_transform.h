#pragma once

#include <cstdint>

#include "host/drawing.h"

// A point in device dots, before it is rounded to the device's integer coordinates.
struct Dot_Point {
    double x = 0.0;
    double y = 0.0;
};

// What the host knows about the page once the device is established: its resolution, the
// printable area it configured (the sheet a drawing is scaled to) and the renderer window,
// whose coordinates run from 0 to its size inclusive.
struct Page_Geometry {
    double x_dpi = 360.0;
    double y_dpi = 360.0;
    double sheet_width_mm = 0.0;
    double sheet_height_mm = 0.0;
    std::int32_t window_width = 0;
    std::int32_t window_height = 0;
};

// Millimetres of a drawing to device dots: optionally scaled (uniformly, centred) to the
// sheet, then multiplied by the resolution. Line weights are not scaled.
class Page_Transform {
public:
    Page_Transform(const Page_Geometry& page, const Drawing& drawing);

    Dot_Point to_dots(const Drawing_Point& point) const {
        return Dot_Point{(point.x * m_scale + m_offset_x_mm) * m_dots_per_mm_x,
                         (point.y * m_scale + m_offset_y_mm) * m_dots_per_mm_y};
    }
    // A length along x in millimetres of the page (not of the drawing) in dots.
    double page_mm_to_dots(double mm) const { return mm * m_dots_per_mm_x; }
    double scale() const { return m_scale; }
    const Page_Geometry& page() const { return m_page; }

private:
    Page_Geometry m_page;
    double m_scale = 1.0;
    double m_offset_x_mm = 0.0;
    double m_offset_y_mm = 0.0;
    double m_dots_per_mm_x = 0.0;
    double m_dots_per_mm_y = 0.0;
};
