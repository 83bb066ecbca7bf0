#pragma once

#include "platform/host/ht_api.h"
#include "platform/host/ht_object.h"
#include "platform/host/ht_smart_pointer.h"

class HT_Media_Capabilities;
class HT_Plotter_IO_Capabilities;
class HT_Pen_Capabilities;
class HT_Raster_Capabilities;
class HT_Linetype_Capabilities;
class HT_ResColorMem_Capabilities;
class HT_InitTerm_Capabilities;
class HT_Custom_Capabilities;

// What a plotter can do, as components. Getters hand out a new reference (null when the
// component is not set). Setters keep their own copy of the component (the caller keeps and
// deletes its object); null removes the component; a copy that cannot be allocated throws
// HT_Error (HT_ERROR_MEMORY_ALLOCATION) by value and leaves the component as it was.
class HT_API HT_Plotter_Capabilities : public HT_Object {
public:
    ~HT_Plotter_Capabilities() override;

    virtual HT_Smart_Pointer<HT_Media_Capabilities> get_media_capabilities() const = 0;
    virtual HT_Smart_Pointer<HT_Plotter_IO_Capabilities> get_io_capabilities() const = 0;
    virtual HT_Smart_Pointer<HT_Pen_Capabilities> get_phys_pen_capabilities() const = 0;
    virtual HT_Smart_Pointer<HT_Raster_Capabilities> get_raster_capabilities() const = 0;
    virtual HT_Smart_Pointer<HT_Linetype_Capabilities> get_linetype_capabilities() const = 0;
    virtual HT_Smart_Pointer<HT_ResColorMem_Capabilities> get_res_color_mem_capabilities() const = 0;
    virtual HT_Smart_Pointer<HT_InitTerm_Capabilities> get_init_term_capabilities() const = 0;
    virtual HT_Smart_Pointer<HT_Custom_Capabilities> get_custom_capabilities() const = 0;
    virtual void set_media_capabilities(const HT_Media_Capabilities* component) = 0;
    virtual void set_io_capabilities(const HT_Plotter_IO_Capabilities* component) = 0;
    virtual void set_phys_pen_capabilities(const HT_Pen_Capabilities* component) = 0;
    virtual void set_raster_capabilities(const HT_Raster_Capabilities* component) = 0;
    virtual void set_linetype_capabilities(const HT_Linetype_Capabilities* component) = 0;
    virtual void set_res_color_mem_capabilities(const HT_ResColorMem_Capabilities* component) = 0;
    virtual void set_init_term_capabilities(const HT_InitTerm_Capabilities* component) = 0;
    virtual void set_custom_capabilities(const HT_Custom_Capabilities* component) = 0;
    // A deep copy; null when an allocation failed. The caller owns it.
    virtual HT_Plotter_Capabilities* clone() const = 0;
};

// The host's standard capabilities container. It starts with no components.
class HT_API HT_Std_Plotter_Capabilities : public HT_Plotter_Capabilities {
public:
    HT_Std_Plotter_Capabilities();
    // Deep copy; throws HT_Error (HT_ERROR_MEMORY_ALLOCATION) when a component cannot be copied.
    HT_Std_Plotter_Capabilities(const HT_Std_Plotter_Capabilities& other);
    HT_Std_Plotter_Capabilities& operator=(const HT_Std_Plotter_Capabilities&) = delete;
    ~HT_Std_Plotter_Capabilities() override;

    HT_Smart_Pointer<HT_Media_Capabilities> get_media_capabilities() const override;
    HT_Smart_Pointer<HT_Plotter_IO_Capabilities> get_io_capabilities() const override;
    HT_Smart_Pointer<HT_Pen_Capabilities> get_phys_pen_capabilities() const override;
    HT_Smart_Pointer<HT_Raster_Capabilities> get_raster_capabilities() const override;
    HT_Smart_Pointer<HT_Linetype_Capabilities> get_linetype_capabilities() const override;
    HT_Smart_Pointer<HT_ResColorMem_Capabilities> get_res_color_mem_capabilities() const override;
    HT_Smart_Pointer<HT_InitTerm_Capabilities> get_init_term_capabilities() const override;
    HT_Smart_Pointer<HT_Custom_Capabilities> get_custom_capabilities() const override;
    void set_media_capabilities(const HT_Media_Capabilities* component) override;
    void set_io_capabilities(const HT_Plotter_IO_Capabilities* component) override;
    void set_phys_pen_capabilities(const HT_Pen_Capabilities* component) override;
    void set_raster_capabilities(const HT_Raster_Capabilities* component) override;
    void set_linetype_capabilities(const HT_Linetype_Capabilities* component) override;
    void set_res_color_mem_capabilities(const HT_ResColorMem_Capabilities* component) override;
    void set_init_term_capabilities(const HT_InitTerm_Capabilities* component) override;
    void set_custom_capabilities(const HT_Custom_Capabilities* component) override;
    // An HT_Std_Plotter_Capabilities with copies of every component.
    HT_Plotter_Capabilities* clone() const override;

private:
    HT_Smart_Pointer<HT_Media_Capabilities> m_media;
    HT_Smart_Pointer<HT_Plotter_IO_Capabilities> m_io;
    HT_Smart_Pointer<HT_Pen_Capabilities> m_phys_pen;
    HT_Smart_Pointer<HT_Raster_Capabilities> m_raster;
    HT_Smart_Pointer<HT_Linetype_Capabilities> m_linetype;
    HT_Smart_Pointer<HT_ResColorMem_Capabilities> m_res_color_mem;
    HT_Smart_Pointer<HT_InitTerm_Capabilities> m_init_term;
    HT_Smart_Pointer<HT_Custom_Capabilities> m_custom;
};
