/*
 * Implements the standard plotter definition as a holder of parts. The error handler arrives
 * through the constructor, and derived classes supply the class factory through the protected
 * m_cf. Meta capabilities, capabilities and configuration are adopted as raw pointers, while the
 * shoebox is copied. The bidirectional parts and the validator are always null. The UI, help-file
 * and true-colour hooks answer false without touching their arguments.
 */
#include "platform/host/ht_plotter_definition.h"

#include <utility>

#include "platform/host/ht_class_factory.h"
#include "platform/host/ht_component_copy.h"
#include "platform/host/ht_error_handler.h"
#include "platform/host/ht_meta_capabilities.h"
#include "platform/host/ht_palette.h"
#include "platform/host/ht_plotter_capabilities.h"
#include "platform/host/ht_plotter_configuration.h"
#include "platform/host/ht_shoebox.h"
#include "platform/host/ht_validators.h"

HT_Plotter_Definition::~HT_Plotter_Definition() = default;

// The handler is moved in, so the definition takes over the caller's reference without taking
// another one.
HT_Std_Plotter_Definition::HT_Std_Plotter_Definition(HT_Smart_Pointer<HT_Error_Handler> error_handler)
    : m_error_handler(std::move(error_handler)) {}

HT_Std_Plotter_Definition::~HT_Std_Plotter_Definition() = default;

HT_Smart_Pointer<HT_Meta_Capabilities> HT_Std_Plotter_Definition::get_meta_capabilities() const {
    return m_meta_capabilities;
}
HT_Smart_Pointer<HT_Plotter_Capabilities> HT_Std_Plotter_Definition::get_plotter_capabilities() const {
    return m_plotter_capabilities;
}
// Always null, whatever capabilities have been set.
HT_Smart_Pointer<HT_Plotter_Capabilities> HT_Std_Plotter_Definition::get_bidi_capabilities() const { return nullptr; }
HT_Smart_Pointer<HT_Plotter_Configuration> HT_Std_Plotter_Definition::get_plotter_configuration() const {
    return m_plotter_configuration;
}
HT_Smart_Pointer<HT_Plotter_Configuration> HT_Std_Plotter_Definition::get_bidi_configuration() const {
    return nullptr;
}
HT_Smart_Pointer<HT_Plotter_Validator> HT_Std_Plotter_Definition::get_plotter_validator() const { return nullptr; }
HT_Smart_Pointer<HT_Plotter_Class_Factory> HT_Std_Plotter_Definition::get_class_factory() const { return m_cf; }
HT_Smart_Pointer<HT_Shoebox> HT_Std_Plotter_Definition::get_shoebox() const { return m_shoebox; }
HT_Smart_Pointer<HT_Error_Handler> HT_Std_Plotter_Definition::get_error_handler() const { return m_error_handler; }

// The raw pointer goes straight into the smart pointer without a copy, unlike set_shoebox, so the
// caller must not release or delete the object afterwards.
void HT_Std_Plotter_Definition::set_meta_capabilities(HT_Meta_Capabilities* meta_capabilities) {
    m_meta_capabilities = meta_capabilities;
}
void HT_Std_Plotter_Definition::set_plotter_capabilities(HT_Plotter_Capabilities* capabilities) {
    m_plotter_capabilities = capabilities;
}
void HT_Std_Plotter_Definition::set_plotter_configuration(HT_Plotter_Configuration* configuration) {
    m_plotter_configuration = configuration;
}
// Unlike the three adopting setters, this one keeps a copy, so the caller still owns the shoebox
// it passed.
void HT_Std_Plotter_Definition::set_shoebox(const HT_Shoebox* shoebox) {
    m_shoebox = ht_own_copy(shoebox, L"HT_Std_Plotter_Definition::set_shoebox");
}

// Each UI hook ignores the window handle and reports that nothing was shown or changed.
bool HT_Std_Plotter_Definition::DevmodeConfigure(HWND) { return false; }
bool HT_Std_Plotter_Definition::Custom_Config_UI_Available() { return false; }
bool HT_Std_Plotter_Definition::CustomConfigure(HWND) { return false; }
bool HT_Std_Plotter_Definition::Longplot_UI_Available() { return false; }
bool HT_Std_Plotter_Definition::LongplotUI(HWND) { return false; }
// file and topic are left exactly as the caller passed them.
bool HT_Std_Plotter_Definition::get_driver_hints_helpfile(HT_String&, HT_String&) { return false; }
// The palette is not filled in; a false answer tells the caller to use its own colours.
bool HT_Std_Plotter_Definition::get_true_device_colors(HT_Smart_Pointer<HT_Palette>) const { return false; }
