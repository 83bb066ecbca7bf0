/*
 * Supports the engine tests. The library is loaded once and its seven entry points are looked up,
 * and everything sent through the output callback goes into one process-wide sink. Job records and
 * bands are filled as the driver fills them, and the collected bytes are decoded back into pages
 * with libcups. Pixel colours come from formulas of column and page row, so any decoded row can be
 * compared with expected_row. encode_pwg_with_libcups rewrites decoded pages with libcups, which
 * gives a reference stream to compare with the engine's bytes.
 */
#include "platform/engine/tests/engine_test_support.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace engine_test {

namespace {

template <typename Function>
void find_entry(void* library, const char* name, Function& function) {
  // A missing symbol fails the test but leaves its pointer null.
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function == nullptr) ADD_FAILURE() << "the engine does not export " << name;
}

struct Byte_Reader {
  const std::string& bytes;
  std::size_t position = 0;
};

ssize_t read_bytes(void* context, unsigned char* buffer, std::size_t length) {
  auto& reader = *static_cast<Byte_Reader*>(context);
  // Never reads past the end of the bytes; once all of them are taken it returns 0.
  const std::size_t count = std::min(length, reader.bytes.size() - reader.position);
  std::memcpy(buffer, reader.bytes.data() + reader.position, count);
  reader.position += count;
  return static_cast<ssize_t>(count);
}

// Each channel has its own formula, so swapped channels or shifted rows or columns show up; x = 2,
// row = 1 gives red 17, green 13, blue 20.
std::uint8_t pixel_red(std::int32_t x, std::int32_t row) { return static_cast<std::uint8_t>(x * 7 + row * 3); }
std::uint8_t pixel_green(std::int32_t x, std::int32_t row) { return static_cast<std::uint8_t>(row * 11 + x); }
std::uint8_t pixel_blue(std::int32_t x, std::int32_t row) { return static_cast<std::uint8_t>((x ^ row) + 17); }

}  // namespace

const Engine_Library& Engine_Library::get() {
  // The lambda runs once, on the first call; a failed load leaves every entry point null and is
  // not tried again.
  static const Engine_Library engine = [] {
    Engine_Library loaded;
    const std::string path = ENGINE_FOLDER + RASTER_ENGINE_LIBRARY_NAME;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      ADD_FAILURE() << "cannot load " << path << ": " << dlerror();
      return loaded;
    }
    find_entry(library, "InitJob", loaded.init_job);
    find_entry(library, "InitPage", loaded.init_page);
    find_entry(library, "BandOut", loaded.band_out);
    find_entry(library, "TerminatePage", loaded.terminate_page);
    find_entry(library, "DestroyJob", loaded.destroy_job);
    find_entry(library, "ResetJob", loaded.reset_job);
    find_entry(library, "TerminatePageEx", loaded.terminate_page_ex);
    return loaded;
  }();
  return engine;
}

Output_Sink& Output_Sink::get() {
  static Output_Sink sink;
  return sink;
}

// The context is ignored and all output goes into the single sink, which keeps growing across jobs
// until reset is called.
std::int32_t RASTER_ENGINE_CALL collect_output(void*, const void* data, std::int32_t length) {
  Output_Sink& sink = Output_Sink::get();
  if (sink.refuse) return 0;
  sink.bytes.append(static_cast<const char*>(data), static_cast<std::size_t>(length));
  return 1;
}

Job_Records::Job_Records(std::int32_t printable_width, std::int32_t printable_height, std::int32_t resolution_x,
                         std::int32_t resolution_y) {
  // Colour record 0 of the mode table.
  mode_record = {1, 41233, 7, 6, 6, 360, 360, 360, 360, 1, 2, 2, 1024, 1, 100, 0};

  quality.version = 1;
  quality.quality_flags = 63;
  quality.ink_density = 1024;
  quality.paper_suction = 100;

  color.version = 1;
  // Points into this object's own array, which is why copying Job_Records is deleted.
  color.color_mode_record = &mode_record[1];
  color.color_table_kind = 2;

  job.version = 4;
  job.print_mode = mode_record[2];
  job.color_process = mode_record[3];
  job.resolution_x = resolution_x;
  job.resolution_y = resolution_y;
  job.head_resolution_x = mode_record[7];
  job.head_resolution_y = mode_record[8];
  // The paper is 84 dots larger than the printable area in each direction, and top_margin is half
  // of that; a printable width of 1000 gives a paper width of 1084.
  job.paper_width = printable_width + 84;
  job.paper_height = printable_height + 84;
  job.printable_width = printable_width;
  job.printable_height = printable_height;
  job.image_width = printable_width;
  job.image_height = printable_height;
  job.top_margin = 42;
  job.media_type = mode_record[0];
  job.mode_int_10 = mode_record[10];
  job.job_flag_one = 1;
  job.print_direction = mode_record[9];
  job.media_flags = static_cast<std::int32_t>(0x80000000u);
  job.paper_source = 530;
  job.paper_code = 9;
  job.paper_code_end = -1;
  job.color_mode = mode_record[4];
  job.quality = &quality;
  job.color = &color;

  page.version = 1;
  page.page_flag_one = 1;
  page.gamma = 180;

  // These pointers refer to the string members, so they must be set again whenever the strings
  // change, as use_component_folder does.
  ink_paths = {ink_path.c_str(), nullptr};
  components.primary_component_path = primary_path.c_str();
  components.secondary_component_path = secondary_path.c_str();
  components.ink_component_paths = ink_paths.data();
  components.component_flag_one = 1;
  components.output = &collect_output;
}

void Job_Records::use_component_folder(const std::string& folder) {
  primary_path = folder + "/QRNMOD41.DLL";
  secondary_path = folder + "/QRNMOD02.DLL";
  ink_path = folder + "/QRNMOD0A.DLL";
  // The strings were reassigned, so their pointers are taken again; ink_component_paths still
  // points at ink_paths, whose storage does not move.
  ink_paths = {ink_path.c_str(), nullptr};
  components.primary_component_path = primary_path.c_str();
  components.secondary_component_path = secondary_path.c_str();
}

Band::Band(std::int32_t width, std::int32_t first_row, std::int32_t rows)
    : rect{0, 0, width, rows}, page_position{0, first_row, width, first_row + rows} {
  pixels.reserve(static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(rows));
  for (std::int32_t row = first_row; row < first_row + rows; ++row) {
    for (std::int32_t x = 0; x < width; ++x) {
      pixels.insert(pixels.end(), {pixel_red(x, row), pixel_green(x, row), pixel_blue(x, row), 0});
    }
  }
  // Set after the pixels are complete, so the pointer refers to their final storage with a stride
  // of width x 4.
  buffer = {width * 4, pixels.data()};
}

std::vector<std::uint8_t> Band::expected_row(std::int32_t width, std::int32_t page_row) {
  std::vector<std::uint8_t> row;
  for (std::int32_t x = 0; x < width; ++x) {
    row.insert(row.end(), {pixel_red(x, page_row), pixel_green(x, page_row), pixel_blue(x, page_row)});
  }
  return row;
}

std::vector<std::uint8_t> white_row(std::int32_t width) {
  // White as the decoded page holds it: width x 3 bytes of 0xFF.
  return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * 3, 0xFF);
}

std::int32_t send_band(const Engine_Library& engine, RASTER_Engine_Job_Handle job, Band& band) {
  return engine.band_out(job, &band.rect, &band.buffer, 0, &band.page_position, &band.status);
}

std::vector<Decoded_Page> decode_pwg(const std::string& bytes) {
  std::vector<Decoded_Page> pages;
  Byte_Reader reader{bytes};
  cups_raster_t* raster = cupsRasterOpenIO(&read_bytes, &reader, CUPS_RASTER_READ);
  if (raster == nullptr) {
    ADD_FAILURE() << "the output is not a raster stream";
    return pages;
  }
  Decoded_Page page;
  // Reads pages until no further header can be read; page is reused, so its rows are cleared for
  // each new page.
  while (cupsRasterReadHeader2(raster, &page.header)) {
    page.rows.clear();
    std::vector<std::uint8_t> row(page.header.cupsBytesPerLine);
    for (unsigned y = 0; y < page.header.cupsHeight; ++y) {
      // A short read ends this page early, but the partial page is still kept, so a truncated
      // stream shows both a failure and fewer rows.
      if (cupsRasterReadPixels(raster, row.data(), page.header.cupsBytesPerLine) != page.header.cupsBytesPerLine) {
        ADD_FAILURE() << "page " << pages.size() + 1 << " ends at row " << y;
        break;
      }
      page.rows.push_back(row);
    }
    pages.push_back(page);
  }
  cupsRasterClose(raster);
  // Every byte must have been used; data left after the last page fails the test.
  EXPECT_EQ(reader.position, bytes.size()) << "bytes left after the last page";
  return pages;
}

namespace {
// Always reports the full length as written.
ssize_t append_bytes(void* context, unsigned char* data, std::size_t length) {
  static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(data), length);
  return static_cast<ssize_t>(length);
}
}  // namespace

std::string encode_pwg_with_libcups(const std::vector<Decoded_Page>& pages) {
  std::string bytes;
  cups_raster_t* raster = cupsRasterOpenIO(&append_bytes, &bytes, CUPS_RASTER_WRITE_PWG);
  if (raster == nullptr) {
    ADD_FAILURE() << "libcups opens no stream";
    return bytes;
  }
  for (const Decoded_Page& page : pages) {
    // Copied because cupsRasterWriteHeader2 takes a non-const header.
    cups_page_header2_t header = page.header;
    EXPECT_TRUE(cupsRasterWriteHeader2(raster, &header));
    for (const auto& row : page.rows) {
      // Copied because cupsRasterWritePixels takes a non-const buffer.
      std::vector<std::uint8_t> pixels = row;
      EXPECT_EQ(cupsRasterWritePixels(raster, pixels.data(), static_cast<unsigned>(pixels.size())), pixels.size());
    }
  }
  cupsRasterClose(raster);
  return bytes;
}

}  // namespace engine_test
