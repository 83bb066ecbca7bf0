#pragma once

#include "platform/host/ht_api.h"
#include "platform/host/ht_object.h"
#include "platform/host/ht_smart_pointer.h"
#include "platform/host/ht_string.h"

// Window handle of the platform (the same declaration as the platform's own headers).
typedef struct Win_Window* HWND;

class HT_Meta_Capabilities;
class HT_Plotter_Capabilities;
class HT_Plotter_Configuration;
class HT_Plotter_Validator;
class HT_Plotter_Class_Factory;
class HT_Shoebox;
#include "platform/host/ht_error_handler.h"
class HT_Palette;

// A plotter definition: who made the driver (meta capabilities), what the plotter can do
// (capabilities), how it is configured (configuration) and the shoebox of the plot.
//
// Getters hand out a new reference (null when the part is not set). The meta capabilities,
// capabilities and configuration setters ADOPT the object they get (made with the host
// allocator; the definition now owns it). The shoebox setter keeps its own copy (the copy
// shares the running plot) and throws HT_Error (HT_ERROR_MEMORY_ALLOCATION) when the copy
// cannot be made.
class HT_API HT_Plotter_Definition : public HT_Object {
public:
    ~HT_Plotter_Definition() override;

    virtual HT_Smart_Pointer<HT_Meta_Capabilities> get_meta_capabilities() const = 0;
    virtual HT_Smart_Pointer<HT_Plotter_Capabilities> get_plotter_capabilities() const = 0;
    virtual HT_Smart_Pointer<HT_Plotter_Capabilities> get_bidi_capabilities() const = 0;
    virtual HT_Smart_Pointer<HT_Plotter_Configuration> get_plotter_configuration() const = 0;
    virtual HT_Smart_Pointer<HT_Plotter_Configuration> get_bidi_configuration() const = 0;
    virtual HT_Smart_Pointer<HT_Plotter_Validator> get_plotter_validator() const = 0;
    virtual HT_Smart_Pointer<HT_Plotter_Class_Factory> get_class_factory() const = 0;
    virtual HT_Smart_Pointer<HT_Shoebox> get_shoebox() const = 0;
    virtual HT_Smart_Pointer<HT_Error_Handler> get_error_handler() const = 0;
    virtual void set_meta_capabilities(HT_Meta_Capabilities* meta_capabilities) = 0;
    virtual void set_plotter_capabilities(HT_Plotter_Capabilities* capabilities) = 0;
    virtual void set_plotter_configuration(HT_Plotter_Configuration* configuration) = 0;
    virtual void set_shoebox(const HT_Shoebox* shoebox) = 0;
    virtual bool DevmodeConfigure(HWND window) = 0;
    virtual bool Custom_Config_UI_Available() = 0;
    virtual bool CustomConfigure(HWND window) = 0;
    virtual bool Longplot_UI_Available() = 0;
    virtual bool LongplotUI(HWND window) = 0;
    virtual bool get_driver_hints_helpfile(HT_String& file, HT_String& topic) = 0;
    virtual bool get_true_device_colors(HT_Smart_Pointer<HT_Palette> palette) const = 0;
};

// The host's standard definition. It starts empty: no class factory (m_cf null), no meta
// capabilities, capabilities, configuration or shoebox; a driver's definition fills them.
// It has no bidirectional channel and no validator (those getters answer null), and no
// user interface of its own (the UI queries answer false, and so do the help-file and
// true-colour queries).
class HT_API HT_Std_Plotter_Definition : public HT_Plotter_Definition {
public:
    explicit HT_Std_Plotter_Definition(HT_Smart_Pointer<HT_Error_Handler> error_handler);
    HT_Std_Plotter_Definition(const HT_Std_Plotter_Definition&) = delete;
    HT_Std_Plotter_Definition& operator=(const HT_Std_Plotter_Definition&) = delete;
    ~HT_Std_Plotter_Definition() override;

    HT_Smart_Pointer<HT_Meta_Capabilities> get_meta_capabilities() const override;
    HT_Smart_Pointer<HT_Plotter_Capabilities> get_plotter_capabilities() const override;
    HT_Smart_Pointer<HT_Plotter_Capabilities> get_bidi_capabilities() const override;
    HT_Smart_Pointer<HT_Plotter_Configuration> get_plotter_configuration() const override;
    HT_Smart_Pointer<HT_Plotter_Configuration> get_bidi_configuration() const override;
    HT_Smart_Pointer<HT_Plotter_Validator> get_plotter_validator() const override;
    HT_Smart_Pointer<HT_Plotter_Class_Factory> get_class_factory() const override;
    HT_Smart_Pointer<HT_Shoebox> get_shoebox() const override;
    HT_Smart_Pointer<HT_Error_Handler> get_error_handler() const override;
    void set_meta_capabilities(HT_Meta_Capabilities* meta_capabilities) override;
    void set_plotter_capabilities(HT_Plotter_Capabilities* capabilities) override;
    void set_plotter_configuration(HT_Plotter_Configuration* configuration) override;
    void set_shoebox(const HT_Shoebox* shoebox) override;
    bool DevmodeConfigure(HWND window) override;
    bool Custom_Config_UI_Available() override;
    bool CustomConfigure(HWND window) override;
    bool Longplot_UI_Available() override;
    bool LongplotUI(HWND window) override;
    bool get_driver_hints_helpfile(HT_String& file, HT_String& topic) override;
    bool get_true_device_colors(HT_Smart_Pointer<HT_Palette> palette) const override;

protected:
    // The class factory of the definition; a driver's definition sets its own.
    HT_Smart_Pointer<HT_Plotter_Class_Factory> m_cf;
    HT_Smart_Pointer<HT_Error_Handler> m_error_handler;

private:
    HT_Smart_Pointer<HT_Meta_Capabilities> m_meta_capabilities;
    HT_Smart_Pointer<HT_Plotter_Capabilities> m_plotter_capabilities;
    HT_Smart_Pointer<HT_Plotter_Configuration> m_plotter_configuration;
    HT_Smart_Pointer<HT_Shoebox> m_shoebox;
};
