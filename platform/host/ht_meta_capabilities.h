#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/host/ht_api.h"
#include "platform/host/ht_named_object.h"
#include "platform/host/ht_smart_pointer.h"
#include "platform/host/ht_string.h"

// The settings a driver hands to its family, model and meta capabilities whose meaning is
// the host's are recorded unchanged: the last value, and for the model every call in order.

// A plotter family: its descriptor and info texts and one numeric setting.
class HT_API HT_Family : public HT_Named_Object {
public:
    HT_Family() = default;
    HT_Family(const HT_Family&) = default;
    ~HT_Family() override;
    HT_Family* clone() const override;

    std::int32_t get_numeric_setting() const { return m_numeric_setting; }
    void set_numeric_setting(std::int32_t value) { m_numeric_setting = value; }
    const wchar_t* get_descriptor() const { return m_descriptor.text(); }
    void set_descriptor(const wchar_t* text) { m_descriptor.copy(text); }
    const wchar_t* get_info() const { return m_info.text(); }
    void set_info(const wchar_t* text) { m_info.copy(text); }

private:
    std::int32_t m_numeric_setting = 0;
    HT_String m_descriptor;
    HT_String m_info;
};

// A plotter model: descriptor and info texts, the operating-system and translations texts,
// six further text settings, numeric setting pairs and (key, value) pairs.
class HT_API HT_Model : public HT_Named_Object {
public:
    static constexpr int text_setting_count = 6;

    HT_Model() = default;
    HT_Model(const HT_Model&) = default;
    ~HT_Model() override;
    HT_Model* clone() const override;

    const wchar_t* get_descriptor() const { return m_descriptor.text(); }
    void set_descriptor(const wchar_t* text) { m_descriptor.copy(text); }
    const wchar_t* get_info() const { return m_info.text(); }
    void set_info(const wchar_t* text) { m_info.copy(text); }
    const wchar_t* get_os_text() const { return m_os_text.text(); }
    void set_os_text(const wchar_t* text) { m_os_text.copy(text); }
    const wchar_t* get_translations() const { return m_translations.text(); }
    void set_translations(const wchar_t* text) { m_translations.copy(text); }
    // Text settings 0 .. 5; an index outside answers false (get: null) and changes nothing.
    bool set_text_setting(int index, const wchar_t* text);
    const wchar_t* get_text_setting(int index) const;
    // Every call of set_numeric_settings is recorded in order.
    void set_numeric_settings(std::int32_t first, std::int32_t second) {
        m_numeric_settings.emplace_back(first, second);
    }
    const std::vector<std::pair<std::int32_t, std::int32_t>>& get_numeric_settings() const {
        return m_numeric_settings;
    }
    void add_pair(std::int32_t key, std::int32_t value) { m_pairs.emplace_back(key, value); }
    const std::vector<std::pair<std::int32_t, std::int32_t>>& get_pairs() const { return m_pairs; }

private:
    HT_String m_descriptor;
    HT_String m_info;
    HT_String m_os_text;
    HT_String m_translations;
    std::array<HT_String, text_setting_count> m_text_settings;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_numeric_settings;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_pairs;
};

using HT_Family_List = HT_Named_Object_List<HT_Family>;
using HT_Model_List = HT_Named_Object_List<HT_Model>;
extern template class HT_Named_Object_List<HT_Family>;
extern template class HT_Named_Object_List<HT_Model>;

// Who made the driver and what it serves: version, driver path, maker text, a numeric
// setting, and the family and model. Copies are deep.
class HT_API HT_Meta_Capabilities : public HT_Object {
public:
    HT_Meta_Capabilities() = default;
    HT_Meta_Capabilities(const HT_Meta_Capabilities& other);  // deep, may throw HT_Error
    ~HT_Meta_Capabilities() override;
    // The meta capabilities' own copy operation; null when an allocation failed.
    HT_Meta_Capabilities* clone() const;

    const wchar_t* get_version() const { return m_version.text(); }
    void set_version(const wchar_t* text) { m_version.copy(text); }
    std::int32_t get_numeric_setting() const { return m_numeric_setting; }
    void set_numeric_setting(std::int32_t value) { m_numeric_setting = value; }
    const wchar_t* get_driver_path() const { return m_driver_path.text(); }
    void set_driver_path(const wchar_t* path) { m_driver_path.copy(path); }
    const wchar_t* get_maker() const { return m_maker.text(); }
    void set_maker(const wchar_t* text) { m_maker.copy(text); }

    // Null until set.
    HT_Smart_Pointer<HT_Family> get_family() const { return m_family; }
    HT_Smart_Pointer<HT_Model> get_model() const { return m_model; }
    // Keep their own copies (the caller keeps its object); null clears. Throw HT_Error
    // (HT_ERROR_MEMORY_ALLOCATION) when the copy cannot be made, keeping the previous one.
    void set_family(const HT_Family* family);
    void set_model(const HT_Model* model);

private:
    HT_String m_version;
    std::int32_t m_numeric_setting = 0;
    HT_String m_driver_path;
    HT_String m_maker;
    HT_Smart_Pointer<HT_Family> m_family;
    HT_Smart_Pointer<HT_Model> m_model;
};
