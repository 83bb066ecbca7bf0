#include "platform/engine/pwg_raster_stream.h"

#include <cups/raster.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

namespace qrnmod {

namespace {

constexpr int HUNDREDTHS_OF_MM_PER_INCH = 2540;
constexpr unsigned POINTS_PER_INCH = 72;

int length_in_hundredths_of_mm(std::uint32_t dots, std::uint32_t resolution) {
  return static_cast<int>(static_cast<std::uint64_t>(dots) * HUNDREDTHS_OF_MM_PER_INCH / resolution);
}

unsigned length_in_points(std::uint32_t dots, std::uint32_t resolution) {
  return static_cast<unsigned>(static_cast<std::uint64_t>(dots) * POINTS_PER_INCH / resolution);
}

constexpr std::size_t BAND_BYTES_PER_PIXEL = 4;
constexpr std::size_t PWG_BYTES_PER_PIXEL = 3;
constexpr std::uint32_t MAX_GROUP_ROWS = 256;
constexpr std::size_t MAX_RUN = 128;

// Of a pixel's four bytes in memory, the three colours.
constexpr std::uint32_t COLOUR_MASK = std::endian::native == std::endian::little ? 0x00FFFFFFu : 0xFFFFFF00u;
constexpr std::uint64_t TWO_COLOURS_MASK = std::uint64_t{COLOUR_MASK} << 32 | COLOUR_MASK;

// The colour of pixel i of a band row, as a value to compare; the fourth byte does not count.
inline std::uint32_t colour_at(const std::uint8_t* row, std::size_t i) {
  std::uint32_t pixel;
  std::memcpy(&pixel, row + i * BAND_BYTES_PER_PIXEL, sizeof pixel);
  return pixel & COLOUR_MASK;
}

inline std::uint8_t* put_colour(std::uint8_t* out, const std::uint8_t* row, std::size_t i) {
  out[0] = row[i * 4];
  out[1] = row[i * 4 + 1];
  out[2] = row[i * 4 + 2];
  return out + PWG_BYTES_PER_PIXEL;
}

// Compresses a band row of `width` pixels behind `out`; answers the end of what it wrote
// (at most width x 4 bytes: a pixel on its own, the costliest, takes 4).
std::uint8_t* compress_row(const std::uint8_t* row, std::size_t width, std::uint8_t* out) {
  const std::size_t last = width - 1;
  std::size_t i = 0;
  while (i < width) {
    if (i == last) {
      *out++ = 0;
      out = put_colour(out, row, i);
      ++i;
    } else if (colour_at(row, i) == colour_at(row, i + 1)) {
      const std::uint32_t colour = colour_at(row, i);
      const std::size_t limit = std::min(MAX_RUN, width - i);
      std::size_t count = 2;
      // Long runs (the paper between the lines of a drawing) two pixels at a time.
      const std::uint64_t two = std::uint64_t{colour} << 32 | colour;
      while (count + 2 <= limit) {
        std::uint64_t pair;
        std::memcpy(&pair, row + (i + count) * BAND_BYTES_PER_PIXEL, sizeof pair);
        if (((pair ^ two) & TWO_COLOURS_MASK) != 0) break;
        count += 2;
      }
      while (count < limit && colour_at(row, i + count) == colour) ++count;
      *out++ = static_cast<std::uint8_t>(count - 1);
      out = put_colour(out, row, i);
      i += count;
    } else {
      // Pixels each unlike the next; the last pixel of the row joins when reached.
      std::size_t count = 1;
      while (count < MAX_RUN && i + count < last && colour_at(row, i + count) != colour_at(row, i + count + 1)) ++count;
      if (i + count >= last && count < MAX_RUN) ++count;
      *out++ = static_cast<std::uint8_t>(257 - count);
      for (std::size_t k = 0; k < count; ++k) out = put_colour(out, row, i + k);
      i += count;
    }
  }
  return out;
}

}  // namespace

Pwg_Raster_Stream::Pwg_Raster_Stream(RASTER_Engine_Output_Callback output, void* context)
    : output_(output), context_(context) {}

Pwg_Raster_Stream::~Pwg_Raster_Stream() {
  // Closing writes nothing, so no output reaches a driver that may already be gone.
  if (raster_ != nullptr) cupsRasterClose(raster_);
}

ssize_t Pwg_Raster_Stream::forward_to_output(void* stream, unsigned char* data, std::size_t length) {
  auto* self = static_cast<Pwg_Raster_Stream*>(stream);
  std::size_t sent = 0;
  while (sent < length) {
    const auto piece = static_cast<std::int32_t>(std::min<std::size_t>(length - sent, INT32_MAX));
    if (self->output_(self->context_, data + sent, piece) <= 0) {
      self->failed_ = true;
      return -1;
    }
    sent += static_cast<std::size_t>(piece);
  }
  return static_cast<ssize_t>(length);
}

bool Pwg_Raster_Stream::open() {
  if (failed_ || raster_ != nullptr) return false;
  raster_ = cupsRasterOpenIO(&Pwg_Raster_Stream::forward_to_output, this, CUPS_RASTER_WRITE_PWG);
  if (raster_ == nullptr) failed_ = true;
  return !failed_;
}

bool Pwg_Raster_Stream::begin_page(const Pwg_Page_Format& format) {
  if (failed_ || raster_ == nullptr) return false;
  char media_name[64];
  std::snprintf(media_name, sizeof media_name, "custom_engine-page_%ux%udots", format.width, format.height);
  pwg_media_t media{};
  media.pwg = media_name;
  media.width = length_in_hundredths_of_mm(format.width, format.resolution_x);
  media.length = length_in_hundredths_of_mm(format.height, format.resolution_y);

  cups_page_header2_t header;
  if (!cupsRasterInitPWGHeader(&header, &media, "srgb_8", static_cast<int>(format.resolution_x),
                               static_cast<int>(format.resolution_y), "one-sided", nullptr)) {
    failed_ = true;
    return false;
  }
  // The page is exactly as many dots as the job asks for, whatever the rounding above.
  header.cupsWidth = format.width;
  header.cupsHeight = format.height;
  header.cupsBytesPerLine = format.width * 3;
  header.PageSize[0] = length_in_points(format.width, format.resolution_x);
  header.PageSize[1] = length_in_points(format.height, format.resolution_y);
  header.cupsPageSize[0] = static_cast<float>(header.PageSize[0]);
  header.cupsPageSize[1] = static_cast<float>(header.PageSize[1]);
  header.ImagingBoundingBox[2] = header.PageSize[0];
  header.ImagingBoundingBox[3] = header.PageSize[1];

  // A page cut short leaves its last rows unsent; they go out before the next header.
  if (!send_group()) return false;
  if (!cupsRasterWriteHeader2(raster_, &header)) failed_ = true;
  width_ = format.width;
  rows_left_ = format.height;
  try {
    group_row_.assign(std::size_t{width_} * BAND_BYTES_PER_PIXEL, 0);
    encoded_.assign(1 + std::size_t{width_} * BAND_BYTES_PER_PIXEL, 0);
  } catch (const std::bad_alloc&) {
    failed_ = true;
  }
  return !failed_;
}

bool Pwg_Raster_Stream::send(const std::uint8_t* data, std::size_t length) {
  if (forward_to_output(this, const_cast<unsigned char*>(data), length) < 0) failed_ = true;
  return !failed_;
}

bool Pwg_Raster_Stream::send_group() {
  if (group_rows_ == 0) return !failed_;
  encoded_[0] = static_cast<std::uint8_t>(group_rows_ - 1);
  const std::uint8_t* end = compress_row(group_row_.data(), width_, encoded_.data() + 1);
  group_rows_ = 0;
  return send(encoded_.data(), static_cast<std::size_t>(end - encoded_.data()));
}

// Equal bytes settle it at once (the common case, and the library's compare is the fastest);
// otherwise the colours are compared two pixels at a time, stopping at the first that
// differs, for the fourth bytes do not count.
bool Pwg_Raster_Stream::same_as_group_row(const std::uint8_t* band_row) const {
  constexpr std::size_t BLOCK_PAIRS = 8;
  const std::uint8_t* group_row = group_row_.data();
  if (std::memcmp(band_row, group_row, std::size_t{width_} * BAND_BYTES_PER_PIXEL) == 0) return true;
  const std::size_t pairs = width_ / 2;
  std::size_t pair = 0;
  for (; pair + BLOCK_PAIRS <= pairs; pair += BLOCK_PAIRS) {
    std::uint64_t a[BLOCK_PAIRS], b[BLOCK_PAIRS];
    std::memcpy(a, band_row + pair * 8, sizeof a);
    std::memcpy(b, group_row + pair * 8, sizeof b);
    std::uint64_t differ = 0;
    for (std::size_t k = 0; k < BLOCK_PAIRS; ++k) differ |= (a[k] ^ b[k]) & TWO_COLOURS_MASK;
    if (differ != 0) return false;
  }
  for (std::size_t i = pair * 2; i < width_; ++i) {
    if (colour_at(band_row, i) != colour_at(group_row, i)) return false;
  }
  return true;
}

bool Pwg_Raster_Stream::write_row(const std::uint8_t* band_row) {
  if (failed_ || raster_ == nullptr || rows_left_ == 0) return false;
  if (group_rows_ > 0 && same_as_group_row(band_row)) {
    ++group_rows_;
  } else {
    if (!send_group()) return false;
    std::memcpy(group_row_.data(), band_row, std::size_t{width_} * BAND_BYTES_PER_PIXEL);
    group_rows_ = 1;
  }
  --rows_left_;
  if (group_rows_ == MAX_GROUP_ROWS || rows_left_ == 0) return send_group();
  return true;
}

}  // namespace qrnmod
