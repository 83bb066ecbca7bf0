#pragma once

#include <string>

#include "platform/win/windows.h"

// A driver module loaded the way the host loads one: by path, through the system's loader,
// so that the module's application object starts up (and can refuse the load).
class Driver_Module {
public:
    Driver_Module() = default;
    ~Driver_Module();
    Driver_Module(const Driver_Module&) = delete;
    Driver_Module& operator=(const Driver_Module&) = delete;

    // Loads the module; false with a reason when it cannot be loaded.
    bool load(const std::wstring& path, std::string& reason);
    void unload();

    // The address of an export, by its (decorated) name; null when the module lacks it.
    FARPROC entry_point(const char* name) const;
    HMODULE handle() const { return m_module; }

private:
    HMODULE m_module = nullptr;
};
