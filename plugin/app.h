#pragma once

#include "platform/mfc/afxwin.h"

// The module's application object. Its start-up loads the language resource module, the
// library that holds the driver's texts and status dialogs in the host's language; every
// later text and error object takes its module from raster_plotter_resource_module.
class CMfcdll1App : public CWinApp {
public:
    CMfcdll1App();
    ~CMfcdll1App() override;

    BOOL InitInstance() override;
    int ExitInstance() override;

    HMODULE resource_module() const { return m_resource_module; }

private:
    HMODULE m_resource_module = nullptr;
};

extern CMfcdll1App app_instance;

// The language resource module loaded at start-up; null when the start-up failed or has
// not run.
HMODULE raster_plotter_resource_module();
