#include "platform/engine/pwg_raster_stream.h"

#include <cups/raster.h>

#include <algorithm>
#include <climits>
#include <cstdio>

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

  if (!cupsRasterWriteHeader2(raster_, &header)) failed_ = true;
  bytes_per_row_ = header.cupsBytesPerLine;
  return !failed_;
}

bool Pwg_Raster_Stream::write_row(const std::uint8_t* rgb_row) {
  if (failed_ || raster_ == nullptr) return false;
  // libcups takes a non-const buffer but only reads it when writing.
  auto* row = const_cast<unsigned char*>(rgb_row);
  if (cupsRasterWritePixels(raster_, row, bytes_per_row_) != bytes_per_row_) failed_ = true;
  return !failed_;
}

}  // namespace qrnmod
