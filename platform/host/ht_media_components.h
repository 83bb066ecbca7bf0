#pragma once

#include <cstdint>

#include "platform/host/ht_api.h"
#include "platform/host/ht_named_object.h"
#include "platform/host/ht_string.h"

// Printable area of a media size in millimetres, in the host's order.
struct HT_Printable_Area {
    float x_min = 0.0f;
    float x_max = 0.0f;
    float y_min = 0.0f;
    float y_max = 0.0f;
};

// A media description: how the plotter treats a kind of media. The resolution flag is 1
// when the printable area is given at the plotter's resolution (scaled from millimetres to
// dots), any other value when it is taken as it stands.
class HT_API HT_Media_Description : public HT_Named_Object {
public:
    HT_Media_Description() = default;
    explicit HT_Media_Description(const wchar_t* name) : HT_Named_Object(name) {}
    HT_Media_Description(const HT_Media_Description&) = default;
    ~HT_Media_Description() override;
    HT_Media_Description* clone() const override;

    std::uint8_t get_resolution_flag() const { return m_resolution_flag; }
    void set_resolution_flag(std::uint8_t flag) { m_resolution_flag = flag; }

private:
    std::uint8_t m_resolution_flag = 0;
};

// A media size: its name (the host's media name), width and height in millimetres, its
// printable area and the name of its media description.
class HT_API HT_Media_Size : public HT_Named_Object {
public:
    HT_Media_Size() = default;
    explicit HT_Media_Size(const wchar_t* name) : HT_Named_Object(name) {}
    HT_Media_Size(const HT_Media_Size&) = default;
    ~HT_Media_Size() override;
    HT_Media_Size* clone() const override;

    float get_width() const { return m_width; }
    float get_height() const { return m_height; }
    void set_size(float width_mm, float height_mm) {
        m_width = width_mm;
        m_height = height_mm;
    }
    const HT_Printable_Area& get_printable_area() const { return m_printable_area; }
    void set_printable_area(const HT_Printable_Area& area) { m_printable_area = area; }
    const wchar_t* get_description_name() const { return m_description_name.text(); }
    void set_description_name(const wchar_t* name) { m_description_name.copy(name); }

private:
    float m_width = 0.0f;
    float m_height = 0.0f;
    HT_Printable_Area m_printable_area;
    HT_String m_description_name;
};

HT_SIMPLE_NAMED_OBJECT(HT_Media_Destination);
HT_SIMPLE_NAMED_OBJECT(HT_Media_Collating);
HT_SIMPLE_NAMED_OBJECT(HT_Media_Stapling);
HT_SIMPLE_NAMED_OBJECT(HT_Media_Cutting);
HT_SIMPLE_NAMED_OBJECT(HT_Media_Folding);
HT_SIMPLE_NAMED_OBJECT(HT_Media_Settings);
HT_SIMPLE_NAMED_OBJECT(HT_Media_Type);
HT_SIMPLE_NAMED_OBJECT(HT_Media_Size_Name);
HT_SIMPLE_NAMED_OBJECT(HT_Media_Source_Entry);

// A media size offered by a named source.
class HT_API HT_Media_Size_In_Source : public HT_Named_Object {
public:
    HT_Media_Size_In_Source() = default;
    HT_Media_Size_In_Source(const HT_Media_Size_In_Source&) = default;
    ~HT_Media_Size_In_Source() override;
    HT_Media_Size_In_Source* clone() const override;
    const wchar_t* get_source_name() const { return m_source_name.text(); }
    void set_source_name(const wchar_t* name) { m_source_name.copy(name); }

private:
    HT_String m_source_name;
};

using HT_Media_Description_List = HT_Named_Object_List<HT_Media_Description>;
using HT_Media_Size_List = HT_Named_Object_List<HT_Media_Size>;
using HT_Media_Destination_List = HT_Named_Object_List<HT_Media_Destination>;
using HT_Media_Collating_List = HT_Named_Object_List<HT_Media_Collating>;
using HT_Media_Stapling_List = HT_Named_Object_List<HT_Media_Stapling>;
using HT_Media_Cutting_List = HT_Named_Object_List<HT_Media_Cutting>;
using HT_Media_Folding_List = HT_Named_Object_List<HT_Media_Folding>;
using HT_Media_Type_List = HT_Named_Object_List<HT_Media_Type>;
using HT_Media_Size_Name_List = HT_Named_Object_List<HT_Media_Size_Name>;
using HT_Media_Source_Entry_List = HT_Named_Object_List<HT_Media_Source_Entry>;
extern template class HT_Named_Object_List<HT_Media_Description>;
extern template class HT_Named_Object_List<HT_Media_Size>;
extern template class HT_Named_Object_List<HT_Media_Destination>;
extern template class HT_Named_Object_List<HT_Media_Collating>;
extern template class HT_Named_Object_List<HT_Media_Stapling>;
extern template class HT_Named_Object_List<HT_Media_Cutting>;
extern template class HT_Named_Object_List<HT_Media_Folding>;
extern template class HT_Named_Object_List<HT_Media_Type>;
extern template class HT_Named_Object_List<HT_Media_Size_Name>;
extern template class HT_Named_Object_List<HT_Media_Source_Entry>;

// A media source ("P0", "P1", ...): the sizes it offers and its default media name.
class HT_API HT_Media_Source : public HT_Named_Object {
public:
    HT_Media_Source() = default;
    explicit HT_Media_Source(const wchar_t* name) : HT_Named_Object(name) {}
    HT_Media_Source(const HT_Media_Source&) = default;  // deep, may throw HT_Error
    ~HT_Media_Source() override;
    HT_Media_Source* clone() const override;

    HT_Media_Size_List& sizes() { return m_sizes; }
    const HT_Media_Size_List& sizes() const { return m_sizes; }
    // The default media name is the sizes list's default entry.
    const wchar_t* get_default_media_name() const { return m_sizes.get_default_name(); }
    void set_default_media_name(const wchar_t* name) { m_sizes.set_default(name); }

private:
    HT_Media_Size_List m_sizes;
};
using HT_Media_Source_List = HT_Named_Object_List<HT_Media_Source>;
extern template class HT_Named_Object_List<HT_Media_Source>;
