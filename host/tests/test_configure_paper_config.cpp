// plothost configure with the Paper Config dialog, end to end: the values chosen there reach
// the written configuration and, through the next plot, the engine's quality record.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "host/tests/run_plothost.h"
#include "tests/temporary_folder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(Configure_Paper_Config, ColourDensityAndThicknessReachTheEnginesQualityRecord)
{
    Temporary_Folder folder("plothost-paper-config");
    ASSERT_FALSE(folder.path.empty());
    // The dialog's working definitions file goes to the temp folder: the test's own.
    const char* saved_tmpdir = std::getenv("TMPDIR");
    const std::string saved = saved_tmpdir ? saved_tmpdir : "";
    setenv("TMPDIR", folder.path.c_str(), 1);

    folder.write("drawing.json",
                 json{{"format", "plothost-drawing"},
                      {"version", 1},
                      {"size", {200, 280}},
                      {"elements",
                       {{{"type", "polygon"}, {"points", {{10, 10}, {30, 10}, {30, 30}, {10, 30}}}, {"color", {0, 0, 0}}}}}}
                     .dump());
    // A4 at 360 dpi on Basic Paper with the first cartridge option.
    folder.write("plot.json", json{{"format", "plothost-plot"},
                                   {"version", 1},
                                   {"media", {{"source", "P0"}, {"name", "A4_Roll_Paper_Portrait"}}},
                                   {"color_depth", "256_Colors"},
                                   {"resolution", "360dpi"},
                                   {"custom", {{"PaperKindMode", 0}, {"CartrigeOpt", 0}}},
                                   {"output", {{"file", "out.prn"}}}}
                                  .dump());
    // Paper Config: colour density slider to -20, thickness 7, OK; then OK.
    folder.write("actions.json", R"([{"click": 1032}, {"drag": 1034, "to": -20}, {"type": 1033, "text": "\b\b7"},
                                     {"press": "ok"}, {"click": 1}])");

    const Run_Result configured =
        run_plothost("configure plot.json --script actions.json --write-config chosen.json --picture dialog.png",
                     folder.path.string());
    ASSERT_EQ(configured.status, 0) << configured.output;
    EXPECT_TRUE(contains(configured.output, "result: OK")) << configured.output;
    const json chosen = json::parse(file_bytes(folder.path / "chosen.json"));
    EXPECT_EQ(chosen["custom"]["InkDensity_360"], -20);
    EXPECT_EQ(chosen["custom"]["PaperThick_360"], 7);
    // The Custom Properties dialog closes last; the Paper Config dialog before it.
    EXPECT_TRUE(fs::exists(folder.path / "dialog.png")) << configured.output;
    EXPECT_TRUE(fs::exists(folder.path / "dialog-1.png")) << configured.output;

    const fs::path records = folder.path / "records.txt";
    setenv("QRNMOD12_RECORDS", records.c_str(), 1);
    const Run_Result plotted = run_plothost("plot drawing.json chosen.json", folder.path.string());
    unsetenv("QRNMOD12_RECORDS");
    if (saved.empty())
        unsetenv("TMPDIR");
    else
        setenv("TMPDIR", saved.c_str(), 1);
    ASSERT_EQ(plotted.status, 0) << plotted.output;

    // Ink density -20 % of the nominal 1024: trunc(0.8 x 1024) = 819.
    const std::string log = file_bytes(records);
    EXPECT_TRUE(contains(log, "quality ink_density=819 ")) << log;
    EXPECT_TRUE(contains(log, " paper_thickness=7 ")) << log;
}

}  // namespace
