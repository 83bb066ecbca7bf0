#pragma once

#include <gtest/gtest.h>

#include "platform/host/ht_object.h"
#include "platform/host/ht_smart_pointer.h"

// Every test leaves the host as it found it: no host object and no smart-pointer reference
// outlives it, and no allocation failure stays armed.
class Host_Balance : public ::testing::Test {
protected:
    void SetUp() override {
        m_live = ht_test::live_object_count();
        m_held = SPMP()->held_object_count();
    }
    void TearDown() override {
        ht_test::disarm_allocation_failure();
        EXPECT_EQ(ht_test::live_object_count(), m_live) << "host objects leaked";
        EXPECT_EQ(SPMP()->held_object_count(), m_held) << "smart-pointer references left";
    }

private:
    long m_live = 0;
    std::size_t m_held = 0;
};
