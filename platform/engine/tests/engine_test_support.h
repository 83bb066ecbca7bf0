// Loading the stand-in engine, filling its records as the driver does, collecting its
// output and decoding that output back into pages of pixel rows.
#pragma once

#include <cups/raster.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "output/engine_interface.h"

namespace engine_test {

inline const std::string ENGINE_FOLDER = std::string(HOST_ROOT) + "/bin/drv/";

// The engine's entry points, from the library in the host's engine folder.
struct Engine_Library {
  RASTER_Engine_InitJob init_job = nullptr;
  RASTER_Engine_InitPage init_page = nullptr;
  RASTER_Engine_BandOut band_out = nullptr;
  RASTER_Engine_TerminatePage terminate_page = nullptr;
  RASTER_Engine_DestroyJob destroy_job = nullptr;
  RASTER_Engine_ResetJob reset_job = nullptr;
  RASTER_Engine_TerminatePageEx terminate_page_ex = nullptr;

  // Loaded once and kept for the test program's life; fails the test when it cannot load.
  static const Engine_Library& get();
};

// Everything the engine receives from the driver's output callback.
struct Output_Sink {
  std::string bytes;
  bool refuse = false;  // answer 0: the data was not taken

  static Output_Sink& get();
  void reset() { *this = Output_Sink{}; }
};

std::int32_t RASTER_ENGINE_CALL collect_output(void* context, const void* data, std::int32_t length);

// The five records of a job, filled as the driver fills them, for a page of printable
// width x height dots.
struct Job_Records {
  Job_Records(std::int32_t printable_width, std::int32_t printable_height, std::int32_t resolution_x = 360,
              std::int32_t resolution_y = 360);
  Job_Records(const Job_Records&) = delete;
  Job_Records& operator=(const Job_Records&) = delete;

  // Paths under another folder, for damaged or missing component files.
  void use_component_folder(const std::string& folder);

  std::array<std::int32_t, 16> mode_record{};
  RASTER_Engine_Quality_Block quality{};
  RASTER_Engine_Color_Block color{};
  RASTER_Engine_Job_Block job{};
  RASTER_Engine_Page_Block page{};
  std::string primary_path = ENGINE_FOLDER + "QRNMOD41.DLL";
  std::string secondary_path = ENGINE_FOLDER + "QRNMOD02.DLL";
  std::string ink_path = ENGINE_FOLDER + "QRNMOD0A.DLL";
  std::array<const char*, 2> ink_paths{};
  RASTER_Engine_Component_Block components{};
};

// One band as the driver sends it: rows of width pixels R, G, B, 0, a recognisable
// colour at every (x, page row).
struct Band {
  Band(std::int32_t width, std::int32_t first_row, std::int32_t rows);

  RASTER_Engine_Rect rect{};
  RASTER_Engine_Rect page_position{};
  std::vector<std::uint8_t> pixels;
  RASTER_Engine_Band_Buffer buffer{};
  RASTER_Engine_Band_Status status{};

  // The page row as it must come back: width x 3 bytes R, G, B.
  static std::vector<std::uint8_t> expected_row(std::int32_t width, std::int32_t page_row);
};

std::vector<std::uint8_t> white_row(std::int32_t width);

std::int32_t send_band(const Engine_Library& engine, RASTER_Engine_Job_Handle job, Band& band);

struct Decoded_Page {
  cups_page_header2_t header{};
  std::vector<std::vector<std::uint8_t>> rows;
};

// Decodes a whole PWG Raster stream; a malformed stream fails the test.
std::vector<Decoded_Page> decode_pwg(const std::string& bytes);

// The stream libcups writes for these pages, row by row.
std::string encode_pwg_with_libcups(const std::vector<Decoded_Page>& pages);

}  // namespace engine_test
