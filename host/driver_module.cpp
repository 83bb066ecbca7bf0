/*
 * Owns at most one module handle, loaded through LoadLibraryW and released with FreeLibrary on
 * unload or destruction; lookups on an empty object give null.
 */
#include "host/driver_module.h"

Driver_Module::~Driver_Module() { unload(); }

bool Driver_Module::load(const std::wstring& path, std::string& reason) {
    // Loading again first releases the module already held.
    unload();
    m_module = LoadLibraryW(path.c_str());
    if (m_module)
        return true;
    // Three common loader errors get a worded reason; any other code is given as its number.
    switch (GetLastError()) {
    case ERROR_MOD_NOT_FOUND: reason = "no such file"; break;
    case ERROR_BAD_EXE_FORMAT: reason = "not a loadable module"; break;
    case ERROR_DLL_INIT_FAILED: reason = "the module's start-up failed"; break;
    default: reason = "error " + std::to_string(GetLastError()); break;
    }
    return false;
}

void Driver_Module::unload() {
    if (m_module)
        FreeLibrary(m_module);
    m_module = nullptr;
}

FARPROC Driver_Module::entry_point(const char* name) const { return m_module ? GetProcAddress(m_module, name) : nullptr; }
