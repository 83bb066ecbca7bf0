/*
 * Instantiates the family and model lists and defines the destructors and clone for family, model
 * and meta capabilities. Model text settings are bounds-checked slots. Meta capabilities copy
 * their strings and numeric setting directly, while family and model always go through
 * ht_own_copy, both when copied and when set.
 */
#include "platform/host/ht_meta_capabilities.h"

template class HT_Named_Object_List<HT_Family>;
template class HT_Named_Object_List<HT_Model>;

HT_Family::~HT_Family() = default;
HT_Family* HT_Family::clone() const { return ht_copy_of(*this); }

HT_Model::~HT_Model() = default;
HT_Model* HT_Model::clone() const { return ht_copy_of(*this); }

// The index is checked before the size_t cast, so -1 or 6 touches no slot: set answers false and
// get answers null.
bool HT_Model::set_text_setting(int index, const wchar_t* text) {
    if (index < 0 || index >= text_setting_count)
        return false;
    m_text_settings[static_cast<std::size_t>(index)].copy(text);
    return true;
}

const wchar_t* HT_Model::get_text_setting(int index) const {
    if (index < 0 || index >= text_setting_count)
        return nullptr;
    return m_text_settings[static_cast<std::size_t>(index)].text();
}

// Copying the smart pointers would make both objects refer to one family and model, so both are
// passed through ht_own_copy instead.
HT_Meta_Capabilities::HT_Meta_Capabilities(const HT_Meta_Capabilities& other)
    : HT_Object(),
      m_version(other.m_version),
      m_numeric_setting(other.m_numeric_setting),
      m_driver_path(other.m_driver_path),
      m_maker(other.m_maker),
      m_family(ht_own_copy(other.m_family.get(), L"HT_Meta_Capabilities::HT_Meta_Capabilities")),
      m_model(ht_own_copy(other.m_model.get(), L"HT_Meta_Capabilities::HT_Meta_Capabilities")) {}

HT_Meta_Capabilities::~HT_Meta_Capabilities() = default;
HT_Meta_Capabilities* HT_Meta_Capabilities::clone() const { return ht_copy_of(*this); }

// The copy is made before the assignment, so if ht_own_copy throws, the previous family stays.
void HT_Meta_Capabilities::set_family(const HT_Family* family) {
    m_family = ht_own_copy(family, L"HT_Meta_Capabilities::set_family");
}

void HT_Meta_Capabilities::set_model(const HT_Model* model) {
    m_model = ht_own_copy(model, L"HT_Meta_Capabilities::set_model");
}
