// The engine's live jobs by handle. Handles are tokens, never addresses, so a stale or
// made-up handle is found unknown instead of being followed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "output/engine_interface.h"
#include "platform/engine/engine_job.h"

namespace qrnmod {

class Engine_Job_Registry {
 public:
  static Engine_Job_Registry& instance();

  RASTER_Engine_Job_Handle next_handle();
  void add(RASTER_Engine_Job_Handle handle, std::unique_ptr<Engine_Job> job);
  // Null for a null or unknown handle.
  Engine_Job* find(RASTER_Engine_Job_Handle handle) const;
  void remove(RASTER_Engine_Job_Handle handle);

 private:
  std::map<std::uintptr_t, std::unique_ptr<Engine_Job>> jobs_;
  std::uintptr_t last_token_ = 0x0E4E0000;
};

}  // namespace qrnmod
