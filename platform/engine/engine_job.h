// One job of the engine: a PWG Raster stream with one page at a time, written band by band
// as the driver sends the rows.
#pragma once

#include <cstdint>
#include <vector>

#include "output/engine_interface.h"
#include "platform/engine/engine_failure_plan.h"
#include "platform/engine/engine_job_settings.h"
#include "platform/engine/pwg_raster_stream.h"

namespace qrnmod {

struct Engine_Band {
  const RASTER_Engine_Rect& band;
  const RASTER_Engine_Band_Buffer& pixels;
  const RASTER_Engine_Rect& page_position;
};

class Engine_Job {
 public:
  // The output callback receives `context` with every piece of data.
  Engine_Job(const Engine_Job_Settings& settings, const Engine_Failure_Plan& failures, void* context);

  Engine_Failure_Plan& failures() { return failures_; }
  bool page_open() const { return page_open_; }

  // Each answers a result code of the entry points.
  std::int32_t open();
  std::int32_t start_page();
  // Whether the band fits the open page: 0, -10 for a band that makes no sense, -2 for one
  // out of order.
  std::int32_t check_band(const Engine_Band& band) const;
  std::int32_t write_band(const Engine_Band& band);
  // Completes the page with white rows below the last band.
  std::int32_t end_page();

 private:
  bool begin_pwg_page(std::int32_t width);
  std::int32_t stream_result() const;

  Engine_Job_Settings settings_;
  Engine_Failure_Plan failures_;
  Pwg_Raster_Stream stream_;
  std::vector<std::uint8_t> white_row_;  // a band row of white, for the rows never sent
  bool page_open_ = false;
  bool page_begun_ = false;  // the page header is out; its width is fixed
  std::int32_t page_width_ = 0;
  std::int32_t rows_written_ = 0;
};

}  // namespace qrnmod
