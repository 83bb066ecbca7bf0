// plothost plot, end to end: the real driver module and print engine of the installation,
// the printer data decoded again and compared with the drawing.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "host/png_file.h"
#include "host/pwg_reader.h"
#include "host/tests/png_bytes.h"
#include "host/tests/run_plothost.h"
#include "host/tests/squares_drawing.h"
#include "platform/win/windows.h"
#include "tests/temporary_folder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A temporary folder that the plot runs in (the driver's copies spool file lands there).
struct Plot_Folder : Temporary_Folder {
    Plot_Folder() : Temporary_Folder("plothost-plot") {}

    Run_Result plothost(const std::string& arguments) const { return run_plothost(arguments, path.string()); }
};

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
    json copies = a4_config("RGB_Colors", 360);
    copies["copies"] = 1;
    std::string copies_overflow = copies.dump();
    copies_overflow.replace(copies_overflow.find("\"copies\":1"), 10, "\"copies\":1e400");
    json user_wide = a4_config("RGB_Colors", 360);
    user_wide["media"] = {{"source", "P0"}, {"name", "UserDefined"}, {"printable_area", {0, 1000, 0, 100}}};
    json no_printer = a4_config("RGB_Colors", 360);
    no_printer["custom"]["Device_ID"] = 2;
    const Case cases[] = {
        {"truncated drawing", good_drawing.substr(0, good_drawing.size() / 2), good_config, "is not valid JSON"},
        {"bad point", bad_point.dump(), good_config, "elements[1].points[2][1]: expected a number, found a text"},
        {"missing image", missing_image.dump(), good_config, "nowhere.png"},
        {"truncated configuration", good_drawing, good_config.substr(0, 40), "is not valid JSON"},
        {"unknown media", good_drawing, bad_media.dump(), "has no media \"A9_Roll_Paper_Portrait\""},
        {"unknown key", good_drawing, bad_key.dump(), "custom.RASTER_ChangeColour: unknown custom configuration key"},
        {"no such colour depth", good_drawing, bad_depth.dump(), "the plotter has no colour depth 9"},
        {"copies beyond a double", good_drawing, copies_overflow,
         "plot.json: copies: the number 1e400 is beyond the range"},
        {"user-defined paper wider than the printer", good_drawing, user_wide.dump(),
         "the user-defined paper is 1000.0 mm wide; the configuration selects the 24-inch (custom Device_ID 0), "
         "which takes paper up to 609.6 mm wide, a printable width of at most 603.6 mm"},
        {"no such printer", good_drawing, no_printer.dump(),
         "the configuration selects no printer of this driver (custom Device_ID 2; 0 selects the 24-inch, 1 the "
         "44-inch)"},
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

// The stand-in engine fails the job's 40th band, after the first rows went out.
struct Engine_Failure {
    Engine_Failure() { setenv("QRNMOD12_FAIL", "BandOut:40:-10", 1); }
    ~Engine_Failure() { unsetenv("QRNMOD12_FAIL"); }
};

// The files of a folder other than those listed.
std::vector<std::string> other_files(const fs::path& folder, std::initializer_list<std::string> known) {
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(folder))
        if (std::find(known.begin(), known.end(), entry.path().filename().string()) == known.end())
            others.push_back(entry.path().filename().string());
    return others;
}

TEST(Plot_Command, ADriverErrorReachesTheUserAsTheHostReportsItWithWhatBecameOfTheOutput) {
    struct Case {
        const char* name;
        const char* output_option;
        const char* note;
    };
    const Case cases[] = {
        {"file", "--to-file out.prn", "nothing was written to out.prn (a file of that name is left as it was)"},
        {"device", "--to-device printer.dev", "the printer data sent to printer.dev is incomplete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plot_Folder folder;
        folder.write("drawing.json", squares_drawing().dump());
        folder.write("plot.json", a4_config("RGB_Colors", 360).dump());
        folder.write("out.prn", "earlier printer data");
        const Engine_Failure failure;
        const Run_Result result = folder.plothost(std::string("plot ") + c.output_option + " drawing.json plot.json");
        EXPECT_EQ(result.status, 1) << result.output;
        // The driver's own text as it stands, then what the host knows.
        EXPECT_NE(result.output.find("Image Engine File Writer DLL load failure\n  in RASTER_Driver::end_picture: "
                                     "An error has occurred. The cause cannot be identified."),
                  std::string::npos)
            << result.output;
        EXPECT_NE(result.output.find(c.note), std::string::npos) << result.output;
        EXPECT_EQ(file_bytes(folder.path / "out.prn"), "earlier printer data");
        EXPECT_EQ(other_files(folder.path, {"drawing.json", "plot.json", "out.prn", "printer.dev"}),
                  std::vector<std::string>{});
    }
}

// Printer data that cannot be written whole (here the file size limit of the process, as a
// full disk would) is not put in the place of the earlier file.
TEST(Plot_Command, PrinterDataThatCannotBeWrittenWholeLeavesTheEarlierFileIntact) {
    Plot_Folder folder;
    folder.write("drawing.json", squares_drawing().dump());
    folder.write("plot.json", a4_config("RGB_Colors", 360).dump());
    folder.write("out.prn", "earlier printer data");
    const Run_Result result = run_plothost_with_limits("ulimit -f 2", "plot drawing.json plot.json", folder.path.string());
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("the printer data could not be written to out.prn; nothing was written to out.prn"),
              std::string::npos)
        << result.output;
    EXPECT_EQ(file_bytes(folder.path / "out.prn"), "earlier printer data");
    EXPECT_EQ(other_files(folder.path, {"drawing.json", "plot.json", "out.prn"}), std::vector<std::string>{});
}

// A plot that fails, or that is refused, never costs the printer data of an earlier plot.
TEST(Plot_Command, AFailedPlotLeavesTheEarlierFileIntact) {
    json other_printer = a4_config("RGB_Colors", 360);
    other_printer["media"]["name"] = "A0_Roll_Paper_Portrait";
    struct Case {
        const char* name;
        json config;
        const char* options;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"media of the other printer", other_printer, "", 3,
         "A0_Roll_Paper_Portrait is a media of the 44-inch printer; the configuration selects the 24-inch "
         "(custom Device_ID 0)"},
        {"preview over the printer data", a4_config("RGB_Colors", 360), "--preview out.prn", 2,
         "the preview out.prn would overwrite the printer data out.prn"},
        {"preview over the printer data, named another way", a4_config("RGB_Colors", 360), "--preview ./out.prn", 2,
         "would overwrite the printer data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plot_Folder folder;
        folder.write("drawing.json", squares_drawing().dump());
        folder.write("plot.json", c.config.dump());
        folder.write("out.prn", "earlier printer data");
        const Run_Result result = folder.plothost(std::string("plot ") + c.options + " drawing.json plot.json");
        EXPECT_EQ(result.status, c.status) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        EXPECT_EQ(file_bytes(folder.path / "out.prn"), "earlier printer data");
        EXPECT_EQ(other_files(folder.path, {"drawing.json", "plot.json", "out.prn"}), std::vector<std::string>{});
    }
}

// A drawing's images are decoded while the page is drawn: their pixels reach the printer
// data, and an image that turns out damaged only when its data is inflated (every chunk
// sound) ends the plot as a drawing that cannot be used, naming the file; the page is
// abandoned and an earlier file stays as it was.
TEST(Plot_Command, ImagesDecodedWhileThePageIsDrawnReachThePrinterDataAndTheirDamageEndsThePlot) {
    using namespace png_bytes;
    std::string garbled = deflated(rgb_rows(40, 30));
    for (std::size_t i = garbled.size() / 3; i < garbled.size() - 4; ++i)
        garbled[i] = static_cast<char>(garbled[i] ^ 0x33);
    struct Case {
        const char* name;
        std::string image;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"sound", rgb_file(40, 30), 0, "printer data: out.prn"},
        {"garbled data", rgb_file(40, 30, garbled), 3, "plothost: the image pattern.png is damaged: "},
        {"rows missing", rgb_file(40, 30, deflated(rgb_rows(40, 15))), 3,
         "plothost: the image pattern.png is damaged: "},
    };
    json drawing = squares_drawing();
    drawing["elements"].push_back(
        json{{"type", "image"}, {"file", "pattern.png"}, {"position", {10, 40}}, {"size", {40, 30}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plot_Folder folder;
        folder.write("drawing.json", drawing.dump());
        folder.write("plot.json", a4_config("RGB_Colors", 360).dump());
        folder.write("pattern.png", c.image);
        folder.write("out.prn", "earlier printer data");
        const Run_Result result = folder.plothost("plot drawing.json plot.json");
        EXPECT_EQ(result.status, c.status) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        EXPECT_EQ(other_files(folder.path, {"drawing.json", "plot.json", "pattern.png", "out.prn"}),
                  std::vector<std::string>{});
        if (c.status != 0) {
            EXPECT_EQ(file_bytes(folder.path / "out.prn"), "earlier printer data");
            continue;
        }
        // Pixel (x, y) of the pattern, a millimetre square, is (x, y, x + y).
        const std::pair<int, int> pixels[] = {{0, 0}, {39, 0}, {7, 13}, {0, 29}, {39, 29}};
        std::vector<std::pair<double, double>> points;
        for (const auto& [x, y] : pixels)
            points.emplace_back(10 + x + 0.5, 70 - y - 0.5);
        const Decoded_Page decoded = decode(folder.path / "out.prn", 360, points);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto [x, y] = pixels[i];
            EXPECT_EQ(decoded.samples[i], (Rgb{x, y, x + y})) << x << "," << y;
        }
    }
}

TEST(Plot_Command, ASuccessfulPlotReplacesTheEarlierFileKeepingItsPermissions) {
    Plot_Folder folder;
    folder.write("drawing.json", squares_drawing().dump());
    folder.write("plot.json", a4_config("RGB_Colors", 360).dump());
    folder.write("out.prn", "earlier printer data");
    fs::permissions(folder.path / "out.prn", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const Run_Result result = folder.plothost("plot drawing.json plot.json");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(file_bytes(folder.path / "out.prn").substr(0, 4), "RaS2");
    EXPECT_EQ(fs::status(folder.path / "out.prn").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(other_files(folder.path, {"drawing.json", "plot.json", "out.prn"}), std::vector<std::string>{});
}

// What can be checked before the drawing renders is checked then, naming the path and the
// system's reason.
TEST(Plot_Command, AnOutputThatCannotBeMadeIsReportedBeforeRendering) {
    struct Case {
        const char* name;
        std::string command;  // in the plot's folder
        const char* message;
    };
    const Case cases[] = {
        {"file in a missing folder", "plot --to-file /nonexistent-folder/out.prn drawing.json plot.json",
         "cannot write /nonexistent-folder/out.prn: no new file can be made in its folder /nonexistent-folder: "
         "No such file or directory"},
        {"device in a missing folder", "plot --to-device /nonexistent-folder/printer drawing.json plot.json",
         "cannot make files in the folder /nonexistent-folder (for /nonexistent-folder/printer): No such file or "
         "directory"},
        {"copies spooled in a removed current folder",
         "plot --help > /dev/null && mkdir gone && cd gone && rmdir ../gone && " + std::string(HOST_ROOT) +
             "/bin/plothost plot --to-device ../printer.dev ../drawing.json ../copies.json",
         "(for the copies spool file orvel.cpy): No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plot_Folder folder;
        folder.write("drawing.json", squares_drawing().dump());
        folder.write("plot.json", a4_config("RGB_Colors", 360).dump());
        json copies = a4_config("RGB_Colors", 360);
        copies["copies"] = 2;
        folder.write("copies.json", copies.dump());
        const Run_Result result = folder.plothost(c.command);
        EXPECT_EQ(result.status, 1) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        EXPECT_FALSE(fs::exists(folder.path / "printer.dev"));
    }
}

// Printer data sent to standard output stays whole: every message goes to standard error.
TEST(Plot_Command, PrinterDataOnStandardOutputStaysIntact) {
    const char* const ways[] = {
        "plot --to-device /dev/stdout drawing.json plot.json 2> messages.txt | cat > data.prn; cat messages.txt",
        "plot --to-device /dev/stdout drawing.json plot.json 2> messages.txt > data.prn; cat messages.txt",
    };
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        Plot_Folder folder;
        folder.write("drawing.json", squares_drawing().dump());
        folder.write("plot.json", a4_config("RGB_Colors", 360).dump());
        const Run_Result result = folder.plothost(way);
        EXPECT_NE(result.output.find("printer data: /dev/stdout"), std::string::npos) << result.output;
        const std::string data = file_bytes(folder.path / "data.prn");
        EXPECT_EQ(data.substr(0, 4), "RaS2");
        EXPECT_EQ(data.find("printer data"), std::string::npos);
        const Decoded_Page decoded = decode(folder.path / "data.prn", 360, {{20, 20}, {50, 20}});
        EXPECT_EQ(decoded.samples[0], RED);
        EXPECT_EQ(decoded.samples[1], BLACK);
    }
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

TEST(Plot_Command, AnInterruptOrACancelEndsThePageCleanly) {
    // A large plot (ARCH E at 720 dpi, three copies to the device) interrupted once the driver
    // has opened the device (so the signal lands while the page is being sent, however slow
    // the machine), or after a minute at the latest. A spooler cancels with SIGTERM.
    struct Case {
        const char* signal;
        const char* status;
        const char* message;
    };
    const Case cases[] = {
        {"INT", "status 130", "the plot was interrupted; the driver ended the page"},
        {"TERM", "status 143", "the plot was cancelled; the driver ended the page"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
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
            "kill -" + std::string(c.signal) + " $pid; wait $pid; echo \"status $?\"");
        EXPECT_NE(result.output.find(c.status), std::string::npos) << result.output;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        // What was sent is a page the printer can take: whole, with the rows the driver did
        // not send made white by the end of the page.
        ASSERT_TRUE(fs::exists(folder.path / "printer.dev"));
        Pwg_Reader reader((folder.path / "printer.dev").string());
        Pwg_Page page;
        ASSERT_TRUE(reader.next_page(page));
        EXPECT_EQ(page.x_dpi, 720u);
        std::vector<std::uint8_t> row(page.width * 3);
        EXPECT_NO_THROW(for (std::uint32_t r = 0; r < page.height; ++r) reader.read_row(row.data()));
    }
}

// A plot waiting for the copies spool file that another job holds still ends on the first
// Ctrl-C, without waiting for the other job, sending nothing and leaving the other's file alone.
TEST(Plot_Command, AnInterruptEndsAPlotWaitingForTheSpoolFileOfAnotherJob) {
    Plot_Folder folder;
    folder.write("drawing.json", squares_drawing().dump());
    json config = a4_config("RGB_Colors", 360);
    config["copies"] = 2;
    config["output"] = json{{"device", "printer.dev"}};
    folder.write("plot.json", config.dump());
    const fs::path spool = folder.write("orvel.cpy", "the other job's copy");
    // The other job: this test, holding the spool file as a job does.
    HANDLE other = CreateFileW(spool.wstring().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    OVERLAPPED whole{};
    ASSERT_TRUE(LockFileEx(other, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole));
    // The signal goes once the driver has opened the device and waits; a watchdog ends a plot
    // that does not stop.
    const Run_Result result = folder.plothost(
        "plot drawing.json plot.json 2>&1 & pid=$!; "
        "for i in $(seq 1 300); do [ -e '" + (folder.path / "printer.dev").string() + "' ] && break; sleep 0.1; done; "
        "sleep 0.5; kill -INT $pid; start=$(date +%s%N); "
        "( sleep 30; kill -KILL $pid ) > /dev/null 2>&1 & watchdog=$!; "
        "wait $pid; status=$?; kill $watchdog; "
        "echo \"status $status after $(( ($(date +%s%N) - start) / 1000000 )) ms\"");
    CloseHandle(other);
    EXPECT_NE(result.output.find("status 130"), std::string::npos) << result.output;
    const std::size_t after = result.output.find(" after ");
    ASSERT_NE(after, std::string::npos) << result.output;
    EXPECT_LT(std::stol(result.output.substr(after + 7)), 5000) << result.output;
    EXPECT_EQ(file_bytes(folder.path / "printer.dev"), "") << "a page was sent";
    EXPECT_EQ(file_bytes(spool), "the other job's copy");
}

// A plot of the host program running in the background, its standard output and error going
// to a file; ended by force if the test leaves before it ends.
class Background_Plot {
public:
    Background_Plot(const fs::path& folder, const std::string& arguments, const fs::path& log) {
        const std::string command = "cd '" + folder.string() + "' && exec '" + HOST_ROOT + "/bin/plothost' " +
                                    arguments + " > '" + log.string() + "' 2>&1";
        const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
        if (posix_spawn(&m_pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0)
            m_pid = -1;
    }
    ~Background_Plot() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Background_Plot(const Background_Plot&) = delete;
    Background_Plot& operator=(const Background_Plot&) = delete;

    bool started() const { return m_pid > 0; }
    // The exit code; -1 when it did not end normally.
    int wait() {
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t m_pid = -1;
};

// Waits up to a minute for the condition.
bool within_a_minute(const std::function<bool()>& condition) {
    for (int i = 0; i < 600; ++i) {
        if (condition())
            return true;
        usleep(100000);
    }
    return false;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A plot that finds the copies spool file held by another plot waits for it, and says once,
// not at every try, that it waits and for what; it goes on when the other is done. The first
// plot sends its copies to a FIFO that the test reads only later: it holds the spool file
// until then.
TEST(Plot_Command, APlotWaitingForTheSpoolFileOfAnotherPlotSaysSoOnce) {
    Plot_Folder folder;
    folder.write("drawing.json", squares_drawing().dump());
    for (const char* job : {"first", "second"}) {
        json config = a4_config("RGB_Colors", 360);
        config["copies"] = 3;
        config["output"] = json{{"device", std::string(job) + ".dev"}};
        folder.write(std::string(job) + "-plot.json", config.dump());
    }
    const fs::path printer = folder.path / "first.dev";
    ASSERT_EQ(mkfifo(printer.c_str(), 0600), 0);
    const int reader = open(printer.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    fcntl(reader, F_SETPIPE_SZ, 4096);  // three copies fill it many times over

    Background_Plot first(folder.path, "plot drawing.json first-plot.json", folder.path / "first.log");
    ASSERT_TRUE(first.started());
    // The engine's first bytes come once the job holds the spool file.
    int waiting_bytes = 0;
    ASSERT_TRUE(within_a_minute([&] { return ioctl(reader, FIONREAD, &waiting_bytes) == 0 && waiting_bytes > 0; }))
        << folder.read("first.log");
    Background_Plot second(folder.path, "plot drawing.json second-plot.json", folder.path / "second.log");
    ASSERT_TRUE(within_a_minute([&] { return folder.read("second.log").find("waiting") != std::string::npos; }))
        << folder.read("second.log");
    usleep(1000000);  // the driver tries the lock again every tenth of a second

    // The printer takes the first plot's data: the first plot ends, the second goes on.
    fcntl(reader, F_SETFL, 0);
    char buffer[65536];
    while (read(reader, buffer, sizeof buffer) > 0) {
    }
    close(reader);
    EXPECT_EQ(first.wait(), 0) << folder.read("first.log");
    EXPECT_EQ(second.wait(), 0) << folder.read("second.log");
    const std::string said = folder.read("second.log");
    EXPECT_EQ(occurrences(said, "plothost: waiting for another plot to finish with the copies spool file " +
                                    (folder.path / "orvel.cpy").string() + "\n"),
              1u)
        << said;
    EXPECT_EQ(occurrences(said, "waiting"), 1u) << said;
    EXPECT_EQ(folder.read("first.log").find("waiting"), std::string::npos) << folder.read("first.log");
    EXPECT_FALSE(file_bytes(folder.path / "second.dev").empty());
}

// One element that takes minutes to draw whole: a zig-zag of 100,000 points and 100 mm weight.
json heavy_zigzag_drawing() {
    json points = json::array();
    for (int i = 0; i < 100000; ++i)
        points.push_back({10 + i * 0.0019, i % 2 ? 280 : 10});
    json drawing = squares_drawing();
    drawing["elements"] = {{{"type", "polyline"}, {"points", points}, {"weight", 100}}};
    return drawing;
}

// One heavy element must not hold off the interrupt: a zig-zag of 100,000 points and 100 mm
// weight takes minutes to draw whole; interrupted while it draws, the plot ends within
// seconds and leaves the earlier file as it was.
TEST(Plot_Command, AnInterruptIsSeenInsideAHeavyElement) {
    Plot_Folder folder;
    folder.write("drawing.json", heavy_zigzag_drawing().dump());
    folder.write("plot.json", a4_config("RGB_Colors", 360).dump());
    folder.write("out.prn", "earlier printer data");
    // The signal goes a second after the plot has made its new file (just before the
    // driver loads); a watchdog ends a plot that does not stop. (The plot runs in the
    // background from the test's own folder, so the shell names the plot's folder in full.)
    const Run_Result result = folder.plothost(
        "plot drawing.json plot.json & pid=$!; "
        "for i in $(seq 1 300); do ls '" + folder.path.string() + "'/.out.prn.plothost-*.part > /dev/null 2>&1 && break; "
        "sleep 0.1; done; "
        "sleep 1; kill -INT $pid; start=$(date +%s%N); "
        "( sleep 60; kill -KILL $pid ) > /dev/null 2>&1 & watchdog=$!; "
        "wait $pid; status=$?; kill $watchdog; "
        "echo \"status $status after $(( ($(date +%s%N) - start) / 1000000 )) ms\"");
    EXPECT_NE(result.output.find("status 130"), std::string::npos) << result.output;
    const std::size_t after = result.output.find(" after ");
    ASSERT_NE(after, std::string::npos) << result.output;
    EXPECT_LT(std::stol(result.output.substr(after + 7)), 5000) << result.output;
    EXPECT_EQ(file_bytes(folder.path / "out.prn"), "earlier printer data");
    EXPECT_EQ(other_files(folder.path, {"drawing.json", "plot.json", "out.prn"}), std::vector<std::string>{});
}

// A second request (an impatient user, or a spooler's cancel on top of Ctrl-C) ends the
// program at once, by that signal, without waiting for the page; the unfinished new file goes
// with it and the earlier file stays as it was.
TEST(Plot_Command, ASecondInterruptEndsTheProgramAndRemovesTheUnfinishedFile) {
    Plot_Folder folder;
    folder.write("drawing.json", heavy_zigzag_drawing().dump());
    folder.write("plot.json", a4_config("RGB_Colors", 360).dump());
    folder.write("out.prn", "earlier printer data");
    // Two signals of different kinds are both delivered (two of one kind may merge into one).
    const Run_Result result = folder.plothost(
        "plot drawing.json plot.json 2>&1 & pid=$!; "
        "for i in $(seq 1 300); do ls '" + folder.path.string() + "'/.out.prn.plothost-*.part > /dev/null 2>&1 && break; "
        "sleep 0.1; done; "
        "sleep 1; kill -INT $pid; kill -TERM $pid; "
        "( sleep 60; kill -KILL $pid ) > /dev/null 2>&1 & watchdog=$!; "
        "wait $pid; status=$?; kill $watchdog; echo \"status $status\"");
    EXPECT_TRUE(result.output.find("status 130") != std::string::npos ||
                result.output.find("status 143") != std::string::npos)
        << result.output;
    EXPECT_EQ(result.output.find("the plot was"), std::string::npos) << "the page was waited for: " << result.output;
    EXPECT_EQ(file_bytes(folder.path / "out.prn"), "earlier printer data");
    EXPECT_EQ(other_files(folder.path, {"drawing.json", "plot.json", "out.prn"}), std::vector<std::string>{});
}

}  // namespace
