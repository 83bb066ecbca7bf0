#include <string>

#include "editions/edition.h"
#include "platform/mfc/afxwin.h"

namespace raster_edition {

namespace {

constexpr DWORD PATH_CAPACITY = 2048;
constexpr std::size_t DRIVE_CAPACITY = 3;
constexpr std::size_t PART_CAPACITY = 256;

std::wstring temp_folder() {
    wchar_t folder[PATH_CAPACITY] = {};
    const DWORD length = GetTempPathW(PATH_CAPACITY, folder);
    if (length == 0 || length >= PATH_CAPACITY)
        return {};
    return folder;
}

// The folder of the driver module: drive and directory of its path. The dialog's handlers
// run in the driver's own module state, so its instance is the driver module.
std::wstring module_folder() {
    const HINSTANCE module = AfxGetModuleState()->m_hCurrentInstanceHandle;
    if (!module)
        return {};  // no module: the system would answer the host program's path
    wchar_t path[PATH_CAPACITY] = {};
    const DWORD length = GetModuleFileNameW(module, path, PATH_CAPACITY);
    if (length == 0 || length >= PATH_CAPACITY)
        return {};
    wchar_t drive[DRIVE_CAPACITY] = {}, directory[PART_CAPACITY] = {}, file_name[PART_CAPACITY] = {};
    if (_wsplitpath_s(path, drive, DRIVE_CAPACITY, directory, PART_CAPACITY, file_name, PART_CAPACITY, nullptr, 0) == 0)
        return *directory ? std::wstring(drive) + directory : std::wstring();
    // A directory or name longer than the split holds: the same folder, from the whole
    // path, so that the working file stays beside the module.
    const std::wstring whole(path, length);
    const std::size_t separator = whole.find_last_of(L"/\\");
    return separator == std::wstring::npos ? std::wstring() : whole.substr(0, separator + 1);
}

}  // namespace

std::wstring definition_folder(const Edition& edition) {
    return edition.definition_folder == Definition_Folder_Place::module_folder ? module_folder() : temp_folder();
}

}  // namespace raster_edition
