/*
 * Turns a chosen export path into its folder, and reads a chosen import file whole into memory,
 * checking fixed limits before any copy.
 */
#include "ui/definition_transfer.h"

#include <cwchar>

#include "ui/definition_files.h"
#include "ui/definition_text.h"

std::optional<std::wstring> ExportTargetFolder(LPCWSTR chosen_path)
{
    if (!chosen_path || std::wcslen(chosen_path) >= TransferPathCapacity)
        return std::nullopt;
    wchar_t path[TransferPathCapacity];
    std::wcscpy(path, chosen_path);
    wchar_t drive[TransferDriveCapacity];
    wchar_t directory[TransferDirectoryCapacity];
    if (_wsplitpath_s(path, drive, TransferDriveCapacity, directory, TransferDirectoryCapacity, nullptr, 0,
                      nullptr, 0) != 0)
        return std::nullopt;
    // For "C:\out\x.px_" the parts are "C:" and "\out\", which give "C:\out\".
    return std::wstring(drive) + directory;
}

Import_Read_Result ReadImportFile(LPCWSTR path, std::vector<char>& text)
{
    HANDLE file = FileOpenRead(path);
    if (file == INVALID_HANDLE_VALUE)
        return Import_Read_Result::cannot_read;

    DWORD size_high = 0;
    const DWORD size = GetFileSize(file, &size_high);
    Import_Read_Result result = Import_Read_Result::read;
    // 0xFFFFFFFF is also a valid low part of a size, so only a set error code marks a failure.
    if (size == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS)
        result = Import_Read_Result::cannot_read;
    else if (size_high != 0 || size > DefinitionTextCapacity - 1)
        result = Import_Read_Result::too_large;
    else {
        // The extra zero byte ends the text for the string scanners; an empty file yields just
        // that zero and still counts as read.
        text.assign(static_cast<std::size_t>(size) + 1, '\0');
        // A file that shrank since its size was taken reads short and is refused.
        if (size != 0 && FileReadAll(file, text.data(), size) != size)
            result = Import_Read_Result::cannot_read;
    }
    FileClose(file);
    if (result != Import_Read_Result::read)
        text.clear();
    return result;
}
