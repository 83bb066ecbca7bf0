// The printer's custom capabilities as the host program uses them: listed by describe, and
// the starting values of a new plot configuration's custom items.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "host/driver_session.h"
#include "host/plot_config.h"
#include "host/plot_setup.h"
#include "host/tests/run_plothost.h"
#include "platform/host/host_interface.h"
#include "tests/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

// Turns one capability's default from 0 to the given value by finding the whole head of its block
// exactly as the capabilities file lays it out (key line indented four spaces, kind and default
// lines eight) and replacing only the first match. If the block is missing or its default is not
// 0, the expectation fails naming the key and the text comes back unchanged; Device_ID with Long
// and 1 makes "default = 0" read "default = 1".
std::string with_default(std::string text, const std::string& key, const std::string& kind, const std::string& value) {
    const std::string from = "    " + key + " {\n        kind = " + kind + "\n        default = 0\n";
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << key;
    if (at != std::string::npos)
        text.replace(at, from.size(), "    " + key + " {\n        kind = " + kind + "\n        default = " + value + "\n");
    return text;
}

// The installed driver in a folder of its own, its capabilities file declaring a few
// non-zero starting values: Device_ID 1, RASTER_ChangeColor on, PaperThick_360 3.
struct Driver_Copy : Temporary_Folder {
    // Copies the module and its en-US resource library into a fresh temporary folder, then writes
    // the edited capabilities file under en-US; the en-US folder is made first because copy_file
    // does not create missing parent folders.
    Driver_Copy() : Temporary_Folder("plothost-custom") {
        const fs::path installed = fs::path(HOST_ROOT) / "drivers";
        fs::copy_file(installed / "orvel_TQ4850_en15_32_12.so", module());
        fs::create_directory(path / "en-US");
        fs::copy_file(installed / "en-US/orvel_TQ4850_en15_32_12Res.dll", path / "en-US/orvel_TQ4850_en15_32_12Res.dll");
        std::string capabilities = file_bytes(installed / "en-US/orvel_TQ4850_en15_32_12.DRC");
        capabilities = with_default(capabilities, "Device_ID", "Long", "1");
        capabilities = with_default(capabilities, "RASTER_ChangeColor", "Boolean", "1");
        capabilities = with_default(capabilities, "PaperThick_360", "Long", "3");
        write("en-US/orvel_TQ4850_en15_32_12.DRC", capabilities);
    }
    fs::path module() const { return path / "orvel_TQ4850_en15_32_12.so"; }
};

TEST(Custom_Capabilities, DescribeListsKeyKindAndValue) {
    const Driver_Copy driver;
    // Each fragment must appear verbatim, column padding included; adjacent literals join into one
    // string, so the lines of a fragment must also be consecutive and in this order. The values 1
    // and 3 come from the edited file, not the installed one.
    const Run_Result result = run_plothost("--driver " + driver.module().string() + " describe");
    ASSERT_EQ(result.status, 0) << result.output;
    for (const char* expected : {
             "custom capabilities (32):\n"
             "  RASTER_RGB_Back_Color            Long     0\n"
             "  RASTER_ChangeColor               Boolean  1\n"
             "  RASTER_Draw2Black                Boolean  0\n",
             "  Device_ID                        Long     1\n"
             "  PaperKindMode                    Long     0\n",
             "  PaperThick_360                   Long     3\n"
             "  PaperThick_720                   Long     0\n"
             "  VacuumIndex_360                  Long     0\n"
             "  VacuumIndex_720                  Long     0\n"})
        EXPECT_NE(result.output.find(expected), std::string::npos) << expected << "\n" << result.output;
}

TEST(Custom_Capabilities, ANewConfigurationStartsFromThemAndThePlotConfigurationOverrides) {
    const Driver_Copy driver;
    Driver_Session session;
    std::string reason;
    ASSERT_TRUE(session.open(driver.module().wstring(), reason)) << reason;
    HT_Smart_Pointer<HT_Plotter_Definition> definition = session.build_definition();
    ASSERT_TRUE(definition);
    // Building the definition must report nothing to the session's error handler; on failure the
    // last message is printed.
    EXPECT_EQ(session.error_handler()->report_count(), 0u) << session.error_handler()->last_message().text();
    HT_Smart_Pointer<HT_Custom_Configurations> items = definition->get_plotter_configuration()->get_custom_configuration();
    ASSERT_TRUE(items);

    struct Expected {
        const wchar_t* key;
        HT_Custom_Data_Type kind;
        std::int32_t value;
    };
    // ASSERT_TRUE inside the lambda returns only from the lambda, so a missing item fails and the
    // remaining keys are still checked, each failure named by SCOPED_TRACE.
    const auto check = [&](const Expected& expected) {
        SCOPED_TRACE(testing::Message() << expected.key);
        HT_Smart_Pointer<HT_Custom_Config_Item> item = items->find(expected.key);
        ASSERT_TRUE(item && item->get_data());
        EXPECT_EQ(item->get_data()->get_type(), expected.kind);
        EXPECT_EQ(item->get_data()->get_integer_value(), expected.value);
    };
    EXPECT_EQ(items->items().count(), 32u);
    for (const Expected& expected : {
             Expected{L"RASTER_RGB_Back_Color", HT_Custom_Data_Type::Long, 0},
             Expected{L"RASTER_ChangeColor", HT_Custom_Data_Type::Boolean, 1},
             Expected{L"RASTER_ConvertColor3", HT_Custom_Data_Type::Boolean, 0},
             Expected{L"RASTER_RGB_Swap3_IndexColor", HT_Custom_Data_Type::Long, 0},
             Expected{L"Device_ID", HT_Custom_Data_Type::Long, 1},
             Expected{L"CartrigeOpt", HT_Custom_Data_Type::Long, 0},
             Expected{L"PaperThick_360", HT_Custom_Data_Type::Long, 3},
             Expected{L"PaperThick_720", HT_Custom_Data_Type::Long, 0},
             Expected{L"VacuumIndex_720", HT_Custom_Data_Type::Long, 0}})
        check(expected);

    // Three items are overridden: Device_ID from its starting 1 to 0, PaperThick_720 from 0 to 5,
    // RASTER_Draw2Black from off to on.
    const Plot_Config config = read_plot_config(nlohmann::json{
        {"format", "plothost-plot"},
        {"version", 1},
        {"media", {{"source", "P0"}, {"name", "A4_Roll_Paper_Portrait"}}},
        {"custom", {{"Device_ID", 0}, {"PaperThick_720", 5}, {"RASTER_Draw2Black", true}}},
        {"output", {{"file", (driver.path / "out.prn").string()}}}});
    // The items are read through the pointer taken before this call, so the same collection must
    // change in place and still hold 32 items: overrides add none.
    apply_plot_config(*definition, config);
    EXPECT_EQ(items->items().count(), 32u);
    for (const Expected& expected : {
             // RASTER_RGB_Back_Color is absent from the custom section yet changes, because the
             // plot configuration reader adds it; RASTER_ChangeColor and PaperThick_360 keep the
             // capabilities file's values.
             Expected{L"RASTER_RGB_Back_Color", HT_Custom_Data_Type::Long, 0xFFFFFF},  // the host's white paper
             Expected{L"RASTER_ChangeColor", HT_Custom_Data_Type::Boolean, 1},
             Expected{L"RASTER_Draw2Black", HT_Custom_Data_Type::Boolean, 1},
             Expected{L"Device_ID", HT_Custom_Data_Type::Long, 0},
             Expected{L"PaperThick_360", HT_Custom_Data_Type::Long, 3},
             Expected{L"PaperThick_720", HT_Custom_Data_Type::Long, 5}})
        check(expected);
}

}  // namespace
