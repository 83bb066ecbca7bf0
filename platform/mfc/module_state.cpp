/*
 * Keeps one AFX_MODULE_STATE per module, created on first request, holding its instance handle,
 * resource handle and application object, all guarded by one recursive lock. Applications register
 * and unregister themselves, and a state finds its application lazily by the module that contains
 * the object. AFX_MAINTAIN_STATE2 overrides the current state for this thread in a nested,
 * restoring way. The Afx getters and AfxFindResourceHandle all read whichever state is current.
 */
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/mfc/afxwin.h"

namespace {

// One lock guards both the module map and the list of applications.
struct Library_State {
    std::recursive_mutex lock;
    std::map<HMODULE, std::unique_ptr<AFX_MODULE_STATE>> states;
    std::vector<CWinApp*> applications;
};

Library_State& library() {
    static Library_State* state = new Library_State;  // outlives every module's unload
    return *state;
}

// Set by AFX_MAINTAIN_STATE2; null means the program's own state.
thread_local AFX_MODULE_STATE* current_state = nullptr;

// The application object that lives in the module, found when the state is first asked
// for it: at construction time the module is still being loaded and has no handle yet.
CWinApp* application_of(HMODULE module) {
    for (CWinApp* app : library().applications)
        if (win::module_from_address(app) == module)
            return app;
    return nullptr;
}

}  // namespace

namespace afx_detail {
void add_application(CWinApp* app) {
    std::lock_guard<std::recursive_mutex> guard(library().lock);
    library().applications.push_back(app);
}

// Clears every state's pointer to the removed application as well, so AfxGetApp does not return it
// afterwards.
void remove_application(CWinApp* app) {
    std::lock_guard<std::recursive_mutex> guard(library().lock);
    auto& apps = library().applications;
    std::erase(apps, app);
    for (auto& [module, state] : library().states)
        if (state->m_pCurrentWinApp == app)
            state->m_pCurrentWinApp = nullptr;
}
}  // namespace afx_detail

AFX_MODULE_STATE* AfxGetModuleStateOf(const void* address_in_module) {
    std::lock_guard<std::recursive_mutex> guard(library().lock);
    HMODULE module = win::module_from_address(address_in_module);
    auto& slot = library().states[module];
    // A new state starts with both handles set to its module.
    if (!slot) {
        slot = std::make_unique<AFX_MODULE_STATE>();
        slot->m_hCurrentInstanceHandle = module;
        slot->m_hCurrentResourceHandle = module;
    }
    // The lookup is retried on every request while no application has been found.
    if (!slot->m_pCurrentWinApp)
        slot->m_pCurrentWinApp = application_of(module);
    return slot.get();
}

AFX_MODULE_STATE* AfxGetModuleState() {
    if (current_state)
        return current_state;
    return AfxGetModuleStateOf(nullptr);  // no module chosen: the program's state
}

// Saves the thread's current state and restores it on destruction, so nested overrides unwind in
// order.
AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state) : m_previous(current_state) {
    current_state = state;
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() { current_state = m_previous; }

CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }
HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }
HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }

void AfxSetResourceHandle(HINSTANCE module) { AfxGetModuleState()->m_hCurrentResourceHandle = module; }

HINSTANCE AfxFindResourceHandle(LPCWSTR name, UINT type) {
    AFX_MODULE_STATE* state = AfxGetModuleState();
    // A named resource uses the resource handle directly. A numeric id is looked for first in the
    // resource module and then in the instance module, falling back to the resource handle.
    if (!IS_INTRESOURCE(name))
        return state->m_hCurrentResourceHandle;
    const UINT id = LOWORD(reinterpret_cast<std::uintptr_t>(name));
    for (HINSTANCE module : {state->m_hCurrentResourceHandle, state->m_hCurrentInstanceHandle})
        if (win::find_resource(module, type, id).data)
            return module;
    return state->m_hCurrentResourceHandle;
}

HINSTANCE AfxLoadLibrary(LPCWSTR name) { return LoadLibraryW(name); }
