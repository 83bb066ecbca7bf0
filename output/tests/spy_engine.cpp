// An engine that only records the job record it is handed, for the tests of what the print
// job tells the engine. It prints nothing. Built with SPY_WITHOUT_ENTRY = 1 to 5 it lacks
// one entry point (InitJob, InitPage, BandOut, TerminatePage, DestroyJob in that order).

#include "output/engine_interface.h"

#define SPY_EXPORT extern "C" __attribute__((visibility("default")))

#ifndef SPY_WITHOUT_ENTRY
#define SPY_WITHOUT_ENTRY 0
#endif

// The colour-processing field of the last job record; -1 before the first job.
extern "C" {
__attribute__((visibility("default"))) std::int32_t spy_color_process = -1;
}

namespace {
RASTER_Engine_Job* const SPY_JOB = reinterpret_cast<RASTER_Engine_Job*>(0x5059);
}

#if SPY_WITHOUT_ENTRY != 1
SPY_EXPORT std::int32_t RASTER_ENGINE_CALL InitJob(RASTER_Engine_Job_Handle* job, const RASTER_Engine_Job_Block* block,
                                                   const RASTER_Engine_Component_Block*) {
    spy_color_process = block->color_process;
    *job = SPY_JOB;
    return RASTER_ENGINE_OK;
}
#endif

#if SPY_WITHOUT_ENTRY != 2
SPY_EXPORT std::int32_t RASTER_ENGINE_CALL InitPage(RASTER_Engine_Job_Handle, const RASTER_Engine_Page_Block*) {
    return RASTER_ENGINE_OK;
}
#endif

#if SPY_WITHOUT_ENTRY != 3
SPY_EXPORT std::int32_t RASTER_ENGINE_CALL BandOut(RASTER_Engine_Job_Handle, const RASTER_Engine_Rect*,
                                                   const RASTER_Engine_Band_Buffer*, std::int32_t, const RASTER_Engine_Rect*,
                                                   RASTER_Engine_Band_Status*) {
    return RASTER_ENGINE_OK;
}
#endif

#if SPY_WITHOUT_ENTRY != 4
SPY_EXPORT std::int32_t RASTER_ENGINE_CALL TerminatePage(RASTER_Engine_Job_Handle) { return RASTER_ENGINE_OK; }
#endif

#if SPY_WITHOUT_ENTRY != 5
SPY_EXPORT std::int32_t RASTER_ENGINE_CALL DestroyJob(RASTER_Engine_Job_Handle) { return RASTER_ENGINE_OK; }
#endif
