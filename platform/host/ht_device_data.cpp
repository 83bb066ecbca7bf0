/*
 * Implements the host's document information and the base device behaviour. The device remembers
 * its plotter definition and error handler. The plotter device answers the host's banding, bounds,
 * text and transparency queries with fixed single-band, no-blend, no-tessellation answers that
 * derived devices can override.
 */
#include "platform/host/ht_device_data.h"

#include "platform/host/ht_error_handler.h"

HT_Document_Info::HT_Document_Info() = default;
HT_Document_Info::HT_Document_Info(const wchar_t* name) { set_name(name); }
HT_Document_Info::~HT_Document_Info() = default;

// A null name becomes empty, so name() always returns a valid string.
void HT_Document_Info::set_name(const wchar_t* name) { m_name = name ? name : L""; }

const wchar_t* HT_Document_Info::name() const { return m_name.c_str(); }

HT_Device_Data::HT_Device_Data() = default;
HT_Device_Data::~HT_Device_Data() = default;

void HT_Device_Data::optimize_current_options() { optimize_current_renderer_options(*this); }

void HT_Device_Data::set_plotter_definition(HT_Plotter_Definition* definition) {
    m_plotter_definition = definition;
}

void HT_Device_Data::set_error_handler(HT_Smart_Pointer<HT_Error_Handler> error_handler) {
    // Moving the argument in makes it the device's reference without taking another.
    m_error_handler = std::move(error_handler);
}

HT_Plotter_Definition* HT_Device_Data::get_plotter_definition() { return nullptr; }

HT_Plotter_Device_Data::HT_Plotter_Device_Data() = default;
HT_Plotter_Device_Data::~HT_Plotter_Device_Data() = default;

// The arguments are not looked at, so every page is drawn as one band.
HT_Banding_Requirement HT_Plotter_Device_Data::get_banding_requirements(long, long, HT_Int_Rectangle) {
    return HT_BANDING_NOT_REQUIRED;
}

bool HT_Plotter_Device_Data::get_banding_rectangle(const HT_Int_Rectangle* area, HT_Int_Rectangle& band) {
    if (!area)
        return false;
    band = *area;
    return true;
}

bool HT_Plotter_Device_Data::is_preplot_pass() const { return false; }

bool HT_Plotter_Device_Data::can_alpha_blend() const { return false; }

void HT_Plotter_Device_Data::truetype_text_info(const HT_Int_Rectangle*, const char16_t*, int,
                                                const HT_Rendition*) {}

void HT_Plotter_Device_Data::set_true_bounds(long left, long right, long bottom, long top) {
    // Where long is wider than 32 bits, out-of-range values are held at the int32 limits:
    // 5000000000 becomes 2147483647 and -5000000000 becomes -2147483648.
    auto clamp = [](long v) {
        return static_cast<int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
    };
    m_true_bounds = {clamp(left), clamp(right), clamp(bottom), clamp(top)};
}

void HT_Plotter_Device_Data::set_current_viewport_bounds(const HT_Int_Rectangle& bounds) {
    m_viewport_bounds = bounds;
}

bool HT_Plotter_Device_Data::get_tessellate_text_to_triangles() const { return false; }

void HT_Plotter_Device_Data::set_plot_transparency(bool transparency) { m_plot_transparency = transparency; }

bool HT_Plotter_Device_Data::get_plot_transparency() const { return m_plot_transparency; }
