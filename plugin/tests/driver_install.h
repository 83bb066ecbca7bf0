#pragma once

#include <filesystem>
#include <string>

#include "platform/win/windows.h"

// A driver installation of its own for a test: a stand-in driver file (carrying the version
// record under test) in a temporary folder, optionally with a capabilities file in the
// language folder or beside it. While it lives, the driver's module state points at that
// file, so the plotter definition reads its name, version record and capabilities file.
class Driver_Install {
public:
    struct Options {
        const char* stand_in = STAND_IN_DRIVER;       // the driver file to install
        std::string capabilities = MINIMAL_DRC_TEXT;  // empty: no capabilities file
        bool capabilities_beside_module = false;      // instead of in the language folder (always
                                                      // so for an edition that keeps it there)
        std::string folder_suffix;                    // lengthens the installation's path
    };

    explicit Driver_Install(const Options& options);
    Driver_Install() : Driver_Install(Options{}) {}
    ~Driver_Install();
    Driver_Install(const Driver_Install&) = delete;
    Driver_Install& operator=(const Driver_Install&) = delete;

    std::wstring driver_path() const { return m_driver.wstring(); }

    static const std::string MINIMAL_DRC_TEXT;
    static const std::string PRINTER_DRC_TEXT;

private:
    std::filesystem::path m_root;
    std::filesystem::path m_driver;
    HMODULE m_module = nullptr;
    HINSTANCE m_saved_instance = nullptr;
};
