#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "device/plot_state.h"
#include "device/tests/device_fixture.h"
#include "output/spool_state.h"
#include "output/spool_status.h"
#include "platform/engine/tests/engine_test_support.h"
#include "platform/imaging/imaging_test_controls.h"
#include "platform/win/dialogs.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* SPOOL_FILE = "orvel.cpy";

// The engine output that reached the plotter output, and what a page of it decodes to.
std::vector<engine_test::Decoded_Page> pages_of(const std::string& bytes) { return engine_test::decode_pwg(bytes); }

std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A device through establish and begin of picture, in a working folder of its own (the
// copies spool file is made in the current folder), with the plotter output captured.
class End_Picture : public Device_Fixture {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/end-picture-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_saved_folder = fs::current_path();
        fs::current_path(m_folder);
        ht_test::set_plotter_io_sink(&m_output);
        raster_spool_window = nullptr;
        Device_Fixture::SetUp();
    }

    void TearDown() override {
        unsetenv("QRNMOD12_FAIL");
        Imaging::testing::failTileAllocationAfter(0);
        win::set_window_observer(nullptr);
        win::forget_windows();
        Device_Fixture::TearDown();
        ht_test::reset_plotter_io_controls();
        fs::current_path(m_saved_folder);
        fs::remove_all(m_folder);
    }

    // Prepares the picture and paints a recognisable run into each of its first rows; the
    // draw callbacks would also make the device the current output driver.
    void draw_picture(std::int32_t copies = 1, std::int32_t rows = 0) {
        set_media(L"P0", L"A4_Roll_Paper_Portrait", A4_ROLL_AREA, copies);
        prepare();
        if (rows > 0)
            device().m_raster_height = rows;
        for (std::int32_t row = 0; row < std::min<std::int32_t>(device().m_raster_height, 200); ++row) {
            const std::uint8_t index = static_cast<std::uint8_t>(row % 200 + 1);
            raster_index_rgb_table[index] = {row % 256, 100, 200};
            for (std::int32_t x = row * 3; x < row * 3 + 5; ++x)
                device().m_raster.put8(x, row, index);
        }
        raster_current_output_driver = &device();
    }

    // The page row as the engine must have printed it.
    std::vector<std::uint8_t> expected_row(std::int32_t row, bool drawn = true) const {
        const RASTER_Index_Rgb background = raster_index_rgb_table[0];
        std::vector<std::uint8_t> pixels;
        for (std::int32_t x = 0; x < m_engine_row_width; ++x) {
            const bool in_run = drawn && x >= row * 3 && x < row * 3 + 5;
            const RASTER_Index_Rgb color = in_run ? RASTER_Index_Rgb{row % 256, 100, 200} : background;
            pixels.insert(pixels.end(), {static_cast<std::uint8_t>(color.r), static_cast<std::uint8_t>(color.g),
                                         static_cast<std::uint8_t>(color.b)});
        }
        return pixels;
    }

    void end_picture() {
        m_engine_row_width = device().m_engine_row_width;
        device().end_picture_all();
    }

    // Runs the end of picture expecting its error; answers the error's detail.
    std::wstring end_picture_failure() {
        try {
            end_picture();
        } catch (const HT_Error& error) {
            EXPECT_EQ(error.id(), 104);
            EXPECT_STREQ(error.label(), L"RASTER_Driver::end_picture");
            return error.detail();
        }
        ADD_FAILURE() << "end_picture raised no error";
        return {};
    }

    // What every way out of the job leaves behind.
    void expect_job_released() {
        EXPECT_EQ(GetModuleHandleW(L"QRNMOD12.DLL"), nullptr) << "the engine library is still loaded";
        EXPECT_FALSE(device().m_plotter_io->is_open());
        EXPECT_EQ(raster_spool_file, nullptr);
        EXPECT_EQ(raster_spool_chunk_sizes, nullptr);
        EXPECT_EQ(device().m_progress, nullptr);
        EXPECT_EQ(device().m_raster.image(), nullptr);
        if (const win::Window_State* window = win::window_state(raster_spool_window)) {
            EXPECT_TRUE(window->ended);
        }
    }

    // Calls `action` once, when the rows bar of the status window reaches `position`.
    void when_rows_bar_reaches(int position, std::function<void()> action, int replay = 0) {
        win::set_window_observer([=, this, done = false, restarts = 0](const win::Window_State& window) mutable {
            if (window.handle != raster_spool_rows_bar || done)
                return;
            if (window.position == 0 && window.range_max != device().m_raster_height) {
                ++restarts;
                return;
            }
            if (restarts == replay && window.position == position) {
                done = true;
                action();
            }
        });
    }

    std::string output() const { return m_output.str(); }

    fs::path m_folder;
    fs::path m_saved_folder;
    std::ostringstream m_output;
    std::int32_t m_engine_row_width = 0;
};

TEST_F(End_Picture, FiveRowPageGoesInTwoBandsOfTwoAndOneOfOne) {
    draw_picture(1, 5);
    end_picture();
    const auto pages = pages_of(output());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].header.cupsWidth, static_cast<unsigned>(m_engine_row_width));
    ASSERT_GT(pages[0].rows.size(), 6u);
    for (std::int32_t row = 0; row < 5; ++row)
        EXPECT_EQ(pages[0].rows[row], expected_row(row)) << "row " << row;
    EXPECT_EQ(pages[0].rows[5], engine_test::white_row(m_engine_row_width));
    expect_job_released();
    EXPECT_FALSE(fs::exists(SPOOL_FILE));
}

// The engine counts the bands of a job: a third one exists, a fourth does not.
TEST_F(End_Picture, FiveRowPageSendsExactlyThreeBands) {
    setenv("QRNMOD12_FAIL", "BandOut:4:-4", 1);
    draw_picture(1, 5);
    EXPECT_NO_THROW(end_picture());
    TearDown();
    SetUp();
    setenv("QRNMOD12_FAIL", "BandOut:3:-4", 1);
    draw_picture(1, 5);
    EXPECT_EQ(end_picture_failure(), L"Failed to write to memory.");
    expect_job_released();
}

TEST_F(End_Picture, ThreeCopiesToTheDeviceReplayTheFirstFromTheSpoolFile) {
    draw_picture(3, 40);
    end_picture();
    ASSERT_TRUE(fs::exists(SPOOL_FILE)) << "the spool file stays after the job";
    const std::string first_copy = file_bytes(SPOOL_FILE);
    ASSERT_FALSE(first_copy.empty());
    EXPECT_EQ(output(), first_copy + first_copy + first_copy);
    const auto pages = pages_of(first_copy);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].rows[39], expected_row(39));

    // The replay counted chunks: InitJob and InitPage, one per row, the single-row band,
    // and the end of the job.
    const win::Window_State* rows = win::window_state(raster_spool_rows_bar);
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->range_max, 40 + 2);
    EXPECT_EQ(win::window_state(raster_spool_window)->template_id, IDD_SPOOL_STATUS);
    EXPECT_EQ(win::window_state(raster_spool_copies_bar)->range_max, 100);
    expect_job_released();
}

TEST_F(End_Picture, ThreeCopiesToANamedFileGiveOnePageAndNoSpoolFile) {
    const fs::path target = m_folder / "out" / "drawing.prn";
    fs::create_directories(target.parent_path());
    HT_CAD_Shoebox cad_shoebox;
    cad_shoebox.set_plot_to_file_name(target.wstring().c_str());
    host_definition().get_shoebox()->set_cad_shoebox(&cad_shoebox);
    draw_picture(3, 20);
    end_picture();
    EXPECT_EQ(device().m_copy_count, 1);
    EXPECT_EQ(pages_of(output()).size(), 1u);
    EXPECT_FALSE(fs::exists(SPOOL_FILE));
    EXPECT_FALSE(fs::exists(target.parent_path() / SPOOL_FILE));
    EXPECT_EQ(win::window_state(raster_spool_window)->template_id, IDD_SPOOL_STATUS_FILE);
    EXPECT_EQ(raster_spool_copies_bar, nullptr);
    expect_job_released();
}

TEST_F(End_Picture, PictureWithoutDrawingRunsTheEngineButSendsNothing) {
    draw_picture(1, 10);
    raster_current_output_driver = nullptr;
    end_picture();
    EXPECT_TRUE(output().empty());
    EXPECT_EQ(win::window_state(raster_spool_window)->template_id, IDD_SPOOL_STATUS_EMPTY);
    expect_job_released();
}

struct Engine_Failure {
    const char* entry_point;
    std::int32_t code;
    const wchar_t* detail;
};

// Each entry point whose result ends the job, with each code of the engine's error table.
TEST_F(End_Picture, EngineFailureEndsTheJobWithTheCodesText) {
    const Engine_Failure codes[] = {
        {"", -2, L"API Call Procedure Violation"},
        {"", -4, L"Failed to write to memory."},
        {"", -5, L"Incorrect handle used."},
        {"", -10, L"An error has occurred. The cause cannot be identified."},
        {"", -15, L"Spooler Error"},
        {"", -3, L"Other Error"},
        {"", 7, L"Other Error"},
    };
    for (const char* entry_point : {"InitJob", "InitPage", "BandOut"}) {
        for (const Engine_Failure& failure : codes) {
            SCOPED_TRACE(std::string(entry_point) + " " + std::to_string(failure.code));
            const std::string plan = std::string(entry_point) + ":1:" + std::to_string(failure.code);
            setenv("QRNMOD12_FAIL", plan.c_str(), 1);
            draw_picture(2, 6);  // two copies: the spool file is open when the engine fails
            EXPECT_EQ(end_picture_failure(), failure.detail);
            expect_job_released();
            if (std::string(entry_point) == "BandOut") {
                EXPECT_NE(raster_spool_window, nullptr);
            }
            TearDown();
            SetUp();
        }
    }
}

// Their results are not examined: the page is complete as far as the engine got.
TEST_F(End_Picture, FailingEndOfPageAndJobDoNotFailThePicture) {
    setenv("QRNMOD12_FAIL", "TerminatePage:1:-2,DestroyJob:1:-5", 1);
    draw_picture(1, 4);
    EXPECT_NO_THROW(end_picture());
    expect_job_released();
}

TEST_F(End_Picture, PlotterOutputThatDoesNotOpenEndsTheJobBeforeTheEngine) {
    draw_picture(3, 10);
    ht_test::fail_plotter_io_open(true);
    EXPECT_EQ(end_picture_failure(), L"m_plotter_io");
    expect_job_released();
    EXPECT_FALSE(fs::exists(SPOOL_FILE));
    EXPECT_EQ(win::dialog_windows().size(), 0u);
}

TEST_F(End_Picture, EngineLibraryMissingOrIncompleteEndsTheJobBeforeInitJob) {
    struct Case {
        const char* library;  // copied in as QRNMOD12.DLL; null: none
        const wchar_t* detail;
    };
    const Case cases[] = {
        {nullptr, L"QRNMOD12.DLL could not be loaded"},
        {STAND_IN_DRIVER, L"QRNMOD12.DLL has no entry point InitJob"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.detail);
        draw_picture(2, 6);
        const fs::path engine_folder = m_folder / "drv";
        fs::create_directories(engine_folder);
        fs::remove(engine_folder / "QRNMOD12.DLL");
        if (c.library)
            fs::copy_file(c.library, engine_folder / "QRNMOD12.DLL");
        const std::wstring saved = raster_engine_folder;
        std::wcscpy(raster_engine_folder, (engine_folder.wstring() + L"/").c_str());
        EXPECT_EQ(end_picture_failure(), c.detail);
        std::wcscpy(raster_engine_folder, saved.c_str());
        expect_job_released();
        EXPECT_EQ(GetModuleHandleW((engine_folder / "QRNMOD12.DLL").wstring().c_str()), nullptr);
        EXPECT_TRUE(output().empty());
        TearDown();
        SetUp();
    }
}

// A failing plotter output is signalled to the host once; the job still ends in order.
TEST_F(End_Picture, WriteFailurePartWayIsSignalledOnceAndTheJobEnds) {
    draw_picture(2, 30);
    ht_test::limit_plotter_io_writes(100);
    EXPECT_NO_THROW(end_picture());
    EXPECT_EQ(output().size(), 100u);
    EXPECT_EQ(progress().signal_count(), 1);
    EXPECT_EQ(progress().last_signal(), HT_Plot_Progress::SIGNAL_WRITE_FAILED);
    expect_job_released();
}

TEST_F(End_Picture, DeviceOutputThatIsFullIsSignalledOnce) {
    ht_test::set_plotter_io_sink(nullptr);
    host_configuration().get_io_configuration()->set_device_path(L"/dev/full");
    draw_picture(2, 8);
    EXPECT_NO_THROW(end_picture());
    EXPECT_EQ(progress().signal_count(), 1);
    EXPECT_EQ(progress().last_signal(), HT_Plot_Progress::SIGNAL_WRITE_FAILED);
    expect_job_released();
}

// A printable area whose maximum x lies a few dots below its minimum leaves a page raster of
// a few columns but a negative engine row: the second row of a band must still be converted
// into the line buffer, and the engine's refusal of such a band ends the job as a failure.
TEST_F(End_Picture, PrintableAreaWithMaximumBelowMinimumWritesNoRowOutsideTheLineBuffer) {
    const HT_Printable_Area reversed{10.0f, 9.75f, 2.963333f, 294.005f};
    set_media(L"P0", L"A4_Roll_Paper_Portrait", reversed, 1);
    prepare();
    ASSERT_LT(device().m_engine_row_width, 0);
    ASSERT_GT(device().m_raster_width, 0);
    ASSERT_NE(device().m_raster.image(), nullptr);
    raster_current_output_driver = &device();
    EXPECT_EQ(end_picture_failure(), L"An error has occurred. The cause cannot be identified.");
    expect_job_released();
}

TEST_F(End_Picture, AbortBeforeTheJobSendsNothing) {
    draw_picture(3, 10);
    progress().request_abort();
    end_picture();
    EXPECT_TRUE(output().empty());
    EXPECT_FALSE(fs::exists(SPOOL_FILE));
    EXPECT_EQ(device().m_raster.image(), nullptr);
    EXPECT_EQ(device().m_progress, nullptr);
    EXPECT_EQ(GetModuleHandleW(L"QRNMOD12.DLL"), nullptr);
}

// An abort while the 10th of 100 rows goes out: the page is ended by the engine with what
// was sent, and no further copy follows.
TEST_F(End_Picture, AbortAtRowTenOfAHundredEndsThePageAndMakesNoCopies) {
    draw_picture(3, 100);
    when_rows_bar_reaches(10, [this] { progress().request_abort(); });
    end_picture();
    const auto pages = pages_of(output());
    ASSERT_EQ(pages.size(), 1u) << "one complete page, no copies";
    for (std::int32_t row = 0; row < 8; ++row)
        EXPECT_EQ(pages[0].rows[row], expected_row(row)) << "row " << row;
    for (std::int32_t row = 8; row < 12; ++row)
        EXPECT_EQ(pages[0].rows[row], engine_test::white_row(m_engine_row_width)) << "row " << row;
    EXPECT_EQ(device().m_copy_count, 1);
    expect_job_released();
}

// An abort during the replay of the second copy still sends the engine's end of job.
TEST_F(End_Picture, AbortDuringTheReplaySendsTheLastChunk) {
    draw_picture(3, 20);
    when_rows_bar_reaches(5, [this] { progress().request_abort(); }, 1);
    end_picture();
    const std::string first_copy = file_bytes(SPOOL_FILE);
    const std::string sent = output();
    ASSERT_GT(sent.size(), first_copy.size());
    EXPECT_LT(sent.size(), 2 * first_copy.size());
    EXPECT_EQ(sent.substr(0, first_copy.size()), first_copy);
    // The copy broken off after five chunks: a beginning of the first copy, then its end.
    const std::string replayed = sent.substr(first_copy.size());
    bool beginning_then_end = false;
    for (std::size_t tail = 1; tail < replayed.size() && !beginning_then_end; ++tail) {
        const std::size_t head = replayed.size() - tail;
        beginning_then_end = replayed.compare(0, head, first_copy, 0, head) == 0 &&
                             replayed.compare(head, tail, first_copy, first_copy.size() - tail, tail) == 0;
    }
    EXPECT_TRUE(beginning_then_end);
    expect_job_released();
}

// Memory for a tile runs out in the middle of the page: the rows below would print blank
// and the page look complete, so the picture fails with the out-of-memory error and nothing
// reaches the plotter output.
TEST_F(End_Picture, TileThatCannotBeAllocatedMidPageFailsThePictureAndSendsNothing) {
    for (const std::int32_t copies : {1, 2}) {
        SCOPED_TRACE(copies);
        Imaging::testing::failTileAllocationAfter(4);  // the runs cross a new tile every 32 rows
        draw_picture(copies, 200);
        Imaging::testing::failTileAllocationAfter(0);
        ASSERT_NE(device().m_raster.image(), nullptr);
        ASSERT_GE(device().m_raster.image()->tileCount(), 3u) << "the page was drawn in part";
        std::wstring detail;
        try {
            end_picture();
            ADD_FAILURE() << "no error";
        } catch (const HT_Error& error) {
            EXPECT_EQ(error.id(), 100);
            EXPECT_STREQ(error.label(), L"RASTER_Driver::end_picture");
            detail = error.detail();
        }
        EXPECT_EQ(detail, L"page raster");
        EXPECT_TRUE(output().empty());
        EXPECT_FALSE(fs::exists(SPOOL_FILE));
        expect_job_released();
        TearDown();
        SetUp();
    }
}

// A spool file that did not take the first copy (a full disk) gives no copies made of
// whatever it holds.
TEST_F(End_Picture, SpoolFileThatCannotBeWrittenFailsTheCopiesInsteadOfSendingGarbage) {
    fs::create_symlink("/dev/full", SPOOL_FILE);
    draw_picture(2, 10);
    std::wstring detail;
    try {
        end_picture();
        ADD_FAILURE() << "no error";
    } catch (const HT_Error& error) {
        EXPECT_EQ(error.id(), 114);
        detail = error.detail();
    }
    EXPECT_EQ(detail, L"orvel.cpy");
    const auto pages = pages_of(output());
    EXPECT_EQ(pages.size(), 1u) << "the first copy went out";
    expect_job_released();
}

}  // namespace
