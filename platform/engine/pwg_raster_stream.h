// A PWG Raster stream (sRGB, 8 bits per colour) whose bytes go straight to the driver's
// output callback as libcups produces them.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "output/engine_interface.h"

struct _cups_raster_s;

namespace qrnmod {

struct Pwg_Page_Format {
  std::uint32_t width = 0;   // dots
  std::uint32_t height = 0;  // rows
  std::uint32_t resolution_x = 0;
  std::uint32_t resolution_y = 0;
};

class Pwg_Raster_Stream {
 public:
  Pwg_Raster_Stream(RASTER_Engine_Output_Callback output, void* context);
  ~Pwg_Raster_Stream();
  Pwg_Raster_Stream(const Pwg_Raster_Stream&) = delete;
  Pwg_Raster_Stream& operator=(const Pwg_Raster_Stream&) = delete;

  // Each answers false once the output callback has refused data or libcups failed;
  // the stream is unusable from then on.
  bool open();
  bool begin_page(const Pwg_Page_Format& format);
  // One row of width x 3 bytes R, G, B.
  bool write_row(const std::uint8_t* rgb_row);

  bool failed() const { return failed_; }

 private:
  static ssize_t forward_to_output(void* stream, unsigned char* data, std::size_t length);

  RASTER_Engine_Output_Callback output_;
  void* context_;
  _cups_raster_s* raster_ = nullptr;
  std::uint32_t bytes_per_row_ = 0;
  bool failed_ = false;
};

}  // namespace qrnmod
