#include "platform/engine/engine_job.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace qrnmod {

namespace {

constexpr std::uint8_t WHITE = 0xFF;
constexpr std::size_t BAND_BYTES_PER_PIXEL = 4;
constexpr std::size_t PWG_BYTES_PER_PIXEL = 3;

std::int64_t width_of(const RASTER_Engine_Rect& rect) { return std::int64_t{rect.right} - rect.left; }
std::int64_t height_of(const RASTER_Engine_Rect& rect) { return std::int64_t{rect.bottom} - rect.top; }

// Bytes written past the end of a page row by the packing below, which stores whole words.
constexpr std::size_t ROW_SLACK = 8;

// Band pixels are R, G, B, 0; the page rows are R, G, B. Two pixels at a time through a
// 64-bit word on little-endian machines: the row needs ROW_SLACK bytes behind it.
void copy_band_row(const std::uint8_t* band_row, std::size_t width, std::uint8_t* rgb_row) {
  std::size_t x = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; x + 2 <= width; x += 2) {
      std::uint64_t two;
      std::memcpy(&two, band_row + x * BAND_BYTES_PER_PIXEL, sizeof two);
      const std::uint64_t packed = (two & 0xFFFFFFu) | (two >> 8 & 0xFFFFFF000000u);
      std::memcpy(rgb_row + x * PWG_BYTES_PER_PIXEL, &packed, sizeof packed);
    }
  }
  for (; x < width; ++x) {
    rgb_row[x * PWG_BYTES_PER_PIXEL + 0] = band_row[x * BAND_BYTES_PER_PIXEL + 0];
    rgb_row[x * PWG_BYTES_PER_PIXEL + 1] = band_row[x * BAND_BYTES_PER_PIXEL + 1];
    rgb_row[x * PWG_BYTES_PER_PIXEL + 2] = band_row[x * BAND_BYTES_PER_PIXEL + 2];
  }
}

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
  rgb_row_.assign(static_cast<std::size_t>(width) * PWG_BYTES_PER_PIXEL + ROW_SLACK, WHITE);
  last_band_row_.clear();
  const Pwg_Page_Format format{static_cast<std::uint32_t>(width),
                               static_cast<std::uint32_t>(settings_.printable_height),
                               static_cast<std::uint32_t>(settings_.resolution_x),
                               static_cast<std::uint32_t>(settings_.resolution_y)};
  return stream_.begin_page(format);
}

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

std::int32_t Engine_Job::write_band(const Engine_Band& band) {
  if (!page_open_) return RASTER_ENGINE_ERROR_CALL_ORDER;
  if (const std::int32_t result = check_band(band); result != RASTER_ENGINE_OK) return result;
  if (stream_.failed()) return RASTER_ENGINE_ERROR_SPOOLER;
  if (!page_begun_ && !begin_pwg_page(band.band.right)) return RASTER_ENGINE_ERROR_SPOOLER;

  const auto width = static_cast<std::size_t>(page_width_);
  const auto stride = static_cast<std::size_t>(band.pixels.bytes_per_row);
  const std::int32_t rows = band.band.bottom;
  // A row like the one before it (most rows of a drawing) is not packed again: the page row
  // still holds it.
  const std::size_t band_row_bytes = width * BAND_BYTES_PER_PIXEL;
  const std::uint8_t* previous = last_band_row_.empty() ? nullptr : last_band_row_.data();
  for (std::int32_t row = 0; row < rows; ++row) {
    const std::uint8_t* band_row = band.pixels.pixels + static_cast<std::size_t>(row) * stride;
    if (previous == nullptr || std::memcmp(band_row, previous, band_row_bytes) != 0)
      copy_band_row(band_row, width, rgb_row_.data());
    if (!stream_.write_row(rgb_row_.data())) {
      last_band_row_.clear();
      return RASTER_ENGINE_ERROR_SPOOLER;
    }
    ++rows_written_;
    previous = band_row;
  }
  // The driver reuses its band buffer: the band's last row is kept for the next band.
  last_band_row_.assign(previous, previous + band_row_bytes);
  return RASTER_ENGINE_OK;
}

std::int32_t Engine_Job::end_page() {
  if (!page_open_) return RASTER_ENGINE_ERROR_CALL_ORDER;
  page_open_ = false;
  if (stream_.failed()) return RASTER_ENGINE_ERROR_SPOOLER;
  // A page that got no band is as wide as the printable area.
  if (!page_begun_ && !begin_pwg_page(settings_.printable_width)) return RASTER_ENGINE_ERROR_SPOOLER;
  std::fill(rgb_row_.begin(), rgb_row_.end(), WHITE);
  last_band_row_.clear();
  for (; rows_written_ < settings_.printable_height; ++rows_written_) {
    if (!stream_.write_row(rgb_row_.data())) return RASTER_ENGINE_ERROR_SPOOLER;
  }
  return RASTER_ENGINE_OK;
}

}  // namespace qrnmod
