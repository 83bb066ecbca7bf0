#pragma once

// The common file dialogs (open and save), answered from the user-action source
// (platform/win/user_actions.h): the next action must be choose_file or cancel_file_dialog.
// Every dialog shown is recorded with its settings.

#include <optional>
#include <string>
#include <vector>

#include "platform/win/dialogs.h"

constexpr DWORD OFN_READONLY = 0x1;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;
constexpr DWORD OFN_HIDEREADONLY = 0x4;
constexpr DWORD OFN_NOCHANGEDIR = 0x8;
constexpr DWORD OFN_PATHMUSTEXIST = 0x800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x1000;
constexpr DWORD OFN_EXPLORER = 0x80000;
constexpr DWORD OFN_ENABLESIZING = 0x800000;

constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

struct OPENFILENAMEW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;  // pairs of description and pattern, each ending in a zero, then a zero
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPWSTR lpstrFile;     // in: the initial name; out: the chosen path
    DWORD nMaxFile;       // characters of lpstrFile, its terminating zero included
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;     // out: where the name starts in lpstrFile
    WORD nFileExtension;  // out: where the extension starts (after the dot); 0 without one
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    void* lpfnHook;
    LPCWSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
};
typedef OPENFILENAMEW* LPOPENFILENAMEW;

extern "C++" {

// Show the dialog and answer TRUE with the chosen path in lpstrFile, or FALSE when the user
// cancels or the path does not fit lpstrFile (CommDlgExtendedError then tells
// FNERR_BUFFERTOOSMALL and nothing is written past the buffer). A chosen name without an
// extension gets the default extension. A save dialog with OFN_OVERWRITEPROMPT records that
// it asked about an existing file; the user is taken to have agreed.
WIN_API BOOL GetOpenFileNameW(LPOPENFILENAMEW settings);
WIN_API BOOL GetSaveFileNameW(LPOPENFILENAMEW settings);
WIN_API DWORD CommDlgExtendedError();

}  // extern "C++"

namespace win {

struct Shown_File_Dialog {
    bool save;
    HWND owner;
    DWORD struct_size;
    std::vector<std::wstring> filter;  // descriptions and patterns in order
    std::wstring default_extension;
    std::wstring initial_name;
    DWORD flags;
    std::wstring initial_folder;
    std::wstring title;
    std::optional<std::wstring> answer;  // the chosen path; none when cancelled
    bool asked_to_overwrite;
};
WIN_API std::vector<Shown_File_Dialog> shown_file_dialogs();

}  // namespace win
