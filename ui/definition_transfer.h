#pragma once

// The file work of Export and Import of the Advanced Definitions file, apart from the
// dialog: where an exported copy goes, and reading a chosen file for import.

#include <optional>
#include <string>
#include <vector>

#include "platform/win/windows.h"

// The work buffer that holds a chosen path, and the directory part of it, in characters
// with the terminating zero.
inline constexpr std::size_t TransferPathCapacity = 1024;
inline constexpr std::size_t TransferDriveCapacity = 3;
inline constexpr std::size_t TransferDirectoryCapacity = 256;

// The folder (drive and directory) of the path chosen for export, ending with its
// separator; the file name typed is not used. Nothing when the path does not fit the path
// buffer or its directory the directory buffer: a shortened path would name another folder.
std::optional<std::wstring> ExportTargetFolder(LPCWSTR chosen_path);

enum class Import_Read_Result {
    read,         // `text` holds the whole file and a terminating zero byte
    cannot_read,  // the file does not open, its size cannot be taken, or it reads short
    too_large,    // larger than a definitions text can be (DefinitionText's capacity)
};

// Reads a chosen file whole into `text`. The size is taken with its high part, so a file of
// 4 GiB or more is never taken for a small one nor wraps the buffer size.
Import_Read_Result ReadImportFile(LPCWSTR path, std::vector<char>& text);
