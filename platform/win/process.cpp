/*
 * Answers GetCurrentProcessId with the POSIX process id, cast to DWORD.
 */
#include <unistd.h>

#include "platform/win/windows.h"

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }
