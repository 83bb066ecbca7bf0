/*
 * Tests where the plotter channel sends its bytes once a definition is set. A plot-to-file name in
 * the definition's shoebox wins over the configuration's device path. A null name sends the plot
 * to the device path. Destinations that cannot be opened answer false with one report each. Each
 * test gets a folder of its own under the test temp dir, cleared before and after the test. The
 * fixture deletes the definition in TearDown, after the channel is released.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "platform/host/ht_error_handler.h"
#include "platform/host/ht_io_components.h"
#include "platform/host/ht_plotter_configuration.h"
#include "platform/host/ht_plotter_definition.h"
#include "platform/host/ht_plotter_io.h"
#include "platform/host/ht_shoebox.h"
#include "platform/host/tests/host_balance.h"
#include "tests/temporary_folder.h"

namespace {
namespace fs = std::filesystem;

// A channel with a definition that names a plot-to-file name, a device path, both or
// neither, as the host sets them up for a plot.
class Plotter_IO_Destination_Test : public Host_Balance {
protected:
    void SetUp() override {
        Host_Balance::SetUp();
        // The folder is named after the test so no two tests share files. It is removed first so
        // leftovers of an earlier run cannot be read.
        folder = fs::path(::testing::TempDir()) /
                 ("ht_plotter_io_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        handler = new HT_Error_Handler;
        definition = new HT_Std_Plotter_Definition(handler);
        io = new HT_Plotter_IO(handler);
        io_held = io;
    }
    void TearDown() override {
        io_held.release();
        // The channel is released before the definition it was given is deleted.
        delete definition;
        handler.release();
        fs::remove_all(folder);
        Host_Balance::TearDown();
    }

    void set_plot_to_file_name(const fs::path& path) {
        // The name is nested in a CAD shoebox inside a shoebox, which is the form the definition
        // takes.
        HT_CAD_Shoebox cad_shoebox;
        cad_shoebox.set_plot_to_file_name(path.wstring().c_str());
        HT_Shoebox shoebox;
        shoebox.set_cad_shoebox(&cad_shoebox);
        definition->set_shoebox(&shoebox);
    }
    void set_device_path(const std::wstring& path) {
        HT_Plotter_IO_Configuration io_configuration;
        io_configuration.set_device_path(path.c_str());
        // The configuration is made with new and handed to the definition; the test never deletes
        // it.
        auto* configuration = new HT_Std_Plotter_Configuration;
        ASSERT_NE(configuration, nullptr);
        configuration->set_io_configuration(&io_configuration);
        definition->set_plotter_configuration(configuration);
    }
    std::size_t write_text(const std::string& text) { return io->write(text.data(), text.size()); }

    fs::path folder;
    HT_Smart_Pointer<HT_Error_Handler> handler;
    HT_Std_Plotter_Definition* definition = nullptr;
    HT_Plotter_IO* io = nullptr;
    HT_Smart_Pointer<HT_Plotter_IO> io_held;
};

TEST_F(Plotter_IO_Destination_Test, PlotToFileNameWinsOverTheDevicePathAndIsRewritten) {
    const fs::path file = folder / "plot.prn";
    const fs::path device = folder / "device";
    set_device_path(device.wstring());
    set_plot_to_file_name(file);
    io->set_definition(definition);
    EXPECT_EQ(io->get_definition(), definition);

    // The second text is shorter than the first, so any bytes left from the first plot would show
    // if open did not start the file anew.
    for (const std::string& text : {std::string("first plot, longer"), std::string("second")}) {
        ASSERT_TRUE(io->open());
        EXPECT_EQ(io->get_destination_path(), file.string());
        EXPECT_EQ(write_text(text), text.size());
        io->close();
        EXPECT_EQ(file_bytes(file), text) << "each open starts the file anew";
    }
    // Because the file name wins, the device path is never created.
    EXPECT_FALSE(fs::exists(device));
}

TEST_F(Plotter_IO_Destination_Test, DevicePathTakesThePlotWhenItDoesNotGoToAFile) {
    // A non-ASCII device name reaches the file system as UTF-8.
    set_device_path(folder.wstring() + L"/g\u00e9r\u00e4t");
    // The same name spelled as UTF-8 bytes: é is C3 A9 and ä is C3 A4.
    const fs::path device = folder / "g\xc3\xa9r\xc3\xa4t";
    set_plot_to_file_name(folder / "x");
    // This shoebox replaces the one holding the name "x", so the definition is left with no
    // plot-to-file name.
    HT_CAD_Shoebox not_to_file;  // a null plot-to-file name sends the plot to the device
    HT_Shoebox shoebox;
    shoebox.set_cad_shoebox(&not_to_file);
    definition->set_shoebox(&shoebox);
    io->set_definition(definition);

    ASSERT_TRUE(io->open());
    EXPECT_EQ(write_text("data"), 4u);
    io->close();
    EXPECT_EQ(file_bytes(device), "data");
    EXPECT_FALSE(fs::exists(folder / "x"));
}

TEST_F(Plotter_IO_Destination_Test, FullDeviceAnswersAShortCountNeverACrash) {
    // /dev/full accepts an open, and every write to it fails for lack of space.
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this system";
    set_device_path(L"/dev/full");
    io->set_definition(definition);
    ASSERT_TRUE(io->open());
    std::string block(100000, 'x');
    // The 100000-byte block cannot be written in full, so it answers fewer bytes, and the next
    // write answers 0.
    EXPECT_LT(write_text(block), block.size());
    EXPECT_EQ(write_text("y"), 0u);
    io->close();
}

TEST_F(Plotter_IO_Destination_Test, LimitedWritesLeaveOnlyTheWrittenBytesInTheFile) {
    const fs::path file = folder / "short.prn";
    set_plot_to_file_name(file);
    io->set_definition(definition);
    // The limit of 5 spans writes: the 8-byte write answers 5, the 3-byte write answers 0, and the
    // file holds "abcde".
    ht_test::limit_plotter_io_writes(5);
    ASSERT_TRUE(io->open());
    EXPECT_EQ(write_text("abcdefgh"), 5u);
    EXPECT_EQ(write_text("ijk"), 0u);
    io->close();
    EXPECT_EQ(file_bytes(file), "abcde");
}

TEST_F(Plotter_IO_Destination_Test, UnopenableDestinationsAnswerFalseWithAReport) {
    struct Case {
        const char* what;
        fs::path plot_to_file;
        bool to_file;
    };
    // The first three cases give a file name that cannot be opened as a file: a missing folder, a
    // folder, or an empty name. The last case gives no shoebox and no device path at all.
    const Case cases[] = {
        {"missing folder", folder / "missing" / "plot.prn", true},
        {"a folder, not a file", folder, true},
        {"empty plot-to-file name", fs::path(), true},
        {"no name and no device path", fs::path(), false},
    };
    std::size_t reports = 0;
    for (const Case& c : cases) {
        HT_Std_Plotter_Definition* plain = new HT_Std_Plotter_Definition(handler);
        if (c.to_file) {
            HT_CAD_Shoebox cad_shoebox;
            cad_shoebox.set_plot_to_file_name(c.plot_to_file.wstring().c_str());
            HT_Shoebox shoebox;
            shoebox.set_cad_shoebox(&cad_shoebox);
            plain->set_shoebox(&shoebox);
        }
        io->set_definition(plain);
        EXPECT_FALSE(io->open()) << c.what;
        EXPECT_FALSE(io->is_open()) << c.what;
        EXPECT_EQ(write_text("x"), 0u) << c.what;
        // The report count grows by one with each case across the loop.
        EXPECT_EQ(handler->report_count(), ++reports) << c.what;
        // The channel's definition is cleared before plain is deleted, so the channel never points
        // at a deleted definition.
        io->set_definition(nullptr);
        delete plain;
    }
}
}  // namespace
