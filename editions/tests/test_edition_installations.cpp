/*
 * Integration tests that run each installed edition's host program, plothost, as a separate
 * process and check its output and the files on disk. A table lists, for each release, its
 * installation root, the name its driver is delivered under, the version text it reports and
 * whether its language files sit in drivers/en-US. Driver_Copy copies one installation's driver
 * into a temporary folder, with its resource module and capabilities file placed as a test
 * chooses. With it the tests show where each generation seeks those files, where configure puts
 * the working definitions file, and how the host generation is chosen on the command line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/tests/run_plothost.h"
#include "tests/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

// One host installation of each edition, as the build lays them out.
struct Installation {
    const char* release;
    const char* root;
    // The base name shared by the driver module (.so), its resource module (Res.dll) and its
    // capabilities file (.DRC).
    const char* deliverable;
    // The text describe prints after "version: "; releases 10 and 11.0.53 report 1.01, the later
    // two 1.00.
    const char* version;
    bool language_folder;  // resource module and capabilities file in drivers/en-US/, else beside the module
};

const Installation INSTALLATIONS[] = {
    {"10", ROOT_10, "orvel_TQ4850_en11_32_10", "1.01", false},
    {"11.0.53", ROOT_11_0_53, "orvel_TQ4850_en13_32_11", "1.01", true},
    {"11.1.15", ROOT_11_1_15, "orvel_TQ4850_en14_32_11", "1.00", true},
    {"12", ROOT_12, "orvel_TQ4850_en15_32_12", "1.00", true},
};

const Installation& installation(const char* release) {
    for (const Installation& i : INSTALLATIONS)
        if (std::string(i.release) == release)
            return i;
    // An unknown release throws, so a misspelt name fails the test instead of picking another
    // installation.
    throw std::invalid_argument(release);
}

// Runs the host program of an installation, in a folder of the test's choice, with the
// environment settings given (`NAME='value' ...`).
Run_Result run_plothost(const Installation& at, const std::string& arguments, const fs::path& folder = ".",
                        const std::string& environment = "") {
    // The plot test relies on the folder given here: its --to-file page.prn is then found under
    // that folder.
    return run_plothost_of(at.root, arguments, folder.string(), environment);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Edition_Installations, EachHostDescribesItsOwnDriverWithItsVersionTextAndPlots) {
    for (const Installation& at : INSTALLATIONS) {
        SCOPED_TRACE(at.release);
        const fs::path drivers = fs::path(at.root) / "drivers";
        // Language files sit in en-US for the 11 and 12 installations; for 10 they sit beside the
        // module.
        const fs::path language_files = at.language_folder ? drivers / "en-US" : drivers;
        EXPECT_TRUE(fs::exists(language_files / (std::string(at.deliverable) + "Res.dll")));
        EXPECT_TRUE(fs::exists(language_files / (std::string(at.deliverable) + ".DRC")));
        // en-US must exist exactly when the table says so, so a stray folder in the generation-10
        // install also fails.
        EXPECT_EQ(fs::exists(drivers / "en-US"), at.language_folder);

        const Run_Result described = run_plothost(at, "describe");
        ASSERT_EQ(described.status, 0) << described.output;
        EXPECT_TRUE(contains(described.output, "version: " + std::string(at.version) + "\n")) << described.output;
        // The reported driver path must be this installation's own deliverable with .so, tying
        // describe to the right driver.
        EXPECT_TRUE(contains(described.output, "driver path: " + (drivers / at.deliverable).string() + ".so\n"))
            << described.output;

        // Each plot runs in its own temporary folder, so a page.prn from one release cannot
        // satisfy the check for the next.
        const Temporary_Folder folder("edition-plot");
        const Run_Result plotted = run_plothost(
            at, std::string("plot --to-file page.prn ") + SOURCE_ROOT + "/host/samples/sheet.json " + SOURCE_ROOT +
                    "/host/samples/plot-a3.json",
            folder.path);
        EXPECT_EQ(plotted.status, 0) << plotted.output;
        EXPECT_GT(fs::file_size(folder.path / "page.prn"), 0u);
    }
}

// Each installation carries the format documents that its own program's help names, as they
// are in the sources.
TEST(Edition_Installations, EachInstallationHoldsTheFormatDocumentsItsHelpNames) {
    for (const Installation& at : INSTALLATIONS) {
        SCOPED_TRACE(at.release);
        const fs::path documents = fs::path(at.root) / "share/doc/plothost";
        // The three help texts are joined, so each path needs to appear in only one of them.
        const std::string help = run_plothost(at, "--help").output +
                                 run_plothost(at, "plot --help").output +
                                 run_plothost(at, "configure --help").output;
        // The documents folder itself must be named, ending with a separator.
        EXPECT_TRUE(contains(help, documents.string() + "/\n")) << help;
        for (const char* document : {"DRAWING_FORMAT.md", "PLOT_CONFIG_FORMAT.md", "CONFIGURE_SCRIPT_FORMAT.md"}) {
            SCOPED_TRACE(document);
            EXPECT_TRUE(contains(help, (documents / document).string() + "\n")) << help;
            // Byte-for-byte equal to the copy under host/ in the sources.
            EXPECT_EQ(file_bytes(documents / document), file_bytes(fs::path(SOURCE_ROOT) / "host" / document));
        }
    }
}

// A copy of an installation's driver in a folder of its own, with its language files placed
// where the test says.
class Driver_Copy {
public:
    // Copies the module, then both language files, reading them from wherever the installation
    // keeps them and placing each in en-US or beside the module as its flag says.
    Driver_Copy(const Installation& from, bool resource_module_in_language_folder, bool drc_in_language_folder)
        : m_from(from) {
        const fs::path installed = fs::path(from.root) / "drivers";
        const fs::path installed_language_files = from.language_folder ? installed / "en-US" : installed;
        const std::string name = from.deliverable;
        fs::copy_file(installed / (name + ".so"), module());
        place(installed_language_files / (name + "Res.dll"), resource_module_in_language_folder);
        place(installed_language_files / (name + ".DRC"), drc_in_language_folder);
    }

    fs::path module() const { return m_folder.path / (std::string(m_from.deliverable) + ".so"); }

private:
    // create_directories does not fail on an existing folder, so both files can be placed in
    // en-US.
    void place(const fs::path& file, bool in_language_folder) const {
        const fs::path folder = in_language_folder ? m_folder.path / "en-US" : m_folder.path;
        fs::create_directories(folder);
        fs::copy_file(file, folder / file.filename());
    }

    // Refers to an entry of the static INSTALLATIONS table, which every test passes in.
    const Installation& m_from;
    Temporary_Folder m_folder{"edition-driver"};
};

// plothost configure names the working definitions file where the installation's driver
// keeps it: beside the module for generations 10 and 11, in the temp folder for 12.
TEST(Edition_Installations, ConfigureNamesTheWorkingFileWhereTheDriverKeepsIt) {
    for (const Installation& at : INSTALLATIONS) {
        SCOPED_TRACE(at.release);
        // The language files are placed as the installation has them, so configure runs against a
        // complete driver copy.
        const Driver_Copy driver(at, at.language_folder, at.language_folder);
        const Temporary_Folder temp("edition-configure");
        // TMPDIR points at the test's own temp folder, which is also the working folder, so a
        // release-12 working file is looked for in temp.path.
        const Run_Result configured =
            run_plothost(at, "--driver " + driver.module().string() + " configure " + SOURCE_ROOT +
                                 "/host/samples/plot-a3.json",
                         temp.path, "TMPDIR='" + temp.path.string() + "' ");
        ASSERT_EQ(configured.status, 0) << configured.output;
        // Only release 12 keeps the file in the temp folder; 10 and both 11 releases put it beside
        // the copied module.
        const bool beside_module = std::string(at.release) != "12";
        const fs::path working =
            (beside_module ? driver.module().parent_path() : temp.path) / "orvel4850.px_";
        EXPECT_TRUE(contains(configured.output, "working definitions file: " + working.string() + "\n"))
            << configured.output;
        // Configure must also have written the file, not just named it.
        EXPECT_TRUE(fs::exists(working));
    }
}

TEST(Edition_Installations, Generation10SeeksItsFilesBesideTheModuleOnly) {
    const Installation& g10 = installation("10");
    {
        SCOPED_TRACE("resource module only in a language folder: the box, and the module does not load");
        // Resource module in en-US only: release 10 seeks it only beside the module, so load exits
        // with 1 and prints the build's fixed box text.
        const Driver_Copy driver(g10, true, false);
        const Run_Result loaded = run_plothost(g10, "--driver " + driver.module().string() + " load");
        EXPECT_EQ(loaded.status, 1);
        EXPECT_TRUE(contains(loaded.output, "DLL not found: orvel_TQ4850_en11_32_10Res.dll")) << loaded.output;
    }
    {
        SCOPED_TRACE("capabilities file only in a language folder: the \"DRC File\" error");
        // The resource module is beside the module here, so only the capabilities file is missing
        // where release 10 looks.
        const Driver_Copy driver(g10, false, true);
        const Run_Result described = run_plothost(g10, "--driver " + driver.module().string() + " describe");
        EXPECT_EQ(described.status, 1);
        EXPECT_TRUE(contains(described.output, "HT_RASTER_Plotter_Definition::initMetaCaps: DRC File"))
            << described.output;
    }
}

// The generation-12 host program acts as a generation-10 host when told: only then does its
// loader find a generation-10 driver's capabilities file beside the driver.
TEST(Edition_Installations, AHostOfAnotherGenerationIsChosenOnTheCommandLine) {
    const std::string driver =
        " --driver " + (fs::path(installation("10").root) / "drivers" / "orvel_TQ4850_en11_32_10.so").string();
    const Run_Result as_12 = run_plothost(installation("12"), driver + " describe");
    EXPECT_EQ(as_12.status, 1);
    // Acting as generation 12, the host fails to load the generation-10 driver.
    EXPECT_TRUE(contains(as_12.output, "PM_Object::load")) << as_12.output;
    const Run_Result as_10 = run_plothost(installation("12"), "--host-generation 10" + driver + " describe");
    EXPECT_EQ(as_10.status, 0) << as_10.output;
    EXPECT_TRUE(contains(as_10.output, "version: 1.01\n")) << as_10.output;
    // An unsupported generation exits with status 2, unlike the 1 of a failed load.
    EXPECT_EQ(run_plothost(installation("12"), "--host-generation 9 describe").status, 2);
}

TEST(Edition_Installations, Generation11FindsItsFilesInTheLanguageFolderWhateverItsVersionText) {
    for (const char* release : {"11.0.53", "11.1.15"}) {
        SCOPED_TRACE(release);
        const Installation& at = installation(release);
        // Both files in en-US, where generation 11 seeks them; the version texts of 11.0.53 and
        // 11.1.15 differ, but both find their files alike.
        const Driver_Copy in_language_folder(at, true, true);
        const Run_Result described = run_plothost(at, "--driver " + in_language_folder.module().string() + " describe");
        EXPECT_EQ(described.status, 0) << described.output;
        EXPECT_TRUE(contains(described.output, "version: " + std::string(at.version) + "\n")) << described.output;

        // With both files beside the module, the resource module is still found there, but
        // generation 11 seeks the capabilities file only in the language folder, so describe
        // fails.
        const Driver_Copy beside(at, false, false);
        const Run_Result refused = run_plothost(at, "--driver " + beside.module().string() + " describe");
        EXPECT_EQ(refused.status, 1);
        EXPECT_TRUE(contains(refused.output, "DRC File")) << refused.output;
    }
}

}  // namespace
