#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

#include "platform/win/windows.h"

namespace {

// A file handle wraps a descriptor; handles are heap objects so that a stale or foreign
// handle can be recognised by its tag instead of being used as a descriptor.
struct File_Handle {
    static constexpr std::uint32_t TAG = 0x46494C45;  // "FILE"
    std::uint32_t tag = TAG;
    int fd = -1;
};

File_Handle* as_file(HANDLE handle) {
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return nullptr;
    auto* file = static_cast<File_Handle*>(handle);
    return file->tag == File_Handle::TAG ? file : nullptr;
}

DWORD error_from_errno(int error) {
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
    case EIO: return ERROR_WRITE_FAULT;
    default: return ERROR_INVALID_PARAMETER;
    }
}

int open_flags(DWORD access, DWORD disposition) {
    int flags = O_CLOEXEC;
    const bool reads = access & GENERIC_READ, writes = access & GENERIC_WRITE;
    flags |= reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    switch (disposition) {
    case CREATE_NEW: return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS: return flags | O_CREAT | O_TRUNC;
    case OPEN_ALWAYS: return flags | O_CREAT;
    case TRUNCATE_EXISTING: return flags | O_TRUNC;
    case OPEN_EXISTING: return flags;
    default: return -1;
    }
}

}  // namespace

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, void*, DWORD disposition, DWORD, HANDLE) {
    const int flags = path ? open_flags(access, disposition) : -1;
    if (flags < 0 || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const int fd = ::open(win::to_utf8(path).c_str(), flags, 0644);
    if (fd < 0) {
        SetLastError(error_from_errno(errno));
        return INVALID_HANDLE_VALUE;
    }
    struct stat info{};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    auto* file = new File_Handle;
    file->fd = fd;
    SetLastError(ERROR_SUCCESS);
    return file;
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD size, LPDWORD read, void*) {
    if (read)
        *read = 0;
    File_Handle* file = as_file(handle);
    if (!file || (!buffer && size > 0)) {
        SetLastError(file ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD total = 0;
    while (total < size) {
        ssize_t n = ::read(file->fd, static_cast<char*>(buffer) + total, size - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            SetLastError(ERROR_READ_FAULT);
            if (read)
                *read = total;
            return FALSE;
        }
        if (n == 0)
            break;  // end of file: a short read is success
        total += static_cast<DWORD>(n);
    }
    if (read)
        *read = total;
    return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD size, LPDWORD written, void*) {
    if (written)
        *written = 0;
    File_Handle* file = as_file(handle);
    if (!file || (!buffer && size > 0)) {
        SetLastError(file ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD total = 0;
    while (total < size) {
        ssize_t n = ::write(file->fd, static_cast<const char*>(buffer) + total, size - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            SetLastError(n < 0 ? error_from_errno(errno) : ERROR_WRITE_FAULT);
            if (written)
                *written = total;
            return FALSE;
        }
        total += static_cast<DWORD>(n);
    }
    if (written)
        *written = total;
    return TRUE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD size_high) {
    File_Handle* file = as_file(handle);
    struct stat info{};
    if (!file || fstat(file->fd, &info) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size_high)
        *size_high = static_cast<DWORD>(size >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distance_high, DWORD method) {
    File_Handle* file = as_file(handle);
    const int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
    if (!file || whence < 0) {
        SetLastError(file ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    std::int64_t offset = distance;
    if (distance_high)
        offset = (static_cast<std::int64_t>(*distance_high) << 32) | static_cast<std::uint32_t>(distance);
    const off_t position = ::lseek(file->fd, static_cast<off_t>(offset), whence);
    if (position < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (distance_high)
        *distance_high = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(static_cast<std::uint64_t>(position) & 0xFFFFFFFFu);
}

BOOL CloseHandle(HANDLE handle) {
    File_Handle* file = as_file(handle);
    if (!file) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const int result = ::close(file->fd);
    file->tag = 0;
    delete file;
    return result == 0 ? TRUE : FALSE;
}

BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL fail_if_exists) {
    HANDLE source = CreateFileW(from, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (source == INVALID_HANDLE_VALUE)
        return FALSE;
    HANDLE target = CreateFileW(to, GENERIC_WRITE, 0, nullptr, fail_if_exists ? CREATE_NEW : CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (target == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        CloseHandle(source);
        SetLastError(error);
        return FALSE;
    }
    char buffer[65536];
    BOOL ok = TRUE;
    for (;;) {
        DWORD read = 0, written = 0;
        if (!ReadFile(source, buffer, sizeof buffer, &read, nullptr)) {
            ok = FALSE;
            break;
        }
        if (read == 0)
            break;
        if (!WriteFile(target, buffer, read, &written, nullptr) || written != read) {
            ok = FALSE;
            break;
        }
    }
    DWORD error = GetLastError();
    CloseHandle(source);
    if (!CloseHandle(target))
        ok = FALSE;
    if (!ok)
        SetLastError(error);
    return ok;
}

BOOL DeleteFileW(LPCWSTR path) {
    if (!path || ::unlink(win::to_utf8(path).c_str()) != 0) {
        SetLastError(path ? error_from_errno(errno) : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}
