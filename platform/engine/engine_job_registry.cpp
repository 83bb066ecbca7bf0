/*
 * Keeps the engine's jobs in one process-wide map keyed by their handle's token, owning each job;
 * next_handle makes a fresh token, add stores a job under it, and find and remove look that token
 * up.
 */
#include "platform/engine/engine_job_registry.h"

namespace qrnmod {

namespace {

std::uintptr_t token_of(RASTER_Engine_Job_Handle handle) { return reinterpret_cast<std::uintptr_t>(handle); }

}  // namespace

Engine_Job_Registry& Engine_Job_Registry::instance() {
  static Engine_Job_Registry registry;
  return registry;
}

RASTER_Engine_Job_Handle Engine_Job_Registry::next_handle() {
  // Steps by 4 from the starting value, so tokens never repeat within a run; the first handle is
  // the start plus 4.
  last_token_ += 4;
  return reinterpret_cast<RASTER_Engine_Job_Handle>(last_token_);
}

void Engine_Job_Registry::add(RASTER_Engine_Job_Handle handle, std::unique_ptr<Engine_Job> job) {
  jobs_[token_of(handle)] = std::move(job);
}

Engine_Job* Engine_Job_Registry::find(RASTER_Engine_Job_Handle handle) const {
  const auto found = jobs_.find(token_of(handle));
  return found == jobs_.end() ? nullptr : found->second.get();
}

void Engine_Job_Registry::remove(RASTER_Engine_Job_Handle handle) { jobs_.erase(token_of(handle)); }

}  // namespace qrnmod
