#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "platform/host/ht_object.h"
#include "platform/host/ht_smart_pointer.h"

// Every host-model test must leave the host allocator and the smart-pointer pool as it
// found them: no host object may outlive a test, no reference may be left behind.
class Host_Model_Test : public ::testing::Test {
protected:
    void SetUp() override {
        m_live_objects = ht_test::live_object_count();
        m_held_objects = SPMP()->held_object_count();
    }
    void TearDown() override {
        ht_test::disarm_allocation_failure();
        EXPECT_EQ(ht_test::live_object_count(), m_live_objects) << "host objects leaked or deleted twice";
        EXPECT_EQ(SPMP()->held_object_count(), m_held_objects) << "smart-pointer references left behind";
    }

private:
    long m_live_objects = 0;
    std::size_t m_held_objects = 0;
};
