// The entry points of the stand-in print engine QRNMOD12. Every call checks its handle, the
// order of the calls and the records it is handed before it does any work.
#include <memory>
#include <variant>

#include "output/engine_interface.h"
#include "platform/engine/engine_job_registry.h"
#include "platform/engine/engine_record_log.h"

// C linkage and default visibility keep the exported names unmangled, so callers can find them by
// plain name.
#define QRNMOD_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using qrnmod::Engine_Job;
using qrnmod::Engine_Job_Registry;
using qrnmod::Entry_Point;

// The code a test planned for this call of the entry point, if any.
std::int32_t planned_failure(Engine_Job& job, Entry_Point entry) {
  return job.failures().count_call(entry).value_or(RASTER_ENGINE_OK);
}

// Shared by `TerminatePage` and `TerminatePageEx`; each passes its own entry point, so their calls
// are counted separately.
std::int32_t end_page(RASTER_Engine_Job_Handle handle, Entry_Point entry) {
  Engine_Job* job = Engine_Job_Registry::instance().find(handle);
  if (job == nullptr) return RASTER_ENGINE_ERROR_BAD_HANDLE;
  if (!job->page_open()) return RASTER_ENGINE_ERROR_CALL_ORDER;
  if (const std::int32_t failure = planned_failure(*job, entry)) return failure;
  return job->end_page();
}

}  // namespace

// Validates the job settings, builds a job with the failure plan read from the environment, opens
// its output stream, logs the records and only then registers the handle.
QRNMOD_EXPORT std::int32_t RASTER_ENGINE_CALL InitJob(RASTER_Engine_Job_Handle* job_handle,
                                                      const RASTER_Engine_Job_Block* job_block,
                                                      const RASTER_Engine_Component_Block* components) {
  // On every later failure the caller's handle is left null.
  if (job_handle == nullptr) return RASTER_ENGINE_ERROR_UNKNOWN;
  *job_handle = nullptr;
  // Either a refusal code or accepted settings; a refusal returns before any handle is taken.
  const auto settings = qrnmod::read_job_settings(job_block, components);
  if (const auto* refused = std::get_if<std::int32_t>(&settings)) return *refused;
  const auto& accepted = *std::get_if<qrnmod::Engine_Job_Settings>(&settings);

  Engine_Job_Registry& registry = Engine_Job_Registry::instance();
  const RASTER_Engine_Job_Handle handle = registry.next_handle();
  // The handle is also passed to the job as its stream context.
  auto job = std::make_unique<Engine_Job>(accepted, qrnmod::Engine_Failure_Plan::from_environment(), handle);
  // InitJob is call 1 of a fresh plan; on failure the job is discarded and never registered.
  if (const std::int32_t failure = planned_failure(*job, Entry_Point::init_job)) return failure;
  if (const std::int32_t result = job->open(); result != RASTER_ENGINE_OK) return result;
  // Records are logged only for a job whose stream opened.
  qrnmod::log_job_records(*job_block, *components);
  registry.add(handle, std::move(job));
  *job_handle = handle;
  return RASTER_ENGINE_OK;
}

QRNMOD_EXPORT std::int32_t RASTER_ENGINE_CALL InitPage(RASTER_Engine_Job_Handle handle,
                                                       const RASTER_Engine_Page_Block* page) {
  // Unknown handle, bad page block and an already open page are each rejected before the call is
  // counted.
  Engine_Job* job = Engine_Job_Registry::instance().find(handle);
  if (job == nullptr) return RASTER_ENGINE_ERROR_BAD_HANDLE;
  if (!qrnmod::is_valid_page_block(page)) return RASTER_ENGINE_ERROR_UNKNOWN;
  if (job->page_open()) return RASTER_ENGINE_ERROR_CALL_ORDER;
  if (const std::int32_t failure = planned_failure(*job, Entry_Point::init_page)) return failure;
  qrnmod::log_page_record(*page);
  return job->start_page();
}

// The band must pass the job's own checks before the call is counted, so a malformed band never
// uses up a planned failure.
QRNMOD_EXPORT std::int32_t RASTER_ENGINE_CALL BandOut(RASTER_Engine_Job_Handle handle, const RASTER_Engine_Rect* band,
                                                      const RASTER_Engine_Band_Buffer* pixels,
                                                      std::int32_t /*reserved*/,
                                                      const RASTER_Engine_Rect* page_position,
                                                      RASTER_Engine_Band_Status* status) {
  Engine_Job* job = Engine_Job_Registry::instance().find(handle);
  if (job == nullptr) return RASTER_ENGINE_ERROR_BAD_HANDLE;
  if (band == nullptr || pixels == nullptr || page_position == nullptr || status == nullptr) {
    return RASTER_ENGINE_ERROR_UNKNOWN;
  }
  if (!job->page_open()) return RASTER_ENGINE_ERROR_CALL_ORDER;
  // Copies the three records so the job checks and writes the same values.
  const qrnmod::Engine_Band band_out{*band, *pixels, *page_position};
  if (const std::int32_t result = job->check_band(band_out); result != RASTER_ENGINE_OK) return result;
  if (const std::int32_t failure = planned_failure(*job, Entry_Point::band_out)) return failure;
  return job->write_band(band_out);
}

QRNMOD_EXPORT std::int32_t RASTER_ENGINE_CALL TerminatePage(RASTER_Engine_Job_Handle handle) {
  return end_page(handle, Entry_Point::terminate_page);
}

QRNMOD_EXPORT std::int32_t RASTER_ENGINE_CALL TerminatePageEx(RASTER_Engine_Job_Handle handle,
                                                              std::int32_t /*options*/) {
  return end_page(handle, Entry_Point::terminate_page_ex);
}

// Does not check call order: with no open page it succeeds, and with one it completes the page,
// padding it with white rows, and returns that result.
QRNMOD_EXPORT std::int32_t RASTER_ENGINE_CALL ResetJob(RASTER_Engine_Job_Handle handle) {
  Engine_Job* job = Engine_Job_Registry::instance().find(handle);
  if (job == nullptr) return RASTER_ENGINE_ERROR_BAD_HANDLE;
  if (const std::int32_t failure = planned_failure(*job, Entry_Point::reset_job)) return failure;
  return job->page_open() ? job->end_page() : RASTER_ENGINE_OK;
}

// The job is always released, even when the call reports a failure.
QRNMOD_EXPORT std::int32_t RASTER_ENGINE_CALL DestroyJob(RASTER_Engine_Job_Handle handle) {
  Engine_Job_Registry& registry = Engine_Job_Registry::instance();
  Engine_Job* job = registry.find(handle);
  if (job == nullptr) return RASTER_ENGINE_ERROR_BAD_HANDLE;
  // With no planned failure, an open page is completed but the call still reports CALL_ORDER;
  // `end_page`'s own result is not reported. With a planned failure the page is not completed.
  std::int32_t result = planned_failure(*job, Entry_Point::destroy_job);
  if (result == RASTER_ENGINE_OK && job->page_open()) {
    // A page left open is completed so the printer data stays whole.
    job->end_page();
    result = RASTER_ENGINE_ERROR_CALL_ORDER;
  }
  registry.remove(handle);
  return result;
}
