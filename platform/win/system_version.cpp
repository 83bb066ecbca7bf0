#include <sys/utsname.h>

#include <cstdio>

#include "platform/win/windows.h"

namespace {
// The platform id the system answers: 2 is the NT family, the only one the driver meets.
constexpr DWORD PLATFORM_ID = 2;
}

// Answers the running kernel's major and minor release, which play the part of the
// system version in the driver's operating-system text.
BOOL GetVersionExW(OSVERSIONINFOW* info) {
    if (!info || info->dwOSVersionInfoSize < sizeof(OSVERSIONINFOW) - sizeof(info->szCSDVersion)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    unsigned major = 0, minor = 0, build = 0;
    utsname name{};
    if (uname(&name) == 0)
        std::sscanf(name.release, "%u.%u.%u", &major, &minor, &build);
    info->dwMajorVersion = major;
    info->dwMinorVersion = minor;
    info->dwBuildNumber = build;
    info->dwPlatformId = PLATFORM_ID;
    info->szCSDVersion[0] = L'\0';
    return TRUE;
}
