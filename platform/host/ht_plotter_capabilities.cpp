/*
 * Implements the standard capabilities container, whose eight optional components are each held by
 * an HT_Smart_Pointer. Setters and the copy constructor never store the pointer they are given or
 * the other container's pointer; they store what ht_own_copy returns for it. Getters return a copy
 * of the stored smart pointer, so callers reach the component the container holds. clone passes
 * the container to ht_copy_of and answers the result as the abstract base. Components are
 * independent, and there is no required order of calls.
 */
#include "platform/host/ht_plotter_capabilities.h"

#include "platform/host/ht_component_copy.h"
#include "platform/host/ht_custom_items.h"
#include "platform/host/ht_init_term.h"
#include "platform/host/ht_io_components.h"
#include "platform/host/ht_media.h"
#include "platform/host/ht_pen_components.h"
#include "platform/host/ht_raster_components.h"
#include "platform/host/ht_res_color_mem.h"

namespace {
// This one label is passed for all eight copies in the copy constructor, while each setter passes
// its own method name.
constexpr const wchar_t* copy_label = L"HT_Std_Plotter_Capabilities::HT_Std_Plotter_Capabilities";
}

HT_Plotter_Capabilities::~HT_Plotter_Capabilities() = default;

HT_Std_Plotter_Capabilities::HT_Std_Plotter_Capabilities() = default;

// Members are built in declaration order, media first and custom last. If a copy throws, the
// language destroys the members already built, and the source is left untouched. The base is
// default-constructed, since it holds no state of its own.
HT_Std_Plotter_Capabilities::HT_Std_Plotter_Capabilities(const HT_Std_Plotter_Capabilities& other)
    : HT_Plotter_Capabilities(),
      m_media(ht_own_copy(other.m_media.get(), copy_label)),
      m_io(ht_own_copy(other.m_io.get(), copy_label)),
      m_phys_pen(ht_own_copy(other.m_phys_pen.get(), copy_label)),
      m_raster(ht_own_copy(other.m_raster.get(), copy_label)),
      m_linetype(ht_own_copy(other.m_linetype.get(), copy_label)),
      m_res_color_mem(ht_own_copy(other.m_res_color_mem.get(), copy_label)),
      m_init_term(ht_own_copy(other.m_init_term.get(), copy_label)),
      m_custom(ht_own_copy(other.m_custom.get(), copy_label)) {}

HT_Std_Plotter_Capabilities::~HT_Std_Plotter_Capabilities() = default;

// Each getter copies the member smart pointer rather than the component, so the caller and the
// container refer to the same object.
HT_Smart_Pointer<HT_Media_Capabilities> HT_Std_Plotter_Capabilities::get_media_capabilities() const { return m_media; }
HT_Smart_Pointer<HT_Plotter_IO_Capabilities> HT_Std_Plotter_Capabilities::get_io_capabilities() const { return m_io; }
HT_Smart_Pointer<HT_Pen_Capabilities> HT_Std_Plotter_Capabilities::get_phys_pen_capabilities() const {
    return m_phys_pen;
}
HT_Smart_Pointer<HT_Raster_Capabilities> HT_Std_Plotter_Capabilities::get_raster_capabilities() const {
    return m_raster;
}
HT_Smart_Pointer<HT_Linetype_Capabilities> HT_Std_Plotter_Capabilities::get_linetype_capabilities() const {
    return m_linetype;
}
HT_Smart_Pointer<HT_ResColorMem_Capabilities> HT_Std_Plotter_Capabilities::get_res_color_mem_capabilities() const {
    return m_res_color_mem;
}
HT_Smart_Pointer<HT_InitTerm_Capabilities> HT_Std_Plotter_Capabilities::get_init_term_capabilities() const {
    return m_init_term;
}
HT_Smart_Pointer<HT_Custom_Capabilities> HT_Std_Plotter_Capabilities::get_custom_capabilities() const {
    return m_custom;
}

// ht_own_copy runs before the assignment, so if it throws, the member keeps its previous
// component. The same holds for each setter below.
void HT_Std_Plotter_Capabilities::set_media_capabilities(const HT_Media_Capabilities* component) {
    m_media = ht_own_copy(component, L"HT_Std_Plotter_Capabilities::set_media_capabilities");
}
void HT_Std_Plotter_Capabilities::set_io_capabilities(const HT_Plotter_IO_Capabilities* component) {
    m_io = ht_own_copy(component, L"HT_Std_Plotter_Capabilities::set_io_capabilities");
}
void HT_Std_Plotter_Capabilities::set_phys_pen_capabilities(const HT_Pen_Capabilities* component) {
    m_phys_pen = ht_own_copy(component, L"HT_Std_Plotter_Capabilities::set_phys_pen_capabilities");
}
void HT_Std_Plotter_Capabilities::set_raster_capabilities(const HT_Raster_Capabilities* component) {
    m_raster = ht_own_copy(component, L"HT_Std_Plotter_Capabilities::set_raster_capabilities");
}
void HT_Std_Plotter_Capabilities::set_linetype_capabilities(const HT_Linetype_Capabilities* component) {
    m_linetype = ht_own_copy(component, L"HT_Std_Plotter_Capabilities::set_linetype_capabilities");
}
void HT_Std_Plotter_Capabilities::set_res_color_mem_capabilities(const HT_ResColorMem_Capabilities* component) {
    m_res_color_mem = ht_own_copy(component, L"HT_Std_Plotter_Capabilities::set_res_color_mem_capabilities");
}
void HT_Std_Plotter_Capabilities::set_init_term_capabilities(const HT_InitTerm_Capabilities* component) {
    m_init_term = ht_own_copy(component, L"HT_Std_Plotter_Capabilities::set_init_term_capabilities");
}
void HT_Std_Plotter_Capabilities::set_custom_capabilities(const HT_Custom_Capabilities* component) {
    m_custom = ht_own_copy(component, L"HT_Std_Plotter_Capabilities::set_custom_capabilities");
}

// The result is typed as the abstract base, so callers need no knowledge of the standard class.
HT_Plotter_Capabilities* HT_Std_Plotter_Capabilities::clone() const { return ht_copy_of(*this); }
