#pragma once

#include <cstdint>

#include "platform/host/ht_api.h"
#include "platform/host/ht_named_object.h"

// A physical pen: its number, width in millimetres and colour (0x00BBGGRR).
class HT_API HT_Pen : public HT_Named_Object {
public:
    HT_Pen() = default;
    HT_Pen(const HT_Pen&) = default;
    ~HT_Pen() override;
    HT_Pen* clone() const override;

    std::int32_t get_number() const { return m_number; }
    void set_number(std::int32_t number) { m_number = number; }
    float get_width() const { return m_width; }
    void set_width(float width_mm) { m_width = width_mm; }
    std::uint32_t get_color() const { return m_color; }
    void set_color(std::uint32_t color) { m_color = color; }

private:
    std::int32_t m_number = 0;
    float m_width = 0.0f;
    std::uint32_t m_color = 0;
};
using HT_Pen_List = HT_Named_Object_List<HT_Pen>;
extern template class HT_Named_Object_List<HT_Pen>;

// The physical pens a plotter has (capabilities) and the pens in use (configuration).
// Raster plotters have none.
class HT_API HT_Pen_Capabilities : public HT_Object {
public:
    HT_Pen_Capabilities() = default;
    HT_Pen_Capabilities(const HT_Pen_Capabilities&) = default;  // deep, may throw HT_Error
    ~HT_Pen_Capabilities() override;
    HT_Pen_Capabilities* clone() const;
    HT_Pen_List& pens() { return m_pens; }
    const HT_Pen_List& pens() const { return m_pens; }

private:
    HT_Pen_List m_pens;
};

class HT_API HT_Pen_Configuration : public HT_Object {
public:
    HT_Pen_Configuration() = default;
    HT_Pen_Configuration(const HT_Pen_Configuration&) = default;  // deep, may throw HT_Error
    ~HT_Pen_Configuration() override;
    HT_Pen_Configuration* clone() const;
    HT_Pen_List& pens() { return m_pens; }
    const HT_Pen_List& pens() const { return m_pens; }

private:
    HT_Pen_List m_pens;
};

// The hardware line types of a plotter (their count; raster plotters have none).
class HT_API HT_Linetype_Capabilities : public HT_Object {
public:
    ~HT_Linetype_Capabilities() override;
    HT_Linetype_Capabilities* clone() const;
    std::int32_t get_hardware_linetype_count() const { return m_count; }
    void set_hardware_linetype_count(std::int32_t count) { m_count = count; }

private:
    std::int32_t m_count = 0;
};
