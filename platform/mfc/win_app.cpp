/*
 * Ties an application object to its module's load and unload. Each CWinApp adds itself to the
 * library's application list and registers module_entry. On load, module_entry makes that module's
 * state current, records the instance, names the application from the module's file title if no
 * name was given, and runs InitInstance, calling ExitInstance if that fails; on any other reason
 * it runs ExitInstance. AfxGetAppName and AfxMessageBox use that name, or the running module's
 * file title when there is no application.
 */
#include "platform/mfc/afxwin.h"
#include "platform/win/dialogs.h"

namespace afx_detail {
void add_application(CWinApp* app);
void remove_application(CWinApp* app);
}  // namespace afx_detail

namespace {

// File name without its folder and its last extension: "/a/b/My.Tool.exe" gives "My.Tool", and a
// name with no dot is kept whole.
std::wstring file_title(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"/\\");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

std::wstring module_path(HMODULE module) {
    wchar_t buffer[4096];
    const DWORD length = GetModuleFileNameW(module, buffer, 4096);
    // A length of 4096 means the path was cut short, so it is treated like a failure and gives an
    // empty text.
    return length > 0 && length < 4096 ? std::wstring(buffer, length) : L"";
}

}  // namespace

CWinApp::CWinApp(LPCWSTR app_name) {
    if (app_name) {
        m_app_name = app_name;
        // m_pszAppName points into m_app_name, so it must be set after the assignment; without a
        // name it stays null, which module_entry checks.
        m_pszAppName = m_app_name.c_str();
    }
    afx_detail::add_application(this);
    win::register_module_entry(this, &CWinApp::module_entry, this);
}

CWinApp::~CWinApp() {
    win::unregister_module_entry(this);
    afx_detail::remove_application(this);
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

// The library's part of a module's load and unload: the module's own state is current
// while its application object starts and stops.
BOOL CWinApp::module_entry(HINSTANCE module, DWORD reason, void* context) {
    auto* app = static_cast<CWinApp*>(context);
    AFX_MODULE_STATE* state = AfxGetModuleStateOf(app);
    // Set before AFX_MANAGE_STATE so the state made current already names this application.
    state->m_pCurrentWinApp = app;
    AFX_MANAGE_STATE(state);
    if (reason == DLL_PROCESS_ATTACH) {
        app->m_hInstance = module;
        if (!app->m_pszAppName) {
            app->m_app_name = file_title(module_path(module));
            app->m_pszAppName = app->m_app_name.c_str();
        }
        if (!app->InitInstance()) {
            app->ExitInstance();
            // Returning FALSE fails the module's load.
            return FALSE;
        }
        return TRUE;
    }
    app->ExitInstance();
    return TRUE;
}

LPCWSTR AfxGetAppName() {
    CWinApp* app = AfxGetApp();
    if (app && app->m_pszAppName)
        return app->m_pszAppName;
    // No application object: the module's file title, kept per thread for the caller.
    thread_local std::wstring title;
    // The returned pointer stays valid only until this thread's next call.
    title = file_title(module_path(AfxGetInstanceHandle()));
    return title.c_str();
}

int AfxMessageBox(LPCWSTR text, UINT type, UINT) {
    const std::wstring title = AfxGetAppName();
    // The caller's third argument is ignored; the caption is the application name and the owner is
    // the active window.
    return MessageBoxW(GetActiveWindow(), text, title.c_str(), type);
}
