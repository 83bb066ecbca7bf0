/*
 * Implements the standard plotter configuration as six separately held component pointers. Each
 * setter stores its own copy of the given component through ht_own_copy, and each getter returns
 * the held smart pointer, which stays null until its setter has run. The copy constructor copies
 * every component of the source in the same way, so a copy holds its own component objects. The
 * validated and default queries are fixed answers. clone builds a whole new configuration from the
 * current one through ht_copy_of.
 */
#include "platform/host/ht_plotter_configuration.h"

#include "platform/host/ht_component_copy.h"
#include "platform/host/ht_custom_items.h"
#include "platform/host/ht_init_term.h"
#include "platform/host/ht_io_components.h"
#include "platform/host/ht_media.h"
#include "platform/host/ht_pen_components.h"
#include "platform/host/ht_res_color_mem.h"

namespace {
// One label is shared by all six component copies that the copy constructor makes, so each of them
// names the constructor rather than a member.
constexpr const wchar_t* copy_label = L"HT_Std_Plotter_Configuration::HT_Std_Plotter_Configuration";
}

// Defined out of line so that the abstract base's destructor lives in this file.
HT_Plotter_Configuration::~HT_Plotter_Configuration() = default;

HT_Std_Plotter_Configuration::HT_Std_Plotter_Configuration() = default;

// The base is default-constructed because the shown base holds no state to copy. Members are built
// in declaration order, so if one ht_own_copy throws, the language destroys the components already
// copied and no half-built object escapes.
HT_Std_Plotter_Configuration::HT_Std_Plotter_Configuration(const HT_Std_Plotter_Configuration& other)
    : HT_Plotter_Configuration(),
      m_media(ht_own_copy(other.m_media.get(), copy_label)),
      m_io(ht_own_copy(other.m_io.get(), copy_label)),
      m_res_color_mem(ht_own_copy(other.m_res_color_mem.get(), copy_label)),
      m_init_term(ht_own_copy(other.m_init_term.get(), copy_label)),
      m_phys_pen(ht_own_copy(other.m_phys_pen.get(), copy_label)),
      m_custom(ht_own_copy(other.m_custom.get(), copy_label)) {}

HT_Std_Plotter_Configuration::~HT_Std_Plotter_Configuration() = default;

// Each getter returns the held pointer unchanged; a component never set comes back null.
HT_Smart_Pointer<HT_Media_Configuration> HT_Std_Plotter_Configuration::get_media_configuration() const {
    return m_media;
}
HT_Smart_Pointer<HT_Plotter_IO_Configuration> HT_Std_Plotter_Configuration::get_io_configuration() const {
    return m_io;
}
HT_Smart_Pointer<HT_ResColorMem_Configuration> HT_Std_Plotter_Configuration::get_res_color_mem_configuration() const {
    return m_res_color_mem;
}
HT_Smart_Pointer<HT_InitTerm_Configuration> HT_Std_Plotter_Configuration::get_init_term_configuration() const {
    return m_init_term;
}
HT_Smart_Pointer<HT_Pen_Configuration> HT_Std_Plotter_Configuration::get_phys_pen_configuration() const {
    return m_phys_pen;
}
HT_Smart_Pointer<HT_Custom_Configurations> HT_Std_Plotter_Configuration::get_custom_configuration() const {
    return m_custom;
}
// Both answers are constant and ignore the components, so setting or copying components never
// changes them.
bool HT_Std_Plotter_Configuration::get_validated() const { return false; }
bool HT_Std_Plotter_Configuration::get_default() const { return false; }

// The new copy replaces whatever media component was held before; the caller keeps ownership of
// the object it passed.
void HT_Std_Plotter_Configuration::set_media_configuration(const HT_Media_Configuration* component) {
    m_media = ht_own_copy(component, L"HT_Std_Plotter_Configuration::set_media_configuration");
}
void HT_Std_Plotter_Configuration::set_io_configuration(const HT_Plotter_IO_Configuration* component) {
    m_io = ht_own_copy(component, L"HT_Std_Plotter_Configuration::set_io_configuration");
}
void HT_Std_Plotter_Configuration::set_res_color_mem_configuration(const HT_ResColorMem_Configuration* component) {
    m_res_color_mem = ht_own_copy(component, L"HT_Std_Plotter_Configuration::set_res_color_mem_configuration");
}
void HT_Std_Plotter_Configuration::set_init_term_configuration(const HT_InitTerm_Configuration* component) {
    m_init_term = ht_own_copy(component, L"HT_Std_Plotter_Configuration::set_init_term_configuration");
}
void HT_Std_Plotter_Configuration::set_phys_pen_configuration(const HT_Pen_Configuration* component) {
    m_phys_pen = ht_own_copy(component, L"HT_Std_Plotter_Configuration::set_phys_pen_configuration");
}
void HT_Std_Plotter_Configuration::set_custom_configuration(const HT_Custom_Configurations* component) {
    m_custom = ht_own_copy(component, L"HT_Std_Plotter_Configuration::set_custom_configuration");
}

// The result is a new HT_Std_Plotter_Configuration returned through the base type.
HT_Plotter_Configuration* HT_Std_Plotter_Configuration::clone() const { return ht_copy_of(*this); }
