/*
 * Sets up a system open or save dialog, with a path buffer of 32768 characters and a title buffer
 * pointed at by the OPENFILENAMEW structure. The caller's filter is rewritten from | separators
 * into the null-separated list the system expects. DoModal chooses the owner at call time and
 * returns IDOK or IDCANCEL. The name getters then cut the chosen path using the file and extension
 * offsets the system filled in.
 */
#include <algorithm>

#include "platform/mfc/afxdlgs.h"

namespace {
// The newer look of the system dialog takes paths of any length the file system does.
constexpr std::size_t PATH_BUFFER_CHARACTERS = 32768;
}  // namespace

// The final BOOL is ignored. A struct_size of 0 falls back to the size of OPENFILENAMEW.
CFileDialog::CFileDialog(BOOL open_file_dialog, LPCWSTR default_extension, LPCWSTR file_name, DWORD flags,
                         LPCWSTR filter, CWnd* parent, DWORD struct_size, BOOL)
    : m_bOpenFileDialog(open_file_dialog), m_file_name(PATH_BUFFER_CHARACTERS, L'\0') {
    m_pParentWnd = parent;
    m_ofn.lStructSize = struct_size ? struct_size : static_cast<DWORD>(sizeof(OPENFILENAMEW));
    m_ofn.lpstrFile = m_file_name.data();
    m_ofn.nMaxFile = static_cast<DWORD>(m_file_name.size());
    m_ofn.lpstrFileTitle = m_file_title;
    m_ofn.nMaxFileTitle = static_cast<DWORD>(std::size(m_file_title));
    m_ofn.lpstrDefExt = default_extension;
    m_ofn.Flags = flags;
    if (file_name) {
        // A longer name is truncated so the buffer keeps its last character as the terminator.
        const std::size_t length = std::min(std::wcslen(file_name), m_file_name.size() - 1);
        std::copy(file_name, file_name + length, m_file_name.begin());
    }
    if (filter) {
        // "a|b||" becomes "a\0b\0\0".
        m_strFilter = filter;
        LPWSTR text = m_strFilter.GetBuffer();
        for (LPWSTR p = text; *p; ++p)
            if (*p == L'|')
                *p = L'\0';
        // The filter points into m_strFilter's own buffer, so it stays valid as long as the dialog
        // object does.
        m_ofn.lpstrFilter = text;
    }
}

INT_PTR CFileDialog::DoModal() {
    m_ofn.hwndOwner = m_pParentWnd && m_pParentWnd->m_hWnd ? m_pParentWnd->m_hWnd : GetActiveWindow();
    const BOOL chosen = m_bOpenFileDialog ? GetOpenFileNameW(&m_ofn) : GetSaveFileNameW(&m_ofn);
    return chosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const { return CString(m_ofn.lpstrFile); }

// The offsets index the full path. For example, in "C:\dir\a.txt" nFileOffset is 7 and
// nFileExtension is 9, which gives "a.txt" and "txt".
CString CFileDialog::GetFileName() const { return GetPathName().Mid(m_ofn.nFileOffset); }

CString CFileDialog::GetFileExt() const {
    return m_ofn.nFileExtension == 0 ? CString() : GetPathName().Mid(m_ofn.nFileExtension);
}

CString CFileDialog::GetFileTitle() const {
    CString name = GetFileName();
    // Removes the extension and its dot. For "a.txt" that is 5 - (3 + 1) = 1, which gives "a".
    const int dot = name.GetLength() - (m_ofn.nFileExtension == 0 ? 0 : GetFileExt().GetLength() + 1);
    return name.Left(dot);
}

// Drops the separator before the name, so "C:\dir\a.txt" gives "C:\dir".
CString CFileDialog::GetFolderPath() const { return GetPathName().Left(std::max(0, m_ofn.nFileOffset - 1)); }
