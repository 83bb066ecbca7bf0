/*
 * Holds one engine job: its settings, its copy of the failure plan and its output stream. A page
 * runs `start_page`, then any number of `write_band` calls, then `end_page`. The output page is
 * begun lazily: on the first band, with that band's width, or at the end with the printable width
 * when no band came. Bands must arrive top-down and contiguous, and `end_page` pads the remaining
 * rows with white up to the printable height. Any stream failure turns later calls into
 * RASTER_ENGINE_ERROR_SPOOLER.
 */
#include "platform/engine/engine_job.h"

#include <algorithm>

namespace qrnmod {

namespace {

// Every byte of a white pixel, across all four bytes, is set to 0xFF.
constexpr std::uint8_t WHITE = 0xFF;
constexpr std::size_t BAND_BYTES_PER_PIXEL = 4;

// Widening to 64 bits keeps right − left from overflowing for extreme 32-bit coordinates.
std::int64_t width_of(const RASTER_Engine_Rect& rect) { return std::int64_t{rect.right} - rect.left; }
std::int64_t height_of(const RASTER_Engine_Rect& rect) { return std::int64_t{rect.bottom} - rect.top; }

}  // namespace

Engine_Job::Engine_Job(const Engine_Job_Settings& settings, const Engine_Failure_Plan& failures, void* context)
    : settings_(settings), failures_(failures), stream_(settings.output, context) {}

std::int32_t Engine_Job::stream_result() const {
  return stream_.failed() ? RASTER_ENGINE_ERROR_SPOOLER : RASTER_ENGINE_OK;
}

std::int32_t Engine_Job::open() {
  stream_.open();
  return stream_result();
}

// Resets the per-page state so a new page starts with no rows and no width fixed.
std::int32_t Engine_Job::start_page() {
  if (page_open_) return RASTER_ENGINE_ERROR_CALL_ORDER;
  if (stream_.failed()) return RASTER_ENGINE_ERROR_SPOOLER;
  page_open_ = true;
  page_begun_ = false;
  page_width_ = 0;
  rows_written_ = 0;
  return RASTER_ENGINE_OK;
}

// The page is as wide as the rows the driver sends; the job's paper width bounds it.
bool Engine_Job::begin_pwg_page(std::int32_t width) {
  page_width_ = width;
  page_begun_ = true;
  white_row_.assign(static_cast<std::size_t>(width) * BAND_BYTES_PER_PIXEL, WHITE);
  const Pwg_Page_Format format{static_cast<std::uint32_t>(width),
                               static_cast<std::uint32_t>(settings_.printable_height),
                               static_cast<std::uint32_t>(settings_.resolution_x),
                               static_cast<std::uint32_t>(settings_.resolution_y)};
  return stream_.begin_page(format);
}

// Malformed bands give RASTER_ENGINE_ERROR_UNKNOWN, while a well-formed band in the wrong place
// gives CALL_ORDER. Once the page is begun, every band must match the first band's width.
std::int32_t Engine_Job::check_band(const Engine_Band& band) const {
  const std::int64_t width = width_of(band.band);
  const std::int64_t rows = height_of(band.band);
  const bool band_makes_sense = band.band.left == 0 && band.band.top == 0 && width >= 1 &&
                                width <= settings_.paper_width && rows >= 1 &&
                                (!page_begun_ || width == page_width_) && band.page_position.left == 0 &&
                                width_of(band.page_position) == width && height_of(band.page_position) == rows &&
                                band.pixels.pixels != nullptr &&
                                band.pixels.bytes_per_row >= width * std::int64_t{BAND_BYTES_PER_PIXEL};
  if (!band_makes_sense) return RASTER_ENGINE_ERROR_UNKNOWN;
  // Bands come from the top down, each one right below the last, and stay on the page.
  if (band.page_position.top != rows_written_ || band.page_position.bottom > settings_.printable_height) {
    return RASTER_ENGINE_ERROR_CALL_ORDER;
  }
  return RASTER_ENGINE_OK;
}

// Repeats the page and band checks, so the job holds its own rules whoever calls it.
std::int32_t Engine_Job::write_band(const Engine_Band& band) {
  if (!page_open_) return RASTER_ENGINE_ERROR_CALL_ORDER;
  if (const std::int32_t result = check_band(band); result != RASTER_ENGINE_OK) return result;
  if (stream_.failed()) return RASTER_ENGINE_ERROR_SPOOLER;
  // Because left is checked to be 0, the band's right edge is its width.
  if (!page_begun_ && !begin_pwg_page(band.band.right)) return RASTER_ENGINE_ERROR_SPOOLER;

  // The stride may exceed width × 4; only the first width × 4 bytes of each row are part of the
  // band.
  const auto stride = static_cast<std::size_t>(band.pixels.bytes_per_row);
  // Top is checked to be 0, so bottom is the row count.
  const std::int32_t rows = band.band.bottom;
  for (std::int32_t row = 0; row < rows; ++row) {
    if (!stream_.write_row(band.pixels.pixels + static_cast<std::size_t>(row) * stride)) {
      return RASTER_ENGINE_ERROR_SPOOLER;
    }
    // Counted row by row, so after a write failure `rows_written_` still matches the rows actually
    // sent.
    ++rows_written_;
  }
  return RASTER_ENGINE_OK;
}

std::int32_t Engine_Job::end_page() {
  if (!page_open_) return RASTER_ENGINE_ERROR_CALL_ORDER;
  // The page is marked closed before any failure return, so a failed end still lets a new page
  // start.
  page_open_ = false;
  if (stream_.failed()) return RASTER_ENGINE_ERROR_SPOOLER;
  // A page that got no band is as wide as the printable area.
  if (!page_begun_ && !begin_pwg_page(settings_.printable_width)) return RASTER_ENGINE_ERROR_SPOOLER;
  // Pads with white rows up to the printable height; a page that already reached it gets none.
  for (; rows_written_ < settings_.printable_height; ++rows_written_) {
    if (!stream_.write_row(white_row_.data())) return RASTER_ENGINE_ERROR_SPOOLER;
  }
  return RASTER_ENGINE_OK;
}

}  // namespace qrnmod
