#pragma once

#include <cstddef>

#include "platform/host/ht_api.h"
#include "platform/host/ht_custom_data.h"
#include "platform/host/ht_named_object.h"
#include "platform/host/ht_smart_pointer.h"

// A named custom item: a key (its name) and a data object of its own.
class HT_API HT_Custom_Item : public HT_Named_Object {
public:
    HT_Custom_Item() = default;
    explicit HT_Custom_Item(const wchar_t* key) : HT_Named_Object(key) {}
    // Deep copy; throws HT_Error (HT_ERROR_MEMORY_ALLOCATION) when the data cannot be copied.
    HT_Custom_Item(const HT_Custom_Item& other);
    ~HT_Custom_Item() override;

    const wchar_t* get_key() const { return get_name(); }
    // The item's data; null when it has none.
    HT_Smart_Pointer<HT_Custom_Data> get_data() const { return m_data; }
    // Keeps its own copy of the data (the caller keeps and deletes its object); null removes
    // the data. Throws HT_Error (HT_ERROR_MEMORY_ALLOCATION) when the copy cannot be made;
    // the item then keeps its previous data.
    void set_data(const HT_Custom_Data* data);

private:
    HT_Smart_Pointer<HT_Custom_Data> m_data;
};

// One allowed value of a custom capability.
class HT_API HT_Custom_Capability_Value : public HT_Custom_Item {
public:
    using HT_Custom_Item::HT_Custom_Item;
    HT_Custom_Capability_Value(const HT_Custom_Capability_Value&) = default;
    ~HT_Custom_Capability_Value() override;
    HT_Custom_Capability_Value* clone() const override;
};
using HT_Custom_Capability_Value_List = HT_Named_Object_List<HT_Custom_Capability_Value>;
extern template class HT_Named_Object_List<HT_Custom_Capability_Value>;

// A custom capability: its key, its default data and the list of its allowed values.
class HT_API HT_Custom_Capability : public HT_Custom_Item {
public:
    using HT_Custom_Item::HT_Custom_Item;
    HT_Custom_Capability(const HT_Custom_Capability&) = default;
    ~HT_Custom_Capability() override;
    HT_Custom_Capability* clone() const override;

    HT_Custom_Capability_Value_List& values() { return m_values; }
    const HT_Custom_Capability_Value_List& values() const { return m_values; }

private:
    HT_Custom_Capability_Value_List m_values;
};
using HT_Custom_Capability_List = HT_Named_Object_List<HT_Custom_Capability>;
extern template class HT_Named_Object_List<HT_Custom_Capability>;

// A custom configuration item: a key and the data the user chose.
class HT_API HT_Custom_Config_Item : public HT_Custom_Item {
public:
    using HT_Custom_Item::HT_Custom_Item;
    HT_Custom_Config_Item(const HT_Custom_Config_Item&) = default;
    ~HT_Custom_Config_Item() override;
    HT_Custom_Config_Item* clone() const override;
};
using HT_Custom_Config_Item_List = HT_Named_Object_List<HT_Custom_Config_Item>;
extern template class HT_Named_Object_List<HT_Custom_Config_Item>;

// The custom capabilities of a plotter: capabilities found by key.
class HT_API HT_Custom_Capabilities : public HT_Object {
public:
    HT_Custom_Capabilities() = default;
    HT_Custom_Capabilities(const HT_Custom_Capabilities&) = default;  // deep, may throw HT_Error
    ~HT_Custom_Capabilities() override;
    HT_Custom_Capabilities* clone() const;

    // The capability of that key; null when there is none.
    HT_Smart_Pointer<HT_Custom_Capability> find(const wchar_t* key) const { return m_items.find(key); }
    HT_Custom_Capability_List& items() { return m_items; }
    const HT_Custom_Capability_List& items() const { return m_items; }

private:
    HT_Custom_Capability_List m_items;
};

// The custom configuration of a plotter: named items with the user's values.
class HT_API HT_Custom_Configurations : public HT_Object {
public:
    HT_Custom_Configurations() = default;
    HT_Custom_Configurations(const HT_Custom_Configurations&) = default;  // deep, may throw HT_Error
    ~HT_Custom_Configurations() override;
    HT_Custom_Configurations* clone() const;

    // The item of that key; null when there is none.
    HT_Smart_Pointer<HT_Custom_Config_Item> find(const wchar_t* key) const { return m_items.find(key); }
    // Gives the item of that key a copy of the data, adding the item when it is missing.
    // Throws HT_Error (HT_ERROR_MEMORY_ALLOCATION) when an allocation fails.
    void set_item(const wchar_t* key, const HT_Custom_Data& data);
    // Starts the configuration from the capabilities, as for a new configuration: every
    // capability that has default data gives the item of its key a copy of that data (adding
    // the item when it is missing); items of other keys stay. Throws HT_Error
    // (HT_ERROR_MEMORY_ALLOCATION) when an allocation fails.
    void set_defaults(const HT_Custom_Capabilities& capabilities);
    HT_Custom_Config_Item_List& items() { return m_items; }
    const HT_Custom_Config_Item_List& items() const { return m_items; }

private:
    HT_Custom_Config_Item_List m_items;
};
