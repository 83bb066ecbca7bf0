#pragma once

// The part of the dialog library that the driver uses: the application object of a
// module, the module state through which a module finds its own instance and resources,
// and the library's message box.

#include <string>

#include "platform/win/windows.h"

#define AFX_API __attribute__((visibility("default")))

class CWinApp;

// What the dialog library knows of one module: its instance, where its resources come
// from, and its application object.
struct AFX_API AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;
    CWinApp* m_pCurrentWinApp = nullptr;
};

// The module state that is current on this thread: the one a module switched to with
// AFX_MANAGE_STATE, else the program's.
AFX_API AFX_MODULE_STATE* AfxGetModuleState();
// The state of the module that contains the address (made on first use).
AFX_API AFX_MODULE_STATE* AfxGetModuleStateOf(const void* address_in_module);
// The calling module's own state. Defined by the library's static part, which every module
// that has an application object links (platform_mfc_module), so that each module answers
// its own.
AFX_MODULE_STATE* AfxGetStaticModuleState();

AFX_API CWinApp* AfxGetApp();
AFX_API HINSTANCE AfxGetInstanceHandle();
AFX_API HINSTANCE AfxGetResourceHandle();

// Makes a module state current for the lifetime of the object and restores the previous one.
class AFX_API AFX_MAINTAIN_STATE2 {
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state);
    ~AFX_MAINTAIN_STATE2();
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
    AFX_MODULE_STATE* m_previous;
};

#define AFX_MANAGE_STATE(state) AFX_MAINTAIN_STATE2 _afx_managed_state(state)

// The application object of a module. Constructing it announces the module to the library;
// when the module is loaded the library calls InitInstance (a false answer makes the load
// fail) and, before it is unloaded, ExitInstance.
class AFX_API CWinApp {
public:
    explicit CWinApp(LPCWSTR app_name = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    HINSTANCE m_hInstance = nullptr;
    // The title of the library's message boxes: the name given at construction, else the
    // module's file name without its extension.
    LPCWSTR m_pszAppName = nullptr;

private:
    static BOOL module_entry(HINSTANCE module, DWORD reason, void* context);
    std::wstring m_app_name;
};

// The library's message box: titled with the application's name.
AFX_API int AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT help_id = 0);
