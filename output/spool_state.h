#pragma once

#include <cstdint>

#include "platform/win/windows.h"

// The copies spool state, process-wide (one plot at a time). The print job creates and
// frees it; the engine's output callback appends to the file and counts the bytes of each
// chunk, so that further copies can be replayed chunk by chunk. Byte counts and offsets are
// 64-bit: the first copy of a large page at 720 dpi passes 2 GiB.

// The copies spool file while the first copy is produced; null when there is none.
extern HANDLE raster_spool_file;
// The byte count of each chunk of engine output; null when there is none.
extern std::int64_t* raster_spool_chunk_sizes;
// The chunk being filled.
extern std::int32_t raster_spool_chunk_index;
// The largest chunk size so far.
extern std::int64_t raster_spool_largest_chunk;
// The bytes of the chunks before the one being filled: its offset in the file.
extern std::int64_t raster_spool_closed_bytes;

// Adds bytes to the chunk being filled and keeps the largest chunk size; nothing without a
// chunk table.
void raster_spool_count_bytes(std::int64_t length);

// Closes the chunk being filled: the next one starts empty behind it. Nothing without a
// chunk table.
void raster_spool_close_chunk();

// All bytes counted so far: the closed chunks and the one being filled.
std::int64_t raster_spool_counted_bytes();

// The whole size of a file; -1 when it cannot be taken.
std::int64_t raster_spool_file_size(HANDLE file);
