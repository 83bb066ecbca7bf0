// plothost plot, end to end: the real driver module and print engine of the installation,
// the printer data decoded again and compared with the drawing.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "host/png_file.h"
#include "host/pwg_reader.h"
#include "host/tests/run_plothost.h"
#include "tests/temporary_folder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A temporary folder that the plot runs in (the driver's copies spool file lands there).
struct Plot_Folder : Temporary_Folder {
    Plot_Folder() : Temporary_Folder("plothost-plot") {}

    Run_Result plothost(const std::string& arguments) const { return run_plothost(arguments, path.string()); }
};

// Two filled squares of 20 mm: pure red at (10, 10) and black at (40, 10).
json squares_drawing() {
    return json{{"format", "plothost-drawing"},
                {"version", 1},
                {"size", {200, 280}},
                {"elements",
                 {{{"type", "polygon"}, {"points", {{10, 10}, {30, 10}, {30, 30}, {10, 30}}}, {"color", {255, 0, 0}}},
                  {{"type", "polygon"}, {"points", {{40, 10}, {60, 10}, {60, 30}, {40, 30}}}, {"color", {0, 0, 0}}}}}};
}

json a4_config(const std::string& color_depth, int dpi, json custom = json::object()) {
    custom["Device_ID"] = 0;
    custom["PaperKindMode"] = 0;
    custom["CartrigeOpt"] = 0;
    custom["ColorCorrectMode"] = 0;
    return json{{"format", "plothost-plot"},
                {"version", 1},
                {"media", {{"source", "P0"}, {"name", "A4_Roll_Paper_Portrait"}}},
                {"color_depth", color_depth},
                {"resolution", std::to_string(dpi) + "dpi"},
                {"custom", custom},
                {"output", {{"file", "out.prn"}}}};
}

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << c.r << "," << c.g << "," << c.b; }

// The colours of the page at points given in mm from the printable area's lower-left corner.
struct Decoded_Page {
    Pwg_Page page;
    std::vector<Rgb> samples;
};

Decoded_Page decode(const fs::path& printer_data, int dpi, const std::vector<std::pair<double, double>>& points_mm) {
    Pwg_Reader reader(printer_data.string());
    Decoded_Page decoded;
    EXPECT_TRUE(reader.next_page(decoded.page));
    // Page row r shows device row H - r, where H is the page height.
    std::vector<std::uint8_t> row(decoded.page.width * 3);
    decoded.samples.resize(points_mm.size());
    for (std::uint32_t r = 0; r < decoded.page.height; ++r) {
        reader.read_row(row.data());
        for (std::size_t i = 0; i < points_mm.size(); ++i) {
            const auto x = static_cast<std::uint32_t>(std::lround(points_mm[i].first / 25.4 * dpi));
            const auto y = static_cast<std::uint32_t>(std::lround(points_mm[i].second / 25.4 * dpi));
            if (decoded.page.height - r == y)
                decoded.samples[i] = Rgb{row[3 * x], row[3 * x + 1], row[3 * x + 2]};
        }
    }
    return decoded;
}

constexpr Rgb RED{255, 0, 0}, GREEN{0, 255, 0}, BLACK{0, 0, 0}, WHITE{255, 255, 255};

TEST(Plot_Command, PrinterDataShowsTheDrawingInEveryColourSystemAndResolution) {
    struct Case {
        const char* name;
        const char* color_depth;
        int dpi;
        json custom;
        Rgb red_square, black_square;
    };
    const json substitute{{"RASTER_ChangeColor", true},
                          {"RASTER_ConvertColor1", true},
                          {"RASTER_RGB_Compare1_IndexColor", {255, 0, 0}},
                          {"RASTER_RGB_Swap1_IndexColor", {0, 255, 0}}};
    const json to_black{{"RASTER_ChangeColor", true}, {"RASTER_Draw2Black", true}};
    const Case cases[] = {
        {"indexed 360", "256_Colors", 360, json::object(), RED, BLACK},
        {"indexed 720", "256_Colors", 720, json::object(), RED, BLACK},
        {"RGB 360", "RGB_Colors", 360, json::object(), RED, BLACK},
        {"RGB 720", "RGB_Colors", 720, json::object(), RED, BLACK},
        {"bitonal 360", "Bitonal", 360, json::object(), WHITE, BLACK},
        {"bitonal 720", "Bitonal", 720, json::object(), WHITE, BLACK},
        {"indexed, red to green", "256_Colors", 360, substitute, GREEN, BLACK},
        {"RGB, red to green", "RGB_Colors", 720, substitute, GREEN, BLACK},
        {"indexed, all to black", "256_Colors", 360, to_black, BLACK, BLACK},
        {"RGB, all to black", "RGB_Colors", 360, to_black, BLACK, BLACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plot_Folder folder;
        folder.write("drawing.json", squares_drawing().dump());
        folder.write("plot.json", a4_config(c.color_depth, c.dpi, c.custom).dump());
        const Run_Result result = folder.plothost("plot drawing.json plot.json");
        ASSERT_EQ(result.status, 0) << result.output;
        const Decoded_Page decoded =
            decode(folder.path / "out.prn", c.dpi, {{20, 20}, {50, 20}, {80, 20}, {20, 40}, {100, 150}});
        // A4 roll: printable 2892 x 4125 dots at 360 dpi, twice that at 720.
        EXPECT_EQ(decoded.page.width, 2892u * c.dpi / 360);
        EXPECT_EQ(decoded.page.height, 4125u * c.dpi / 360);
        EXPECT_EQ(decoded.page.x_dpi, static_cast<std::uint32_t>(c.dpi));
        EXPECT_EQ(decoded.page.y_dpi, static_cast<std::uint32_t>(c.dpi));
        EXPECT_EQ(decoded.samples[0], c.red_square);
        EXPECT_EQ(decoded.samples[1], c.black_square);
        for (std::size_t i = 2; i < decoded.samples.size(); ++i)
            EXPECT_EQ(decoded.samples[i], WHITE) << i;
    }
}

std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(Plot_Command, ThreeCopiesToTheDeviceAreThreeIdenticalJobs) {
    Plot_Folder folder;
    folder.write("drawing.json", squares_drawing().dump());
    json config = a4_config("RGB_Colors", 360);
    config["copies"] = 3;
    config["output"] = json{{"device", "printer.dev"}};
    folder.write("plot.json", config.dump());
    const Run_Result result = folder.plothost("plot drawing.json plot.json");
    ASSERT_EQ(result.status, 0) << result.output;
    const std::string data = file_bytes(folder.path / "printer.dev");
    ASSERT_FALSE(data.empty());
    ASSERT_EQ(data.size() % 3, 0u);
    const std::size_t job = data.size() / 3;
    EXPECT_EQ(data.substr(0, job), data.substr(job, job));
    EXPECT_EQ(data.substr(0, job), data.substr(2 * job, job));
    EXPECT_TRUE(fs::exists(folder.path / "orvel.cpy"));
}

// Two plots with copies started together from one folder share the place of the copies
// spool file: each must still send exactly its own copies, as when it runs alone.
TEST(Plot_Command, TwoPlotsWithCopiesAtOnceFromOneFolderEachSendTheirOwnCopies) {
    Plot_Folder folder;
    json other_drawing = squares_drawing();
    other_drawing["elements"][0]["color"] = {0, 0, 255};
    other_drawing["elements"][1]["points"] = {{40, 100}, {160, 100}, {160, 250}, {40, 250}};
    folder.write("first.json", squares_drawing().dump());
    folder.write("second.json", other_drawing.dump());
    for (const char* job : {"first", "second"}) {
        json config = a4_config("RGB_Colors", 720);
        config["copies"] = 3;
        config["output"] = json{{"device", std::string(job) + ".dev"}};
        folder.write(std::string(job) + "-plot.json", config.dump());
    }
    std::string alone[2];
    for (int job = 0; job < 2; ++job) {
        const std::string name = job == 0 ? "first" : "second";
        const Run_Result result = folder.plothost("plot " + name + ".json " + name + "-plot.json");
        ASSERT_EQ(result.status, 0) << result.output;
        alone[job] = file_bytes(folder.path / (name + ".dev"));
        ASSERT_FALSE(alone[job].empty());
        fs::remove(folder.path / (name + ".dev"));
    }
    ASSERT_NE(alone[0], alone[1]);

    // The first runs in the background (with the folder change before it); the second here.
    const std::string second = "cd '" + folder.path.string() + "' && " + HOST_ROOT + "/bin/plothost";
    const Run_Result together = folder.plothost(
        "plot first.json first-plot.json & first=$!; " + second +
        " plot second.json second-plot.json 2>&1; second=$?; wait $first; echo \"status $? $second\"");
    EXPECT_NE(together.output.find("status 0 0"), std::string::npos) << together.output;
    EXPECT_TRUE(file_bytes(folder.path / "first.dev") == alone[0]) << "the first job's copies are not its own";
    EXPECT_TRUE(file_bytes(folder.path / "second.dev") == alone[1]) << "the second job's copies are not its own";
}

TEST(Plot_Command, ThreeCopiesToANamedFileGiveOnePage) {
    Plot_Folder folder;
    folder.write("drawing.json", squares_drawing().dump());
    json config = a4_config("RGB_Colors", 360);
    config["copies"] = 3;
    folder.write("plot.json", config.dump());
    const Run_Result result = folder.plothost("plot --preview page.png drawing.json plot.json");
    ASSERT_EQ(result.status, 0) << result.output;
    Pwg_Reader reader((folder.path / "out.prn").string());
    Pwg_Page page;
    ASSERT_TRUE(reader.next_page(page));
    std::vector<std::uint8_t> row(page.width * 3);
    for (std::uint32_t r = 0; r < page.height; ++r)
        reader.read_row(row.data());
    EXPECT_FALSE(reader.next_page(page));
    EXPECT_FALSE(fs::exists(folder.path / "orvel.cpy"));
    // The preview: 4125 rows reduced by 3 to 1375, the red square in it.
    const Rgba_Image preview = read_png((folder.path / "page.png").string());
    EXPECT_EQ(preview.width, 964);
    EXPECT_EQ(preview.height, 1375);
    const std::size_t centre = (static_cast<std::size_t>(1375 - 283 / 3) * 964 + 283 / 3) * 4;
    EXPECT_EQ(preview.pixels[centre], 255);
    EXPECT_EQ(preview.pixels[centre + 1], 0);
}

TEST(Plot_Command, DamagedInputIsReportedClearlyBeforeThePlotStarts) {
    struct Case {
        const char* name;
        std::string drawing;
        std::string config;
        const char* message;
    };
    const std::string good_drawing = squares_drawing().dump();
    const std::string good_config = a4_config("RGB_Colors", 360).dump();
    json bad_point = squares_drawing();
    bad_point["elements"][1]["points"][2] = json{1, "x"};
    json missing_image = squares_drawing();
    missing_image["elements"].push_back(
        json{{"type", "image"}, {"file", "nowhere.png"}, {"position", {0, 0}}, {"size", {5, 5}}});
    json bad_media = a4_config("RGB_Colors", 360);
    bad_media["media"]["name"] = "A9_Roll_Paper_Portrait";
    json bad_key = a4_config("RGB_Colors", 360);
    bad_key["custom"]["RASTER_ChangeColour"] = true;
    json bad_depth = a4_config("RGB_Colors", 360);
    bad_depth["color_depth"] = 9;
    const Case cases[] = {
        {"truncated drawing", good_drawing.substr(0, good_drawing.size() / 2), good_config, "is not valid JSON"},
        {"bad point", bad_point.dump(), good_config, "elements[1].points[2][1]: expected a number, found a text"},
        {"missing image", missing_image.dump(), good_config, "nowhere.png"},
        {"truncated configuration", good_drawing, good_config.substr(0, 40), "is not valid JSON"},
        {"unknown media", good_drawing, bad_media.dump(), "has no media \"A9_Roll_Paper_Portrait\""},
        {"unknown key", good_drawing, bad_key.dump(), "custom.RASTER_ChangeColour: unknown custom configuration key"},
        {"no such colour depth", good_drawing, bad_depth.dump(), "the plotter has no colour depth 9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plot_Folder folder;
        folder.write("drawing.json", c.drawing);
        folder.write("plot.json", c.config);
        const Run_Result result = folder.plothost("plot drawing.json plot.json");
        EXPECT_EQ(result.status, 3) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        EXPECT_FALSE(fs::exists(folder.path / "out.prn"));
    }
}

TEST(Plot_Command, ADriverErrorReachesTheUserAsTheHostReportsIt) {
    Plot_Folder folder;
    folder.write("drawing.json", squares_drawing().dump());
    folder.write("plot.json", a4_config("RGB_Colors", 360).dump());
    const Run_Result result = folder.plothost("plot --to-file /nonexistent-folder/out.prn drawing.json plot.json");
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("RASTER_Driver::end_picture"), std::string::npos) << result.output;
}

TEST(Plot_Command, AnOutputThatCannotBeWrittenIsAFailure) {
    // /dev/full opens but refuses every byte, as a full disk does.
    Plot_Folder folder;
    folder.write("drawing.json", squares_drawing().dump());
    folder.write("plot.json", a4_config("RGB_Colors", 360).dump());
    const Run_Result result = folder.plothost("plot --to-device /dev/full drawing.json plot.json");
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("could not be written"), std::string::npos) << result.output;
}

TEST(Plot_Command, AnInterruptEndsThePageCleanly) {
    // A large plot (ARCH E at 720 dpi, three copies to the device) interrupted once the driver
    // has opened the device (so the interrupt lands while the page is being sent, however slow
    // the machine), or after a minute at the latest.
    Plot_Folder folder;
    folder.write("drawing.json", squares_drawing().dump());
    json config = a4_config("RGB_Colors", 720);
    config["media"]["name"] = "ARCH_E_Roll_Paper_Portrait";
    config["custom"]["Device_ID"] = 1;
    config["copies"] = 3;
    config["output"] = json{{"device", "printer.dev"}};
    folder.write("plot.json", config.dump());
    const Run_Result result = folder.plothost(
        "plot drawing.json plot.json 2>&1 & pid=$!; "
        "for i in $(seq 1 600); do [ -e '" + (folder.path / "printer.dev").string() + "' ] && break; sleep 0.1; done; "
        "kill -INT $pid; wait $pid; echo \"status $?\"");
    EXPECT_NE(result.output.find("status 130"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("the plot was interrupted"), std::string::npos) << result.output;
    // Whatever was sent is a page the printer can take: its header is whole.
    if (fs::exists(folder.path / "printer.dev") && fs::file_size(folder.path / "printer.dev") > 0) {
        Pwg_Reader reader((folder.path / "printer.dev").string());
        Pwg_Page page;
        ASSERT_TRUE(reader.next_page(page));
        EXPECT_EQ(page.x_dpi, 720u);
    }
}

}  // namespace
