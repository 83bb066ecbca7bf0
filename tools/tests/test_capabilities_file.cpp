// The printer's capabilities file as the host reads it: the custom items the driver declares,
// with the values a new configuration starts from.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>

#include "platform/host/host_interface.h"
#include "platform/host/tests/custom_capabilities_expectations.h"
#include "tests/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

// The bundled file, installed beside a driver of its own in the host's language folder.
HT_Smart_Pointer<HT_Plotter_Capabilities> load_bundled_capabilities(const Temporary_Folder& folder) {
    fs::create_directories(folder.path / "en-US");
    fs::copy_file(fs::path(SOURCE_ROOT) / "ui/resources/orvel_TQ4850_en15_32_12.DRC",
                  folder.path / "en-US/orvel_TQ4850_en15_32_12.DRC");
    HT_Smart_Pointer<HT_Error_Handler> handler(new HT_Error_Handler);
    HT_Smart_Pointer<HT_Plotter_Definition> definition(new HT_Std_Plotter_Definition(handler));
    auto* meta = new HT_Meta_Capabilities;
    meta->set_driver_path((folder.path / "orvel_TQ4850_en15_32_12.so").wstring().c_str());
    definition->set_meta_capabilities(meta);
    definition->set_plotter_capabilities(new HT_Std_Plotter_Capabilities);
    PM_DRC_Caps_Loader loader(handler);
    EXPECT_TRUE(loader.Load(definition, HT_Caps_Loader::LOAD_ALL)) << handler->last_message().text();
    return definition->get_plotter_capabilities();
}

TEST(Capabilities_File, DeclaresEveryCustomItemTheDeviceReadsStartingWhereTheDeviceDoesWithoutIt) {
    // The device's keys in its reading order. Colours are Long items; every item starts at
    // the value the device takes when the item is absent: off, colour 0, setting 0.
    constexpr auto Long = HT_Custom_Data_Type::Long;
    constexpr auto Boolean = HT_Custom_Data_Type::Boolean;
    const std::vector<Expected_Custom_Capability> expected = {
        {L"RASTER_RGB_Back_Color", Long, 0},
        {L"RASTER_ChangeColor", Boolean, 0},
        {L"RASTER_Draw2Black", Boolean, 0},
        {L"RASTER_ConvertColor1", Boolean, 0},
        {L"RASTER_RGB_Compare1_IndexColor", Long, 0},
        {L"RASTER_RGB_Swap1_IndexColor", Long, 0},
        {L"RASTER_ConvertColor2", Boolean, 0},
        {L"RASTER_RGB_Compare2_IndexColor", Long, 0},
        {L"RASTER_RGB_Swap2_IndexColor", Long, 0},
        {L"RASTER_ConvertColor3", Boolean, 0},
        {L"RASTER_RGB_Compare3_IndexColor", Long, 0},
        {L"RASTER_RGB_Swap3_IndexColor", Long, 0},
        {L"Device_ID", Long, 0},
        {L"PaperKindMode", Long, 0},
        {L"ColorCorrectMode", Long, 0},
        {L"CartrigeOpt", Long, 0},
        {L"GammaMode_360", Long, 0},
        {L"GammaMode_720", Long, 0},
        {L"BothSideProcess_360", Long, 0},
        {L"BothSideProcess_720", Long, 0},
        {L"CutAdjustMode_360", Long, 0},
        {L"CutAdjustMode_720", Long, 0},
        {L"FeedOffset_360", Long, 0},
        {L"FeedOffset_720", Long, 0},
        {L"InkDensity_360", Long, 0},
        {L"InkDensity_720", Long, 0},
        {L"PathDelayTime_360", Long, 0},
        {L"PathDelayTime_720", Long, 0},
        {L"PaperThick_360", Long, 0},
        {L"PaperThick_720", Long, 0},
        {L"VacuumIndex_360", Long, 0},
        {L"VacuumIndex_720", Long, 0},
    };
    const Temporary_Folder folder("capabilities-file");
    HT_Smart_Pointer<HT_Plotter_Capabilities> capabilities = load_bundled_capabilities(folder);
    ASSERT_TRUE(capabilities);
    HT_Smart_Pointer<HT_Custom_Capabilities> custom = capabilities->get_custom_capabilities();
    ASSERT_TRUE(custom);
    expect_custom_capabilities(*custom, expected);
}

}  // namespace
