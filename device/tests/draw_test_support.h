#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/host/ht_exception.h"
#include "plugin/driver_errors.h"

// Runs a drawing that must raise the colour-system error and checks its fields.
template <class Drawing>
void expect_color_system_error(Drawing drawing, const wchar_t* label)
{
    try {
        drawing();
        ADD_FAILURE() << "no error";
    } catch (const HT_Severe_Error& error) {
        EXPECT_EQ(error.id(), 102);
        EXPECT_STREQ(error.label(), label);
        EXPECT_STREQ(error.source_unit(), RASTER_UNIT_RASTERDRAW);
        EXPECT_EQ(std::wstring(error.detail()), L"Invalid color system or palette depth");
    }
}
