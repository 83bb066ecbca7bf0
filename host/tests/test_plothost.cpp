#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "host/tests/run_plothost.h"
#include "tests/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

TEST(Plothost, DescribesTheBundledPrinter) {
    const Run_Result result = run_plothost("describe");
    ASSERT_EQ(result.status, 0) << result.output;
    for (const char* expected : {"maker:  - by ORVEL\n", "version: 1.00\n", "translations: 4B00409\n",
                                 "help: drv_orvel_tq4850_en.chm, topic html/menu01\n", "media source P0 (27 sizes)",
                                 "media source P1 (15 sizes)", "media source P2 (15 sizes)", "ARCH_E_Sheet",
                                 "colour depth RGB_Colors: depth 256, colour system 1 (RGB), resolutions 360x360 720x720"})
        EXPECT_NE(result.output.find(expected), std::string::npos) << expected << "\n" << result.output;
}

TEST(Plothost, ReportsADriverWhoseStartUpFails) {
    const Temporary_Folder temporary("plothost");
    const fs::path& folder = temporary.path;
    fs::copy_file(fs::path(HOST_ROOT) / "drivers/orvel_TQ4850_en15_32_12.so", folder / "orvel_TQ4850_en15_32_12.so");
    const Run_Result result = run_plothost("--driver " + (folder / "orvel_TQ4850_en15_32_12.so").string() + " load");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("DLL not found: orvel_TQ4850_en15_32_12Res.dll"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("start-up failed"), std::string::npos) << result.output;
}

TEST(Plothost, ReportsAMissingCapabilitiesFileAsTheDriversError) {
    const Temporary_Folder temporary("plothost");
    const fs::path& folder = temporary.path;
    const fs::path installed = fs::path(HOST_ROOT) / "drivers";
    fs::copy_file(installed / "orvel_TQ4850_en15_32_12.so", folder / "orvel_TQ4850_en15_32_12.so");
    fs::create_directory(folder / "en-US");
    fs::copy_file(installed / "en-US/orvel_TQ4850_en15_32_12Res.dll", folder / "en-US/orvel_TQ4850_en15_32_12Res.dll");
    const Run_Result result = run_plothost("--driver " + (folder / "orvel_TQ4850_en15_32_12.so").string() + " describe");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("INTERNAL ERROR - Driver initialization failure"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("HT_RASTER_Plotter_Definition::initMetaCaps: DRC File"), std::string::npos)
        << result.output;
}

TEST(Plothost, AnswersHelpAndRefusesUnknownCommands) {
    const Run_Result help = run_plothost("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("usage: plothost"), std::string::npos);
    EXPECT_EQ(run_plothost("frobnicate").status, 2);
    EXPECT_EQ(run_plothost("").status, 2);
}

}  // namespace
