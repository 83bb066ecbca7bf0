#pragma once

// What the engine was told, for tests that run the whole host program: when the environment
// variable QRNMOD12_RECORDS names a file, every accepted InitJob appends the job's records to
// it and every accepted InitPage the page record, one line per record, "name field=value ...".

#include "output/engine_interface.h"

namespace qrnmod {

inline constexpr const char* RECORD_LOG_VARIABLE = "QRNMOD12_RECORDS";

void log_job_records(const RASTER_Engine_Job_Block& job, const RASTER_Engine_Component_Block& components);
void log_page_record(const RASTER_Engine_Page_Block& page);

}  // namespace qrnmod
