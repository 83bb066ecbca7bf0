/*
 * Runs the plothost program through run_plothost, which gives back its exit status and captured
 * output, and checks what it prints for describe, load, help and wrong command lines. The status
 * is 0 for a described driver, 1 when the driver fails and 2 for a command line it refuses. Tests
 * that need a driver module elsewhere copy the installed one from HOST_ROOT into a temporary
 * folder and name it with --driver. Some cases append "2> /dev/null | cat" to the arguments, so
 * that only standard output is captured and a test can tell which stream a text went to.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "host/tests/run_plothost.h"
#include "tests/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

// Each fragment only has to appear somewhere in the output; neither their order nor what lies
// between them is checked.
TEST(Plothost, DescribesTheBundledPrinter) {
    const Run_Result result = run_plothost("describe");
    // ASSERT rather than EXPECT: on a failed run the searches below would only repeat the failure,
    // so the test stops and shows the whole output.
    ASSERT_EQ(result.status, 0) << result.output;
    for (const char* expected : {"maker:  - by ORVEL\n", "version: 1.00\n", "translations: 4B00409\n",
                                 "help: drv_orvel_tq4850_en.chm, topic html/menu01\n", "media source P0 (27 sizes)",
                                 "media source P1 (15 sizes)", "media source P2 (15 sizes)", "ARCH_E_Sheet",
                                 "colour depth RGB_Colors: depth 256, colour system 1 (RGB), resolutions 360x360 720x720"})
        EXPECT_NE(result.output.find(expected), std::string::npos) << expected << "\n" << result.output;
}

// The line of a media in the description.
std::string media_line(const std::string& description, const std::string& media) {
    // The search needs a newline, two spaces, the name and a space, so a name matches only as a
    // whole word at the start of an indented line, never inside a longer media name.
    const std::size_t start = description.find("\n  " + media + " ");
    // An empty line then fails the caller's ends_with check, because every case expects a
    // non-empty printer list.
    if (start == std::string::npos)
        return "";
    // start + 1 skips the newline and the length runs up to the next one. For "x\n  A4 p\n", start
    // is 1, the next newline is at 8, and substr(2, 6) gives "  A4 p" with its indent. A last line
    // without a newline makes the length huge, and substr then takes the rest of the text.
    return description.substr(start + 1, description.find('\n', start + 1) - start - 1);
}

TEST(Plothost, DescribesWhichPrinterTakesEachMedia) {
    const Run_Result result = run_plothost("describe");
    ASSERT_EQ(result.status, 0) << result.output;
    // The describe text must explain the Device_ID values before the per-media lines name printers
    // by them.
    EXPECT_NE(result.output.find("Device_ID selects one, 0 the 24-inch, 1 the 44-inch"), std::string::npos);
    struct Case {
        const char* media;
        const char* printers;
    };
    const Case cases[] = {
        {"A4_Roll_Paper_Portrait", "printers 24-inch (0), 44-inch (1)"},
        {"A1_Roll_Paper_Portrait", "printers 24-inch (0), 44-inch (1)"},
        {"A1_Roll_Paper_Landscape", "printers 44-inch (1)"},
        {"A0_Roll_Paper_Portrait", "printers 44-inch (1)"},
        {"ANSI_E_Save_Roll_Paper", "printers 44-inch (1)"},
        {"ARCH_D_Sheet", "printers 24-inch (0), 44-inch (1)"},
        {"ARCH_E_Sheet", "printers 44-inch (1)"},
        {"UserDefined", "printers 24-inch (0) up to 609.6 mm wide, 44-inch (1) up to 1117.6 mm wide"},
    };
    for (const Case& c : cases) {
        const std::string line = media_line(result.output, c.media);
        // ends_with requires the printer list to be the last text on the media's line.
        EXPECT_TRUE(line.ends_with(c.printers)) << c.media << ": " << line;
    }
}

// Only the module is copied, not the en-US resource module that stands beside it when installed.
// Loading must therefore fail at start-up, with status 1 and both messages.
TEST(Plothost, ReportsADriverWhoseStartUpFails) {
    const Temporary_Folder temporary("plothost");
    const fs::path& folder = temporary.path;
    fs::copy_file(fs::path(HOST_ROOT) / "drivers/orvel_TQ4850_en15_32_12.so", folder / "orvel_TQ4850_en15_32_12.so");
    const Run_Result result = run_plothost("--driver " + (folder / "orvel_TQ4850_en15_32_12.so").string() + " load");
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.output.find("DLL not found: orvel_TQ4850_en15_32_12Res.dll"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("start-up failed"), std::string::npos) << result.output;
}

// This time the resource module is copied into en-US, so start-up gets past it. The capabilities
// file is left out, and describe must report the driver's own initialization error.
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

TEST(Plothost, EveryCommandAnswersHelpWithItsOwnUsageOnStandardOutput) {
    // The trailing slash lets the cases join document names to it and look for the full installed
    // paths in the help text.
    const std::string formats = std::string(HOST_ROOT) + "/share/doc/plothost/";
    struct Case {
        const char* arguments;
        std::vector<std::string> expected;
    };
    // The last case gives a driver that does not exist and a drawing before --help: help must
    // still win, and it must print the plot usage.
    const Case cases[] = {
        {"--help", {"usage: plothost [--language LANG] [--driver MODULE] COMMAND", "\n  load ", "\n  describe ",
                    "\n  plot ", formats}},
        {"load --help", {"usage: plothost [OPTIONS] load\n"}},
        {"describe -h", {"usage: plothost [OPTIONS] describe\n", "0 the 24-inch, 1 the 44-inch"}},
        {"plot --help", {"usage: plothost [OPTIONS] plot [--to-file PATH | --to-device PATH]", "orvel.cpy",
                         "143  cancelled (SIGTERM)", formats + "DRAWING_FORMAT.md", formats + "PLOT_CONFIG_FORMAT.md"}},
        {"--driver nowhere.so plot a.json --help", {"usage: plothost [OPTIONS] plot"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // Standard error is dropped: the help is on standard output.
        const Run_Result result = run_plothost(std::string(c.arguments) + " 2> /dev/null | cat");
        for (const std::string& text : c.expected)
            EXPECT_NE(result.output.find(text), std::string::npos) << text << "\n" << result.output;
    }
    // The documents the help points to are installed there.
    EXPECT_TRUE(fs::is_regular_file(formats + "DRAWING_FORMAT.md"));
    // The help names these documents; these checks keep them from pointing at files that are not
    // installed.
    EXPECT_TRUE(fs::is_regular_file(formats + "PLOT_CONFIG_FORMAT.md"));
    EXPECT_TRUE(fs::is_regular_file(formats + "CONFIGURE_SCRIPT_FORMAT.md"));
}

// Each wrong command line must exit with 2, start standard error with "plothost: " and the
// message, print a blank line and then the usage of the command involved, and write nothing to
// standard output.
TEST(Plothost, AWrongCommandLineSaysWhatIsWrongBeforeTheUsage) {
    struct Case {
        std::string arguments;
        std::string message;  // the start of the first line; the command's usage follows
        const char* usage;
    };
    const Case cases[] = {
        {"", "no command given", "usage: plothost [--language"},
        {"frobnicate", "unknown command \"frobnicate\"", "usage: plothost [--language"},
        {"--colour red describe", "unknown option --colour", "usage: plothost [--language"},
        {"--driver", "--driver needs a value", "usage: plothost [--language"},
        {"plot drawing.json", "plot needs a drawing and a plot configuration", "usage: plothost [OPTIONS] plot"},
        {"plot a.json b.json c.json", "plot takes one drawing and one plot configuration; \"c.json\" is one too many",
         "usage: plothost [OPTIONS] plot"},
        {"plot --to-file a.prn --to-device b a.json b.json", "plot takes either --to-file or --to-device, not both",
         "usage: plothost [OPTIONS] plot"},
        {"plot --preview", "--preview needs a value", "usage: plothost [OPTIONS] plot"},
        {"plot --scale 2 a.json b.json", "plot has no option --scale", "usage: plothost [OPTIONS] plot"},
        {"plot --driver x.so a.json b.json", "--driver is an option of plothost itself: give it before the command",
         "usage: plothost [OPTIONS] plot"},
        {"describe now", "describe takes no arguments", "usage: plothost [OPTIONS] describe"},
        {"load --quiet", "load has no option --quiet", "usage: plothost [OPTIONS] load"},
        // A name the driver cannot take as Unicode text would be written under another name.
        {"plot --to-file \"$(printf 'out\\377.prn')\" a.json b.json",
         "the path of --to-file \"out\\xff.prn\" is not valid UTF-8", "usage: plothost [OPTIONS] plot"},
        {"--driver \"$(printf 'drv\\300\\257.so')\" load", "the driver module's path \"drv\\xc0\\xaf.so\" is not valid UTF-8",
         "usage: plothost [--language"},
    };
    // One folder serves every case, so the check at the end covers them all together.
    const Temporary_Folder folder("plothost");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        // The temporary folder is passed to run_plothost for every case, including --to-file
        // a.prn, which would create a file if the refusal came too late.
        const Run_Result result = run_plothost(c.arguments, folder.path.string());
        EXPECT_EQ(result.status, 2) << result.output;
        // rfind(text, 0) can only match at position 0, so this is a starts-with check on the whole
        // output.
        EXPECT_EQ(result.output.rfind("plothost: " + c.message, 0), 0u) << result.output;
        // The "\n\n" requires an empty line between the message and the usage.
        EXPECT_NE(result.output.find("\n\n" + std::string(c.usage)), std::string::npos) << result.output;
        // All of it on standard error.
        EXPECT_EQ(run_plothost(c.arguments + " 2> /dev/null | cat", folder.path.string()).output, "");
    }
    // No refused command line may leave anything behind in the folder.
    EXPECT_TRUE(fs::is_empty(folder.path));
}

}  // namespace
