#include "plugin/app.h"

#include <string>

#include "editions/edition.h"
#include "platform/host/ht_language.h"

CMfcdll1App app_instance;

namespace {

// The run time's path builder joins drive, folder, name and extension, putting a separator
// between a folder and a name when the folder does not end in one.
HMODULE load_resource_module(const wchar_t* drive, const std::wstring& folder, const std::wstring& name) {
    wchar_t path[MAX_PATH] = {};
    if (_wmakepath_s(path, MAX_PATH, drive, folder.c_str(), name.c_str(), L"dll") != 0)
        return nullptr;
    return LoadLibraryW(path);
}

}  // namespace

CMfcdll1App::CMfcdll1App() : CWinApp(nullptr) {}

CMfcdll1App::~CMfcdll1App() = default;

BOOL CMfcdll1App::InitInstance() {
    wchar_t module_path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(m_hInstance, module_path, MAX_PATH);

    // A path that was cut, or whose parts do not fit the split, names no file of ours; its
    // emptied parts would make the candidates relative to the current folder.
    wchar_t drive[3] = {}, folder[256] = {}, file_name[256] = {}, extension[256] = {};
    const bool whole_path = length > 0 && length < MAX_PATH;
    if (whole_path && _wsplitpath_s(module_path, drive, 3, folder, 256, file_name, 256, extension, 256) == 0) {
        const std::wstring resource_name = std::wstring(file_name) + L"Res";
        if (raster_edition::resource_module_in_language_folder)
            m_resource_module = load_resource_module(drive, std::wstring(folder) + GetLanguage(), resource_name);
        if (!m_resource_module)
            m_resource_module = load_resource_module(drive, folder, resource_name);
    }
    if (m_resource_module)
        return TRUE;
    AfxMessageBox(raster_edition::resource_module_missing_text, MB_OK);
    return FALSE;
}

int CMfcdll1App::ExitInstance() {
    if (!m_resource_module)
        return 0;
    FreeLibrary(m_resource_module);  // the handle is kept: it is not used after unload
    return 1;
}

HMODULE raster_plotter_resource_module() { return app_instance.resource_module(); }
