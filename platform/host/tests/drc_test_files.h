/*
 * Helpers for the DRC tests: a per-process folder under the test temp folder, writing files there,
 * and reading the sample capabilities file from the source tree.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

// Files of the DRC tests, in a folder of their own under the test temp folder.
inline std::filesystem::path drc_test_folder() {
    // The process id keeps test processes that run at the same time out of each other's files.
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                         ("host_model_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::filesystem::path write_test_file(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete when the path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

inline std::string sample_drc_text() {
    // SOURCE_ROOT must be defined by the build; if the sample cannot be opened, the result is
    // empty.
    std::ifstream in(std::string(SOURCE_ROOT) + "/platform/host/tests/data/sample.DRC", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::wstring wide(const std::filesystem::path& path) { return path.wstring(); }
