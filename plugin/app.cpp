/*
 * Holds the module's one application object: InitInstance tries the edition's resource module
 * paths in order and keeps the first library that loads, or shows the edition's missing-module
 * text and fails the start-up; ExitInstance frees that library.
 */
#include "plugin/app.h"

#include <string>

#include "editions/edition.h"

CMfcdll1App app_instance;

CMfcdll1App::CMfcdll1App() : CWinApp(nullptr) {}

CMfcdll1App::~CMfcdll1App() = default;

BOOL CMfcdll1App::InitInstance() {
    const raster_edition::Edition& edition = raster_edition::current();
    for (const std::wstring& path : raster_edition::resource_module_paths(edition, m_hInstance)) {
        m_resource_module = LoadLibraryW(path.c_str());
        if (m_resource_module)
            return TRUE;
    }
    // Reached only when no path loaded, or the edition gave none; m_resource_module then stays
    // null.
    AfxMessageBox(edition.resource_module_missing_text, MB_OK);
    return FALSE;
}

int CMfcdll1App::ExitInstance() {
    if (!m_resource_module)
        return 0;
    FreeLibrary(m_resource_module);  // the handle is kept: it is not used after unload
    return 1;
}

HMODULE raster_plotter_resource_module() { return app_instance.resource_module(); }
