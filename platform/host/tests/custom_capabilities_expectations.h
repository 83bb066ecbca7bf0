#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/host/ht_custom_items.h"
#include "platform/host/ht_smart_pointer.h"

// One custom capability as a test expects it: key, kind and starting value.
struct Expected_Custom_Capability {
    const wchar_t* key;
    HT_Custom_Data_Type kind;
    std::int32_t value;
};

// Expects exactly these custom capabilities, in this order.
inline void expect_custom_capabilities(const HT_Custom_Capabilities& custom,
                                       const std::vector<Expected_Custom_Capability>& expected) {
    ASSERT_EQ(custom.items().count(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        HT_Smart_Pointer<HT_Custom_Capability> capability = custom.items().at(i);
        EXPECT_STREQ(capability->get_key(), expected[i].key);
        ASSERT_TRUE(capability->get_data());
        EXPECT_EQ(capability->get_data()->get_type(), expected[i].kind);
        EXPECT_EQ(capability->get_data()->get_integer_value(), expected[i].value);
    }
}
