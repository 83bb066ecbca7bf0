/*
 * Tests custom data values and the items and collections holding them. Data objects come from
 * HT_Std_Plotter_Class_Factory or are built directly as the Std kinds, and an item stores a fresh
 * copy of whatever data is set, so the tests delete or change the source and then read the item.
 * Custom_Configurations is keyed by exact name: set_item adds or replaces, find answers null for
 * unknown or null keys, and set_defaults copies each capability's default data onto the item of
 * the same name. An armed allocation failure checks that set_data throws and leaves the previous
 * data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

#include "platform/host/ht_class_factory.h"
#include "platform/host/ht_custom_items.h"
#include "platform/host/tests/host_balance.h"

// Each test gets its own factory for creating data, items and collections.
class Host_Custom_Items_Test : public Host_Balance {
protected:
    HT_Std_Plotter_Class_Factory factory;
};

TEST_F(Host_Custom_Items_Test, EveryDataKindIsCopiedOntoTheItem) {
    // One row per data kind: how to make a filled value, how to check the item's copy, and the
    // type tag that copy must report.
    struct Case {
        const char* kind;
        std::function<HT_Custom_Data*()> make;  // made through the factory, value set
        std::function<void(const HT_Custom_Data&)> check;
        HT_Custom_Data_Type type;
    };
    // Holds a zero and a 255, so the raw copy must take the exact length of 4 rather than stop at
    // a zero byte.
    const std::uint8_t bytes[] = {1, 2, 0, 255};
    const Case cases[] = {
        {"Long", [&] { auto* d = factory.HD_Create_Long_Custom_Data(); d->set_value(-7); return d; },
         [](const HT_Custom_Data& d) { EXPECT_EQ(dynamic_cast<const HT_Long_Custom_Data&>(d).get_value(), -7); },
         HT_Custom_Data_Type::Long},
        {"Double", [&] { auto* d = factory.HD_Create_Double_Custom_Data(); d->set_value(2.5); return d; },
         [](const HT_Custom_Data& d) { EXPECT_EQ(dynamic_cast<const HT_Double_Custom_Data&>(d).get_value(), 2.5); },
         HT_Custom_Data_Type::Double},
        {"Boolean", [&] { auto* d = factory.HD_Create_Boolean_Custom_Data(); d->set_value(true); return d; },
         [](const HT_Custom_Data& d) { EXPECT_EQ(dynamic_cast<const HT_Boolean_Custom_Data&>(d).get_value(), 1); },
         HT_Custom_Data_Type::Boolean},
        {"String", [&] { auto* d = factory.HD_Create_String_Custom_Data(); d->set_value(L"Roll"); return d; },
         [](const HT_Custom_Data& d) { EXPECT_STREQ(dynamic_cast<const HT_String_Custom_Data&>(d).get_value(), L"Roll"); },
         HT_Custom_Data_Type::String},
        {"Raw", [&] { auto* d = factory.HD_Create_Raw_Custom_Data(); d->set_value(bytes, sizeof bytes); return d; },
         [&](const HT_Custom_Data& d) {
             const auto& raw = dynamic_cast<const HT_Raw_Custom_Data&>(d);
             ASSERT_EQ(raw.get_size(), sizeof bytes);
             EXPECT_EQ(std::memcmp(raw.get_value(), bytes, sizeof bytes), 0);
         },
         HT_Custom_Data_Type::Raw},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<HT_Custom_Config_Item> item(factory.HD_Create_Custom_Config_Item());
        ASSERT_TRUE(item);
        item->set_name(L"PaperKindMode");
        // make returns a raw owning pointer; it is deleted straight after set_data, so a passing
        // check proves the item copied it.
        HT_Custom_Data* data = c.make();
        ASSERT_TRUE(data);
        item->set_data(data);
        delete data;  // the item keeps its own copy
        HT_Smart_Pointer<HT_Custom_Data> held = item->get_data();
        ASSERT_TRUE(held);
        EXPECT_NE(held.get(), data);
        EXPECT_EQ(held->get_type(), c.type);
        c.check(*held);
    }
}

TEST_F(Host_Custom_Items_Test, IntegerViewOfEachKind) {
    struct Case {
        const char* what;
        std::unique_ptr<HT_Custom_Data> data;
        std::int32_t expected;
    };
    // double -3.9 gives -3 (truncated toward zero, not floored to -4); 1e12 is beyond int32 and
    // clamps to 2147483647; NaN gives 0; a string gives 0 even when its text is numeric.
    Case cases[] = {
        {"long", std::unique_ptr<HT_Custom_Data>(new HT_Std_Long_Custom_Data(0x0080FF)), 0x0080FF},
        {"boolean byte", std::unique_ptr<HT_Custom_Data>(new HT_Std_Boolean_Custom_Data(2)), 2},
        {"double truncates", std::unique_ptr<HT_Custom_Data>(new HT_Std_Double_Custom_Data(-3.9)), -3},
        {"double saturates", std::unique_ptr<HT_Custom_Data>(new HT_Std_Double_Custom_Data(1e12)),
         std::numeric_limits<std::int32_t>::max()},
        {"NaN", std::unique_ptr<HT_Custom_Data>(new HT_Std_Double_Custom_Data(std::nan(""))), 0},
        {"string", std::unique_ptr<HT_Custom_Data>(new HT_Std_String_Custom_Data(L"12")), 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.data) << c.what;
        EXPECT_EQ(c.data->get_integer_value(), c.expected) << c.what;
    }
}

// Device_ID is set twice, so the count is 2, not 3, and the second value 0 has replaced 1.
TEST_F(Host_Custom_Items_Test, FindTellsAbsentItemsApartAndSetItemAddsOrReplaces) {
    std::unique_ptr<HT_Custom_Configurations> configuration(factory.HD_Create_Custom_Configurations());
    ASSERT_TRUE(configuration);
    EXPECT_FALSE(configuration->find(L"Device_ID"));
    configuration->set_item(L"Device_ID", HT_Std_Long_Custom_Data(1));
    configuration->set_item(L"RASTER_ChangeColor", HT_Std_Boolean_Custom_Data(1));
    configuration->set_item(L"Device_ID", HT_Std_Long_Custom_Data(0));
    EXPECT_EQ(configuration->items().count(), 2u);
    HT_Smart_Pointer<HT_Custom_Config_Item> item = configuration->find(L"Device_ID");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->get_data()->get_integer_value(), 0);
    EXPECT_FALSE(configuration->find(L"device_id"));  // keys are case-sensitive
    // A null key answers null instead of matching anything.
    EXPECT_FALSE(configuration->find(nullptr));
}

TEST_F(Host_Custom_Items_Test, SetDataThatCannotCopyThrowsAndKeepsThePreviousData) {
    HT_Custom_Config_Item item(L"InkDensity_360");
    HT_Std_Long_Custom_Data initial(5);
    item.set_data(&initial);
    HT_Std_Long_Custom_Data replacement(9);
    // The copy of `replacement` is the first allocation, so set_data must throw while the held
    // value 5 remains.
    ht_test::arm_allocation_failure(1);
    try {
        item.set_data(&replacement);
        FAIL() << "no exception";
    } catch (const HT_Error& error) {
        EXPECT_EQ(error.id(), HT_ERROR_MEMORY_ALLOCATION);
        EXPECT_STREQ(error.ansi_label(), "HT_Custom_Item::set_data");
    }
    ASSERT_TRUE(item.get_data());
    EXPECT_EQ(item.get_data()->get_integer_value(), 5);
    // A null argument clears the data.
    item.set_data(nullptr);
    EXPECT_FALSE(item.get_data());
}

TEST_F(Host_Custom_Items_Test, CustomCapabilitiesCloneIsDeep) {
    HT_Custom_Capabilities capabilities;
    HT_Custom_Capability capability(L"ColorCorrectMode");
    HT_Std_Long_Custom_Data default_value(0);
    capability.set_data(&default_value);
    HT_Custom_Capability_Value value(L"Vivid");
    capability.values().add(value);
    capabilities.items().add(capability);

    std::unique_ptr<HT_Custom_Capabilities> copy(capabilities.clone());
    ASSERT_TRUE(copy);
    HT_Smart_Pointer<HT_Custom_Capability> original_entry = capabilities.find(L"ColorCorrectMode");
    HT_Smart_Pointer<HT_Custom_Capability> copied_entry = copy->find(L"ColorCorrectMode");
    ASSERT_TRUE(copied_entry);
    EXPECT_NE(copied_entry.get(), original_entry.get());
    // The default data is also a separate copy, not shared with the original entry.
    EXPECT_NE(copied_entry->get_data().get(), original_entry->get_data().get());
    EXPECT_EQ(copied_entry->values().count(), 1u);
    // Renaming the copied entry must leave the original's key findable.
    copied_entry->set_name(L"Renamed");
    EXPECT_TRUE(capabilities.find(L"ColorCorrectMode"));
}

TEST_F(Host_Custom_Items_Test, ANewConfigurationStartsFromTheCapabilitiesDefaults) {
    HT_Custom_Capabilities capabilities;
    // Each declared capability is a local copied into the collection by add.
    const auto declare = [&](const wchar_t* key, const HT_Custom_Data* data) {
        HT_Custom_Capability capability(key);
        capability.set_data(data);
        capabilities.items().add(capability);
    };
    const HT_Std_Long_Custom_Data device_id(1);
    const HT_Std_Boolean_Custom_Data change_color(1);
    declare(L"Device_ID", &device_id);
    declare(L"RASTER_ChangeColor", &change_color);
    // A capability without default data: set_defaults makes no item for it.
    declare(L"NoDefault", nullptr);

    HT_Custom_Configurations configuration;
    // Preset as Boolean 0; set_defaults replaces it with the declared Long 1, changing the data
    // kind too.
    configuration.set_item(L"Device_ID", HT_Std_Boolean_Custom_Data(0));  // replaced, kind too
    // A key no capability declares is left as it is by set_defaults.
    configuration.set_item(L"HostOwn", HT_Std_Long_Custom_Data(42));       // not declared: kept
    configuration.set_defaults(capabilities);

    // Three items: Device_ID, RASTER_ChangeColor and HostOwn, with none for NoDefault.
    ASSERT_EQ(configuration.items().count(), 3u);
    HT_Smart_Pointer<HT_Custom_Config_Item> id = configuration.find(L"Device_ID");
    ASSERT_TRUE(id && id->get_data());
    EXPECT_EQ(id->get_data()->get_type(), HT_Custom_Data_Type::Long);
    EXPECT_EQ(id->get_data()->get_integer_value(), 1);
    HT_Smart_Pointer<HT_Custom_Config_Item> change = configuration.find(L"RASTER_ChangeColor");
    ASSERT_TRUE(change && change->get_data());
    EXPECT_EQ(change->get_data()->get_type(), HT_Custom_Data_Type::Boolean);
    EXPECT_EQ(change->get_data()->get_integer_value(), 1);
    EXPECT_EQ(configuration.find(L"HostOwn")->get_data()->get_integer_value(), 42);
    EXPECT_FALSE(configuration.find(L"NoDefault"));

    // The items hold copies: the capabilities' defaults stay as declared.
    dynamic_cast<HT_Long_Custom_Data&>(*id->get_data()).set_value(0);
    // Changing the item's data to 0 leaves the capability's default at 1.
    EXPECT_EQ(capabilities.find(L"Device_ID")->get_data()->get_integer_value(), 1);
}
