#pragma once

#include <cstdint>

#include "platform/host/ht_api.h"
#include "platform/host/ht_media_components.h"
#include "platform/host/ht_object.h"
#include "platform/host/ht_smart_pointer.h"
#include "platform/host/ht_string.h"

// The media a plotter takes: its sources with their sizes, and the media descriptions that
// the sizes name. Copies are deep.
class HT_API HT_Media_Capabilities : public HT_Object {
public:
    HT_Media_Capabilities() = default;
    HT_Media_Capabilities(const HT_Media_Capabilities&) = default;  // deep, may throw HT_Error
    ~HT_Media_Capabilities() override;
    HT_Media_Capabilities* clone() const;

    HT_Media_Source_List& sources() { return m_sources; }
    const HT_Media_Source_List& sources() const { return m_sources; }
    HT_Media_Description_List& descriptions() { return m_descriptions; }
    const HT_Media_Description_List& descriptions() const { return m_descriptions; }

    // The media size entry of that media name, searched through the sources in order; null
    // when no source offers it.
    HT_Smart_Pointer<HT_Media_Size> find_media_size(const wchar_t* media_name) const;
    // The media description of that name, else the default description; null when neither.
    HT_Smart_Pointer<HT_Media_Description> find_media_description(const wchar_t* name) const {
        return m_descriptions.find_or_default(name);
    }

private:
    HT_Media_Source_List m_sources;
    HT_Media_Description_List m_descriptions;
};

// The media of the current plot: source and media names, copy count, printable area in
// millimetres and orientation (non-zero: rotated).
class HT_API HT_Media_Configuration : public HT_Object {
public:
    ~HT_Media_Configuration() override;
    HT_Media_Configuration* clone() const;

    const wchar_t* get_source_name() const { return m_source_name.text(); }
    void set_source_name(const wchar_t* name) { m_source_name.copy(name); }
    const wchar_t* get_media_name() const { return m_media_name.text(); }
    void set_media_name(const wchar_t* name) { m_media_name.copy(name); }
    std::int32_t get_copy_count() const { return m_copy_count; }
    void set_copy_count(std::int32_t copies) { m_copy_count = copies; }
    const HT_Printable_Area& get_printable_area() const { return m_printable_area; }
    void set_printable_area(const HT_Printable_Area& area) { m_printable_area = area; }
    std::int32_t get_orientation() const { return m_orientation; }
    void set_orientation(std::int32_t orientation) { m_orientation = orientation; }

private:
    HT_String m_source_name;
    HT_String m_media_name;
    std::int32_t m_copy_count = 1;
    HT_Printable_Area m_printable_area;
    std::int32_t m_orientation = 0;
};
