/*
 * Checks how the device object is created, how its channel is wired, and how it is removed.
 * Construction installs five drawing actions and default renderer options. set_error_handler
 * builds the output channel around the handler. get_plotter_definition hands out a new definition
 * on every call, which the caller then owns. Deleting the device clears the global current output
 * driver. Allocation failures are injected through ht_test to show what is kept and what is
 * dropped when a step fails.
 */
#include <gtest/gtest.h>

#include <memory>

#include "device/draw_callbacks.h"
#include "device/plot_state.h"
#include "device/tests/device_fixture.h"
#include "plugin/plotter_definition.h"

// The C entry point that creates the device, called here directly.
extern "C" HT_Plotter_Device_Data* HD_Create_Plotter_Device();

namespace {

constexpr const wchar_t* RASTER_UNIT = L"$Workfile: raster $ $Revision: 37 $";

// Casts a draw callback to the action pointer type so it can be compared with the installed
// action; it is never called through.
HT_Action_Function as_action(auto function) { return reinterpret_cast<HT_Action_Function>(function); }

class Device_Creation : public Host_Balance {};

// The first host allocation fails. Creation then returns null instead of throwing, and the
// unchanged live object count shows that no partly built object is left behind.
TEST_F(Device_Creation, AnAllocationFailureGivesNoDeviceAndConstructsNothing) {
    const long live = ht_test::live_object_count();
    ht_test::arm_allocation_failure(1);
    EXPECT_EQ(HD_Create_Plotter_Device(), nullptr);
    EXPECT_EQ(ht_test::live_object_count(), live);
}

class Device_Object : public Device_Fixture {};

// Each installed action points back at the device, with data 0, and is enabled. All other action
// slots, including 0 and 50, start disabled.
TEST_F(Device_Object, InstallsItsDrawingActionsAndRendererOptionsWhenConstructed) {
    RASTER_Driver& d = device();
    const struct {
        int action;
        HT_Action_Function function;
    } installed[] = {
        {ACTION_DRAW_DCI_DOT, as_action(raster_plotter_draw_dci_dot)},
        {ACTION_DRAW_DCI_POLYTRIANGLE, as_action(raster_plotter_draw_dci_polytriangle)},
        {ACTION_DRAW_DCI_IMAGE_FLOAT, as_action(raster_plotter_draw_dci_image_float_action)},
        {ACTION_DRAW_DCI_IMAGE, as_action(raster_plotter_draw_dci_image_action)},
        {ACTION_CLEAR_DRAWING_BUFFER, as_action(raster_plotter_clear_drawing_buffer)},
    };
    for (const auto& expected : installed) {
        SCOPED_TRACE(expected.action);
        const HT_Action action = d.action(expected.action);
        EXPECT_EQ(action.function, expected.function);
        EXPECT_EQ(action.object, &d);
        EXPECT_EQ(action.data, 0);
        EXPECT_EQ(action.enabled, 1);
    }
    // Everything else is off until the palette set-up chooses the image action.
    for (int action : {int(ACTION_DRAW_RGB32_IMAGE), int(ACTION_DRAW_INDEX8_IMAGE), int(ACTION_DRAW_BITONAL_IMAGE), 0, 50})
        EXPECT_EQ(d.action(action).enabled, 0) << action;

    // On a new device the current options and the renderer options are the same object: an 8-bit
    // buffer, square pixels, and a 32767 × 32767 window at the origin. Until set_error_handler and
    // configure run there is no channel, no progress object and no definition.
    EXPECT_EQ(&d.renderer_options(), &d.current_renderer_options());
    EXPECT_EQ(d.renderer_options().buffer_depth(), 8);
    EXPECT_EQ(d.renderer_options().pixel_aspect(), 1.0f);
    EXPECT_EQ(d.renderer_options().window_origin(), (HT_Int_XY{0, 0}));
    EXPECT_EQ(d.renderer_options().window_size(), (HT_Int_XY{32767, 32767}));
    EXPECT_EQ(d.default_query(), 0);
    EXPECT_EQ(d.m_serial_number, 1);
    EXPECT_EQ(d.m_plotter_io.get(), nullptr);
    EXPECT_EQ(d.m_progress, nullptr);
    EXPECT_EQ(d.plotter_definition(), nullptr);
}

// A second handler replaces both the handler and the channel, and the new channel is built around
// the new handler.
TEST_F(Device_Object, ASecondErrorHandlerReplacesTheHandlerAndTheOutputChannel) {
    device().set_error_handler(error_handler());
    HT_Smart_Pointer<HT_Plotter_IO> first = device().m_plotter_io;
    ASSERT_TRUE(first);
    HT_Smart_Pointer<HT_Error_Handler> second_handler(new HT_Error_Handler);
    device().set_error_handler(second_handler);
    EXPECT_EQ(device().error_handler().get(), second_handler.get());
    EXPECT_NE(device().m_plotter_io.get(), first.get());
    EXPECT_EQ(SPMP()->reference_count(first.get()), 1) << "the device still holds the first channel";
    EXPECT_EQ(device().m_plotter_io->get_error_handler().get(), second_handler.get());
}

// Allocation 1 is the class factory (detail "pCF") and allocation 2 is the output channel. In both
// cases the new handler is already stored when the error is thrown. A factory failure leaves the
// old channel in place, while a channel failure leaves the device with none.
TEST_F(Device_Object, ReportsEachFailureOfSetErrorHandler) {
    device().set_error_handler(error_handler());
    HT_Plotter_IO* const working_channel = device().m_plotter_io.get();
    const struct {
        const char* name;
        int failing_allocation;
        const wchar_t* detail;
        bool channel_kept;
    } cases[] = {
        {"the class factory", 1, L"pCF", true},
        {"the output channel", 2, L"m_plotter_io", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HT_Smart_Pointer<HT_Error_Handler> handler(new HT_Error_Handler);
        ht_test::arm_allocation_failure(c.failing_allocation);
        try {
            device().set_error_handler(handler);
            ADD_FAILURE() << "no error";
        } catch (const HT_Error& error) {
            EXPECT_EQ(error.id(), 100);
            EXPECT_STREQ(error.label(), L"raster");
            EXPECT_STREQ(error.detail(), c.detail);
            EXPECT_STREQ(error.source_unit(), RASTER_UNIT);
        }
        ht_test::disarm_allocation_failure();
        EXPECT_EQ(device().error_handler().get(), handler.get()) << "the new handler stays";
        EXPECT_EQ(device().m_plotter_io.get(), c.channel_kept ? working_channel : nullptr);
    }
}

// Every call returns a distinct HT_RASTER_Plotter_Definition that shares the device's handler; the
// unique_ptrs delete them. A failed allocation throws HT_Error 101 instead of returning null.
TEST_F(Device_Object, MakesANewDefinitionForEveryQuery) {
    device().set_error_handler(error_handler());
    std::unique_ptr<HT_Plotter_Definition> first(device().get_plotter_definition());
    std::unique_ptr<HT_Plotter_Definition> second(device().get_plotter_definition());
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first.get(), second.get());
    EXPECT_NE(dynamic_cast<HT_RASTER_Plotter_Definition*>(first.get()), nullptr);
    EXPECT_EQ(first->get_error_handler().get(), error_handler().get());

    ht_test::arm_allocation_failure(1);
    try {
        std::unique_ptr<HT_Plotter_Definition> none(device().get_plotter_definition());
        ADD_FAILURE() << "no error";
    } catch (const HT_Error& error) {
        EXPECT_EQ(error.id(), 101);
        EXPECT_STREQ(error.label(), L"RASTER_Driver::get_plotter_definition");
        EXPECT_STREQ(error.detail(), L"raster");
    }
}

// Deleting the device clears the global pointer when it points at that device.
TEST_F(Device_Object, ADeletedDeviceIsNoLongerTheOutputDevice) {
    raster_current_output_driver = &device();
    delete_device();
    EXPECT_EQ(raster_current_output_driver, nullptr);
}

}  // namespace
