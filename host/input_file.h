#pragma once

// Opening the files the host program reads (drawings, plot configurations, images): only
// regular files are taken, since a FIFO, a terminal or a device would block the plot or
// never end.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

struct Input_File_Closer {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using Input_File = std::unique_ptr<std::FILE, Input_File_Closer>;

// Opens `path` for reading in binary mode. On failure answers null and sets `reason` (the
// system's reason, or "not a regular file (a FIFO)" and the like). `size` receives the
// file's size.
Input_File open_input_file(const std::string& path, std::uintmax_t& size, std::string& reason);
