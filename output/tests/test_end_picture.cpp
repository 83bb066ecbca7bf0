#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "device/plot_state.h"
#include "device/tests/device_fixture.h"
#include "output/row_pipeline.h"
#include "output/spool_state.h"
#include "output/spool_status.h"
#include "platform/engine/tests/engine_test_support.h"
#include "platform/imaging/imaging_test_controls.h"
#include "platform/win/dialogs.h"
#include "tests/temporary_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* SPOOL_FILE = "orvel.cpy";

// The engine output that reached the plotter output, and what a page of it decodes to.
std::vector<engine_test::Decoded_Page> pages_of(const std::string& bytes) { return engine_test::decode_pwg(bytes); }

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
        m_output.str("");
        ht_test::set_plotter_io_sink(&m_output);
        raster_spool_window = nullptr;
        Device_Fixture::SetUp();
    }

    void TearDown() override {
        unsetenv("QRNMOD12_FAIL");
        row_pipeline_testing::refuse_worker_threads(false);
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

    // Calls `action` once, when the rows bar of the status window reaches `position` in the
    // given replay (0: the first copy). The bar restarts at 0 for every replay (and may wrap
    // to 0 at a replay's last step): each return to 0 counts once.
    void when_rows_bar_reaches(int position, std::function<void()> action, int replay = 0) {
        win::set_window_observer([=, this, done = false, restarts = 0, last = 0](const win::Window_State& window) mutable {
            if (window.handle != raster_spool_rows_bar || done)
                return;
            const int previous = std::exchange(last, window.position);
            if (window.position == 0 && window.range_max != device().m_raster_height) {
                restarts += previous != 0 ? 1 : 0;
                return;
            }
            if (restarts == replay && window.position == position) {
                done = true;
                action();
            }
        });
    }

    std::string output() const { return m_output.str(); }

    // The printer data of `job` (which draws a page and ends the picture) run once with every
    // row converted on the job's own thread, as when no thread can be started, and once with
    // the rows converted ahead on a worker. The fixture is set up afresh between the two.
    struct Both_Ways {
        std::string one_thread;
        std::string worker;
    };
    Both_Ways printer_data_both_ways(const std::function<void()>& job) {
        Both_Ways data;
        row_pipeline_testing::refuse_worker_threads(true);
        job();
        row_pipeline_testing::refuse_worker_threads(false);
        data.one_thread = output();
        TearDown();
        SetUp();
        job();
        data.worker = output();
        return data;
    }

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
    // The replay runs over the chunks, 0 to the last: InitJob and InitPage, one per row, a
    // single-row band's only when the page ends with one, and the end of the job.
    const struct {
        std::int32_t rows;
        int last_chunk;
    } cases[] = {{40, 41}, {41, 43}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        draw_picture(3, c.rows);
        end_picture();
        ASSERT_TRUE(fs::exists(SPOOL_FILE)) << "the spool file stays after the job";
        const std::string first_copy = file_bytes(SPOOL_FILE);
        ASSERT_FALSE(first_copy.empty());
        EXPECT_TRUE(output() == first_copy + first_copy + first_copy);
        const auto pages = pages_of(first_copy);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].rows[c.rows - 1], expected_row(c.rows - 1));

        const win::Window_State* rows = win::window_state(raster_spool_rows_bar);
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(rows->range_max, c.last_chunk);
        EXPECT_EQ(win::window_state(raster_spool_window)->template_id, IDD_SPOOL_STATUS);
        EXPECT_EQ(win::window_state(raster_spool_copies_bar)->range_max, 100);
        expect_job_released();
        TearDown();
        SetUp();
    }
}

// A 32-bit page configured in grey reaches the printer in grey: (10, 20, 30) prints as
// (300 + 1180 + 330) / 100 = 18; in colour it stays as it is.
TEST_F(End_Picture, ThirtyTwoBitGreyPagePrintsItsPixelsInGrey) {
    const struct {
        const char* name;
        std::int32_t depth_value;  // of the 32-bit entry; 0 keeps the file's (colour)
        std::uint8_t printed[3];
    } cases[] = {{"colour", 0, {10, 20, 30}}, {"grey", -256, {18, 18, 18}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.depth_value != 0)
            host_definition().get_plotter_capabilities()->get_res_color_mem_capabilities()
                ->get_color_depth_entry(RGB_COLORS)->set_color_depth(c.depth_value);
        choose_color_depth(RGB_COLORS, DPI_360);
        set_media(L"P0", L"A4_Roll_Paper_Portrait", A4_ROLL_AREA, 1);
        prepare();
        device().m_raster_height = 4;
        device().m_raster.put32(5, 1, 10u | 20u << 8 | 30u << 16 | 0xFFu << 24);
        raster_current_output_driver = &device();
        end_picture();
        const auto pages = pages_of(output());
        ASSERT_EQ(pages.size(), 1u);
        ASSERT_GT(pages[0].rows.size(), 1u);
        const std::vector<std::uint8_t>& row = pages[0].rows[1];
        ASSERT_GE(row.size(), 18u);
        EXPECT_EQ(std::vector<std::uint8_t>(row.begin() + 15, row.begin() + 18),
                  std::vector<std::uint8_t>(c.printed, c.printed + 3));
        EXPECT_EQ(std::vector<std::uint8_t>(row.begin() + 12, row.begin() + 15), (std::vector<std::uint8_t>{255, 255, 255}));
        TearDown();
        SetUp();
    }
}

// With two copies or more the copies bar steps once when the window opens and then whenever
// the count of rows (then chunks) reaches rows x copies / 100: for 20 rows that is below one,
// so every row of the first copy and every chunk (22: the job's start, 20 rows, its end) of
// each further copy steps it.
TEST_F(End_Picture, CopiesBarStepsForEveryRowAndChunkOfASmallPage) {
    const struct {
        std::int32_t copies;
        int position;
    } cases[] = {{2, 1 + 20 + 22}, {3, 1 + 20 + 2 * 22}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copies);
        draw_picture(c.copies, 20);
        end_picture();
        const win::Window_State* copies = win::window_state(raster_spool_copies_bar);
        ASSERT_NE(copies, nullptr);
        EXPECT_EQ(copies->range_max, 100);
        EXPECT_EQ(copies->position, c.position);
        TearDown();
        SetUp();
    }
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
    const std::string partial = std::string(PARTIAL_ENGINES_FOLDER) + "/without_";
    const std::string without[] = {partial + "InitJob/QRNMOD12.DLL", partial + "InitPage/QRNMOD12.DLL",
                                   partial + "BandOut/QRNMOD12.DLL", partial + "TerminatePage/QRNMOD12.DLL",
                                   partial + "DestroyJob/QRNMOD12.DLL"};
    const Case cases[] = {
        {nullptr, L"QRNMOD12.DLL could not be loaded"},
        {STAND_IN_DRIVER, L"QRNMOD12.DLL has no entry point InitJob"},
        {without[0].c_str(), L"QRNMOD12.DLL has no entry point InitJob"},
        {without[1].c_str(), L"QRNMOD12.DLL has no entry point InitPage"},
        {without[2].c_str(), L"QRNMOD12.DLL has no entry point BandOut"},
        {without[3].c_str(), L"QRNMOD12.DLL has no entry point TerminatePage"},
        {without[4].c_str(), L"QRNMOD12.DLL has no entry point DestroyJob"},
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

// An unknown engine folder (empty) is no engine: one in the current folder is not loaded.
TEST_F(End_Picture, AnUnknownEngineFolderLoadsNoEngineFromTheCurrentFolder) {
    draw_picture(2, 6);
    const fs::path planted = m_folder / "QRNMOD12.DLL";  // m_folder is the current folder
    fs::copy_file(fs::path(HOST_ROOT) / "bin" / "drv" / "QRNMOD12.DLL", planted);
    const std::wstring saved = raster_engine_folder;
    raster_engine_folder[0] = L'\0';
    EXPECT_EQ(end_picture_failure(), L"QRNMOD12.DLL could not be loaded");
    std::wcscpy(raster_engine_folder, saved.c_str());
    expect_job_released();
    EXPECT_EQ(GetModuleHandleW(planted.wstring().c_str()), nullptr);
    EXPECT_TRUE(output().empty());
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

// Aborts at chosen rows: the bands before the row are sent, no other, whether the rows are
// converted ahead or not; the page is ended and the worker stopped.
TEST_F(End_Picture, AbortAtAChosenRowSendsTheBandsBeforeItAlone) {
    const struct {
        int position;            // of the rows bar when the abort comes, the row it comes at + 1
        std::int32_t rows_sent;
    } cases[] = {{1, 0}, {2, 0}, {3, 2}, {10, 8}, {11, 10}, {64, 62}, {100, 98}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        const Both_Ways data = printer_data_both_ways([&] {
            draw_picture(1, 100);
            when_rows_bar_reaches(c.position, [this] { progress().request_abort(); });
            end_picture();
            expect_job_released();
        });
        EXPECT_TRUE(data.worker == data.one_thread);
        const auto pages = pages_of(data.worker);
        ASSERT_EQ(pages.size(), 1u);
        ASSERT_GE(pages[0].rows.size(), 100u);
        for (std::int32_t row = 0; row < 100; ++row) {
            const bool sent = row < c.rows_sent;
            EXPECT_EQ(pages[0].rows[row], sent ? expected_row(row) : engine_test::white_row(m_engine_row_width))
                << "row " << row;
        }
        TearDown();
        SetUp();
    }
}

// An engine error in the middle of a page ends the job with the error while the worker may
// be converting or waiting for room; what reached the printer is what one thread sends.
TEST_F(End_Picture, EngineErrorMidPageEndsTheJobAndStopsTheWorker) {
    for (const char* plan : {"BandOut:2:-4", "BandOut:30:-4", "BandOut:100:-4"}) {
        SCOPED_TRACE(plan);
        const Both_Ways data = printer_data_both_ways([&] {
            setenv("QRNMOD12_FAIL", plan, 1);
            draw_picture(2, 200);
            EXPECT_EQ(end_picture_failure(), L"Failed to write to memory.");
            expect_job_released();
        });
        EXPECT_FALSE(data.worker.empty());
        EXPECT_TRUE(data.worker == data.one_thread);
        TearDown();
        SetUp();
    }
}

// Pages of every colour depth, odd and even row counts, with whole bands of tile rows never
// drawn between the inked ones: the printer data is the same with the rows converted ahead
// as on one thread, copies included.
TEST_F(End_Picture, RowsConvertedAheadGiveTheSamePrinterDataAsOneThread) {
    const struct {
        Color_Depth depth;
        std::int32_t rows;
        std::int32_t copies;
    } cases[] = {
        {COLORS_256, 201, 1}, {COLORS_256, 200, 2}, {GREYS_256, 131, 1},
        {RGB_COLORS, 200, 1}, {RGB_COLORS, 201, 3}, {BITONAL, 257, 1}, {BITONAL, 256, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << ", " << c.rows << " rows, " << c.copies << " copies");
        const Both_Ways data = printer_data_both_ways([&] {
            choose_color_depth(c.depth, DPI_360);
            set_media(L"P0", L"A4_Roll_Paper_Portrait", A4_ROLL_AREA, c.copies);
            prepare();
            device().m_raster_height = c.rows;
            // Inked in every other band of 64 rows: each band between is whole untouched tile
            // rows. Indexed pages get the runs of draw_picture, in grey on a grey page.
            for (std::int32_t row = 0; row < c.rows; ++row) {
                if (row / 64 % 2 != 0)
                    continue;
                const std::uint8_t index = static_cast<std::uint8_t>(row % 200 + 1);
                if (c.depth == COLORS_256)
                    raster_index_rgb_table[index] = {row % 256, 100, 200};
                if (c.depth == GREYS_256)
                    raster_index_rgb_table[index] = {50 + row % 150, 50 + row % 150, 50 + row % 150};
                for (std::int32_t x = row * 3; x < row * 3 + 5; ++x) {
                    switch (device().m_color_system) {
                    case 0: device().m_raster.put8(x, row, index); break;
                    case 1: device().m_raster.put32(x, row, (10u + static_cast<std::uint32_t>(row)) | 20u << 8 | 30u << 16 | 0xFFu << 24); break;
                    default: device().m_raster.put1(x, row, 1); break;
                    }
                }
            }
            raster_current_output_driver = &device();
            end_picture();
            expect_job_released();
        });
        const auto pages = pages_of(data.worker);
        ASSERT_FALSE(pages.empty());
        ASSERT_GE(pages[0].rows.size(), static_cast<std::size_t>(c.rows));
        EXPECT_NE(pages[0].rows[0], pages[0].rows[100]) << "the first row is inked, row 100 is not";
        if (c.depth == RGB_COLORS || c.depth == BITONAL) {
            EXPECT_EQ(pages[0].rows[100], engine_test::white_row(m_engine_row_width));
        }
        if (c.depth == COLORS_256) {
            for (std::int32_t row = 0; row < c.rows; ++row)
                EXPECT_EQ(pages[0].rows[row], expected_row(row, row / 64 % 2 == 0)) << "row " << row;
        }
        EXPECT_EQ(data.worker.size(), data.one_thread.size());
        EXPECT_TRUE(data.worker == data.one_thread);
        TearDown();
        SetUp();
    }
}

// An abort while a copy is replayed lets that copy finish from the spool file and sends no
// later one: only whole pages reach the printer.
TEST_F(End_Picture, AbortDuringTheReplayFinishesThatCopyAndSendsNoMore) {
    const struct {
        int replay;  // 1: the second copy, 2: the third
        std::size_t copies_sent;
    } cases[] = {{1, 2}, {2, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.replay);
        draw_picture(4, 20);
        when_rows_bar_reaches(5, [this] { progress().request_abort(); }, c.replay);
        end_picture();
        const std::string first_copy = file_bytes(SPOOL_FILE);
        ASSERT_FALSE(first_copy.empty());
        std::string expected;
        for (std::size_t copy = 0; copy < c.copies_sent; ++copy)
            expected += first_copy;
        EXPECT_EQ(output().size(), expected.size());
        EXPECT_TRUE(output() == expected) << "whole copies of the first";
        expect_job_released();
        TearDown();
        SetUp();
    }
}

// Another job holding the spool file, as a second plot from the same folder does: its bytes
// are there and it holds the file locked until it closes it.
class Other_Job {
public:
    Other_Job() {
        m_file = CreateFileW(win::from_utf8(SPOOL_FILE).c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
        OVERLAPPED whole{};
        EXPECT_TRUE(LockFileEx(m_file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole));
        DWORD written = 0;
        EXPECT_TRUE(WriteFile(m_file, COPY, static_cast<DWORD>(std::strlen(COPY)), &written, nullptr));
    }
    ~Other_Job() { finish(); }
    void finish() {
        if (m_file)
            CloseHandle(m_file);
        m_file = nullptr;
    }

    static constexpr const char* COPY = "the other job's first copy";

private:
    HANDLE m_file = nullptr;
};

// A second job waits for the spool file until the first is done with it and never touches
// the first one's copies; then it makes its own.
TEST_F(End_Picture, JobWaitsForTheSpoolFileAnotherJobHoldsAndLeavesItsCopiesAlone) {
    using Clock = std::chrono::steady_clock;
    draw_picture(3, 20);
    Other_Job other;
    Clock::time_point released, window_opened;
    win::set_window_observer([&, seen = false](const win::Window_State& window) mutable {
        if (!seen && window.handle == raster_spool_rows_bar) {
            seen = true;
            window_opened = Clock::now();
        }
    });
    std::string seen_by_other;
    std::thread other_ends([&] {
        Sleep(300);
        seen_by_other = file_bytes(SPOOL_FILE);
        released = Clock::now();
        other.finish();
    });
    end_picture();
    other_ends.join();
    EXPECT_EQ(seen_by_other, Other_Job::COPY) << "the waiting job emptied or wrote the other's file";
    EXPECT_GT(window_opened, released) << "the job did not wait";
    const std::string first_copy = file_bytes(SPOOL_FILE);
    EXPECT_EQ(first_copy.substr(0, 4), "RaS2");
    EXPECT_EQ(output().size(), 3 * first_copy.size());
    EXPECT_TRUE(output() == first_copy + first_copy + first_copy);
    expect_job_released();
}

// An earlier job's spool file, longer than this job's first copy, is emptied before the copies
// are kept in it: the further copies are this job's first, not an earlier page's tail.
TEST_F(End_Picture, EarlierJobsLongerSpoolFileIsEmptiedBeforeTheCopies) {
    std::ofstream(SPOOL_FILE, std::ios::binary) << std::string(1 << 20, 'x');
    draw_picture(3, 20);
    end_picture();
    const std::string first_copy = file_bytes(SPOOL_FILE);
    EXPECT_EQ(first_copy.substr(0, 4), "RaS2");
    EXPECT_LT(first_copy.size(), std::size_t{1} << 20) << "the earlier job's bytes are still in the file";
    EXPECT_TRUE(output() == first_copy + first_copy + first_copy);
    expect_job_released();
}

// An abort while waiting ends the job without output; the other job's file stays as it was.
TEST_F(End_Picture, AbortWhileWaitingForTheSpoolFileSendsNothing) {
    draw_picture(3, 20);
    Other_Job other;
    std::thread user_aborts([this] {
        Sleep(200);
        progress().request_abort();
    });
    EXPECT_NO_THROW(end_picture());
    user_aborts.join();
    EXPECT_TRUE(output().empty());
    EXPECT_EQ(file_bytes(SPOOL_FILE), Other_Job::COPY);
    EXPECT_EQ(GetModuleHandleW(L"QRNMOD12.DLL"), nullptr);
    EXPECT_FALSE(device().m_plotter_io->is_open());
    EXPECT_EQ(raster_spool_file, nullptr);
    EXPECT_EQ(raster_spool_chunk_sizes, nullptr);
    EXPECT_EQ(device().m_raster.image(), nullptr);
    EXPECT_EQ(win::dialog_windows().size(), 0u) << "no status window";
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
