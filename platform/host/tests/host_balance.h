#pragma once

#include <gtest/gtest.h>

#include <cstddef>

#include "platform/host/ht_object.h"
#include "platform/host/ht_palette.h"
#include "platform/host/ht_plotter_io.h"
#include "platform/host/ht_smart_pointer.h"

// Every test leaves the host as it found it: no host object outlives it, no smart-pointer
// reference is left behind, and no test control of the host stays armed for the next test.
class Host_Balance : public ::testing::Test {
protected:
    void SetUp() override {
        m_live_objects = ht_test::live_object_count();
        m_held_objects = SPMP()->held_object_count();
    }
    void TearDown() override {
        ht_test::disarm_allocation_failure();
        ht_test::fail_palette_install(false);
        ht_test::reset_plotter_io_controls();
        EXPECT_EQ(ht_test::live_object_count(), m_live_objects) << "host objects leaked or deleted twice";
        EXPECT_EQ(SPMP()->held_object_count(), m_held_objects) << "smart-pointer references left behind";
    }

private:
    long m_live_objects = 0;
    std::size_t m_held_objects = 0;
};
