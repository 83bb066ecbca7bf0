// A PWG Raster stream (sRGB, 8 bits per colour) whose bytes go straight to the driver's
// output callback as they are produced. libcups writes the stream's sync word and the page
// headers; the rows are compressed here, straight from the band's 4-byte pixels, in the
// stream's run-length form exactly as libcups writes it: a group of up to 256 equal rows
// goes out as one repeat byte and the row, when the next row differs, when the group is
// full or with the page's last row; a row is runs of up to 128 equal pixels (a byte n - 1,
// then the pixel) and runs of up to 128 pixels each unlike the next (a byte 257 - n, then the
// pixels), a run of equal pixels starting wherever two neighbours are equal and a last
// pixel on its own being a run of one.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <vector>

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
  // One row of the page's width in pixels R, G, B, 0 (the fourth byte is not read).
  bool write_row(const std::uint8_t* band_row);

  bool failed() const { return failed_; }

 private:
  static ssize_t forward_to_output(void* stream, unsigned char* data, std::size_t length);
  bool send(const std::uint8_t* data, std::size_t length);
  // Sends the waiting group of equal rows, if any.
  bool send_group();
  bool same_as_group_row(const std::uint8_t* band_row) const;

  RASTER_Engine_Output_Callback output_;
  void* context_;
  _cups_raster_s* raster_ = nullptr;
  std::uint32_t width_ = 0;
  std::uint32_t rows_left_ = 0;        // rows of the page not written yet
  std::uint32_t group_rows_ = 0;       // equal rows waiting; 0: none
  std::vector<std::uint8_t> group_row_;  // their band row, as it came
  std::vector<std::uint8_t> encoded_;    // the repeat byte and the compressed row
  bool failed_ = false;
};

}  // namespace qrnmod
