#pragma once

#include <gtest/gtest.h>

#include "platform/host/ht_object.h"
#include "platform/host/ht_palette.h"
#include "platform/host/ht_plotter_io.h"
#include "platform/host/ht_smart_pointer.h"

// Checks that a test leaves no host object alive and no smart-pointer reference held, and
// that no test control stays armed for the next test.
class Device_Side_Test : public ::testing::Test {
protected:
    void SetUp() override {
        m_live_before = ht_test::live_object_count();
        m_held_before = SPMP()->held_object_count();
    }
    void TearDown() override {
        ht_test::disarm_allocation_failure();
        ht_test::fail_palette_install(false);
        ht_test::reset_plotter_io_controls();
        EXPECT_EQ(ht_test::live_object_count(), m_live_before) << "host objects leaked or freed twice";
        EXPECT_EQ(SPMP()->held_object_count(), m_held_before) << "smart-pointer references left behind";
    }

private:
    long m_live_before = 0;
    std::size_t m_held_before = 0;
};
