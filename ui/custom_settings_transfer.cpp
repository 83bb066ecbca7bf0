// Export and Import of the Advanced Definitions file: the working file copied out into a
// folder the user chooses, always as "orvel4850.px_", or a chosen file of that name checked,
// copied over the working file and loaded into the open dialog.

#include "ui/custom_settings_dialog.h"

#include <vector>

#include "platform/mfc/afxdlgs.h"
#include "ui/custom_settings_state.h"
#include "ui/definition_files.h"
#include "ui/definition_transfer.h"
#include "ui/definition_validation.h"

namespace {

constexpr const wchar_t* DefinitionFileExtension = L"px_";
constexpr const wchar_t* DefinitionFileFilter = L"Advanced Definitions (orvel4850.px_)|*.px_||";
constexpr const wchar_t* FileDialogInitialFolder = L"c:\\";
constexpr const wchar_t* ExportDialogTitle = L"Select Folder";
constexpr const wchar_t* ImportDialogTitle = L"Select Advanced Definitions File to Import";
constexpr const wchar_t* ImportInitialName = L"*.px_";

constexpr const wchar_t* TransferErrorTitle = L"Custom Properties Error";
constexpr const wchar_t* ExportNotAllowedText =
    L"You cannot export until the Custom Properties settings have been set.\n\n"
    L"Push the OK button to close Custom Properties,\nthen re-open Custom Properties to export.";
constexpr const wchar_t* ExportFolderRefusedText = L"The selected folder cannot be used for export.";
constexpr const wchar_t* ImportWorkingFileText = L"You cannot import the selected file.";
constexpr const wchar_t* ImportWrongNameText = L"You cannot import this kind of file.";
constexpr const wchar_t* ImportCannotReadText = L"The selected file cannot be read.";
constexpr const wchar_t* ImportIncorrectText = L"Contents of the selected file are incorrect.";

}  // namespace

void CDlgCustomSettings::ShowTransferError(LPCWSTR text)
{
    MessageBoxW(text, TransferErrorTitle, MB_OK | MB_ICONSTOP);
}

void CDlgCustomSettings::OnBnClickedExport()
{
    if (ExportAllowed == 0) {
        ShowTransferError(ExportNotAllowedText);
        return;
    }
    CFileDialog dialog(FALSE, DefinitionFileExtension, DefinitionFileName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       DefinitionFileFilter, nullptr, 0, TRUE);
    dialog.m_ofn.lpstrInitialDir = FileDialogInitialFolder;
    dialog.m_ofn.lpstrTitle = ExportDialogTitle;
    if (dialog.DoModal() != IDOK)
        return;

    // Only the folder of the chosen path counts. A path or folder longer than the work
    // buffers is refused like the working folder: a shortened one would name another folder.
    std::optional<std::wstring> target = ExportTargetFolder(dialog.GetPathName());
    if (!target || _wcsicmp(target->c_str(), DefinitionFolder) == 0) {
        ShowTransferError(ExportFolderRefusedText);
        return;
    }
    // A copy exported earlier is replaced whole: a failed copy leaves it as it was.
    *target += DefinitionFileName;
    FileReplaceWithCopy(DefinitionFilePath, target->c_str());
}

void CDlgCustomSettings::OnBnClickedImport()
{
    CFileDialog dialog(TRUE, DefinitionFileExtension, ImportInitialName, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       DefinitionFileFilter, nullptr, 0, TRUE);
    dialog.m_ofn.lpstrInitialDir = FileDialogInitialFolder;
    dialog.m_ofn.lpstrTitle = ImportDialogTitle;
    if (dialog.DoModal() != IDOK)
        return;

    const CString chosen = dialog.GetPathName();
    // A path longer than the path buffer is not shortened into another file's name.
    if (static_cast<std::size_t>(chosen.GetLength()) >= TransferPathCapacity) {
        ShowTransferError(ImportCannotReadText);
        return;
    }
    if (_wcsicmp(chosen, DefinitionFilePath) == 0) {
        ShowTransferError(ImportWorkingFileText);
        return;
    }
    if (_wcsicmp(dialog.GetFileName(), DefinitionFileName) != 0) {
        ShowTransferError(ImportWrongNameText);
        return;
    }
    std::vector<char> text;
    switch (ReadImportFile(chosen, text)) {
    case Import_Read_Result::read:
        break;
    case Import_Read_Result::cannot_read:
        ShowTransferError(ImportCannotReadText);
        return;
    case Import_Read_Result::too_large:
        ShowTransferError(ImportIncorrectText);
        return;
    }
    if (!ValidateDefinitionText(text.data())) {
        ShowTransferError(ImportIncorrectText);
        return;
    }

    // The working file becomes the bytes that were checked, replaced whole. A failure is not
    // reported: the sections below hold the imported values, and the next OK writes them.
    FileReplaceAll(DefinitionFilePath, text.data(), static_cast<DWORD>(text.size() - 1));
    ExtractAllSections(text.data());
    LoadShownValues();
}
