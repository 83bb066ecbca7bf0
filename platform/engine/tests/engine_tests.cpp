// Drives the stand-in engine through whole jobs as the driver does and reads its printer
// data back; checks that bad handles, calls out of order and nonsense records are refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/tests/engine_test_support.h"

namespace engine_test {
namespace {

namespace fs = std::filesystem;

class Engine_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("QRNMOD12_FAIL");
    Output_Sink::get().reset();
    ASSERT_NE(engine.init_job, nullptr);
  }
  void TearDown() override {
    unsetenv("QRNMOD12_FAIL");
    if (job != nullptr) engine.destroy_job(job);
  }

  std::int32_t start_job(Job_Records& records) {
    return engine.init_job(&job, &records.job, &records.components);
  }
  void start_job_and_page(Job_Records& records) {
    ASSERT_EQ(start_job(records), RASTER_ENGINE_OK);
    ASSERT_EQ(engine.init_page(job, &records.page), RASTER_ENGINE_OK);
  }
  std::int32_t destroy_job() {
    const std::int32_t result = engine.destroy_job(job);
    job = nullptr;
    return result;
  }
  const std::string& output() const { return Output_Sink::get().bytes; }

  const Engine_Library& engine = Engine_Library::get();
  RASTER_Engine_Job_Handle job = nullptr;
};

// Test names carry the case; gtest need not dump the parameters' bytes.
template <typename Case>
void print_case(const Case& test_case, std::ostream* out) {
  *out << test_case.name;
}

// ---- Whole jobs ----

TEST_F(Engine_Test, PageComesBackRowForRowWithTheJobsSizeAndResolution) {
  // The width is odd and the height of 5 splits into bands of 2, 2 and 1 rows; the last two
  // arguments come back below as HWResolution[0] and HWResolution[1].
  constexpr std::int32_t WIDTH = 37, HEIGHT = 5;
  Job_Records records(WIDTH, HEIGHT, 360, 720);
  ASSERT_EQ(start_job(records), RASTER_ENGINE_OK);
  ASSERT_EQ(engine.init_page(job, &records.page), RASTER_ENGINE_OK);

  // Two rows a band and a last single row, as the driver sends a page of 5 rows.
  std::size_t output_before = output().size();
  // The output must grow after each band, not only at terminate_page, so the engine has to write
  // each band's rows as it takes them; output_before carries the size from one band to the next.
  for (const auto& [first_row, rows] : {std::pair{0, 2}, std::pair{2, 2}, std::pair{4, 1}}) {
    Band band(WIDTH, first_row, rows);
    ASSERT_EQ(send_band(engine, job, band), RASTER_ENGINE_OK) << "band at row " << first_row;
    EXPECT_GT(output().size(), output_before) << "band at row " << first_row << " produced no data";
    output_before = output().size();
  }
  ASSERT_EQ(engine.terminate_page(job), RASTER_ENGINE_OK);
  ASSERT_EQ(destroy_job(), RASTER_ENGINE_OK);

  // decode_pwg parses everything the sink collected; one page with the job's size and resolution
  // is expected.
  const auto pages = decode_pwg(output());
  ASSERT_EQ(pages.size(), 1u);
  const cups_page_header2_t& header = pages[0].header;
  EXPECT_EQ(header.cupsWidth, unsigned{WIDTH});
  EXPECT_EQ(header.cupsHeight, unsigned{HEIGHT});
  EXPECT_EQ(header.HWResolution[0], 360u);
  EXPECT_EQ(header.HWResolution[1], 720u);
  // The band buffers carry 4 bytes per pixel (33 * 4 in the next test), yet the page header says
  // 24 bits per pixel, so only three bytes of each band pixel reach the page.
  EXPECT_EQ(header.cupsBitsPerColor, 8u);
  EXPECT_EQ(header.cupsBitsPerPixel, 24u);
  EXPECT_EQ(header.cupsColorSpace, CUPS_CSPACE_SRGB);
  // Row 3 must equal expected_row(WIDTH, 3), so the second band's rows land at page rows 2 and 3,
  // not at the top again.
  ASSERT_EQ(pages[0].rows.size(), std::size_t{HEIGHT});
  for (std::int32_t row = 0; row < HEIGHT; ++row) {
    EXPECT_EQ(pages[0].rows[row], Band::expected_row(WIDTH, row)) << "row " << row;
  }
}

TEST_F(Engine_Test, PageIsAsWideAsTheBandsAndAPaddedStrideIsSkipped) {
  // The rows the driver sends may be narrower than the printable area; each band row may
  // also be followed by unused bytes.
  Job_Records records(40, 2);
  // The job's printable width is 40, but the page header below must say 33, the width of the band.
  start_job_and_page(records);
  Band band(33, 0, 2);
  std::vector<std::uint8_t> padded;
  for (int row = 0; row < 2; ++row) {
    // Each row is copied as its 33 * 4 = 132 pixel bytes and then followed by 8 filler bytes of
    // 0xAB, so rows start 140 bytes apart.
    padded.insert(padded.end(), band.pixels.begin() + row * 33 * 4, band.pixels.begin() + (row + 1) * 33 * 4);
    padded.insert(padded.end(), 8, 0xAB);
  }
  // The stride becomes 140 and the pixels now point into padded, which must outlive send_band; an
  // engine stepping 132 bytes per row would start row 1 in the filler.
  band.buffer = {33 * 4 + 8, padded.data()};
  ASSERT_EQ(send_band(engine, job, band), RASTER_ENGINE_OK);
  ASSERT_EQ(engine.terminate_page(job), RASTER_ENGINE_OK);
  ASSERT_EQ(destroy_job(), RASTER_ENGINE_OK);

  const auto pages = decode_pwg(output());
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].header.cupsWidth, 33u);
  ASSERT_EQ(pages[0].rows.size(), 2u);
  EXPECT_EQ(pages[0].rows[0], Band::expected_row(33, 0));
  EXPECT_EQ(pages[0].rows[1], Band::expected_row(33, 1));
}

TEST_F(Engine_Test, PageEndedEarlyIsCompletedWithWhiteRows) {
  constexpr std::int32_t WIDTH = 12, HEIGHT = 9;
  Job_Records records(WIDTH, HEIGHT);
  start_job_and_page(records);
  // Only rows 0 and 1 of the 9 are sent before the page ends, so rows 2 to 8 must come back white.
  Band band(WIDTH, 0, 2);
  ASSERT_EQ(send_band(engine, job, band), RASTER_ENGINE_OK);
  ASSERT_EQ(engine.terminate_page(job), RASTER_ENGINE_OK);
  // A page that got no band at all is white and as wide as the printable area.
  ASSERT_EQ(engine.init_page(job, &records.page), RASTER_ENGINE_OK);
  // The second page is ended with terminate_page_ex and no band; it must still have 9 rows and be
  // 12 pixels wide.
  ASSERT_EQ(engine.terminate_page_ex(job, 0), RASTER_ENGINE_OK);
  ASSERT_EQ(destroy_job(), RASTER_ENGINE_OK);

  const auto pages = decode_pwg(output());
  ASSERT_EQ(pages.size(), 2u);
  ASSERT_EQ(pages[0].rows.size(), std::size_t{HEIGHT});
  EXPECT_EQ(pages[0].rows[0], Band::expected_row(WIDTH, 0));
  EXPECT_EQ(pages[0].rows[1], Band::expected_row(WIDTH, 1));
  for (std::int32_t row = 2; row < HEIGHT; ++row) EXPECT_EQ(pages[0].rows[row], white_row(WIDTH)) << row;
  ASSERT_EQ(pages[1].rows.size(), std::size_t{HEIGHT});
  for (const auto& row : pages[1].rows) EXPECT_EQ(row, white_row(WIDTH));
}

TEST_F(Engine_Test, ResetJobAndDestroyJobCompleteAnOpenPage) {
  constexpr std::int32_t WIDTH = 8, HEIGHT = 4;
  Job_Records records(WIDTH, HEIGHT);
  start_job_and_page(records);
  Band first(WIDTH, 0, 1);
  ASSERT_EQ(send_band(engine, job, first), RASTER_ENGINE_OK);
  // reset_job ends the open page, which had only row 0, so rows 1 to 3 of page 0 are filled white.
  ASSERT_EQ(engine.reset_job(job), RASTER_ENGINE_OK);
  EXPECT_EQ(engine.reset_job(job), RASTER_ENGINE_OK) << "nothing to reset";
  // The job is still usable after the reset: a new page starts at row 0.
  ASSERT_EQ(engine.init_page(job, &records.page), RASTER_ENGINE_OK);
  Band second(WIDTH, 0, 2);
  ASSERT_EQ(send_band(engine, job, second), RASTER_ENGINE_OK);
  // Destroying a job with its page still open is out of order, but nothing is lost.
  EXPECT_EQ(destroy_job(), RASTER_ENGINE_ERROR_CALL_ORDER);

  const auto pages = decode_pwg(output());
  ASSERT_EQ(pages.size(), 2u);
  for (const auto& page : pages) ASSERT_EQ(page.rows.size(), std::size_t{HEIGHT});
  EXPECT_EQ(pages[0].rows[0], Band::expected_row(WIDTH, 0));
  EXPECT_EQ(pages[0].rows[1], white_row(WIDTH));
  // Row 1 of the second page comes from the band; row 3 was never sent and is white.
  EXPECT_EQ(pages[1].rows[1], Band::expected_row(WIDTH, 1));
  EXPECT_EQ(pages[1].rows[3], white_row(WIDTH));
}

// Most rows of a drawing repeat the one before them, within a band and across bands; a
// page of a job starts afresh. Each row must still come back as it was sent, odd widths
// (a last pixel on its own) included.
TEST_F(Engine_Test, RepeatedRowsComeBackAsSentWithinAndAcrossBandsAndPages) {
  constexpr std::int32_t WIDTH = 7, HEIGHT = 5;
  const auto colour_row = [](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> row;
    // Green rises with x, so neighbouring pixels differ; rows are kept as 3 bytes per pixel,
    // unlike the 4-byte band layout filled below.
    for (std::int32_t x = 0; x < WIDTH; ++x) row.insert(row.end(), {r, static_cast<std::uint8_t>(g + x), b});
    return row;
  };
  const std::vector<std::uint8_t> a = colour_row(10, 20, 30), b = colour_row(200, 100, 0);
  // Page rows of the two pages, sent in bands of two and a last one of one.
  const std::vector<std::vector<std::uint8_t>> pages_sent[] = {{a, a, a, b, b}, {b, b, a, a, b}};
  Job_Records records(WIDTH, HEIGHT);
  ASSERT_EQ(start_job(records), RASTER_ENGINE_OK);
  for (const auto& rows : pages_sent) {
    ASSERT_EQ(engine.init_page(job, &records.page), RASTER_ENGINE_OK);
    // For 5 rows the loop makes bands at rows 0, 2 and 4 with 2, 2 and 1 rows.
    for (std::int32_t first = 0; first < HEIGHT; first += 2) {
      const std::int32_t count = std::min(2, HEIGHT - first);
      Band band(WIDTH, first, count);
      for (std::int32_t row = 0; row < count; ++row)
        for (std::int32_t x = 0; x < WIDTH; ++x)
          for (int c = 0; c < 3; ++c)
            band.pixels[static_cast<std::size_t>((row * WIDTH + x) * 4 + c)] = rows[first + row][x * 3 + c];
      ASSERT_EQ(send_band(engine, job, band), RASTER_ENGINE_OK);
    }
    ASSERT_EQ(engine.terminate_page(job), RASTER_ENGINE_OK);
  }
  ASSERT_EQ(destroy_job(), RASTER_ENGINE_OK);

  const auto pages = decode_pwg(output());
  ASSERT_EQ(pages.size(), 2u);
  for (std::size_t page = 0; page < 2; ++page) {
    ASSERT_EQ(pages[page].rows.size(), std::size_t{HEIGHT});
    for (std::int32_t row = 0; row < HEIGHT; ++row)
      EXPECT_EQ(pages[page].rows[row], pages_sent[page][row]) << "page " << page << " row " << row;
  }
}

// The engine compresses the rows itself; its stream must be the one libcups writes for the
// same pages, byte for byte: runs of 2, 127 to 130 equal pixels, lone pixels before runs and
// at the row's end, unlike pixels by the hundred up to the row's end, 255 to 257 equal rows,
// rows that differ only in the unused fourth byte, and noise.
TEST_F(Engine_Test, CompressedStreamIsTheOneLibcupsWritesForTheSamePages) {
  constexpr std::int32_t WIDTH = 301;
  std::vector<std::vector<std::uint8_t>> rows;  // band rows, R, G, B, 0
  // Each 32-bit colour is packed with its low byte first, giving R, G, B and a fourth byte from
  // bits 24 to 31. The finished row is then pushed times times.
  const auto add = [&rows](const std::vector<std::uint32_t>& colours, int times) {
    std::vector<std::uint8_t> row;
    for (const std::uint32_t c : colours)
      row.insert(row.end(), {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
                             static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 24)});
    for (int i = 0; i < times; ++i) rows.push_back(row);
  };
  std::uint32_t noise = 4850;
  // The sequence is fixed by its seed, so every run builds the same rows; the shift drops the low
  // 8 bits of each step.
  const auto next_noise = [&noise] { return (noise = noise * 1664525u + 1013904223u) >> 8; };
  const auto pattern = [&](auto colour_of) {
    std::vector<std::uint32_t> colours(WIDTH);
    for (std::int32_t x = 0; x < WIDTH; ++x) colours[x] = colour_of(x);
    return colours;
  };
  add(pattern([](int) { return 0xFFFFFFu; }), 255);
  // Along x this gives 2 pixels of 1, then 127 of 2, 129 of 3, 42 of 4 and a lone 5 at x = 300,
  // which adds up to 301. The row is sent 256 times.
  add(pattern([](int x) { return x < 2 ? 1u : x < 129 ? 2u : x < 258 ? 3u : x < 300 ? 4u : 5u; }), 256);
  // There are 130 pixels of 6 and 2 of 7; from x = 132 each pixel has its own colour up to the
  // row's end.
  add(pattern([](int x) { return x < 130 ? 6u : x < 132 ? 7u : static_cast<std::uint32_t>(x); }), 257);
  // For x = 0 to 7 the colours are 0, 0, 3, 4, 6, 6, 9, 10, so equal pairs alternate with pairs of
  // unlike pixels.
  add(pattern([](int x) { return static_cast<std::uint32_t>(x / 2 * 3 + (x % 4 == 3)); }), 1);
  // For x = 0 to 5 the colours are 0, 0, 9, 1, 1, 9, so each pair of equal pixels is followed by a
  // lone 9.
  add(pattern([](int x) { return x % 3 == 2 ? 9u : static_cast<std::uint32_t>(x / 3); }), 2);
  add(pattern([&](int) { return next_noise() % 3; }), 1);
  // The pattern is built once and pushed three times, so three equal rows of noise follow each
  // other.
  add(pattern([&](int) { return next_noise(); }), 3);
  // A run of 300 zero pixels is followed by one lone pixel at the row's end.
  add(pattern([](int x) { return x == WIDTH - 1 ? 1u : 0u; }), 1);
  add(pattern([](int x) { return x < WIDTH - 129 ? 0u : static_cast<std::uint32_t>(x); }), 1);  // 128 unlike, 1 alone
  add(pattern([](int x) { return static_cast<std::uint32_t>(x) | 0xAB000000u; }), 1);  // the fourth byte set
  // This row has the same colours as the row above with the fourth byte cleared.
  add(pattern([](int x) { return static_cast<std::uint32_t>(x); }), 1);
  // The 11 add calls give 779 rows, so the page is 782 rows high; rows 779 to 781 are never sent
  // and terminate_page must fill them white.
  const auto height = static_cast<std::int32_t>(rows.size()) + 3;  // the last rows left white

  Job_Records records(WIDTH, height);
  start_job_and_page(records);
  // Bands are two rows each over the 779 sent rows, so the last band holds only row 778.
  for (std::int32_t first = 0; first < height - 3; first += 2) {
    const std::int32_t count = std::min(2, height - 3 - first);
    Band band(WIDTH, first, count);
    for (std::int32_t row = 0; row < count; ++row)
      std::copy(rows[first + row].begin(), rows[first + row].end(), band.pixels.begin() + row * WIDTH * 4);
    ASSERT_EQ(send_band(engine, job, band), RASTER_ENGINE_OK);
  }
  ASSERT_EQ(engine.terminate_page(job), RASTER_ENGINE_OK);
  ASSERT_EQ(destroy_job(), RASTER_ENGINE_OK);

  const auto pages = decode_pwg(output());
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].rows.size(), static_cast<std::size_t>(height));
  // libcups encodes the decoded pages again; the engine's stream must match it byte for byte, not
  // just decode to the same pixels.
  EXPECT_EQ(output(), encode_pwg_with_libcups(pages));
}

// ---- Failure injection ----

struct Injected_Failure_Case {
  // The plan is put in QRNMOD12_FAIL. Each comma-separated item names an entry point, which call
  // of it fails (counted from 1) and the code to return; "BandOut:2:-4" fails the second band of
  // the job with -4.
  const char* plan;
  int failing_step;  // index into the call script below, -1 for none
  // This is the code the failing step must return.
  std::int32_t code;
};
void PrintTo(const Injected_Failure_Case& test_case, std::ostream* out) { *out << '"' << test_case.plan << '"'; }

// The calls of one job, in order.
enum Step { INIT_JOB, INIT_PAGE, BAND_1, BAND_2, TERMINATE_PAGE_EX, INIT_PAGE_2, RESET_JOB, INIT_PAGE_3,
            TERMINATE_PAGE, DESTROY_JOB, STEP_COUNT };

class Injected_Failure_Test : public Engine_Test, public ::testing::WithParamInterface<Injected_Failure_Case> {
 protected:
  // This maps a Step to its call. INIT_PAGE_2 comes after a terminate_page_ex and INIT_PAGE_3
  // after a reset_job, so three page openings each count separately toward an InitPage item.
  std::int32_t run_step(int step, Job_Records& records, Band& band_1, Band& band_2) {
    switch (step) {
      case INIT_JOB: return start_job(records);
      case INIT_PAGE: case INIT_PAGE_2: case INIT_PAGE_3: return engine.init_page(job, &records.page);
      case BAND_1: return send_band(engine, job, band_1);
      case BAND_2: return send_band(engine, job, band_2);
      case TERMINATE_PAGE_EX: return engine.terminate_page_ex(job, 0);
      case RESET_JOB: return engine.reset_job(job);
      case TERMINATE_PAGE: return engine.terminate_page(job);
      default: return destroy_job();
    }
  }
};

// Steps run in order until the chosen one, whose code is checked, and the run stops there;
// TearDown destroys any job left open. With failing_step -1 no step matches, so all ten calls must
// return OK.
TEST_P(Injected_Failure_Test, TheChosenCallFailsWithTheChosenCode) {
  const Injected_Failure_Case& failure = GetParam();
  setenv("QRNMOD12_FAIL", failure.plan, 1);
  Job_Records records(6, 4);
  Band band_1(6, 0, 2), band_2(6, 2, 2);
  for (int step = 0; step < STEP_COUNT; ++step) {
    const std::int32_t result = run_step(step, records, band_1, band_2);
    if (step == failure.failing_step) {
      EXPECT_EQ(result, failure.code);
      break;
    }
    ASSERT_EQ(result, RASTER_ENGINE_OK) << "step " << step;
  }
  // A failed init_job must leave the handle null and write nothing.
  if (failure.failing_step == INIT_JOB) {
    EXPECT_EQ(job, nullptr);
    EXPECT_TRUE(output().empty());
  }
}

// In "BandOut:9:-4,InitPage:3:-5" the job makes only two band calls, so just the InitPage item
// takes effect.
INSTANTIATE_TEST_SUITE_P(
    EveryEntryPoint, Injected_Failure_Test,
    ::testing::Values(Injected_Failure_Case{"InitJob:1:-10", INIT_JOB, -10},
                      Injected_Failure_Case{"InitPage:1:-5", INIT_PAGE, -5},
                      Injected_Failure_Case{"InitPage:2:-2", INIT_PAGE_2, -2},
                      Injected_Failure_Case{"BandOut:2:-4", BAND_2, -4},
                      Injected_Failure_Case{"TerminatePageEx:1:-15", TERMINATE_PAGE_EX, -15},
                      Injected_Failure_Case{"ResetJob:1:-3", RESET_JOB, -3},
                      Injected_Failure_Case{"TerminatePage:1:-4", TERMINATE_PAGE, -4},
                      Injected_Failure_Case{"DestroyJob:1:-15", DESTROY_JOB, -15},
                      Injected_Failure_Case{"BandOut:9:-4,InitPage:3:-5", INIT_PAGE_3, -5},
                      // Malformed items are ignored: the job runs through.
                      Injected_Failure_Case{"BandOut:x:-4,Bogus:1:-2,BandOut:1:0,BandOut:0:-4,BandOut", -1, 0}));

// The same plan holds for two jobs in a row. The second job's second band fails again, so the call
// count starts afresh for each job.
TEST_F(Engine_Test, InjectedFailuresAreCountedPerJob) {
  setenv("QRNMOD12_FAIL", "BandOut:2:-4", 1);
  for (int round = 0; round < 2; ++round) {
    Job_Records records(3, 6);
    start_job_and_page(records);
    Band band_1(3, 0, 2), band_2(3, 2, 2);
    EXPECT_EQ(send_band(engine, job, band_1), RASTER_ENGINE_OK) << "job " << round;
    EXPECT_EQ(send_band(engine, job, band_2), -4) << "job " << round;
    // The failed band was not taken: the driver may send it again.
    EXPECT_EQ(send_band(engine, job, band_2), RASTER_ENGINE_OK) << "job " << round;
    // Only rows 0 to 3 of 6 were sent and the page was never ended, so destroying the job is out
    // of order.
    EXPECT_EQ(destroy_job(), RASTER_ENGINE_ERROR_CALL_ORDER);
  }
}

// ---- Handles and the order of calls ----

TEST_F(Engine_Test, UnknownHandlesAreRefusedByEveryEntryPoint) {
  // All six entry points must answer RASTER_ENGINE_ERROR_BAD_HANDLE to each of three handles:
  // null, one already destroyed, and the address of unrelated test memory.
  Job_Records records(4, 4);
  ASSERT_EQ(start_job(records), RASTER_ENGINE_OK);
  // The handle value is kept because destroy_job() sets job to null.
  const RASTER_Engine_Job_Handle destroyed = job;
  ASSERT_EQ(destroy_job(), RASTER_ENGINE_OK);
  Band band(4, 0, 2);
  for (const RASTER_Engine_Job_Handle handle :
       {RASTER_Engine_Job_Handle{nullptr}, destroyed, reinterpret_cast<RASTER_Engine_Job_Handle>(&records)}) {
    EXPECT_EQ(engine.init_page(handle, &records.page), RASTER_ENGINE_ERROR_BAD_HANDLE);
    EXPECT_EQ(send_band(engine, handle, band), RASTER_ENGINE_ERROR_BAD_HANDLE);
    EXPECT_EQ(engine.terminate_page(handle), RASTER_ENGINE_ERROR_BAD_HANDLE);
    EXPECT_EQ(engine.terminate_page_ex(handle, 0), RASTER_ENGINE_ERROR_BAD_HANDLE);
    EXPECT_EQ(engine.reset_job(handle), RASTER_ENGINE_ERROR_BAD_HANDLE);
    EXPECT_EQ(engine.destroy_job(handle), RASTER_ENGINE_ERROR_BAD_HANDLE);
  }
}

// open_page says whether the test opens a page before calls runs. calls returns the code of its
// last call, which must be a call-order refusal.
struct Order_Case {
  const char* name;
  bool open_page;
  std::function<std::int32_t(const Engine_Library&, RASTER_Engine_Job_Handle, Job_Records&)> calls;
};
void PrintTo(const Order_Case& test_case, std::ostream* out) { print_case(test_case, out); }

class Call_Order_Test : public Engine_Test, public ::testing::WithParamInterface<Order_Case> {};

// After the refused call the same job must still produce one whole page of 5 rows. No band is
// sent, so every row is filled white.
TEST_P(Call_Order_Test, CallOutOfOrderIsRefusedAndTheJobGoesOn) {
  Job_Records records(5, 5);
  ASSERT_EQ(start_job(records), RASTER_ENGINE_OK);
  if (GetParam().open_page) {
    ASSERT_EQ(engine.init_page(job, &records.page), RASTER_ENGINE_OK);
  }
  EXPECT_EQ(GetParam().calls(engine, job, records), RASTER_ENGINE_ERROR_CALL_ORDER);

  // The refused call changed nothing: a whole page still goes through.
  if (!GetParam().open_page) {
    ASSERT_EQ(engine.init_page(job, &records.page), RASTER_ENGINE_OK);
  }
  ASSERT_EQ(engine.terminate_page(job), RASTER_ENGINE_OK);
  ASSERT_EQ(destroy_job(), RASTER_ENGINE_OK);
  const auto pages = decode_pwg(output());
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].rows.size(), 5u);
}

// The band is 5 pixels wide to match the Job_Records(5, 5) used by Call_Order_Test.
std::int32_t send(const Engine_Library& engine, RASTER_Engine_Job_Handle job, std::int32_t first_row,
                  std::int32_t rows) {
  Band band(5, first_row, rows);
  return send_band(engine, job, band);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, Call_Order_Test,
    ::testing::Values(
        Order_Case{"BandOutBeforeInitPage", false, [](auto& e, auto j, auto&) { return send(e, j, 0, 2); }},
        Order_Case{"TerminatePageBeforeInitPage", false, [](auto& e, auto j, auto&) { return e.terminate_page(j); }},
        Order_Case{"TerminatePageExBeforeInitPage", false,
                   [](auto& e, auto j, auto&) { return e.terminate_page_ex(j, 0); }},
        Order_Case{"InitPageTwice", true, [](auto& e, auto j, auto& r) { return e.init_page(j, &r.page); }},
        Order_Case{"BandPastThePage", true,
                   [](auto& e, auto j, auto&) {
                     EXPECT_EQ(send(e, j, 0, 2), 0);
                     EXPECT_EQ(send(e, j, 2, 2), 0);
                     // This band covers rows 4 and 5, but the page has only 5 rows, so the band
                     // runs past its end.
                     return send(e, j, 4, 2);
                   }},
        Order_Case{"BandSkippingRows", true, [](auto& e, auto j, auto&) { return send(e, j, 2, 2); }},
        Order_Case{"BandSentTwice", true,
                   [](auto& e, auto j, auto&) {
                     EXPECT_EQ(send(e, j, 0, 2), 0);
                     return send(e, j, 0, 2);
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Nonsense records ----

struct Record_Case {
  const char* name;
  // spoil breaks one field of otherwise sound records before init_job sees them.
  std::function<void(Job_Records&)> spoil;
};
void PrintTo(const Record_Case& test_case, std::ostream* out) { print_case(test_case, out); }

class Job_Record_Test : public Engine_Test, public ::testing::WithParamInterface<Record_Case> {};

// Every case must make init_job return RASTER_ENGINE_ERROR_UNKNOWN, set the handle to null and
// write no output.
TEST_P(Job_Record_Test, InitJobRefusesTheRecordsAndMakesNoJob) {
  Job_Records records(100, 100);
  GetParam().spoil(records);
  job = reinterpret_cast<RASTER_Engine_Job_Handle>(&records);  // must be cleared
  EXPECT_EQ(start_job(records), RASTER_ENGINE_ERROR_UNKNOWN);
  EXPECT_EQ(job, nullptr);
  EXPECT_TRUE(output().empty());
}

// This is a path under the temp directory that the test expects not to exist.
std::string missing_folder() { return (fs::temp_directory_path() / "qrnmod12-no-such-folder").string(); }

INSTANTIATE_TEST_SUITE_P(
    Records, Job_Record_Test,
    ::testing::Values(
        Record_Case{"JobVersion", [](auto& r) { r.job.version = 3; }},
        Record_Case{"NoQuality", [](auto& r) { r.job.quality = nullptr; }},
        Record_Case{"QualityVersion", [](auto& r) { r.quality.version = 0; }},
        Record_Case{"NoColor", [](auto& r) { r.job.color = nullptr; }},
        Record_Case{"ColorVersion", [](auto& r) { r.color.version = 2; }},
        Record_Case{"NoColorModeRecord", [](auto& r) { r.color.color_mode_record = nullptr; }},
        Record_Case{"ZeroResolution", [](auto& r) { r.job.resolution_x = 0; }},
        Record_Case{"AbsurdResolution", [](auto& r) { r.job.resolution_y = 1000000; }},
        Record_Case{"ZeroPaperWidth", [](auto& r) { r.job.paper_width = 0; }},
        Record_Case{"NegativePrintableHeight", [](auto& r) { r.job.printable_height = -5; }},
        Record_Case{"PrintableWiderThanPaper", [](auto& r) { r.job.printable_width = r.job.paper_width + 1; }},
        Record_Case{"AbsurdPaperHeight", [](auto& r) { r.job.paper_height = 0x7FFFFFFF; }},
        Record_Case{"NoOutputCallback", [](auto& r) { r.components.output = nullptr; }},
        Record_Case{"NoPrimaryComponent", [](auto& r) { r.components.primary_component_path = nullptr; }},
        Record_Case{"NoInkList", [](auto& r) { r.components.ink_component_paths = nullptr; }},
        Record_Case{"EmptyInkList", [](auto& r) { r.ink_paths[0] = nullptr; }},
        Record_Case{"ComponentsSwapped",
                    [](auto& r) { std::swap(r.components.primary_component_path, r.components.secondary_component_path); }},
        Record_Case{"MissingComponentFiles", [](auto& r) { r.use_component_folder(missing_folder()); }},
        Record_Case{"ComponentPathIsAFolder", [](auto& r) { r.secondary_path = ENGINE_FOLDER;
                                                            // The path string is kept in the records so that
                                                            // c_str() stays valid after the lambda returns.
                                                            r.components.secondary_component_path = r.secondary_path.c_str(); }},
        Record_Case{"ComponentPathTooLong", [](auto& r) { r.ink_path = ENGINE_FOLDER + std::string(5000, 'a');
                                                          // The path of more than 5000 characters is likewise
                                                          // stored in the records so that the pointer given to
                                                          // the engine stays valid.
                                                          r.ink_paths[0] = r.ink_path.c_str(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Engine_Test, InitJobRefusesMissingRecords) {
  Job_Records records(10, 10);
  // Each of the three pointers is null in turn; none of the calls may set job.
  EXPECT_EQ(engine.init_job(nullptr, &records.job, &records.components), RASTER_ENGINE_ERROR_UNKNOWN);
  EXPECT_EQ(engine.init_job(&job, nullptr, &records.components), RASTER_ENGINE_ERROR_UNKNOWN);
  EXPECT_EQ(engine.init_job(&job, &records.job, nullptr), RASTER_ENGINE_ERROR_UNKNOWN);
  EXPECT_EQ(job, nullptr);
}

TEST_F(Engine_Test, DamagedComponentFilesAreRefused) {
  // The process id in the folder name keeps test runs from sharing or deleting each other's
  // copies.
  const fs::path folder = fs::temp_directory_path() / ("qrnmod12-components-" + std::to_string(getpid()));
  fs::create_directories(folder);
  for (const char* name : {"QRNMOD41.DLL", "QRNMOD02.DLL", "QRNMOD0A.DLL"}) {
    fs::copy_file(ENGINE_FOLDER + name, folder / name, fs::copy_options::overwrite_existing);
  }
  Job_Records records(10, 10);
  records.use_component_folder(folder.string());
  // A first job on the untouched copies must succeed, so each refusal in the loop below comes from
  // the damage alone.
  ASSERT_EQ(start_job(records), RASTER_ENGINE_OK) << "the copies are sound";
  ASSERT_EQ(destroy_job(), RASTER_ENGINE_OK);

  const std::vector<std::pair<const char*, std::string>> damages = {
      {"QRNMOD41.DLL", ""},                                    // empty
      {"QRNMOD02.DLL", "QRNMOD12 component QRNMOD02"},         // cut short
      {"QRNMOD0A.DLL", "QRNMOD12 component QRNMOD41\nfree\n"},  // another component
      {"QRNMOD41.DLL", std::string("\x7f" "ELF\x02\x01\x01", 7)},
  };
  // Each damage replaces one file and is undone by renaming the saved copy back. Every start_job
  // therefore sees exactly one damaged file.
  for (const auto& [name, content] : damages) {
    const fs::path file = folder / name;
    const fs::path saved = folder / "saved";
    fs::copy_file(file, saved, fs::copy_options::overwrite_existing);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    EXPECT_EQ(start_job(records), RASTER_ENGINE_ERROR_UNKNOWN) << name;
    EXPECT_EQ(job, nullptr);
    fs::rename(saved, file);
  }
  fs::remove_all(folder);
}

TEST_F(Engine_Test, InitPageRefusesANonsensePageRecord) {
  Job_Records records(10, 10);
  ASSERT_EQ(start_job(records), RASTER_ENGINE_OK);
  // The null and version-4 page records are refused. The page is not opened, so a sound record is
  // accepted straight after.
  EXPECT_EQ(engine.init_page(job, nullptr), RASTER_ENGINE_ERROR_UNKNOWN);
  records.page.version = 4;
  EXPECT_EQ(engine.init_page(job, &records.page), RASTER_ENGINE_ERROR_UNKNOWN);
  records.page.version = 1;
  EXPECT_EQ(engine.init_page(job, &records.page), RASTER_ENGINE_OK);
}

struct Band_Case {
  const char* name;
  std::function<void(Band&)> spoil;
};
void PrintTo(const Band_Case& test_case, std::ostream* out) { print_case(test_case, out); }

class Band_Record_Test : public Engine_Test, public ::testing::WithParamInterface<Band_Case> {};

// Rows 0 and 1 are taken, then a spoiled band for rows 2 and 3 is refused. A sound band for the
// same rows must then be accepted, so the refused band used up nothing.
TEST_P(Band_Record_Test, BandOutRefusesTheBandAndTheJobGoesOn) {
  constexpr std::int32_t WIDTH = 6;
  Job_Records records(WIDTH, 4);
  start_job_and_page(records);
  Band first(WIDTH, 0, 2);
  ASSERT_EQ(send_band(engine, job, first), RASTER_ENGINE_OK);
  Band band(WIDTH, 2, 2);
  GetParam().spoil(band);
  EXPECT_EQ(send_band(engine, job, band), RASTER_ENGINE_ERROR_UNKNOWN);

  Band sound(WIDTH, 2, 2);
  ASSERT_EQ(send_band(engine, job, sound), RASTER_ENGINE_OK);
  ASSERT_EQ(engine.terminate_page(job), RASTER_ENGINE_OK);
  ASSERT_EQ(destroy_job(), RASTER_ENGINE_OK);
  const auto pages = decode_pwg(output());
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].rows.size(), 4u);
  // Row 3 holds the sound band's pixels, not white fill.
  EXPECT_EQ(pages[0].rows[3], Band::expected_row(WIDTH, 3));
}

// The first band fixes the page at 6 pixels, so a band 5 wide is refused. 6 * 4 - 1 = 23 bytes per
// row is one byte short of 6 pixels at 4 bytes each.
INSTANTIATE_TEST_SUITE_P(
    Bands, Band_Record_Test,
    ::testing::Values(
        Band_Case{"BandNotAtLeftEdge", [](Band& b) { b.rect.left = 1; }},
        Band_Case{"BandNotAtTop", [](Band& b) { b.rect.top = 1; }},
        Band_Case{"NoRows", [](Band& b) { b.rect.bottom = 0; }},
        Band_Case{"WidthChanges", [](Band& b) { b.rect.right = b.page_position.right = 5; }},
        Band_Case{"WiderThanThePaper", [](Band& b) { b.rect.right = b.page_position.right = 1000; }},
        Band_Case{"PositionWidthDiffers", [](Band& b) { b.page_position.right = 4; }},
        Band_Case{"PositionRowsDiffer", [](Band& b) { b.page_position.bottom = 3; }},
        Band_Case{"PositionNotAtLeftEdge", [](Band& b) { b.page_position.left = 2; b.page_position.right += 2; }},
        Band_Case{"RowsShorterThanTheBand", [](Band& b) { b.buffer.bytes_per_row = 6 * 4 - 1; }},
        Band_Case{"NoPixels", [](Band& b) { b.buffer.pixels = nullptr; }},
        Band_Case{"NegativeStride", [](Band& b) { b.buffer.bytes_per_row = -24; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Engine_Test, BandOutRefusesMissingRecords) {
  Job_Records records(6, 4);
  start_job_and_page(records);
  Band band(6, 0, 2);
  // Each of the four record pointers is null in turn and each call returns -10. The whole band is
  // then still accepted at row 0.
  EXPECT_EQ(engine.band_out(job, nullptr, &band.buffer, 0, &band.page_position, &band.status), -10);
  EXPECT_EQ(engine.band_out(job, &band.rect, nullptr, 0, &band.page_position, &band.status), -10);
  EXPECT_EQ(engine.band_out(job, &band.rect, &band.buffer, 0, nullptr, &band.status), -10);
  EXPECT_EQ(engine.band_out(job, &band.rect, &band.buffer, 0, &band.page_position, nullptr), -10);
  EXPECT_EQ(send_band(engine, job, band), RASTER_ENGINE_OK);
}

// ---- Output refused by the driver ----

TEST_F(Engine_Test, RefusedOutputIsASpoolerError) {
  Job_Records records(6, 4);
  // While the sink refuses output, even init_job fails with the spooler code and makes no job.
  Output_Sink::get().refuse = true;
  EXPECT_EQ(start_job(records), RASTER_ENGINE_ERROR_SPOOLER);
  EXPECT_EQ(job, nullptr);

  Output_Sink::get().refuse = false;
  start_job_and_page(records);
  Output_Sink::get().refuse = true;
  Band band(6, 0, 2);
  EXPECT_EQ(send_band(engine, job, band), RASTER_ENGINE_ERROR_SPOOLER);
  // Rows 0 and 1 are sent again and the spooler code is still returned; terminate_page reports the
  // same. destroy_job still succeeds and frees the job.
  Band next(6, 0, 2);
  EXPECT_EQ(send_band(engine, job, next), RASTER_ENGINE_ERROR_SPOOLER);
  EXPECT_EQ(engine.terminate_page(job), RASTER_ENGINE_ERROR_SPOOLER);
  EXPECT_EQ(destroy_job(), RASTER_ENGINE_OK);
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

// With QRNMOD12_RECORDS set, the records of every accepted job and page are written out;
// a refused job leaves no line.
TEST_F(Engine_Test, RecordLogTellsWhatTheJobAndPageWereGiven) {
  const fs::path log = fs::temp_directory_path() / ("engine-records-" + std::to_string(::getpid()) + ".txt");
  fs::remove(log);
  // A refused job version must add no line to the log.
  setenv("QRNMOD12_RECORDS", log.c_str(), 1);
  Job_Records refused(8, 4);
  refused.job.version = 3;
  EXPECT_NE(start_job(refused), RASTER_ENGINE_OK);

  Job_Records records(8, 4);
  records.job.media_type = 312;
  records.job.print_direction = 5;
  records.quality.ink_density = 716;
  records.quality.paper_suction = 50;
  records.quality.cut_method = 2;
  // The log line for this record lists every field after the first, in order.
  records.mode_record = {0, 41393, 7, 6, 6, 360, 360, 720, 720, 1, 2, 2, 1024, 13, 100, 0};
  records.page.color_correction = 2;
  records.page.gamma = 220;
  start_job_and_page(records);
  // SetUp clears only QRNMOD12_FAIL, so the log variable is removed here before later tests run.
  unsetenv("QRNMOD12_RECORDS");

  std::ifstream in(log);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  fs::remove(log);
  // init_job writes four lines (job, quality, color, components) and init_page writes one.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_NE(lines[0].find("job media_type=312 "), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find(" print_direction=5 "), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("quality ink_density=716 "), std::string::npos) << lines[1];
  EXPECT_NE(lines[1].find(" paper_suction=50 cut_method=2"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2], "color mode_record=41393,7,6,6,360,360,720,720,1,2,2,1024,13,100,0");
  EXPECT_EQ(lines[3], "components ink=QRNMOD0A.DLL");
  EXPECT_EQ(lines[4], "page color_correction=2 gamma=220");
}

}  // namespace
}  // namespace engine_test
