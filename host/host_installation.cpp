#include "host/host_installation.h"

#include "platform/win/windows.h"

namespace host_installation {

std::wstring root() {
    wchar_t program[4096] = {};
    const DWORD length = GetModuleFileNameW(nullptr, program, 4096);
    std::wstring path(program, length < 4096 ? length : 0);
    for (int up = 0; up < 2; ++up) {
        const std::size_t slash = path.find_last_of(L'/');
        path = slash == std::wstring::npos ? L"." : path.substr(0, slash);
    }
    return path;
}

std::wstring default_driver_path() { return root() + L"/drivers/" + DEFAULT_DRIVER; }

}  // namespace host_installation
