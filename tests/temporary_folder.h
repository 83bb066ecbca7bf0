#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

// A folder of a test's own under the system's temporary folder, removed with everything in
// it when the test is done.
class Temporary_Folder {
public:
    explicit Temporary_Folder(const std::string& prefix = "raster-test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()))
            path = pattern;
    }
    ~Temporary_Folder()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    Temporary_Folder(const Temporary_Folder&) = delete;
    Temporary_Folder& operator=(const Temporary_Folder&) = delete;

    // Writes a file of the folder with these bytes and answers its path.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path / name, std::ios::binary) << bytes;
        return path / name;
    }

    // The bytes of a file of the folder.
    std::string read(const std::string& name) const;

    std::filesystem::path path;  // empty when the folder could not be made
};

// The whole file's bytes; empty when it cannot be read.
inline std::string file_bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string Temporary_Folder::read(const std::string& name) const { return file_bytes(path / name); }
