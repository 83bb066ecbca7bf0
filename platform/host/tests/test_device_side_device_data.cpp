/*
 * Checks the host's plotter device base: the host's *_all steps reach a subclass's overrides in
 * order, a plain device answers fixed defaults, optimize copies a device's renderer options into
 * another device's working options, and the device keeps, swaps and releases its error handler
 * reference. Each test makes its devices with new and deletes them before it ends, and a short
 * last test checks how document info treats a null name.
 */
#include "platform/host/ht_device_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/ht_error_handler.h"
#include "platform/host/tests/host_balance.h"

namespace {
class Device_Data_Test : public Host_Balance {};

// A device that records which of its overrides the host's steps reach.
class Recording_Device : public HT_Plotter_Device_Data {
public:
    // Sets a window size on the working options and answers 7, so the test can see that both the
    // return value and the side effect pass through establish_all.
    int establish_configuration() override {
        steps.push_back("establish_configuration");
        current_renderer_options().set_window_size(HT_Int_XY{100, 50});
        return 7;
    }
    void begin_picture(HT_Document_Info* info) override {
        steps.push_back("begin_picture");
        begun_with = info;
    }
    void end_picture() override { steps.push_back("end_picture"); }
    void update(const HT_Int_Rectangle& area) override {
        steps.push_back("update");
        updated = area;
    }

    std::vector<std::string> steps;
    HT_Document_Info* begun_with = nullptr;
    HT_Int_Rectangle updated;
};

// Every call goes through a base-class reference, so steps can only fill through virtual dispatch
// to the overrides. The expected vector fixes the order: establish, begin, update, end.
TEST_F(Device_Data_Test, HostStepsReachTheDevicesOverridesInOrder) {
    Recording_Device* device = new Recording_Device;
    ASSERT_NE(device, nullptr);
    HT_Document_Info info(L"drawing.dwg");

    HT_Plotter_Device_Data& host_view = *device;
    EXPECT_EQ(host_view.establish_all(), 7) << "establish_all answers what the device answers";
    host_view.begin_picture_all(&info);
    host_view.update_all(HT_Int_Rectangle{1, 2, 3, 4});
    host_view.end_picture_all();

    const std::vector<std::string> expected = {"establish_configuration", "begin_picture", "update", "end_picture"};
    EXPECT_EQ(device->steps, expected);
    EXPECT_EQ(device->begun_with, &info);
    EXPECT_EQ(device->updated, (HT_Int_Rectangle{1, 2, 3, 4}));
    // The size written inside the override is read back through the base view, so the override and
    // the host use one working-options object.
    EXPECT_EQ(host_view.current_renderer_options().window_size(), (HT_Int_XY{100, 50}));
    delete device;
}

TEST_F(Device_Data_Test, HostDefaultsOfAPlainPlotterDevice) {
    HT_Plotter_Device_Data* device = new HT_Plotter_Device_Data;
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->establish_all(), 0);
    device->begin_picture_all(nullptr);
    device->end_picture_all();
    EXPECT_EQ(device->default_query(), 0);
    EXPECT_EQ(device->get_plotter_definition(), nullptr) << "the generic device makes no definition";
    EXPECT_EQ(device->get_banding_requirements(10, 10, HT_Int_Rectangle{}), HT_BANDING_NOT_REQUIRED);

    // The band starts as all 9s so a false answer can be seen to leave it unchanged; given a page,
    // the band becomes the page itself.
    HT_Int_Rectangle band{9, 9, 9, 9};
    EXPECT_FALSE(device->get_banding_rectangle(nullptr, band));
    EXPECT_EQ(band, (HT_Int_Rectangle{9, 9, 9, 9}));
    const HT_Int_Rectangle page{0, 99, 0, 49};
    EXPECT_TRUE(device->get_banding_rectangle(&page, band));
    EXPECT_EQ(band, page);

    EXPECT_FALSE(device->is_preplot_pass());
    EXPECT_FALSE(device->can_alpha_blend());
    EXPECT_FALSE(device->get_tessellate_text_to_triangles());
    device->set_plot_transparency(true);
    EXPECT_TRUE(device->get_plot_transparency());
    // 1L << 40 lies past the 32-bit range, so true_bounds reports it as INT32_MAX, while -5, 0 and
    // 7 pass through unchanged.
    device->set_true_bounds(-5, 1L << 40, 0, 7);
    EXPECT_EQ(device->true_bounds(), (HT_Int_Rectangle{-5, INT32_MAX, 0, 7}));
    delete device;
}

TEST_F(Device_Data_Test, OptimizeLetsTheWorkingOptionsFollowTheDeviceOptions) {
    HT_Plotter_Device_Data* device = new HT_Plotter_Device_Data;
    // The device options (depth 8) and working options (depth 24) differ, so the direction of the
    // copy shows in the result.
    device->renderer_options().set_buffer_depth(8);
    device->renderer_options().set_window_size(HT_Int_XY{32767, 32767});
    device->current_renderer_options().set_buffer_depth(24);

    HT_Plotter_Device_Data* other = new HT_Plotter_Device_Data;
    // other's working options take device's device options, not its working ones: depth 8 and a
    // 32767 by 32767 window.
    other->optimize_current_renderer_options(*device);
    EXPECT_EQ(other->current_renderer_options().buffer_depth(), 8);
    EXPECT_EQ(other->current_renderer_options().window_size(), (HT_Int_XY{32767, 32767}));
    EXPECT_EQ(device->current_renderer_options().buffer_depth(), 24) << "the source is not touched";

    // Optimizing a device from itself replaces its working depth 24 with its own device depth 8.
    device->optimize_current_renderer_options(*device);
    EXPECT_EQ(device->current_renderer_options().buffer_depth(), 8);
    delete other;
    delete device;
}

TEST_F(Device_Data_Test, ErrorHandlerReferenceIsKeptReplacedAndReleased) {
    HT_Error_Handler* first = new HT_Error_Handler;
    HT_Error_Handler* second = new HT_Error_Handler;
    HT_Smart_Pointer<HT_Error_Handler> first_held(first);
    HT_Smart_Pointer<HT_Error_Handler> second_held(second);

    HT_Plotter_Device_Data* device = new HT_Plotter_Device_Data;
    device->set_error_handler(first_held);
    // Count 2: one reference from first_held and one kept by the device.
    EXPECT_EQ(SPMP()->reference_count(first), 2);
    device->set_error_handler(second_held);
    EXPECT_EQ(SPMP()->reference_count(first), 1) << "the earlier handler is released";
    EXPECT_EQ(SPMP()->reference_count(second), 2);
    delete device;
    // Deleting the device drops second back to the single reference that second_held holds.
    EXPECT_EQ(SPMP()->reference_count(second), 1) << "the base releases the handler it kept";
}

TEST_F(Device_Data_Test, DocumentInfoTakesANullNameAsEmpty) {
    // A null name is read back as an empty wide string, not as null.
    HT_Document_Info info(nullptr);
    EXPECT_STREQ(info.name(), L"");
    info.set_name(L"plan");
    EXPECT_STREQ(info.name(), L"plan");
}
}  // namespace
