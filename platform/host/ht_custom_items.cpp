/*
 * Implements the custom items. Each item keeps a copied data object of its own. A configuration
 * fills its items one key at a time through set_item, or from every capability's default data
 * through set_defaults, which calls set_item once per capability.
 */
#include "platform/host/ht_custom_items.h"

// These explicit instantiations match the header's extern template declarations, so the list code
// for these three element types is compiled here.
template class HT_Named_Object_List<HT_Custom_Capability_Value>;
template class HT_Named_Object_List<HT_Custom_Capability>;
template class HT_Named_Object_List<HT_Custom_Config_Item>;

// The other item's data is copied rather than shared, so later changes to either item's data do
// not reach the other.
HT_Custom_Item::HT_Custom_Item(const HT_Custom_Item& other)
    : HT_Named_Object(other), m_data(ht_own_copy(other.m_data.get(), L"HT_Custom_Item::HT_Custom_Item")) {}

HT_Custom_Item::~HT_Custom_Item() = default;

void HT_Custom_Item::set_data(const HT_Custom_Data* data) {
    m_data = ht_own_copy(data, L"HT_Custom_Item::set_data");
}

HT_Custom_Capability_Value::~HT_Custom_Capability_Value() = default;
HT_Custom_Capability_Value* HT_Custom_Capability_Value::clone() const { return ht_copy_of(*this); }

HT_Custom_Capability::~HT_Custom_Capability() = default;
HT_Custom_Capability* HT_Custom_Capability::clone() const { return ht_copy_of(*this); }

HT_Custom_Config_Item::~HT_Custom_Config_Item() = default;
HT_Custom_Config_Item* HT_Custom_Config_Item::clone() const { return ht_copy_of(*this); }

HT_Custom_Capabilities::~HT_Custom_Capabilities() = default;
HT_Custom_Capabilities* HT_Custom_Capabilities::clone() const { return ht_copy_of(*this); }

HT_Custom_Configurations::~HT_Custom_Configurations() = default;
HT_Custom_Configurations* HT_Custom_Configurations::clone() const { return ht_copy_of(*this); }

void HT_Custom_Configurations::set_item(const wchar_t* key, const HT_Custom_Data& data) {
    // An existing key gets its data replaced in place, so repeated calls with one key keep a
    // single item.
    if (HT_Smart_Pointer<HT_Custom_Config_Item> item = find(key)) {
        item->set_data(&data);
        return;
    }
    HT_Custom_Config_Item* item = new HT_Custom_Config_Item(key);
    if (!item)
        ht_throw_allocation_error(L"HT_Custom_Configurations::set_item", L"item");
    // The data is set before the item joins the list, so a failed copy leaves the list unchanged.
    HT_Smart_Pointer<HT_Custom_Config_Item> held(item);
    item->set_data(&data);
    m_items.adopt(item);
}

void HT_Custom_Configurations::set_defaults(const HT_Custom_Capabilities& capabilities) {
    // Example: capabilities A (data 5) and B (no data), applied to a configuration holding C,
    // leave C unchanged and give A a copy of 5; B is skipped.
    for (std::size_t i = 0; i < capabilities.items().count(); ++i) {
        HT_Smart_Pointer<HT_Custom_Capability> capability = capabilities.items().at(i);
        if (HT_Smart_Pointer<HT_Custom_Data> data = capability->get_data())
            set_item(capability->get_key(), *data);
    }
}
