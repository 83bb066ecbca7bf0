#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/win/file_observers.h"
#include "platform/win/windows.h"

namespace {

// Open files by handle. Handle values come from a counter and are never given out twice, so
// a handle used after it was closed (or one that never named a file) is recognised and
// refused, as the system refuses it, instead of reaching a descriptor or freed memory.
class File_Table {
public:
    HANDLE add(int fd, std::wstring path) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_next += HANDLE_STEP;
        m_files.emplace(m_next, Open_File{fd, std::move(path), false});
        return reinterpret_cast<HANDLE>(m_next);
    }
    // The descriptor of an open handle; -1 for any other value.
    int find(HANDLE handle) const {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto it = m_files.find(reinterpret_cast<std::uintptr_t>(handle));
        return it == m_files.end() ? -1 : it->second.fd;
    }
    // The path an open handle was opened by; empty for any other value.
    std::wstring path(HANDLE handle) const {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto it = m_files.find(reinterpret_cast<std::uintptr_t>(handle));
        return it == m_files.end() ? std::wstring() : it->second.path;
    }
    // Notes whether the last write through the handle wrote all it was asked to.
    void mark_written(HANDLE handle, bool written) {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto it = m_files.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it != m_files.end())
            it->second.written = written;
    }

    struct Open_File {
        int fd = -1;
        std::wstring path;
        bool written = false;
    };
    // Forgets the handle; what it was, with the descriptor -1 when it was not open.
    Open_File remove(HANDLE handle) {
        std::lock_guard<std::mutex> guard(m_lock);
        const auto it = m_files.find(reinterpret_cast<std::uintptr_t>(handle));
        if (it == m_files.end())
            return {};
        Open_File file = std::move(it->second);
        m_files.erase(it);
        return file;
    }

private:
    static constexpr std::uintptr_t HANDLE_STEP = 4;  // handle values are multiples of 4
    mutable std::mutex m_lock;
    std::uintptr_t m_next = 0x10000;
    std::unordered_map<std::uintptr_t, Open_File> m_files;
};

File_Table& files() {
    static File_Table* table = new File_Table;  // lives to the end: files may be closed during exit
    return *table;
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
    case EFBIG:
    case EIO: return ERROR_WRITE_FAULT;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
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

// Opens without waiting: the system's open never waits for the other end of a pipe, while a
// POSIX open of a FIFO waits for a writer (or a reader) that may never come. Once open, the
// descriptor blocks again, as a handle opened without overlapping does.
int open_without_waiting(const std::string& path, int flags, mode_t mode) {
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK, mode);
    if (fd >= 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool is_pipe_or_socket(const struct stat& info) { return S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode); }

void tell(win::File_Event::Kind kind, const std::wstring& path, const std::wstring& source = {},
          bool for_writing = false) {
    if (win::file_observers::watching_files())
        win::file_observers::tell_file_event({kind, path, source, for_writing, {}});
}

}  // namespace

HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, void*, DWORD disposition, DWORD, HANDLE) {
    const int flags = path ? open_flags(access, disposition) : -1;
    if (flags < 0 || !*path) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const int fd = open_without_waiting(win::to_utf8(path), flags, 0644);
    if (fd < 0) {
        win::file_observers::tell_file_failure(path, errno, (access & GENERIC_WRITE) != 0);
        SetLastError(errno == ENXIO ? ERROR_PIPE_NOT_CONNECTED : error_from_errno(errno));
        return INVALID_HANDLE_VALUE;
    }
    struct stat info{};
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        win::file_observers::tell_file_failure(path, EISDIR, (access & GENERIC_WRITE) != 0);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    tell(win::File_Event::Kind::opened, path, {}, (access & GENERIC_WRITE) != 0);
    HANDLE file = files().add(fd, path);
    SetLastError(ERROR_SUCCESS);
    return file;
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD size, LPDWORD read, void*) {
    if (read)
        *read = 0;
    const int fd = files().find(handle);
    if (fd < 0 || (!buffer && size > 0)) {
        SetLastError(fd >= 0 ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD total = 0;
    while (total < size) {
        ssize_t n = ::read(fd, static_cast<char*>(buffer) + total, size - total);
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
    const int fd = files().find(handle);
    if (fd < 0 || (!buffer && size > 0)) {
        SetLastError(fd >= 0 ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD total = 0;
    while (total < size) {
        ssize_t n = ::write(fd, static_cast<const char*>(buffer) + total, size - total);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : EIO;
            win::file_observers::tell_file_failure(files().path(handle), error);
            files().mark_written(handle, false);
            SetLastError(error_from_errno(error));
            if (written)
                *written = total;
            return FALSE;
        }
        total += static_cast<DWORD>(n);
    }
    if (written)
        *written = total;
    if (size > 0)
        files().mark_written(handle, true);
    return TRUE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD size_high) {
    const int fd = files().find(handle);
    struct stat info{};
    if (fd < 0 || fstat(fd, &info) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size_high)
        *size_high = static_cast<DWORD>(size >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

DWORD GetFileType(HANDLE handle) {
    const int fd = files().find(handle);
    struct stat info{};
    if (fd < 0 || fstat(fd, &info) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FILE_TYPE_UNKNOWN;
    }
    SetLastError(ERROR_SUCCESS);
    if (S_ISREG(info.st_mode))
        return FILE_TYPE_DISK;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return FILE_TYPE_CHAR;
    return is_pipe_or_socket(info) ? FILE_TYPE_PIPE : FILE_TYPE_UNKNOWN;
}

BOOL FlushFileBuffers(HANDLE handle) {
    const int fd = files().find(handle);
    if (fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (::fsync(fd) != 0 && errno != EINVAL) {  // a device that keeps nothing has nothing to flush
        SetLastError(error_from_errno(errno));
        return FALSE;
    }
    return TRUE;
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG* distance_high, DWORD method) {
    const int fd = files().find(handle);
    const int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : -1;
    if (fd < 0 || whence < 0) {
        SetLastError(fd >= 0 ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    std::int64_t offset = distance;
    if (distance_high)
        offset = static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(*distance_high)) << 32) |
                                           static_cast<std::uint32_t>(distance));
    const off_t position = ::lseek(fd, static_cast<off_t>(offset), whence);
    if (position < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (distance_high)
        *distance_high = static_cast<LONG>(static_cast<std::uint64_t>(position) >> 32);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(static_cast<std::uint64_t>(position) & 0xFFFFFFFFu);
}

BOOL SetEndOfFile(HANDLE handle) {
    const int fd = files().find(handle);
    if (fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    if (position < 0 || ::ftruncate(fd, position) != 0) {
        SetLastError(position < 0 ? ERROR_INVALID_PARAMETER : error_from_errno(errno));
        return FALSE;
    }
    files().mark_written(handle, true);
    return TRUE;
}

namespace {

// A byte range of a lock as the descriptor's lock record takes it; a range that reaches past
// the largest offset runs to the end of every file.
struct flock lock_range(DWORD length_low, DWORD length_high, const OVERLAPPED* overlapped) {
    const std::uint64_t start =
        overlapped ? (std::uint64_t{overlapped->OffsetHigh} << 32) | overlapped->Offset : 0;
    const std::uint64_t length = (std::uint64_t{length_high} << 32) | length_low;
    const auto largest = static_cast<std::uint64_t>(std::numeric_limits<off_t>::max());
    struct flock range{};
    range.l_whence = SEEK_SET;
    range.l_start = static_cast<off_t>(std::min(start, largest));
    range.l_len = length > largest - static_cast<std::uint64_t>(range.l_start) ? 0 : static_cast<off_t>(length);
    return range;
}

int set_lock(int fd, int command, struct flock& range) {
    int result;
    do {
        result = ::fcntl(fd, command, &range);
    } while (result != 0 && errno == EINTR);
    return result;
}

}  // namespace

// Locks belong to the handle (its open file description): two handles conflict even within
// one process, and closing the handle releases them. They bind only those who lock.
BOOL LockFileEx(HANDLE handle, DWORD flags, DWORD, DWORD length_low, DWORD length_high, OVERLAPPED* overlapped) {
    const int fd = files().find(handle);
    if (fd < 0 || !overlapped || (length_low == 0 && length_high == 0)) {
        SetLastError(fd < 0 ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct flock range = lock_range(length_low, length_high, overlapped);
    range.l_type = (flags & LOCKFILE_EXCLUSIVE_LOCK) ? F_WRLCK : F_RDLCK;
    // Tried at once first, so that a conflict is told before it is refused or waited for.
    int result = set_lock(fd, F_OFD_SETLK, range);
    if (result != 0 && (errno == EAGAIN || errno == EACCES)) {
        win::file_observers::tell_lock_conflict(files().path(handle));
        if (!(flags & LOCKFILE_FAIL_IMMEDIATELY))
            result = set_lock(fd, F_OFD_SETLKW, range);
    }
    if (result != 0) {
        SetLastError(errno == EAGAIN || errno == EACCES ? ERROR_LOCK_VIOLATION : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

BOOL UnlockFileEx(HANDLE handle, DWORD, DWORD length_low, DWORD length_high, OVERLAPPED* overlapped) {
    const int fd = files().find(handle);
    if (fd < 0 || !overlapped) {
        SetLastError(fd < 0 ? ERROR_INVALID_HANDLE : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct flock range = lock_range(length_low, length_high, overlapped);
    range.l_type = F_UNLCK;
    if (::fcntl(fd, F_OFD_SETLK, &range) != 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    return TRUE;
}

// A handle through which bytes were written tells the file written once it is closed, unless
// its last write failed: the file then holds a part, which the failure told.
BOOL CloseHandle(HANDLE handle) {
    const File_Table::Open_File file = files().remove(handle);
    if (file.fd < 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (::close(file.fd) != 0) {
        win::file_observers::tell_file_failure(file.path, errno);
        return FALSE;
    }
    if (file.written)
        tell(win::File_Event::Kind::written, file.path);
    return TRUE;
}

namespace {

// The ends of a copy: the paths, and the descriptors while they are open.
struct Copy_Ends {
    LPCWSTR from;
    LPCWSTR to;
    int source = -1;
    int target = -1;
};

// Closes both ends of a copy and answers its result, keeping the first failure: its error
// number (for the observer's reason) and the system's error code.
BOOL end_copy(const Copy_Ends& ends, int error_number, DWORD error = 0) {
    if (ends.source >= 0)
        ::close(ends.source);
    if (ends.target >= 0 && ::close(ends.target) != 0 && error_number == 0)
        error_number = errno;
    if (error_number == 0) {
        tell(win::File_Event::Kind::copied, ends.to, ends.from);
        return TRUE;
    }
    win::file_observers::tell_file_failure(ends.to, error_number);
    SetLastError(error != 0 ? error : error_from_errno(error_number));
    return FALSE;
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

}  // namespace

// A copy onto its own source (through another spelling of the path or a link) is refused
// before the target is emptied, as the system refuses it: the file stays as it was. Pipes
// and sockets are no files to copy from or into; opening them never waits for their peer.
BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL fail_if_exists) {
    if (!from || !to || !*from || !*to) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Copy_Ends ends{from, to};
    ends.source = open_without_waiting(win::to_utf8(from), O_RDONLY | O_CLOEXEC, 0);
    struct stat source_info{};
    if (ends.source < 0)
        return end_copy(ends, errno);
    if (fstat(ends.source, &source_info) != 0 || S_ISDIR(source_info.st_mode) || is_pipe_or_socket(source_info))
        return end_copy(ends, EACCES, ERROR_ACCESS_DENIED);
    // Opened without emptying it, so that a target that is the source itself is still whole
    // when it is recognised.
    ends.target =
        open_without_waiting(win::to_utf8(to), O_WRONLY | O_CREAT | O_CLOEXEC | (fail_if_exists ? O_EXCL : 0), 0644);
    if (ends.target < 0)
        return end_copy(ends, errno, errno == ENXIO ? ERROR_PIPE_NOT_CONNECTED : 0);
    struct stat target_info{};
    if (fstat(ends.target, &target_info) != 0 || S_ISDIR(target_info.st_mode) || is_pipe_or_socket(target_info))
        return end_copy(ends, EACCES, ERROR_ACCESS_DENIED);
    if (same_file(source_info, target_info))
        return end_copy(ends, EBUSY, ERROR_SHARING_VIOLATION);
    if (::ftruncate(ends.target, 0) != 0)
        return end_copy(ends, errno);

    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(ends.source, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return end_copy(ends, errno, ERROR_READ_FAULT);
        if (n == 0)
            return end_copy(ends, 0);
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(ends.target, buffer + done, static_cast<std::size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return end_copy(ends, w < 0 ? errno : EIO);
            done += w;
        }
    }
}

BOOL DeleteFileW(LPCWSTR path) {
    if (!path || ::unlink(win::to_utf8(path).c_str()) != 0) {
        SetLastError(path ? error_from_errno(errno) : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    tell(win::File_Event::Kind::deleted, path);
    return TRUE;
}

namespace {

bool exists(const std::string& path) {
    struct stat info{};
    return ::lstat(path.c_str(), &info) == 0;
}

// Renames without replacing: refused when the target exists. A file system that cannot
// rename that way is asked whether the target exists first.
int rename_no_replace(const std::string& from, const std::string& to) {
    const int result = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (result == 0 || errno != EINVAL)
        return result;
    if (exists(to)) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

// Makes a rename in the folder of `path` last: the folder's entries are flushed.
bool flush_folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool flushed = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return flushed;
}

}  // namespace

// Renames a file in one step: whoever opens the target sees the old file or the new one,
// never a part. A link at the target is replaced, not followed; a folder is never replaced;
// the two paths must lie on one file system, as without MOVEFILE_COPY_ALLOWED.
BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
    if (!from || !to || !*from || !*to) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string source = win::to_utf8(from), target = win::to_utf8(to);
    const int result = (flags & MOVEFILE_REPLACE_EXISTING) ? ::rename(source.c_str(), target.c_str())
                                                           : rename_no_replace(source, target);
    if (result != 0) {
        win::file_observers::tell_file_failure(to, errno);
        SetLastError(errno == EEXIST ? ERROR_ALREADY_EXISTS : error_from_errno(errno));
        return FALSE;
    }
    tell(win::File_Event::Kind::moved, to, from);
    if ((flags & MOVEFILE_WRITE_THROUGH) && !flush_folder_of(target)) {
        win::file_observers::tell_file_failure(to, errno);
        SetLastError(ERROR_WRITE_FAULT);
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}
