#pragma once

#include <cstdint>
#include <string>

#include "platform/host/ht_api.h"
#include "platform/host/ht_geometry.h"
#include "platform/host/ht_plotter_options.h"
#include "platform/host/ht_renderer_data.h"
#include "platform/host/ht_smart_pointer.h"

class HT_Error_Handler;
class HT_Plotter_Definition;
class HT_Rendition;

// What the host tells a device about the document whose picture begins.
class HT_API HT_Document_Info : public HT_Object {
public:
    HT_Document_Info();
    explicit HT_Document_Info(const wchar_t* name);
    ~HT_Document_Info() override;

    // A null name is taken as empty.
    void set_name(const wchar_t* name);
    const wchar_t* name() const;

private:
    std::wstring m_name;
};

// A host device: a renderer that is configured from a plotter definition and reports
// failures to an error handler.
//
// Ownership: the base keeps a reference on the error handler and releases it when it is
// destroyed. It only remembers the plotter definition pointer given to
// set_plotter_definition; a device that makes a definition of its own owns and deletes it.
class HT_API HT_Device_Data : public HT_Renderer_Data {
public:
    HT_Device_Data();
    ~HT_Device_Data() override;

protected:
    void optimize_current_options() override;

public:
    // Remembers the definition the device is to plot with (not owned).
    virtual void set_plotter_definition(HT_Plotter_Definition* definition);
    // Keeps the handler (a reference of its own), releasing the one kept before.
    virtual void set_error_handler(HT_Smart_Pointer<HT_Error_Handler> error_handler);
    // A new definition that the caller owns; null from a device that cannot make one
    // (the host's generic device cannot).
    virtual HT_Plotter_Definition* get_plotter_definition();

protected:
    HT_Plotter_Definition* m_plotter_definition = nullptr;
    HT_Smart_Pointer<HT_Error_Handler> m_error_handler;
};

// Whether a plotter device needs the page drawn in bands.
enum HT_Banding_Requirement : int32_t {
    HT_BANDING_NOT_REQUIRED = 0,
    HT_BANDING_REQUIRED = 1,
};

// The host's plotter device: a device with the plotter options and the host's banding,
// bounds, text and transparency queries. The host's own implementations draw the whole
// page in one band, never pre-plot, do not blend alpha and do not tessellate text.
class HT_API HT_Plotter_Device_Data : public HT_Device_Data {
public:
    HT_Plotter_Device_Data();
    ~HT_Plotter_Device_Data() override;

    virtual HT_Banding_Requirement get_banding_requirements(long width, long height,
                                                            HT_Int_Rectangle page);
    // Gives the band to draw next: the whole of `area` once; false when `area` is null.
    virtual bool get_banding_rectangle(const HT_Int_Rectangle* area, HT_Int_Rectangle& band);
    virtual bool is_preplot_pass() const;
    virtual bool can_alpha_blend() const;
    virtual void truetype_text_info(const HT_Int_Rectangle* extent, const char16_t* text,
                                    int count, const HT_Rendition* rendition);
    virtual void set_true_bounds(long left, long right, long bottom, long top);
    virtual void set_current_viewport_bounds(const HT_Int_Rectangle& bounds);
    virtual bool get_tessellate_text_to_triangles() const;
    virtual void set_plot_transparency(bool transparency);
    virtual bool get_plot_transparency() const;

    HT_Plotter_Options& plotter_options() { return m_plotter_options; }
    const HT_Int_Rectangle& true_bounds() const { return m_true_bounds; }
    const HT_Int_Rectangle& current_viewport_bounds() const { return m_viewport_bounds; }

protected:
    HT_Plotter_Options m_plotter_options;
    HT_Int_Rectangle m_true_bounds;
    HT_Int_Rectangle m_viewport_bounds;
    bool m_plot_transparency = false;
};
