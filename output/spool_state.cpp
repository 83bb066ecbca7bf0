#include "output/spool_state.h"

HANDLE raster_spool_file = nullptr;
std::int32_t* raster_spool_chunk_sizes = nullptr;
std::int32_t raster_spool_chunk_index = 0;
std::int32_t raster_spool_largest_chunk = 0;
std::int32_t raster_spool_closed_bytes = 0;
