/*
 * Keeps the copies spool state in process-wide globals and counts engine output per chunk. Each
 * append adds to the current chunk, and closing a chunk moves its size into the closed total,
 * which is then the file offset where the next chunk begins. Every counting function does nothing
 * while the chunk table is null.
 */
#include "output/spool_state.h"

#include <algorithm>

HANDLE raster_spool_file = nullptr;
std::int64_t* raster_spool_chunk_sizes = nullptr;
std::int32_t raster_spool_chunk_index = 0;
std::int64_t raster_spool_largest_chunk = 0;
std::int64_t raster_spool_closed_bytes = 0;

void raster_spool_count_bytes(std::int64_t length)
{
    if (!raster_spool_chunk_sizes)
        return;
    std::int64_t& chunk = raster_spool_chunk_sizes[raster_spool_chunk_index];
    chunk += length;
    raster_spool_largest_chunk = std::max(raster_spool_largest_chunk, chunk);
}

void raster_spool_close_chunk()
{
    if (!raster_spool_chunk_sizes)
        return;
    raster_spool_closed_bytes += raster_spool_chunk_sizes[raster_spool_chunk_index];
    ++raster_spool_chunk_index;
    // The table needs an entry past the one closed; it is zeroed here so counting into it starts
    // from 0.
    raster_spool_chunk_sizes[raster_spool_chunk_index] = 0;
}

std::int64_t raster_spool_counted_bytes()
{
    // For example, 300 closed bytes and 50 in the current chunk give 350.
    return raster_spool_chunk_sizes ? raster_spool_closed_bytes + raster_spool_chunk_sizes[raster_spool_chunk_index] : 0;
}

std::int64_t raster_spool_file_size(HANDLE file)
{
    DWORD high = 0;
    const DWORD low = GetFileSize(file, &high);
    // INVALID_FILE_SIZE can also be the genuine low word of a large file, so only a set last error
    // marks a failure.
    if (low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS)
        return -1;
    return static_cast<std::int64_t>((std::uint64_t{high} << 32) | low);
}
