#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/win/module_registry.h"

namespace {

struct Module_Entry_Record {
    const void* address;
    win::Module_Entry entry;
    void* context;
    HMODULE attached_to = nullptr;
};

struct Registry {
    std::recursive_mutex lock;
    std::map<void*, std::unique_ptr<Win_Module>> by_handle;  // libraries by loader handle
    std::unique_ptr<Win_Module> program;
    std::wstring program_path_override;
    std::vector<Module_Entry_Record> entries;
};

Registry& registry() {
    static Registry* instance = new Registry;  // lives to the end: modules may be freed during exit
    return *instance;
}

std::wstring executable_path() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? win::from_utf8(std::string(buffer, static_cast<std::size_t>(n))) : L"";
}

Win_Module* program_module() {
    Registry& r = registry();
    if (!r.program) {
        r.program = std::make_unique<Win_Module>();
        r.program->dl = dlopen(nullptr, RTLD_LAZY);
        r.program->path = executable_path();
        r.program->is_program = true;
        r.program->load_count = 1;
    }
    return r.program.get();
}

// The loader handle of the object that contains the address; null when it is the program.
void* loader_handle_of(const void* address, bool& is_program) {
    Dl_info info{};
    is_program = false;
    if (!dladdr(address, &info) || !info.dli_fname)
        return nullptr;
    void* handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    void* program = dlopen(nullptr, RTLD_LAZY);
    if (!handle || handle == program) {
        is_program = true;
        if (handle)
            dlclose(handle);
        return nullptr;
    }
    dlclose(handle);  // the object stays loaded: it holds the address
    return handle;
}

bool regular_file(const std::string& path) {
    struct stat info{};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A bare library name (no folder) is looked for in the program's folder first, then in the
// current folder, as the system's search does; any other path is taken as it is.
std::wstring library_path(const std::wstring& name) {
    if (name.find_first_of(L"/\\") != std::wstring::npos)
        return name;
    wchar_t program[4096];
    const DWORD length = GetModuleFileNameW(nullptr, program, 4096);
    const std::wstring program_path(program, length < 4096 ? length : 0);
    const std::size_t slash = program_path.find_last_of(L"/\\");
    if (slash != std::wstring::npos) {
        std::wstring beside_program = program_path.substr(0, slash + 1) + name;
        if (regular_file(win::to_utf8(beside_program)))
            return beside_program;
    }
    return name;
}

// Runs the entries of the module for a reason; at attach, stops at the first refusal.
bool run_entries(HMODULE module, DWORD reason) {
    Registry& r = registry();
    std::vector<Module_Entry_Record> to_run;
    for (auto& record : r.entries) {
        if (reason == DLL_PROCESS_ATTACH && !record.attached_to) {
            bool is_program = false;
            if (loader_handle_of(record.address, is_program) == module->dl && !is_program) {
                record.attached_to = module;
                to_run.push_back(record);
            }
        } else if (reason == DLL_PROCESS_DETACH && record.attached_to == module) {
            to_run.push_back(record);
        }
    }
    for (const auto& record : to_run) {
        if (!record.entry(module, reason, record.context) && reason == DLL_PROCESS_ATTACH)
            return false;
    }
    return true;
}

// After a module's last free its entries wait for a new load: when the loader really
// unloads the library, the library's own teardown unregisters them; when it keeps the
// library mapped, the next load must attach them again.
void detach_entries(HMODULE module) {
    for (auto& record : registry().entries)
        if (record.attached_to == module)
            record.attached_to = nullptr;
}

}  // namespace

namespace win::detail {
std::recursive_mutex& registry_lock() { return registry().lock; }
}  // namespace win::detail

HMODULE LoadLibraryW(LPCWSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The system names a module by its full path: a relative one, or a bare file name not
    // found beside the program, is found against the current folder and kept whole.
    std::error_code error;
    const std::string file = std::filesystem::absolute(win::to_utf8(library_path(name)), error).string();
    if (error || !regular_file(file)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    Registry& r = registry();
    auto found = r.by_handle.find(handle);
    if (found != r.by_handle.end()) {
        ++found->second->load_count;
        return found->second.get();
    }
    auto module = std::make_unique<Win_Module>();
    module->dl = handle;
    module->path = win::from_utf8(file);  // where it was found
    module->load_count = 1;
    HMODULE result = module.get();
    r.by_handle.emplace(handle, std::move(module));
    if (!run_entries(result, DLL_PROCESS_ATTACH)) {
        detach_entries(result);
        r.by_handle.erase(handle);
        dlclose(handle);
        SetLastError(ERROR_DLL_INIT_FAILED);
        return nullptr;
    }
    SetLastError(ERROR_SUCCESS);
    return result;
}

BOOL FreeLibrary(HMODULE module) {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    Registry& r = registry();
    // Found by the handle itself: a handle already freed must not be read.
    auto found = std::find_if(r.by_handle.begin(), r.by_handle.end(),
                              [module](const auto& loaded) { return loaded.second.get() == module; });
    if (!module || found == r.by_handle.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    void* handle = module->dl;
    if (--module->load_count > 0) {
        dlclose(handle);
        return TRUE;
    }
    run_entries(module, DLL_PROCESS_DETACH);
    detach_entries(module);
    r.by_handle.erase(found);
    dlclose(handle);
    return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    void* handle = module ? module->dl : program_module()->dl;
    if (!handle || !name) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* symbol = dlsym(handle, name);
    if (!symbol) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
    std::wstring path;
    {
        std::lock_guard<std::recursive_mutex> guard(registry().lock);
        Registry& r = registry();
        if (!module || module->is_program)
            path = r.program_path_override.empty() ? program_module()->path : r.program_path_override;
        else
            path = module->path;
    }
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // A name that does not fit is cut and the full size answered, so the caller can grow its buffer.
    if (path.size() >= size) {
        std::wmemcpy(buffer, path.data(), size - 1);
        buffer[size - 1] = L'\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::wmemcpy(buffer, path.data(), path.size());
    buffer[path.size()] = L'\0';
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}

HMODULE GetModuleHandleW(LPCWSTR name) {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    if (!name)
        return program_module();
    const std::wstring wanted(name);
    for (auto& [handle, module] : registry().by_handle) {
        const std::wstring& path = module->path;
        const std::size_t slash = path.find_last_of(L"/\\");
        const std::wstring file = slash == std::wstring::npos ? path : path.substr(slash + 1);
        if (path == wanted || file == wanted)
            return module.get();
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

namespace win {

void register_module_entry(const void* address, Module_Entry entry, void* context) {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    registry().entries.push_back({address, entry, context, nullptr});
}

void unregister_module_entry(const void* address) {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    auto& entries = registry().entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const Module_Entry_Record& e) { return e.address == address; }),
                  entries.end());
}

HMODULE module_from_address(const void* address) {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    bool is_program = false;
    void* handle = loader_handle_of(address, is_program);
    if (is_program || !handle)
        return program_module();
    Registry& r = registry();
    auto found = r.by_handle.find(handle);
    if (found != r.by_handle.end())
        return found->second.get();
    // A library the program was linked with rather than one loaded by name.
    Dl_info info{};
    dladdr(address, &info);
    auto module = std::make_unique<Win_Module>();
    module->dl = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    module->path = from_utf8(info.dli_fname);
    module->load_count = 1;
    HMODULE result = module.get();
    r.by_handle.emplace(module->dl, std::move(module));
    return result;
}

void set_program_path(const std::wstring& path) {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    registry().program_path_override = path;
}

}  // namespace win

namespace win::detail {

const std::vector<std::uint8_t>& module_resources(HMODULE module) {
    std::lock_guard<std::recursive_mutex> guard(registry().lock);
    Win_Module* m = module ? module : program_module();
    if (!m->resources_read) {
        m->resources_read = true;
        if (auto section = read_resource_section(to_utf8(m->path)))
            m->resources = std::move(*section);
    }
    return m->resources;
}

}  // namespace win::detail
