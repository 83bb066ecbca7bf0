#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <cwchar>
#include <cwctype>
#include <string>

#include "platform/win/windows.h"

namespace {

bool is_separator(wchar_t c) { return c == L'/' || c == L'\\'; }

// Copies a part of a path into a caller's buffer; a part that does not fit is an error,
// and the buffer then holds an empty text, as the run time's secure splitter does.
errno_t copy_part(const std::wstring& part, LPWSTR out, std::size_t size) {
    if (!out)
        return 0;
    if (size == 0)
        return EINVAL;
    if (part.size() + 1 > size) {
        out[0] = L'\0';
        return ERANGE;
    }
    std::wmemcpy(out, part.data(), part.size());
    out[part.size()] = L'\0';
    return 0;
}

void clear(LPWSTR out, std::size_t size) {
    if (out && size > 0)
        out[0] = L'\0';
}

}  // namespace

// Splits a path into drive ("C:" when the path starts with a letter and a colon), folder
// (up to and including the last separator), file name and extension (from the last dot of
// the name on). Either separator is accepted.
errno_t _wsplitpath_s(LPCWSTR path, LPWSTR drive, std::size_t drive_size, LPWSTR dir, std::size_t dir_size,
                      LPWSTR fname, std::size_t fname_size, LPWSTR ext, std::size_t ext_size) {
    if (!path || (drive && drive_size == 0) || (dir && dir_size == 0) || (fname && fname_size == 0) ||
        (ext && ext_size == 0)) {
        clear(drive, drive_size);
        clear(dir, dir_size);
        clear(fname, fname_size);
        clear(ext, ext_size);
        return EINVAL;
    }
    std::wstring rest(path);
    std::wstring drive_part;
    if (rest.size() >= 2 && rest[1] == L':' && std::iswalpha(rest[0])) {
        drive_part = rest.substr(0, 2);
        rest.erase(0, 2);
    }
    std::size_t last_separator = rest.find_last_of(L"/\\");
    std::wstring dir_part = last_separator == std::wstring::npos ? L"" : rest.substr(0, last_separator + 1);
    std::wstring name = last_separator == std::wstring::npos ? rest : rest.substr(last_separator + 1);
    std::size_t dot = name.find_last_of(L'.');
    std::wstring ext_part = dot == std::wstring::npos ? L"" : name.substr(dot);
    std::wstring fname_part = dot == std::wstring::npos ? name : name.substr(0, dot);

    errno_t results[] = {copy_part(drive_part, drive, drive_size), copy_part(dir_part, dir, dir_size),
                         copy_part(fname_part, fname, fname_size), copy_part(ext_part, ext, ext_size)};
    for (errno_t r : results) {
        if (r != 0) {
            clear(drive, drive_size);
            clear(dir, dir_size);
            clear(fname, fname_size);
            clear(ext, ext_size);
            return r;
        }
    }
    return 0;
}

// Joins drive, folder, file name and extension; a separator goes between a folder that does
// not end in one and the name, and a dot before an extension that lacks one.
errno_t _wmakepath_s(LPWSTR path, std::size_t size, LPCWSTR drive, LPCWSTR dir, LPCWSTR fname, LPCWSTR ext) {
    if (!path || size == 0)
        return EINVAL;
    std::wstring joined;
    if (drive && *drive) {
        joined += drive[0];
        joined += L':';
    }
    if (dir && *dir) {
        joined += dir;
        if (!is_separator(joined.back()))
            joined += L'/';
    }
    if (fname)
        joined += fname;
    if (ext && *ext) {
        if (*ext != L'.')
            joined += L'.';
        joined += ext;
    }
    if (joined.size() + 1 > size) {
        path[0] = L'\0';
        return ERANGE;
    }
    std::wmemcpy(path, joined.data(), joined.size());
    path[joined.size()] = L'\0';
    return 0;
}

namespace {

std::string& shared_temp_folder() {
    static std::string folder = "/tmp";
    return folder;
}

// The user's own temp folder inside the shared one, made private to the user on first use.
// Nothing when its place is taken by anything but a private folder of this user: a link
// planted there, a file, another user's folder, or one that others may enter.
std::optional<std::string> private_temp_folder() {
    const uid_t user = ::geteuid();
    const std::string folder = shared_temp_folder() + "/win-temp-" + std::to_string(user);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    struct stat info{};
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != user ||
        (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return std::nullopt;
    return folder;
}

// A full path as the system answers it: a relative folder is taken from the current one.
std::optional<std::string> full_path(const std::string& folder) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    if (error)
        return std::nullopt;
    std::string full = absolute.lexically_normal().string();
    if (full.back() != '/')
        full += '/';
    return full;
}

}  // namespace

void win::set_shared_temp_folder(const std::string& folder) { shared_temp_folder() = folder; }

// TMPDIR when it is set; else the user's own folder, never one that other users share, so
// that nobody else can plant a file or a link where the user's programs keep theirs.
DWORD GetTempPathW(DWORD size, LPWSTR buffer) {
    const char* tmp = std::getenv("TMPDIR");
    const std::optional<std::string> chosen = tmp && *tmp ? std::optional<std::string>(tmp) : private_temp_folder();
    const std::optional<std::string> full = chosen ? full_path(*chosen) : std::nullopt;
    if (!full) {
        SetLastError(chosen ? ERROR_PATH_NOT_FOUND : ERROR_ACCESS_DENIED);
        return 0;
    }
    const std::wstring folder = win::from_utf8(*full);
    if (!buffer || folder.size() + 1 > size)
        return static_cast<DWORD>(folder.size() + 1);
    std::wmemcpy(buffer, folder.data(), folder.size());
    buffer[folder.size()] = L'\0';
    return static_cast<DWORD>(folder.size());
}
