// Failures that tests ask the engine to make, read from the environment variable
// QRNMOD12_FAIL when a job starts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace qrnmod {

enum class Entry_Point { init_job, init_page, band_out, terminate_page, destroy_job, reset_job, terminate_page_ex };

inline constexpr std::size_t ENTRY_POINT_COUNT = 7;

inline constexpr std::array<std::string_view, ENTRY_POINT_COUNT> ENTRY_POINT_NAMES = {
    "InitJob", "InitPage", "BandOut", "TerminatePage", "DestroyJob", "ResetJob", "TerminatePageEx",
};

inline constexpr const char* FAILURE_PLAN_VARIABLE = "QRNMOD12_FAIL";

// A list of "EntryPoint:call:code" items separated by commas, such as "BandOut:3:-4":
// call `call` (1-based) of that entry point within one job returns `code` (non-zero)
// instead of doing its work. Calls are counted per job; InitJob is call 1 of its job.
class Engine_Failure_Plan {
 public:
  // Malformed items are reported on stderr and ignored.
  static Engine_Failure_Plan parse(std::string_view text);
  static Engine_Failure_Plan from_environment();

  // Counts one call of the entry point and answers the code it must fail with, if any.
  std::optional<std::int32_t> count_call(Entry_Point entry);

 private:
  struct Planned_Failure {
    Entry_Point entry = Entry_Point::init_job;
    std::int64_t call = 0;
    std::int32_t code = 0;
  };
  static constexpr std::size_t MAX_FAILURES = 16;

  std::array<Planned_Failure, MAX_FAILURES> failures_{};
  std::size_t failure_count_ = 0;
  std::array<std::int64_t, ENTRY_POINT_COUNT> calls_{};
};

}  // namespace qrnmod
