#include <string>
#include <vector>

#include "editions/edition.h"
#include "platform/host/ht_language.h"

namespace raster_edition {

namespace {

constexpr std::size_t DRIVE_CAPACITY = 3;
constexpr std::size_t PART_CAPACITY = 256;

// The full path of a module in a buffer of `capacity` characters; empty when it was cut.
std::wstring module_path(HINSTANCE module, DWORD capacity) {
    std::vector<wchar_t> buffer(capacity);
    const DWORD length = GetModuleFileNameW(module, buffer.data(), capacity);
    if (length == 0 || length >= capacity)
        return {};
    return std::wstring(buffer.data(), length);
}

// Drive, folder and file name of a path, as the run time's secure splitter gives them.
struct Split_Path {
    wchar_t drive[DRIVE_CAPACITY] = {};
    wchar_t folder[PART_CAPACITY] = {};
    wchar_t file_name[PART_CAPACITY] = {};
};

bool split(const std::wstring& path, Split_Path& parts) {
    return _wsplitpath_s(path.c_str(), parts.drive, DRIVE_CAPACITY, parts.folder, PART_CAPACITY, parts.file_name,
                         PART_CAPACITY, nullptr, 0) == 0;
}

// The run time's path builder into a buffer of MAX_PATH: a separator goes between a folder
// that does not end in one and the name. Nothing when the joined path does not fit.
void add_joined(std::vector<std::wstring>& paths, const wchar_t* drive, const std::wstring& folder,
                const std::wstring& name) {
    wchar_t path[MAX_PATH] = {};
    if (_wmakepath_s(path, MAX_PATH, drive, folder.c_str(), name.c_str(), L"dll") == 0)
        paths.emplace_back(path);
}

std::vector<std::wstring> language_folder_then_beside(HINSTANCE module) {
    const std::wstring path = module_path(module, MAX_PATH);
    Split_Path parts;
    if (path.empty() || !split(path, parts))
        return {};
    const std::wstring name = std::wstring(parts.file_name) + L"Res";
    std::vector<std::wstring> paths;
    add_joined(paths, parts.drive, std::wstring(parts.folder) + GetLanguage(), name);
    add_joined(paths, parts.drive, parts.folder, name);
    return paths;
}

// The module's path up to its extension, then "Res.dll", in a buffer of MAX_PATH.
std::vector<std::wstring> beside_module(HINSTANCE module) {
    std::wstring path = module_path(module, MAX_PATH);
    if (path.empty())
        return {};
    const std::size_t dot = path.find_last_of(L'.');
    const std::size_t separator = path.find_last_of(L"/\\");
    if (dot != std::wstring::npos && (separator == std::wstring::npos || dot > separator))
        path.erase(dot);
    path += L"Res.dll";
    if (path.size() + 1 > MAX_PATH)
        return {};
    return {path};
}

}  // namespace

std::vector<std::wstring> resource_module_paths(const Edition& edition, HINSTANCE module) {
    return edition.resource_module == Resource_Module_Place::beside_module_only ? beside_module(module)
                                                                                : language_folder_then_beside(module);
}

bool capabilities_file_path(const Edition& edition, const wchar_t* driver_path, std::wstring& path) {
    Split_Path parts;
    if (!driver_path || !split(driver_path, parts))
        return false;
    path = std::wstring(parts.drive) + parts.folder;
    if (edition.capabilities_file == Capabilities_File_Place::language_folder)
        path += std::wstring(GetLanguage()) + L"/";
    path += std::wstring(parts.file_name) + L".DRC";
    return true;
}

}  // namespace raster_edition
