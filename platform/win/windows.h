#pragma once

// The part of Windows that the driver uses, on POSIX. Names, types and constants keep
// their Windows spelling so that the driver's code reads as it would against the real
// system; the behaviour is implemented over dlopen, POSIX files and our own resource
// sections. Paths use "/" on this platform; wide strings are wchar_t (UTF-32 here).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#define WIN_API __attribute__((visibility("default")))

typedef int BOOL;
typedef std::uint8_t BYTE;
typedef std::uint16_t WORD;
typedef std::uint32_t DWORD;
typedef std::uint32_t UINT;
typedef std::int32_t LONG;
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t DWORD_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef std::intptr_t LPARAM;
typedef std::uintptr_t WPARAM;
typedef std::intptr_t LRESULT;
typedef DWORD COLORREF;
typedef wchar_t WCHAR;
typedef const wchar_t* LPCWSTR;
typedef wchar_t* LPWSTR;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef DWORD* LPDWORD;
typedef int* LPINT;
typedef int errno_t;

typedef void* HANDLE;
typedef struct Win_Module* HMODULE;
typedef HMODULE HINSTANCE;
typedef struct Win_Window* HWND;
typedef void (*FARPROC)();

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

constexpr DWORD MAX_PATH = 260;
constexpr DWORD MAXDWORD = 0xFFFFFFFFu;
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)))
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;

// Files.
constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD FILE_TYPE_UNKNOWN = 0;
constexpr DWORD FILE_TYPE_DISK = 1;
constexpr DWORD FILE_TYPE_CHAR = 2;
constexpr DWORD FILE_TYPE_PIPE = 3;
constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x8;
constexpr DWORD LOCKFILE_FAIL_IMMEDIATELY = 0x1;
constexpr DWORD LOCKFILE_EXCLUSIVE_LOCK = 0x2;

// The position of a byte-range lock (the rest serves asynchronous calls, which this
// platform does not make).
struct OVERLAPPED {
    UINT_PTR Internal;
    UINT_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
};

// Error codes answered by GetLastError.
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_HANDLE = 6;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_NOT_SAME_DEVICE = 17;
constexpr DWORD ERROR_WRITE_FAULT = 29;
constexpr DWORD ERROR_READ_FAULT = 30;
constexpr DWORD ERROR_SHARING_VIOLATION = 32;
constexpr DWORD ERROR_LOCK_VIOLATION = 33;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_MOD_NOT_FOUND = 126;
constexpr DWORD ERROR_NOT_LOCKED = 158;
constexpr DWORD ERROR_PROC_NOT_FOUND = 127;
constexpr DWORD ERROR_ALREADY_EXISTS = 183;
constexpr DWORD ERROR_BAD_EXE_FORMAT = 193;
constexpr DWORD ERROR_PIPE_NOT_CONNECTED = 233;
constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;
constexpr DWORD ERROR_DLL_INIT_FAILED = 1114;

// Message boxes.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONSTOP = 0x10;
constexpr UINT MB_ICONERROR = 0x10;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = 0x30;
constexpr UINT MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Code pages.
constexpr UINT CP_ACP = 0;
constexpr UINT CP_1252 = 1252;
constexpr UINT CP_UTF8 = 65001;

// Module entry reasons.
constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;

// Resource types.
constexpr UINT RT_BITMAP = 2;
constexpr UINT RT_DIALOG = 5;
constexpr UINT RT_STRING = 6;
constexpr UINT RT_VERSION = 16;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};
typedef SIZE* LPSIZE;

struct OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
};

extern "C++" {

// Errors.
WIN_API DWORD GetLastError();
WIN_API void SetLastError(DWORD error);

// Modules. A module is loaded once per process and counted; a library that carries a
// module entry (the dialog library's application object) has it called on the first load
// and the last free, and a false answer at load makes the load fail.
// A bare name (no folder) is looked for in the program's folder (as GetModuleFileNameW(null)
// answers it), then in the current folder.
WIN_API HMODULE LoadLibraryW(LPCWSTR path);
WIN_API BOOL FreeLibrary(HMODULE module);
WIN_API FARPROC GetProcAddress(HMODULE module, LPCSTR name);
// The running program for a null module; else the module's own file.
WIN_API DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
WIN_API HMODULE GetModuleHandleW(LPCWSTR name);

// Paths. Both "/" and "\" separate folders.
WIN_API errno_t _wsplitpath_s(LPCWSTR path, LPWSTR drive, std::size_t drive_size, LPWSTR dir, std::size_t dir_size,
                              LPWSTR fname, std::size_t fname_size, LPWSTR ext, std::size_t ext_size);
WIN_API errno_t _wmakepath_s(LPWSTR path, std::size_t size, LPCWSTR drive, LPCWSTR dir, LPCWSTR fname, LPCWSTR ext);

// Resources of a module: its string table and its version record.
WIN_API int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int buffer_size);
WIN_API DWORD GetFileVersionInfoSizeW(LPCWSTR path, LPDWORD handle);
WIN_API BOOL GetFileVersionInfoW(LPCWSTR path, DWORD handle, DWORD size, LPVOID data);
WIN_API BOOL VerQueryValueW(LPCVOID block, LPCWSTR sub_block, LPVOID* buffer, UINT* length);

// The running system.
WIN_API BOOL GetVersionExW(OSVERSIONINFOW* info);

// Text conversion: only code page 1252 (and CP_ACP, which is 1252 here) and UTF-8.
WIN_API int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR text, int length, LPSTR out, int out_size,
                                LPCSTR default_char, BOOL* used_default);
WIN_API int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR text, int length, LPWSTR out, int out_size);

// Files.
WIN_API HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, void* security, DWORD disposition, DWORD flags,
                           HANDLE template_file);
WIN_API BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD read, void* overlapped);
WIN_API BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD written, void* overlapped);
WIN_API DWORD GetFileSize(HANDLE file, LPDWORD size_high);
// FILE_TYPE_DISK for a file, FILE_TYPE_CHAR for a device, FILE_TYPE_PIPE for a pipe or socket.
WIN_API DWORD GetFileType(HANDLE file);
WIN_API BOOL FlushFileBuffers(HANDLE file);
WIN_API DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distance_high, DWORD method);
WIN_API BOOL SetEndOfFile(HANDLE file);
WIN_API BOOL LockFileEx(HANDLE file, DWORD flags, DWORD reserved, DWORD length_low, DWORD length_high,
                        OVERLAPPED* overlapped);
WIN_API BOOL UnlockFileEx(HANDLE file, DWORD reserved, DWORD length_low, DWORD length_high, OVERLAPPED* overlapped);
WIN_API BOOL CloseHandle(HANDLE handle);
WIN_API BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL fail_if_exists);
WIN_API BOOL DeleteFileW(LPCWSTR path);
WIN_API BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);
// The folder TMPDIR names, as a full path; without TMPDIR the user's own private folder
// (see win::set_shared_temp_folder). The answer ends with a separator; 0 when there is none.
WIN_API DWORD GetTempPathW(DWORD size, LPWSTR buffer);

// The running process.
WIN_API DWORD GetCurrentProcessId();

// The calling thread waits for the given milliseconds.
WIN_API void Sleep(DWORD milliseconds);

// The C runtime's wide comparison without regard to case (below, equal to or above 0).
WIN_API int _wcsicmp(const wchar_t* a, const wchar_t* b);

// Message boxes go to a replaceable sink (see win::set_message_box_sink).
WIN_API int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

}  // extern "C++"

// Services of this stand-in that have no Windows counterpart.
namespace win {

struct Message_Box {
    HWND owner;
    std::wstring text;
    std::wstring caption;
    UINT type;
};

// The sink answers the button the "user" pressed. Without a sink (the default, or after
// setting an empty one), a box shown while a run of user actions is under way takes its
// answer from the user-action source (platform/win/user_actions.h); any other box is
// written to standard error and answers IDOK. Returns the previous sink (empty for the
// default), so that it can be put back.
using Message_Box_Sink = std::function<int(const Message_Box&)>;
WIN_API Message_Box_Sink set_message_box_sink(Message_Box_Sink sink);

// A module entry (the counterpart of a library's DllMain): registered by code that runs
// while the library is being loaded; LoadLibraryW calls it with DLL_PROCESS_ATTACH once the
// library containing `address` is in, and with DLL_PROCESS_DETACH before it is unloaded.
using Module_Entry = BOOL (*)(HINSTANCE module, DWORD reason, void* context);
WIN_API void register_module_entry(const void* address, Module_Entry entry, void* context);
WIN_API void unregister_module_entry(const void* address);

// The module that contains the given address (the program itself, or a library).
WIN_API HMODULE module_from_address(const void* address);

// The resource of a module, or null when it has none of that type and id.
struct Resource {
    const std::uint8_t* data;
    std::size_t size;
};
WIN_API Resource find_resource(HMODULE module, UINT type, UINT id);

// Text conversion between wide and UTF-8 text.
WIN_API std::string to_utf8(const std::wstring& text);
WIN_API std::wstring from_utf8(const std::string& text);

// The program's path as GetModuleFileNameW(nullptr) answers it; a host program or a test
// may stand in for another installation.
WIN_API void set_program_path(const std::wstring& path);

// The folder that every user shares (/tmp), in which GetTempPathW makes the user's own temp
// folder when TMPDIR is not set; a test may stand in another.
WIN_API void set_shared_temp_folder(const std::string& folder);

// What a file call did, told to an observer so that a host program can say which files its
// driver used and wrote: a file opened (the path asked for), a file written (when a handle
// through which bytes were written is closed), moved or copied into place, deleted, or a
// call that failed with the system's reason (for an open, a write, a move or a copy). The
// observer runs on the thread of the call.
struct File_Event {
    enum class Kind { opened, written, moved, copied, deleted, failed };
    Kind kind;
    std::wstring path;    // the file; moved and copied: the target
    std::wstring source;  // moved and copied: the file it came from
    bool for_writing;     // opened, failed: meant to change the file
    std::string reason;   // failed
};
using File_Observer = std::function<void(const File_Event& event)>;
// The default tells nobody. Returns the previous observer.
WIN_API File_Observer set_file_observer(File_Observer observer);

// Told whenever LockFileEx finds the range locked through another handle, before it refuses
// the lock (LOCKFILE_FAIL_IMMEDIATELY) or waits for it: the path the file was opened by. A
// host program can say that its driver is waiting. The default does nothing. Returns the
// previous observer.
using Lock_Conflict_Observer = std::function<void(const std::wstring& path)>;
WIN_API Lock_Conflict_Observer set_lock_conflict_observer(Lock_Conflict_Observer observer);

}  // namespace win
