/*
 * Turns millimetres to dots from the page resolution and, when scaling to the sheet is asked and
 * every size is positive, a fitting uniform scale with centring offsets.
 */
#include "host/page_transform.h"

#include <algorithm>

namespace {
constexpr double MM_PER_INCH = 25.4;
}

Page_Transform::Page_Transform(const Page_Geometry& page, const Drawing& drawing)
    : m_page(page), m_dots_per_mm_x(page.x_dpi / MM_PER_INCH), m_dots_per_mm_y(page.y_dpi / MM_PER_INCH) {
    if (drawing.scale_to_sheet && drawing.width_mm > 0.0 && drawing.height_mm > 0.0 && page.sheet_width_mm > 0.0 &&
        page.sheet_height_mm > 0.0) {
        // A 100 x 50 mm drawing on a 200 x 200 mm sheet: scale min(2, 4) = 2, offset x 0 mm,
        // offset y 50 mm.
        m_scale = std::min(page.sheet_width_mm / drawing.width_mm, page.sheet_height_mm / drawing.height_mm);
        m_offset_x_mm = (page.sheet_width_mm - drawing.width_mm * m_scale) / 2.0;
        m_offset_y_mm = (page.sheet_height_mm - drawing.height_mm * m_scale) / 2.0;
    }
}
