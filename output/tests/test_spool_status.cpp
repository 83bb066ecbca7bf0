/*
 * Tests the print-spool status window that the driver opens for each job, and the resources it
 * draws from. `raster_spool_status_open` takes the copy count, the number of rows on a page and
 * whether output goes to a named file. It builds a dialog whose template, picture, labels and
 * progress bars depend on those values and on whether `raster_current_output_driver` is set. Row,
 * copy and restart calls then move the bars held in `raster_spool_rows_bar` and
 * `raster_spool_copies_bar`, and `raster_spool_status_end` ends the dialog without destroying it.
 * The window state is read back through the `win::` test platform, which records what each window
 * was created with.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "device/plot_state.h"
#include "device/tests/device_fixture.h"
#include "output/spool_status.h"
#include "platform/win/dialogs.h"
#include "plugin/app.h"

namespace {

// Shared fixture: tears down the output-driver pointer and every recorded window after each test
// so no window or driver leaks into the next case.
class Spool_Status : public Device_Fixture {
protected:
    // The driver pointer is cleared first, so the base fixture never tears down a device that the
    // spool code still points at.
    void TearDown() override {
        raster_current_output_driver = nullptr;
        win::forget_windows();
        Device_Fixture::TearDown();
    }

    // Reports a missing window as a test failure but still returns a reference, to an empty static
    // state, so the test can go on without dereferencing null.
    const win::Window_State& window() {
        const win::Window_State* state = win::window_state(raster_spool_window);
        EXPECT_NE(state, nullptr);
        static const win::Window_State none;
        return state ? *state : none;
    }
    // The progress bars of the current spool window, in creation order: copies bar first when
    // there is one, rows bar last.
    std::vector<const win::Window_State*> bars() { return win::children_of_class(raster_spool_window, PROGRESS_CLASSW); }
};

// One row of expected layout for the parameterised window test; the first three fields are the
// inputs and the rest are what the dialog must show.
struct Window_Case {
    const char* name;
    std::int32_t copies;
    bool to_named_file;
    bool drawn;  // a draw callback ran in the picture
    UINT template_id;
    UINT picture;
    int picture_x;
    int logo_x;
    int copies_text_width;
};

// Whenever nothing was drawn, the empty template and picture are expected whatever the destination
// or copy count, so the two empty cases differ only in their inputs.
const Window_Case WINDOW_CASES[] = {
    {"one_copy_to_device", 1, false, true, IDD_SPOOL_STATUS, IDB_SPOOL_PRINTER, 228, 6, 60},
    {"two_copies_to_device", 2, false, true, IDD_SPOOL_STATUS, IDB_SPOOL_PRINTER, 228, 6, 60},
    {"four_copies_to_device", 4, false, true, IDD_SPOOL_STATUS, IDB_SPOOL_PRINTER, 228, 6, 60},
    {"one_copy_to_file", 1, true, true, IDD_SPOOL_STATUS_FILE, IDB_SPOOL_FILE, 230, 6, 56},
    {"nothing_drawn_to_device", 4, false, false, IDD_SPOOL_STATUS_EMPTY, IDB_SPOOL_EMPTY, 228, 8, 56},
    {"nothing_drawn_to_file", 1, true, false, IDD_SPOOL_STATUS_EMPTY, IDB_SPOOL_EMPTY, 228, 8, 56},
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const Window_Case& c, std::ostream* out) { *out << c.name; }

class Spool_Status_Window : public Spool_Status, public ::testing::WithParamInterface<Window_Case> {};

TEST_P(Spool_Status_Window, TemplatePictureTextsAndBars) {
    const Window_Case& c = GetParam();
    // A null driver means no draw callback ran, which is what selects the empty template.
    raster_current_output_driver = c.drawn ? &device() : nullptr;
    // 1200 rows per page, which the rows bar must take as its range.
    raster_spool_status_open(c.copies, 1200, c.to_named_file);
    ASSERT_NE(raster_spool_window, nullptr);
    const win::Window_State& dialog = window();
    EXPECT_EQ(dialog.template_id, c.template_id);
    EXPECT_TRUE(dialog.visible);
    EXPECT_EQ(dialog.width, 287);
    EXPECT_EQ(dialog.height, 91);
    EXPECT_EQ(dialog.font_face, L"MS Sans Serif");
    EXPECT_EQ(dialog.font_points, 9);
    EXPECT_EQ(dialog.style, WS_POPUP | WS_VISIBLE | WS_CAPTION | DS_MODALFRAME | DS_SETFOREGROUND | DS_SETFONT);

    // The picture of the destination and the maker's logo, both present in the resources.
    ASSERT_EQ(dialog.bitmaps.size(), 2u);
    EXPECT_EQ(dialog.bitmaps[0].bitmap_id, c.picture);
    EXPECT_EQ(dialog.bitmaps[0].x, c.picture_x);
    EXPECT_EQ(dialog.bitmaps[0].y, 14);
    EXPECT_EQ(dialog.bitmaps[0].width, 42);
    EXPECT_EQ(dialog.bitmaps[0].height, 53);
    EXPECT_EQ(dialog.bitmaps[1].bitmap_id, IDB_SPOOL_LOGO);
    EXPECT_EQ(dialog.bitmaps[1].x, c.logo_x);
    EXPECT_EQ(dialog.bitmaps[1].y, 70);
    for (const win::Dialog_Bitmap& bitmap : dialog.bitmaps)
        EXPECT_TRUE(bitmap.resource_found) << bitmap.bitmap_id;

    const win::Window_State* copies_text = win::child_state(raster_spool_window, IDC_SPOOL_COPIES);
    const win::Window_State* page_text = win::child_state(raster_spool_window, IDC_SPOOL_PAGE);
    ASSERT_NE(copies_text, nullptr);
    ASSERT_NE(page_text, nullptr);
    EXPECT_EQ(copies_text->width, c.copies_text_width);
    EXPECT_TRUE(copies_text->style & SS_CENTERIMAGE);
    EXPECT_EQ(page_text->x, 10);
    EXPECT_EQ(page_text->y, 36);

    const std::vector<const win::Window_State*> progress = bars();
    // Two or more copies add a copies bar and a copy count in the title; with one copy the first
    // label shows the page text and the second is left blank.
    if (c.copies >= 2) {
        EXPECT_EQ(dialog.text, L"Print Spool Status (" + std::to_wstring(c.copies) + L" Copies)");
        EXPECT_EQ(copies_text->text, L"Number of Copies");
        EXPECT_EQ(page_text->text, L"Current Page");
        ASSERT_EQ(progress.size(), 2u);
        const win::Window_State& copies_bar = *progress[0];
        EXPECT_EQ(copies_bar.handle, raster_spool_copies_bar);
        EXPECT_EQ(copies_bar.x, 15);
        EXPECT_EQ(copies_bar.y, 25);
        EXPECT_EQ(copies_bar.range_max, 100);
        EXPECT_EQ(copies_bar.position, 1);  // the first copies step
        EXPECT_EQ(progress[1]->y, 75);
    } else {
        EXPECT_EQ(dialog.text, L"Print Spool Status");
        EXPECT_EQ(copies_text->text, L"Current Page");
        EXPECT_EQ(page_text->text, L"");
        EXPECT_EQ(raster_spool_copies_bar, nullptr);
        ASSERT_EQ(progress.size(), 1u);
        EXPECT_EQ(progress[0]->y, 25);
    }
    // In both layouts the rows bar is the last bar, so back() picks it whether there are one or
    // two.
    const win::Window_State& rows_bar = *progress.back();
    EXPECT_EQ(rows_bar.handle, raster_spool_rows_bar);
    EXPECT_EQ(rows_bar.x, 15);
    EXPECT_EQ(rows_bar.width, 300);
    EXPECT_EQ(rows_bar.height, 20);
    EXPECT_EQ(rows_bar.style, WS_CHILD | WS_VISIBLE | WS_BORDER);
    EXPECT_EQ(rows_bar.module, raster_plotter_resource_module());
    EXPECT_EQ(rows_bar.range_min, 0);
    EXPECT_EQ(rows_bar.range_max, 1200);
    EXPECT_EQ(rows_bar.step, 1);
    EXPECT_EQ(rows_bar.position, 0);

    // Ending leaves the handle valid with an end result of 0, so later code can still query the
    // window.
    raster_spool_status_end();
    EXPECT_TRUE(window().ended);
    EXPECT_EQ(window().end_result, 0);
    EXPECT_TRUE(IsWindow(raster_spool_window));  // ended, not destroyed
}

// Case names become the test-name suffixes, so each must be unique and made only of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Destinations, Spool_Status_Window, ::testing::ValuesIn(WINDOW_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The range travels in the upper half of a 32-bit message parameter: a page of 70,000 rows
// gets a bar of 70,000 - 65,536 = 4,464 steps, which fills and starts over 15 times.
TEST_F(Spool_Status, RowsBarOfAVeryLongPageCountsOnlyTheLowSixteenBits) {
    raster_current_output_driver = &device();
    raster_spool_status_open(1, 70000, false);
    const win::Window_State* rows = win::window_state(raster_spool_rows_bar);
    ASSERT_NE(rows, nullptr);
    // The full range is kept in `raster_spool_rows_range` even though the bar itself holds only
    // the low 16 bits.
    EXPECT_EQ(raster_spool_rows_range, 70000);
    EXPECT_EQ(rows->range_max, 4464);
    int restarts = 0;
    for (int row = 0; row < 70000; ++row) {
        const int before = rows->position;
        raster_spool_status_row_step();
        // Adds 1 each time the position falls back below its previous value, that is, on each wrap
        // of the bar.
        restarts += rows->position < before;
    }
    EXPECT_EQ(restarts, 15);
    // 15 full passes use 15 × 4,464 = 66,960 steps, so the bar ends at 70,000 − 66,960 = 3,040.
    EXPECT_EQ(rows->position, 70000 - 15 * 4464);
}

TEST_F(Spool_Status, ReplayRestartsTheRowsBarOverTheChunks) {
    raster_current_output_driver = &device();
    // Three copies, so a copies bar exists; the 40 row steps leave the rows bar part-way so the
    // restart has something to reset.
    raster_spool_status_open(3, 500, false);
    for (int i = 0; i < 40; ++i)
        raster_spool_status_row_step();
    // The new range can differ from the page's rows, here 502 instead of 500; the bar is reset to
    // 0 within that range.
    raster_spool_status_restart_rows(502);
    const win::Window_State* rows = win::window_state(raster_spool_rows_bar);
    EXPECT_EQ(rows->range_min, 0);
    EXPECT_EQ(rows->range_max, 502);
    EXPECT_EQ(rows->step, 1);
    EXPECT_EQ(rows->position, 0);
    raster_spool_status_copies_step();
    // The copies bar opened at 1 for the first copy, so one step brings it to 2; the restart must
    // not have touched it.
    EXPECT_EQ(win::window_state(raster_spool_copies_bar)->position, 2);
}

// Each job gets a window of its own; steps never reach the window of an earlier job.
TEST_F(Spool_Status, ANewJobNeverStepsTheWindowOfTheLastOne) {
    raster_current_output_driver = &device();
    raster_spool_status_open(1, 10, false);
    // The handle of the ended window, kept to check that later steps leave it alone.
    HWND first = raster_spool_window;
    raster_spool_status_end();
    raster_spool_status_open(1, 10, false);
    EXPECT_NE(raster_spool_window, first);
    raster_spool_status_row_step();
    // The first job had one copy, so its only bar is the rows bar; it must still be at 0 after the
    // new job's step.
    EXPECT_EQ(win::children_of_class(first, PROGRESS_CLASSW)[0]->position, 0);
}

struct Bitmap_Size {
    UINT id;
    std::int32_t width, height;
};

// The pictures are Windows bitmaps of the sizes the window is laid out for.
TEST_F(Spool_Status, PicturesAreBitmapsOfTheirSizes) {
    // Each resource id with the width and height, in pixels, that its bitmap header must record.
    for (const Bitmap_Size& expected : {Bitmap_Size{IDB_SPOOL_LOGO, 112, 24}, Bitmap_Size{IDB_SPOOL_PRINTER, 74, 80},
                                        Bitmap_Size{IDB_SPOOL_FILE, 74, 80}, Bitmap_Size{IDB_SPOOL_EMPTY, 79, 79}}) {
        SCOPED_TRACE(expected.id);
        win::Resource bitmap = win::find_resource(raster_plotter_resource_module(), RT_BITMAP, expected.id);
        ASSERT_NE(bitmap.data, nullptr);
        // The height field ends at byte 26, so anything shorter cannot hold both size fields.
        ASSERT_GT(bitmap.size, 26u);
        EXPECT_EQ(bitmap.data[0], 'B');
        EXPECT_EQ(bitmap.data[1], 'M');
        std::int32_t width = 0, height = 0;
        // A Windows bitmap file has a 14-byte file header followed by the info header, whose width
        // and height sit at offsets 18 and 22 as little-endian 32-bit values; memcpy reads them
        // without an unaligned access.
        std::memcpy(&width, bitmap.data + 18, 4);
        std::memcpy(&height, bitmap.data + 22, 4);
        EXPECT_EQ(width, expected.width);
        EXPECT_EQ(height, expected.height);
        // Each picture must stay under 8 KiB.
        EXPECT_LT(bitmap.size, 8192u);
    }
}

}  // namespace

namespace {

// The language resource module of the host installation carries the window's dialogs and
// pictures: the driver opens the window from there.
TEST(Spool_Status_Resources, LanguageModuleCarriesTheDialogsAndPictures) {
    // The language module is loaded straight from the host installation's drivers folder, not
    // through the driver.
    const std::wstring path =
        win::from_utf8(std::string(HOST_ROOT) + "/drivers/en-US/orvel_TQ4850_en15_32_12Res.dll");
    HMODULE module = LoadLibraryW(path.c_str());
    ASSERT_NE(module, nullptr);
    for (UINT id : {IDD_SPOOL_STATUS, IDD_SPOOL_STATUS_FILE, IDD_SPOOL_STATUS_EMPTY}) {
        SCOPED_TRACE(id);
        // Created with no parent and no dialog procedure, so only the template and its resources
        // are exercised.
        HWND window = CreateDialogParamW(module, MAKEINTRESOURCEW(id), nullptr, nullptr, 0);
        ASSERT_NE(window, nullptr);
        const win::Window_State* state = win::window_state(window);
        EXPECT_EQ(state->text, L"Print Spool Status");
        ASSERT_EQ(state->bitmaps.size(), 2u);
        for (const win::Dialog_Bitmap& bitmap : state->bitmaps)
            EXPECT_TRUE(bitmap.resource_found) << bitmap.bitmap_id;
    }
    // The recorded windows are dropped before the module that holds their resources is freed.
    win::forget_windows();
    FreeLibrary(module);
}

}  // namespace
