// What the engine takes from the records of InitJob, after checking that they make sense.
#pragma once

#include <cstdint>
#include <variant>

#include "output/engine_interface.h"

namespace qrnmod {

// Sizes and resolutions beyond these are nonsense.
inline constexpr std::int32_t MAX_PAGE_DOTS = 262144;
inline constexpr std::int32_t MAX_RESOLUTION = 9600;
inline constexpr std::int16_t JOB_BLOCK_VERSION = 4;
inline constexpr std::int16_t PART_BLOCK_VERSION = 1;

struct Engine_Job_Settings {
  std::int32_t paper_width = 0;
  std::int32_t paper_height = 0;
  std::int32_t printable_width = 0;
  std::int32_t printable_height = 0;
  std::int32_t resolution_x = 0;
  std::int32_t resolution_y = 0;
  RASTER_Engine_Output_Callback output = nullptr;
};

// The settings, or the result code that refuses the records.
std::variant<Engine_Job_Settings, std::int32_t> read_job_settings(const RASTER_Engine_Job_Block* job,
                                                                   const RASTER_Engine_Component_Block* components);

bool is_valid_page_block(const RASTER_Engine_Page_Block* page);

}  // namespace qrnmod
