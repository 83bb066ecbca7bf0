#include "ui/definition_files.h"

#include <string>

namespace {

// Attempts at a name for the new file beside the target before giving up: names are made
// of the process id and a counter, so only leftovers of a crashed writer can be in the way.
constexpr int NEW_FILE_ATTEMPTS = 100;

// A new file beside `target`, created for writing where no file stood (never through a link
// that stands there); its path goes to `path`.
HANDLE CreateFileBeside(const std::wstring& target, std::wstring& path)
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < NEW_FILE_ATTEMPTS; ++attempt) {
        path = target + L".~" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                        nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return file;
    }
    return INVALID_HANDLE_VALUE;
}

// Puts the finished file at `path` in the place of `target`, or removes it.
BOOL PutInPlace(const std::wstring& path, LPCWSTR target, bool finished)
{
    if (finished && MoveFileExW(path.c_str(), target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return TRUE;
    DeleteFileW(path.c_str());
    return FALSE;
}

}  // namespace

HANDLE FileOpenRead(LPCWSTR path)
{
    const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE && GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

DWORD FileGetSize(HANDLE file)
{
    return GetFileSize(file, nullptr);
}

DWORD FileReadAll(HANDLE file, void* buffer, DWORD count)
{
    DWORD read = 0;
    if (!ReadFile(file, buffer, count, &read, nullptr) || read != count)
        return 0;
    return count;
}

DWORD FileWriteAll(HANDLE file, const void* buffer, DWORD count)
{
    DWORD written = 0;
    if (!WriteFile(file, buffer, count, &written, nullptr) || written != count)
        return 0;
    return count;
}

BOOL FileClose(HANDLE file)
{
    return CloseHandle(file);
}

DWORD FileReplaceAll(LPCWSTR path, const void* buffer, DWORD count)
{
    if (path == nullptr || *path == L'\0')
        return 0;
    std::wstring beside;
    const HANDLE file = CreateFileBeside(path, beside);
    if (file == INVALID_HANDLE_VALUE)
        return 0;
    const bool written = FileWriteAll(file, buffer, count) == count && FlushFileBuffers(file);
    const bool closed = FileClose(file) != FALSE;
    return PutInPlace(beside, path, written && closed) ? count : 0;
}

BOOL FileReplaceWithCopy(LPCWSTR source, LPCWSTR target)
{
    if (source == nullptr || target == nullptr || *target == L'\0')
        return FALSE;
    std::wstring beside;
    const HANDLE reserved = CreateFileBeside(target, beside);
    if (reserved == INVALID_HANDLE_VALUE)
        return FALSE;
    FileClose(reserved);
    return PutInPlace(beside, target, CopyFileW(source, beside.c_str(), FALSE) != FALSE);
}
