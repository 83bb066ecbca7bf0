#pragma once

#include "platform/host/ht_api.h"
#include "platform/host/ht_object.h"
#include "platform/host/ht_smart_pointer.h"

class HT_Media_Configuration;
class HT_Plotter_IO_Configuration;
class HT_ResColorMem_Configuration;
class HT_InitTerm_Configuration;
class HT_Pen_Configuration;
class HT_Custom_Configurations;

// How a plotter is configured, as components; the same conventions as the capabilities
// container (getters hand out a new reference; setters keep their own copy and throw
// HT_Error (HT_ERROR_MEMORY_ALLOCATION) when it cannot be made).
class HT_API HT_Plotter_Configuration : public HT_Object {
public:
    ~HT_Plotter_Configuration() override;

    virtual HT_Smart_Pointer<HT_Media_Configuration> get_media_configuration() const = 0;
    virtual HT_Smart_Pointer<HT_Plotter_IO_Configuration> get_io_configuration() const = 0;
    virtual HT_Smart_Pointer<HT_ResColorMem_Configuration> get_res_color_mem_configuration() const = 0;
    virtual HT_Smart_Pointer<HT_InitTerm_Configuration> get_init_term_configuration() const = 0;
    virtual HT_Smart_Pointer<HT_Pen_Configuration> get_phys_pen_configuration() const = 0;
    virtual HT_Smart_Pointer<HT_Custom_Configurations> get_custom_configuration() const = 0;
    // Whether the host validated this configuration / it is the plotter's default one.
    virtual bool get_validated() const = 0;
    virtual bool get_default() const = 0;
    virtual void set_media_configuration(const HT_Media_Configuration* component) = 0;
    virtual void set_io_configuration(const HT_Plotter_IO_Configuration* component) = 0;
    virtual void set_res_color_mem_configuration(const HT_ResColorMem_Configuration* component) = 0;
    virtual void set_init_term_configuration(const HT_InitTerm_Configuration* component) = 0;
    virtual void set_phys_pen_configuration(const HT_Pen_Configuration* component) = 0;
    virtual void set_custom_configuration(const HT_Custom_Configurations* component) = 0;
    // A deep copy; null when an allocation failed. The caller owns it.
    virtual HT_Plotter_Configuration* clone() const = 0;
};

// The host's standard configuration container. It starts with no components; this host
// neither validates configurations nor marks default ones (both answer false).
class HT_API HT_Std_Plotter_Configuration : public HT_Plotter_Configuration {
public:
    HT_Std_Plotter_Configuration();
    // Deep copy; throws HT_Error (HT_ERROR_MEMORY_ALLOCATION) when a component cannot be copied.
    HT_Std_Plotter_Configuration(const HT_Std_Plotter_Configuration& other);
    HT_Std_Plotter_Configuration& operator=(const HT_Std_Plotter_Configuration&) = delete;
    ~HT_Std_Plotter_Configuration() override;

    HT_Smart_Pointer<HT_Media_Configuration> get_media_configuration() const override;
    HT_Smart_Pointer<HT_Plotter_IO_Configuration> get_io_configuration() const override;
    HT_Smart_Pointer<HT_ResColorMem_Configuration> get_res_color_mem_configuration() const override;
    HT_Smart_Pointer<HT_InitTerm_Configuration> get_init_term_configuration() const override;
    HT_Smart_Pointer<HT_Pen_Configuration> get_phys_pen_configuration() const override;
    HT_Smart_Pointer<HT_Custom_Configurations> get_custom_configuration() const override;
    bool get_validated() const override;
    bool get_default() const override;
    void set_media_configuration(const HT_Media_Configuration* component) override;
    void set_io_configuration(const HT_Plotter_IO_Configuration* component) override;
    void set_res_color_mem_configuration(const HT_ResColorMem_Configuration* component) override;
    void set_init_term_configuration(const HT_InitTerm_Configuration* component) override;
    void set_phys_pen_configuration(const HT_Pen_Configuration* component) override;
    void set_custom_configuration(const HT_Custom_Configurations* component) override;
    // An HT_Std_Plotter_Configuration with copies of every component.
    HT_Plotter_Configuration* clone() const override;

private:
    HT_Smart_Pointer<HT_Media_Configuration> m_media;
    HT_Smart_Pointer<HT_Plotter_IO_Configuration> m_io;
    HT_Smart_Pointer<HT_ResColorMem_Configuration> m_res_color_mem;
    HT_Smart_Pointer<HT_InitTerm_Configuration> m_init_term;
    HT_Smart_Pointer<HT_Pen_Configuration> m_phys_pen;
    HT_Smart_Pointer<HT_Custom_Configurations> m_custom;
};
