#pragma once

// The dialog library's common file dialog (open and save), answered from the user-action
// source through GetOpenFileNameW / GetSaveFileNameW.
//
//   CFileDialog dialog(FALSE, L"px_", L"orvel4850.px_", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
//                      L"Advanced Definitions (orvel4850.px_)|*.px_||");
//   dialog.m_ofn.lpstrInitialDir = L"c:\\";
//   dialog.m_ofn.lpstrTitle = L"Select Folder";
//   if (dialog.DoModal() == IDOK) use(dialog.GetPathName());

#include <vector>

#include "platform/mfc/afxwin.h"
#include "platform/win/file_dialogs.h"

class AFX_API CFileDialog : public CDialog {
public:
    // `filter`: pairs of description and pattern separated by '|', ending in "||". The flags
    // reach the system dialog as given; the newer look is the only one here. `struct_size` 0
    // gives the size of OPENFILENAMEW.
    explicit CFileDialog(BOOL open_file_dialog, LPCWSTR default_extension = nullptr, LPCWSTR file_name = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR filter = nullptr,
                         CWnd* parent = nullptr, DWORD struct_size = 0, BOOL vista_style = TRUE);

    // IDOK with the chosen path, IDCANCEL when the user cancels (or the path does not fit).
    INT_PTR DoModal() override;

    CString GetPathName() const;
    // The chosen name with its extension, without the folder.
    CString GetFileName() const;
    // The extension without its dot.
    CString GetFileExt() const;
    CString GetFileTitle() const;
    // The folder of the chosen path, without the last separator.
    CString GetFolderPath() const;

    OPENFILENAMEW& GetOFN() { return m_ofn; }
    OPENFILENAMEW m_ofn{};

private:
    BOOL m_bOpenFileDialog;
    CString m_strFilter;
    std::vector<wchar_t> m_file_name;  // the path buffer (no short limit with the newer look)
    wchar_t m_file_title[64] = {};
};
