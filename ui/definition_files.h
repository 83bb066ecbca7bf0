#pragma once

// The file operations through which the Custom Properties dialog reaches its files: thin
// wrappers over the Windows file calls that report failure through their results only.

#include "platform/win/windows.h"

// Opens an existing file for reading (others may read it too); INVALID_HANDLE_VALUE when it
// cannot be opened.
HANDLE FileOpenRead(LPCWSTR path);

// Creates the file for reading and writing, emptying an existing one; INVALID_HANDLE_VALUE
// when it cannot be created.
HANDLE FileCreateWrite(LPCWSTR path);

// The file's size in bytes (the low 32 bits); INVALID_FILE_SIZE when it cannot be taken.
DWORD FileGetSize(HANDLE file);

// Reads `count` bytes in one call. Returns `count` when exactly that many were read, else 0
// (so a read of 0 bytes gives 0 as well).
DWORD FileReadAll(HANDLE file, void* buffer, DWORD count);

// Writes `count` bytes in one call. Returns `count` when all were written, else 0.
DWORD FileWriteAll(HANDLE file, const void* buffer, DWORD count);

BOOL FileClose(HANDLE file);
