// plothost configure, end to end: the installed driver's Custom Properties dialog driven by a
// script, the configuration it writes, and the next plot through the real engine.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/png_file.h"
#include "host/pwg_reader.h"
#include "host/tests/run_plothost.h"
#include "host/tests/squares_drawing.h"
#include "tests/temporary_folder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A folder the commands run in; the dialog's working definitions file lands there too.
class Configure_Folder : public Temporary_Folder {
public:
    Configure_Folder() : Temporary_Folder("plothost-configure")
    {
        const char* tmpdir = std::getenv("TMPDIR");
        m_saved = tmpdir ? tmpdir : "";
        setenv("TMPDIR", path.c_str(), 1);
    }
    ~Configure_Folder()
    {
        if (m_saved.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", m_saved.c_str(), 1);
    }
    Run_Result plothost(const std::string& arguments) const { return run_plothost(arguments, path.string()); }

private:
    std::string m_saved;
};

// The text with "{folder}" replaced by the folder's path.
std::string in_folder(std::string text, const Temporary_Folder& folder)
{
    for (std::size_t at; (at = text.find("{folder}")) != std::string::npos;)
        text.replace(at, 8, folder.path.string());
    return text;
}

// A4 at 360 dpi in 256 colours on the paper type and cartridge option given, the colour
// conversion of the first row switched on with White for White.
json a4_config(int paper_type, int cartridge_option)
{
    return json{{"format", "plothost-plot"},
                {"version", 1},
                {"media", {{"source", "P0"}, {"name", "A4_Roll_Paper_Portrait"}}},
                {"color_depth", "256_Colors"},
                {"resolution", "360dpi"},
                {"custom",
                 {{"PaperKindMode", paper_type},
                  {"CartrigeOpt", cartridge_option},
                  {"RASTER_ChangeColor", true},
                  {"RASTER_ConvertColor1", true},
                  {"RASTER_RGB_Compare1_IndexColor", 0},
                  {"RASTER_RGB_Swap1_IndexColor", 0}}},
                {"output", {{"file", "out.prn"}}}};
}

// Matte Poster Card (2) with the second cartridge option.
json poster_card_config()
{
    return a4_config(2, 1);
}

struct Rgb {
    int r, g, b;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) { return out << c.r << "," << c.g << "," << c.b; }

// The colours of the printed page at points in mm from the printable area's lower-left corner.
std::vector<Rgb> printed_colors(const fs::path& printer_data, int dpi, const std::vector<std::pair<double, double>>& points)
{
    Pwg_Reader reader(printer_data.string());
    Pwg_Page page;
    EXPECT_TRUE(reader.next_page(page));
    std::vector<std::uint8_t> row(page.width * 3);
    std::vector<Rgb> colors(points.size());
    for (std::uint32_t r = 0; r < page.height; ++r) {
        reader.read_row(row.data());
        for (std::size_t i = 0; i < points.size(); ++i) {
            const auto x = static_cast<std::uint32_t>(std::lround(points[i].first / 25.4 * dpi));
            const auto y = static_cast<std::uint32_t>(std::lround(points[i].second / 25.4 * dpi));
            if (page.height - r == y)
                colors[i] = Rgb{row[3 * x], row[3 * x + 1], row[3 * x + 2]};
        }
    }
    return colors;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

constexpr Rgb RED{255, 0, 0}, BLUE{0, 0, 255}, BLACK{0, 0, 0};

// Red to Blue, the paper type and the cartridge option chosen in the dialog reach the next
// plot: the printed colours and the engine's records.
TEST(Configure_Command, TheDialogsChoiceChangesTheNextPlot)
{
    Configure_Folder folder;
    folder.write("drawing.json", squares_drawing().dump());
    folder.write("plot.json", a4_config(0, 0).dump());
    folder.write("actions.json", R"([{"select": 1004, "row": 1}, {"select": 1008, "row": 5},
                                     {"select": 1002, "row": 2}, {"click": 1038}, {"click": 1}])");

    const Run_Result configured = folder.plothost("configure plot.json --script actions.json --write-config chosen.json");
    ASSERT_EQ(configured.status, 0) << configured.output;
    EXPECT_TRUE(contains(configured.output, "result: OK")) << configured.output;
    EXPECT_TRUE(contains(configured.output, "RASTER_RGB_Compare1_IndexColor: 255 (0x0000FF)")) << configured.output;
    EXPECT_TRUE(contains(configured.output, "RASTER_RGB_Swap1_IndexColor: 16711680 (0xFF0000)")) << configured.output;
    EXPECT_TRUE(contains(configured.output, "working definitions file: " + (folder.path / "orvel4850.px_").string()))
        << configured.output;
    EXPECT_TRUE(fs::exists(folder.path / "orvel4850.px_"));

    const json chosen = json::parse(folder.read("chosen.json"));
    EXPECT_EQ(chosen["custom"]["RASTER_RGB_Compare1_IndexColor"], 0x0000FF);
    EXPECT_EQ(chosen["custom"]["RASTER_RGB_Swap1_IndexColor"], 0xFF0000);
    EXPECT_EQ(chosen["custom"]["RASTER_ChangeColor"], true);
    EXPECT_EQ(chosen["custom"]["PaperKindMode"], 2);
    EXPECT_EQ(chosen["custom"]["CartrigeOpt"], 1);
    EXPECT_EQ(chosen["media"], a4_config(0, 0)["media"]);

    const fs::path records = folder.path / "records.txt";
    setenv("QRNMOD12_RECORDS", records.c_str(), 1);
    const Run_Result before = folder.plothost("plot drawing.json plot.json");
    ASSERT_EQ(before.status, 0) << before.output;
    EXPECT_EQ(printed_colors(folder.path / "out.prn", 360, {{20, 20}, {50, 20}}), (std::vector<Rgb>{RED, BLACK}));
    // Basic Paper (0) with the first cartridge option, as configured before the dialog.
    const std::string log_before = folder.read("records.txt");
    EXPECT_TRUE(contains(log_before, "job media_type=1 ")) << log_before;
    EXPECT_TRUE(contains(log_before, "components ink=QRNMOD0A.DLL")) << log_before;
    fs::remove(records);
    const Run_Result after = folder.plothost("plot drawing.json chosen.json");
    unsetenv("QRNMOD12_RECORDS");
    ASSERT_EQ(after.status, 0) << after.output;
    EXPECT_EQ(printed_colors(folder.path / "out.prn", 360, {{20, 20}, {50, 20}}), (std::vector<Rgb>{BLUE, BLACK}));

    // Matte Poster Card at 360 dpi with the second cartridge option, as chosen in the dialog.
    const std::string log = folder.read("records.txt");
    EXPECT_TRUE(contains(log, "job media_type=312 ")) << log;
    EXPECT_TRUE(contains(log, "color mode_record=41393,7,6,6,360,360,720,720,1,2,2,1024,13,100,0")) << log;
    EXPECT_TRUE(contains(log, "components ink=QRNMOD1A.DLL")) << log;
}

TEST(Configure_Command, WithoutAScriptShowsTheOpeningStateAndCancels)
{
    Configure_Folder folder;
    folder.write("plot.json", poster_card_config().dump());
    const Run_Result result = folder.plothost("configure plot.json --write-config chosen.json");
    ASSERT_EQ(result.status, 0) << result.output;
    for (const char* expected : {"dialog 101 \"ORVEL Custom Properties\":", "1002 list, enabled, 12 rows, row 2 \"Matte Poster Card\" selected",
                                 "1031 label \"Quality Selection: Fast\"", "1037 radio button \"Photo Black \\n+ Light Black\", enabled, unchecked",
                                 "1038 radio button \"Matte Black \\n+ Light Black\", enabled, checked",
                                 "1039 radio button \"Matte Black \\n+ Matte Black\", disabled, unchecked",
                                 "1004 owner-drawn list, enabled, 8 rows, row 0 \"White\" selected", "result: Cancel"})
        EXPECT_TRUE(contains(result.output, expected)) << expected << "\n" << result.output;
    // Cancel changed nothing: the written configuration carries the items as they were.
    const json chosen = json::parse(folder.read("chosen.json"));
    EXPECT_EQ(chosen["custom"]["RASTER_RGB_Compare1_IndexColor"], 0);
    EXPECT_EQ(chosen["custom"]["PaperKindMode"], 2);
}

// A script that does not fit the dialog, or that goes on after the dialog closed, is reported
// with its place; no configuration is written.
TEST(Configure_Command, BadScriptsAreReportedWithTheirPlaceAndChangeNothing)
{
    struct Case {
        const char* name;
        const char* script;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"unknown control", R"([{"select": 1004, "row": 1}, {"click": 4711}, {"click": 1}])", 3, "actions[1]"},
        {"no such row", R"([{"select": 1002, "row": 12}, {"click": 1}])", 3, "actions[0]"},
        {"disabled control", R"([{"click": 1039}, {"click": 1}])", 3, "actions[0]"},
        {"misspelt action", R"([{"clik": 1}])", 3, "actions[0]: expected an action"},
        {"row out of range", R"([{"select": 1002, "row": -1}])", 3, "actions[0].row: -1 is out of range"},
        {"not a list", R"({"click": 1})", 3, "actions: expected an array"},
        {"ran out", R"([{"select": 1004, "row": 1}])", 4, "ran out"},
        {"left after the dialog closed", R"([{"click": 2}, {"click": 1}])", 3,
         "actions.json: actions[1] (click 1): the dialog had already closed; the driver wrote {folder}/orvel4850.px_; "
         "chosen.json was not written"},
        {"left after the second opening closed",
         R"([{"click": 1}, {"open": "custom_properties"}, {"click": 2}, {"press": "ok"}])", 3,
         "actions[3] (press OK): the dialog had already closed"},
        {"opening it while it is open", R"([{"open": "custom_properties"}, {"click": 1}])", 3,
         "actions[0] (open the Custom Properties dialog again): dialog 101 is still open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configure_Folder folder;
        folder.write("plot.json", poster_card_config().dump());
        folder.write("actions.json", c.script);
        const Run_Result result = folder.plothost("configure plot.json --script actions.json --write-config chosen.json");
        EXPECT_EQ(result.status, c.status) << result.output;
        EXPECT_TRUE(contains(result.output, in_folder(c.message, folder))) << result.output;
        EXPECT_FALSE(fs::exists(folder.path / "chosen.json"));
        if (contains(result.output, "custom items:")) {
            EXPECT_TRUE(contains(result.output, "RASTER_RGB_Compare1_IndexColor: 0 (0x000000)")) << result.output;
        }
    }
}

// The script answers the message boxes; what the user saw is printed in order.
TEST(Configure_Command, MessageBoxesAreAnsweredByTheScriptAndShown)
{
    Configure_Folder folder;
    folder.write("plot.json", poster_card_config().dump());
    folder.write("orvel4850.px_", "<orvel></orvel>\n");
    folder.write("actions.json", R"([{"message_box": "ok"}, {"press": "cancel"}])");
    const Run_Result result = folder.plothost("configure plot.json --script actions.json");
    ASSERT_EQ(result.status, 0) << result.output;
    // The box's line break is shown escaped: the event keeps its one line.
    const std::size_t box = result.output.find(
        "\n  message box \"Custom Properties Error\": \"The contents of the definition file are incorrect.\\n"
        "Defaults will be used.\"\n");
    const std::size_t answer = result.output.find("the message box answers 1");
    const std::size_t end = result.output.find("result: Cancel");
    EXPECT_NE(box, std::string::npos) << result.output;
    EXPECT_LT(box, answer) << result.output;
    EXPECT_LT(answer, end) << result.output;
    EXPECT_EQ(folder.read("orvel4850.px_").substr(0, 19), "<orvel>\n  <basic>\n ");
}

// configure run in the folder on the Matte Poster Card configuration with this script,
// asked to write the configuration to chosen.json.
Run_Result configure_poster_card(const Configure_Folder& folder, const std::string& script)
{
    folder.write("plot.json", poster_card_config().dump());
    folder.write("actions.json", script);
    return folder.plothost("configure plot.json --script actions.json --write-config chosen.json");
}

// A script that asks more than a script may is refused with the place before the dialog
// opens.
TEST(Configure_Command, ScriptsPastABoundAreRefusedBeforeTheDialogOpens)
{
    std::string many_keys = "[{\"click\": 1032}";
    for (int i = 0; i < 101; ++i)
        many_keys += R"(, {"slider_key": 1034, "key": "left", "times": 1000})";
    many_keys += "]";
    struct Case {
        const char* name;
        std::string script;
        std::string message;
    };
    const Case cases[] = {
        {"a typed text past its bound", R"([{"click": 1032}, {"type": 1033, "text": ")" + std::string(1001, '7') + R"("}])",
         "plothost: actions.json: actions[1].text: 1001 characters, more than the 1000 a typed text may hold\n"},
        {"a key pressed too often", R"([{"click": 1032}, {"slider_key": 1034, "key": "left", "times": 1001}])",
         "plothost: actions.json: actions[1].times: 1001 is out of range (1 to 1000)\n"},
        {"too many keys", many_keys,
         "plothost: actions.json: actions[100]: the script comes to more than the 100000 keys a script may press"},
        {"a number beyond a double", R"([{"click": 1032}, {"drag": 1034, "to": -1e400}])",
         "plothost: actions.json: actions[1].to: the number -1e400 is beyond the range of numbers the program can "
         "hold\n"},
        {"a file past its bound", "[" + std::string(1u << 20, ' ') + "]",
         "plothost: actions.json is too large (1048578 bytes; at most 1048576)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configure_Folder folder;
        const Run_Result result = configure_poster_card(folder, c.script);
        EXPECT_EQ(result.status, 3) << result.output;
        EXPECT_TRUE(contains(result.output, c.message)) << result.output;
        EXPECT_FALSE(contains(result.output, "what happened")) << result.output;
        EXPECT_FALSE(fs::exists(folder.path / "orvel4850.px_")) << "the dialog opened";
        EXPECT_FALSE(fs::exists(folder.path / "chosen.json"));
    }
}

// A NUL, a line break or a long text in what the script types or chooses, or in a message
// box, neither cuts nor splits the line that shows it: the reason after it is kept, every
// event and the failure report stay one line each, and a long text is cut with its length.
TEST(Configure_Command, TextsAreShownEscapedOnOneLineWithTheReasonKept)
{
    const std::string long_text = R"([{"type": 1038, "text": ")" + std::string(1000, 'a') + R"("}])";
    const std::string shown_long_text = "type \"" + std::string(160, 'a') + "...\" (1000 characters) into 1038";
    struct Case {
        const char* name;
        std::string script;
        bool damaged_working_file;  // the opening shows a message box of two lines
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a NUL typed",
         R"([{"type": 1038, "text": "a\u0000b"}])",
         false,
         {"  action 0 does not fit: type \"a\\u0000b\" into 1038: control 1038 takes no typing; the run stops",
          "plothost: actions.json: actions[0] (type \"a\\u0000b\" into 1038): control 1038 takes no typing; the "
          "dialog ended as Cancel; the driver wrote {folder}/orvel4850.px_; chosen.json was not written"}},
        {"a path with a line break and a NUL",
         R"([{"file": "/tmp/a\nb\u0000c\u001b[2J"}])",
         false,
         {"plothost: actions.json: actions[0] (choose the file \"/tmp/a\\nb\\u0000c\\u001B[2J\"): no file dialog is "
          "open; the dialog ended as Cancel; the driver wrote {folder}/orvel4850.px_; chosen.json was not written"}},
        {"a long typed text",
         long_text,
         false,
         {"  action 0 does not fit: " + shown_long_text + ": control 1038 takes no typing; the run stops",
          "plothost: actions.json: actions[0] (" + shown_long_text + "): control 1038 takes no typing; the dialog "
          "ended as Cancel; the driver wrote {folder}/orvel4850.px_; chosen.json was not written"}},
        {"a message box of two lines",
         R"([{"click": 1}])",
         true,
         {"  message box \"Custom Properties Error\": \"The contents of the definition file are incorrect.\\n"
          "Defaults will be used.\"",
          "plothost: actions.json: actions[0] (click 1): a message box is open (\"The contents of the definition file "
          "are incorrect.\\nDefaults will be used.\"); the dialog ended as Cancel; the driver wrote "
          "{folder}/orvel4850.px_; chosen.json was not written"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configure_Folder folder;
        if (c.damaged_working_file)
            folder.write("orvel4850.px_", "<orvel></orvel>\n");
        const Run_Result result = configure_poster_card(folder, c.script);
        EXPECT_EQ(result.status, 3) << result.output;
        EXPECT_FALSE(fs::exists(folder.path / "chosen.json"));
        for (const std::string& line : c.lines)
            EXPECT_TRUE(contains("\n" + result.output, "\n" + in_folder(line, folder) + "\n"))
                << line << "\n" << result.output;
        for (const char c : result.output)
            ASSERT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << "a control character in\n" << result.output;
    }
}

// The picture shows the dialog as it closed: the swatches of the colours chosen.
TEST(Configure_Command, DrawsTheDialogAsItClosed)
{
    Configure_Folder folder;
    folder.write("plot.json", poster_card_config().dump());
    folder.write("actions.json", R"([{"select": 1004, "row": 1}, {"select": 1008, "row": 5}, {"click": 1}])");
    const Run_Result result = folder.plothost("configure plot.json --script actions.json --picture dialog.png");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(contains(result.output, "picture: dialog.png")) << result.output;
    const Rgba_Image picture = read_png((folder.path / "dialog.png").string());
    int red = 0, blue = 0;
    for (std::size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
        const int r = picture.pixels[i], g = picture.pixels[i + 1], b = picture.pixels[i + 2];
        red += r == 255 && g == 0 && b == 0;
        blue += r == 0 && g == 0 && b == 255;
    }
    EXPECT_GT(red, 50);   // the Red swatch of 1004
    EXPECT_GT(blue, 50);  // the Blue swatch of 1008

    const Run_Result unwritable =
        folder.plothost("configure plot.json --script actions.json --picture no-such-folder/dialog.png");
    EXPECT_EQ(unwritable.status, 5) << unwritable.output;
    EXPECT_FALSE(contains(unwritable.output, "what happened:")) << "the dialog ran: " << unwritable.output;
}

// Outputs that would destroy an input or each other, or that are not files, are refused before
// the dialog opens (paths compared as files); so is a place that takes no new file.
TEST(Configure_Command, ClashingOrUnwritableOutputsAreRefusedBeforeTheDialogOpens)
{
    struct Case {
        const char* name;
        const char* options;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"picture over the configuration", "--picture plot.json", 2,
         "the picture plot.json would overwrite the plot configuration plot.json"},
        {"picture over the configuration by another name", "--picture linked.json", 2,
         "the picture linked.json would overwrite the plot configuration plot.json"},
        {"picture over the script", "--picture ./sub/../actions.json", 2,
         "the picture ./sub/../actions.json would overwrite the script actions.json"},
        {"configuration over the picture", "--picture out.png --write-config out.png", 2,
         "the written configuration out.png would overwrite the picture out.png"},
        {"configuration over its input", "--write-config plot.json", 2,
         "the written configuration plot.json would overwrite the plot configuration plot.json"},
        {"picture that is a folder", "--picture sub", 2, "the picture sub is a folder"},
        {"picture that is a FIFO", "--picture pipe.png", 2, "the picture pipe.png is a FIFO"},
        {"picture that leads to a device", "--picture device.png", 2, "the picture device.png is a device"},
        {"configuration that is a device", "--write-config device.png", 2,
         "the written configuration device.png is a device"},
        {"configuration in no folder", "--write-config no-such-folder/out.json", 5,
         "cannot make files in the folder no-such-folder (for the written configuration no-such-folder/out.json)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configure_Folder folder;
        const std::string config = poster_card_config().dump();
        folder.write("plot.json", config);
        fs::create_hard_link(folder.path / "plot.json", folder.path / "linked.json");
        fs::create_directory(folder.path / "sub");
        ASSERT_EQ(mkfifo((folder.path / "pipe.png").c_str(), 0600), 0);
        fs::create_symlink("/dev/null", folder.path / "device.png");
        // The Paper Config dialog closes first: its picture would be FILE-1.png.
        const std::string script = R"([{"click": 1032}, {"press": "ok"}, {"select": 1004, "row": 1}, {"click": 1}])";
        folder.write("actions.json", script);
        // A FIFO that nobody reads would hold an opening for writing: the program is ended.
        const Run_Result result = run_plothost_of(HOST_ROOT, std::string("configure plot.json --script actions.json ") +
                                                                 c.options, folder.path.string(), "timeout 60 ");
        EXPECT_EQ(result.status, c.status) << result.output;
        EXPECT_TRUE(contains(result.output, c.message)) << result.output;
        EXPECT_FALSE(contains(result.output, "what happened:")) << "the dialog ran";
        EXPECT_EQ(folder.read("plot.json"), config);
        EXPECT_EQ(folder.read("actions.json"), script);
        EXPECT_TRUE(fs::is_fifo(folder.path / "pipe.png"));
        EXPECT_TRUE(fs::is_directory(folder.path / "sub"));
        for (const char* made : {"device-1.png", "pipe-1.png", "sub-1", "out.png", "orvel4850.px_"})
            EXPECT_FALSE(fs::exists(folder.path / made)) << made;
    }
}

// --write-config puts the new file in place only when it is whole: a place too small for it
// (a file size limit) leaves the earlier file as it was and names the system's reason.
TEST(Configure_Command, AConfigurationThatCannotBeWrittenWholeLeavesTheEarlierFile)
{
    Configure_Folder folder;
    folder.write("plot.json", poster_card_config().dump());
    const Run_Result unlimited = folder.plothost("configure plot.json --write-config chosen.json");
    ASSERT_EQ(unlimited.status, 0) << unlimited.output;
    ASSERT_GT(fs::file_size(folder.path / "chosen.json"), 1024u) << "the limit below would not be reached";
    const std::string earlier = folder.read("chosen.json");

    // The dialog is cancelled: the working file that the first run made is only read.
    const Run_Result limited =
        run_plothost_with_limits("ulimit -f 1", "configure plot.json --write-config chosen.json", folder.path.string());
    EXPECT_EQ(limited.status, 5) << limited.output;
    EXPECT_TRUE(contains(limited.output, "cannot write chosen.json: File too large; the earlier file is left as it was"))
        << limited.output;
    EXPECT_EQ(folder.read("chosen.json"), earlier);
    for (const auto& entry : fs::directory_iterator(folder.path))
        EXPECT_EQ(entry.path().extension(), entry.path().filename() == "orvel4850.px_" ? ".px_" : ".json")
            << "left over: " << entry.path();
}

// What is printed of the working definitions file is what the driver used: the file it went
// for, or none when it found no place for one (a temp folder too long for the file's path).
// Each file the driver wrote is said where it was written, also when the run then stops.
TEST(Configure_Command, SaysWhichWorkingFileTheDriverUsedAndWhatItWroteWhere)
{
    struct Case {
        const char* name;
        bool earlier_working_file;  // a valid one, from a run before
        std::string tmpdir;         // where not the folder itself
        std::string script;
        int status;
        std::vector<std::string> lines;
        std::vector<std::string> absent;
    };
    const std::string long_tmpdir = "/tmp/" + std::string(200, 'a') + "/" + std::string(200, 'b') + "/" +
                                    std::string(200, 'c') + "/" + std::string(200, 'd') + "/" + std::string(200, 'e') +
                                    "/" + std::string(217, 'f');
    ASSERT_EQ(long_tmpdir.size(), 1227u);
    const Case cases[] = {
        {"the first opening writes the defaults", false, "", R"([{"click": 2}])", 0,
         {"  the driver wrote \"{folder}/orvel4850.px_\"", "working definitions file: {folder}/orvel4850.px_"},
         {}},
        {"a valid file is only read", true, "", R"([{"click": 4711}])", 3,
         {"; the dialog ended as Cancel; nothing was written", "working definitions file: {folder}/orvel4850.px_"},
         {"the driver wrote"}},
        {"an import replaces the working file", true, "",
         R"([{"click": 1033}, {"file": "{folder}/elsewhere/orvel4850.px_"}, {"click": 4711}])", 3,
         {"  the driver wrote \"{folder}/orvel4850.px_\"",
          "; the dialog ended as Cancel; the driver wrote {folder}/orvel4850.px_"},
         {"nothing was written"}},
        {"no place for the working file", false, long_tmpdir, R"([{"click": 1}])", 0,
         {"result: OK", "working definitions file: none (the driver found no place for it and kept the definitions "
                        "in memory)"},
         {"the driver wrote", "did not write"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Configure_Folder folder;
        folder.write("plot.json", poster_card_config().dump());
        if (c.earlier_working_file) {
            ASSERT_EQ(folder.plothost("configure plot.json").status, 0);
            fs::create_directory(folder.path / "elsewhere");
            fs::copy_file(folder.path / "orvel4850.px_", folder.path / "elsewhere" / "orvel4850.px_");
        }
        folder.write("actions.json", in_folder(c.script, folder));
        if (!c.tmpdir.empty())
            setenv("TMPDIR", c.tmpdir.c_str(), 1);
        const Run_Result result = folder.plothost("configure plot.json --script actions.json");
        setenv("TMPDIR", folder.path.c_str(), 1);
        EXPECT_EQ(result.status, c.status) << result.output;
        for (const std::string& line : c.lines)
            EXPECT_TRUE(contains(result.output, in_folder(line, folder) + "\n")) << line << "\n" << result.output;
        for (const std::string& text : c.absent)
            EXPECT_FALSE(contains(result.output, text)) << text << "\n" << result.output;
    }
    EXPECT_FALSE(fs::exists(long_tmpdir));
}

// OK that could not write the working file (a file size limit, as on a full disk) is told on
// standard error with the system's reason; the earlier file is left as it was.
TEST(Configure_Command, SaysWhenOkLeftTheWorkingFileUnwritten)
{
    Configure_Folder folder;
    folder.write("plot.json", poster_card_config().dump());
    ASSERT_EQ(folder.plothost("configure plot.json").status, 0);  // the defaults: 17,477 bytes
    const std::string earlier = folder.read("orvel4850.px_");
    folder.write("actions.json", R"([{"click": 1}])");
    const Run_Result limited =
        run_plothost_with_limits("ulimit -f 16", "configure plot.json --script actions.json", folder.path.string());
    EXPECT_EQ(limited.status, 0) << limited.output;
    EXPECT_TRUE(contains(limited.output, "plothost: the driver did not write its working definitions file " +
                                             (folder.path / "orvel4850.px_").string() +
                                             " when the dialog ended with OK (File too large)\n"))
        << limited.output;
    EXPECT_FALSE(contains(limited.output, "the driver wrote")) << limited.output;
    EXPECT_EQ(folder.read("orvel4850.px_"), earlier);
}

// Export works once the dialog was closed with OK, when the script opens it again as a user
// of the host does: the working file's Paper Config values go out into a folder (over an
// older file there), and a later run with another temp folder imports them and plots with them.
TEST(Configure_Command, OpenedAgainAfterOKTheDialogExportsAndALaterRunImportsWhatWasExported)
{
    const Temporary_Folder exported("plothost-export");
    exported.write("orvel4850.px_", "older definitions");
    const std::string exported_file = (exported.path / "orvel4850.px_").string();
    std::string working_file;
    {
        Configure_Folder folder;
        folder.write("plot.json", a4_config(0, 0).dump());
        // Paper Config: colour density -20, thickness 7; OK; open again; Export; Cancel.
        folder.write("actions.json", R"([{"click": 1032}, {"drag": 1034, "to": -20}, {"type": 1033, "text": "\b\b7"},
                                         {"press": "ok"}, {"click": 1}, {"open": "custom_properties"},
                                         {"click": 1034}, {"file": ")" + exported_file + R"("}, {"press": "cancel"}])");
        const Run_Result configured = folder.plothost("configure plot.json --script actions.json --picture dialog.png");
        ASSERT_EQ(configured.status, 0) << configured.output;
        for (const char* expected : {"action 5: open the Custom Properties dialog again\n",
                                     "save file dialog \"Select Folder\"", "result of opening 1: OK\n",
                                     "result of opening 2: Cancel\n", "InkDensity_360: -20 ",
                                     "picture: dialog-2.png", "picture: dialog-1.png", "picture: dialog.png"})
            EXPECT_TRUE(contains(configured.output, expected)) << expected << "\n" << configured.output;
        EXPECT_FALSE(contains(configured.output, "You cannot export")) << configured.output;
        working_file = folder.read("orvel4850.px_");
    }
    ASSERT_FALSE(working_file.empty());
    EXPECT_EQ(file_bytes(exported_file), working_file) << "the older file was not replaced by the working file";

    Configure_Folder folder;
    folder.write("drawing.json", squares_drawing().dump());
    folder.write("plot.json", a4_config(0, 0).dump());
    folder.write("actions.json",
                 R"([{"click": 1033}, {"file": ")" + exported_file + R"("}, {"click": 1}])");
    const Run_Result imported = folder.plothost("configure plot.json --script actions.json --write-config imported.json");
    ASSERT_EQ(imported.status, 0) << imported.output;
    EXPECT_TRUE(contains(imported.output, "result: OK\n")) << imported.output;

    const fs::path records = folder.path / "records.txt";
    setenv("QRNMOD12_RECORDS", records.c_str(), 1);
    const Run_Result plotted = folder.plothost("plot drawing.json imported.json");
    unsetenv("QRNMOD12_RECORDS");
    ASSERT_EQ(plotted.status, 0) << plotted.output;
    // Ink density -20 % of the nominal 1024: trunc(0.8 x 1024) = 819; thickness 7 (the plot
    // configuration alone gives 1024 and 0).
    const std::string log = folder.read("records.txt");
    EXPECT_TRUE(contains(log, "quality ink_density=819 ")) << log;
    EXPECT_TRUE(contains(log, " paper_thickness=7 ")) << log;
}

TEST(Configure_Command, HelpExplainsTheCommandAndItsScript)
{
    const Run_Result help = run_plothost("configure --help");
    EXPECT_EQ(help.status, 0);
    for (const char* expected : {"configure PLOT-CONFIG.json [--script ACTIONS.json]", "--write-config OUT.json",
                                 "--picture FILE.png", "CONFIGURE_SCRIPT_FORMAT.md", "message_box",
                                 "4    the script ran out"})
        EXPECT_TRUE(contains(help.output, expected)) << expected;
    EXPECT_TRUE(contains(run_plothost("--help").output, "configure")) << "the general help names the command";
    EXPECT_EQ(run_plothost("configure").status, 2);
    EXPECT_EQ(run_plothost("describe --script actions.json").status, 2);
}

}  // namespace
