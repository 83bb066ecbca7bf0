#pragma once

#include <cstdint>

#include "platform/win/windows.h"

// The copies spool state, process-wide (one plot at a time). The print job creates and
// frees it; the engine's output callback appends to the file and counts the bytes of each
// chunk, so that further copies can be replayed chunk by chunk.

// The copies spool file while the first copy is produced; null when there is none.
extern HANDLE raster_spool_file;
// The byte count of each chunk of engine output; null when there is none.
extern std::int32_t* raster_spool_chunk_sizes;
// The chunk being filled.
extern std::int32_t raster_spool_chunk_index;
// The largest chunk size so far.
extern std::int32_t raster_spool_largest_chunk;
// The bytes of the chunks before the one being filled: its offset in the file.
extern std::int32_t raster_spool_closed_bytes;
