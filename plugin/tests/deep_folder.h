#pragma once

#include <filesystem>
#include <string>

// A folder below base whose path, with its trailing separator, has exactly `length`
// characters: by default one more than the 256 characters (terminator included) that the
// folder part of a split path holds, so that a module path cut at 259 characters still
// holds the whole folder.
inline std::filesystem::path make_deep_folder(const std::filesystem::path& base, std::size_t length = 257) {
    std::filesystem::path folder = base;
    while (folder.string().size() + 1 < length) {
        const std::size_t rest = length - folder.string().size() - 2;  // a separator before, one after
        folder /= std::string(rest > 60 ? 60 : rest, 'd');
    }
    std::filesystem::create_directories(folder);
    return folder;
}

// Makes another folder the current one while it lives, so that a file planted there shows
// a path that was resolved against the current folder.
class Current_Folder_Scope {
public:
    explicit Current_Folder_Scope(const std::filesystem::path& folder) : m_saved(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~Current_Folder_Scope() { std::filesystem::current_path(m_saved); }
    Current_Folder_Scope(const Current_Folder_Scope&) = delete;
    Current_Folder_Scope& operator=(const Current_Folder_Scope&) = delete;

private:
    std::filesystem::path m_saved;
};
