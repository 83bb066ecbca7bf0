/*
 * Checks the job and component records given to InitJob and copies the few values the engine keeps
 * into Engine_Job_Settings; any failed check gives RASTER_ENGINE_ERROR_UNKNOWN instead. The checks
 * cover the block versions, non-null quality and colour blocks, a geometry within fixed limits,
 * and the component files by name through is_component_file.
 */
#include "platform/engine/engine_job_settings.h"

#include <array>
#include <string_view>

#include "platform/engine/engine_component_file.h"

namespace qrnmod {

namespace {

// The ink component list ends with a null entry; no real list is longer than this.
constexpr std::size_t MAX_INK_COMPONENTS = 8;

constexpr std::array<std::string_view, 2> INK_COMPONENTS = {"QRNMOD0A", "QRNMOD1A"};

// Accepts 1 up to highest inclusive, so zero and negatives fail; a printable_width of 0 is
// refused.
bool is_in_range(std::int32_t value, std::int32_t highest) { return value >= 1 && value <= highest; }

bool is_valid_quality_and_color(const RASTER_Engine_Job_Block& job) {
  return job.quality != nullptr && job.quality->version == PART_BLOCK_VERSION && job.color != nullptr &&
         job.color->version == PART_BLOCK_VERSION && job.color->color_mode_record != nullptr;
}

bool is_valid_geometry(const RASTER_Engine_Job_Block& job) {
  // The paper size is the upper bound of the printable size, so the printable area may equal the
  // paper but never exceed it.
  return is_in_range(job.resolution_x, MAX_RESOLUTION) && is_in_range(job.resolution_y, MAX_RESOLUTION) &&
         is_in_range(job.paper_width, MAX_PAGE_DOTS) && is_in_range(job.paper_height, MAX_PAGE_DOTS) &&
         is_in_range(job.printable_width, job.paper_width) && is_in_range(job.printable_height, job.paper_height);
}

bool is_ink_component_file(const char* path) {
  for (const std::string_view component : INK_COMPONENTS) {
    if (is_component_file(path, component)) return true;
  }
  return false;
}

// The list must hold at least one path, followed only by ink component files up to its null end;
// {ink, nullptr} passes at i = 1.
bool are_valid_ink_components(const char* const* paths) {
  if (paths == nullptr || paths[0] == nullptr) return false;
  for (std::size_t i = 0; i < MAX_INK_COMPONENTS; ++i) {
    if (paths[i] == nullptr) return true;
    if (!is_ink_component_file(paths[i])) return false;
  }
  // Reached only when eight entries pass with no null end, which refuses an overlong or
  // unterminated list.
  return false;
}

bool are_valid_components(const RASTER_Engine_Component_Block& components) {
  return components.output != nullptr && is_component_file(components.primary_component_path, "QRNMOD41") &&
         is_component_file(components.secondary_component_path, "QRNMOD02") &&
         are_valid_ink_components(components.ink_component_paths);
}

}  // namespace

std::variant<Engine_Job_Settings, std::int32_t> read_job_settings(const RASTER_Engine_Job_Block* job,
                                                                   const RASTER_Engine_Component_Block* components) {
  // Checks run left to right, so the null tests come before every dereference that follows them.
  if (job == nullptr || components == nullptr || job->version != JOB_BLOCK_VERSION ||
      !is_valid_quality_and_color(*job) || !is_valid_geometry(*job) || !are_valid_components(*components)) {
    return RASTER_ENGINE_ERROR_UNKNOWN;
  }
  Engine_Job_Settings settings;
  settings.paper_width = job->paper_width;
  settings.paper_height = job->paper_height;
  settings.printable_width = job->printable_width;
  settings.printable_height = job->printable_height;
  settings.resolution_x = job->resolution_x;
  settings.resolution_y = job->resolution_y;
  settings.output = components->output;
  return settings;
}

bool is_valid_page_block(const RASTER_Engine_Page_Block* page) {
  return page != nullptr && page->version == PART_BLOCK_VERSION;
}

}  // namespace qrnmod
