#pragma once

// The file operations through which the Custom Properties dialog reaches its files: thin
// wrappers over the Windows file calls that report failure through their results only.

#include "platform/win/windows.h"

// Opens an existing file for reading (others may read it too); INVALID_HANDLE_VALUE when it
// cannot be opened or is no file on a disk (a pipe or a device has no definitions to read,
// and reading one may never end).
HANDLE FileOpenRead(LPCWSTR path);

// The file's size in bytes (the low 32 bits); INVALID_FILE_SIZE when it cannot be taken.
DWORD FileGetSize(HANDLE file);

// Reads `count` bytes in one call. Returns `count` when exactly that many were read, else 0
// (so a read of 0 bytes gives 0 as well).
DWORD FileReadAll(HANDLE file, void* buffer, DWORD count);

// Writes `count` bytes in one call. Returns `count` when all were written, else 0.
DWORD FileWriteAll(HANDLE file, const void* buffer, DWORD count);

BOOL FileClose(HANDLE file);

// Replaces the file at `path` whole with `count` bytes: they are written to a new file
// beside it, which then takes its place in one step. Whoever reads the file meanwhile, and
// whatever fails, sees the earlier file or the new one, never a part; a link at `path` is
// replaced, not written through. Returns `count`, or 0 with the earlier file left as it was.
DWORD FileReplaceAll(LPCWSTR path, const void* buffer, DWORD count);

// Replaces the file at `target` whole with a copy of the file at `source`, in the same way.
BOOL FileReplaceWithCopy(LPCWSTR source, LPCWSTR target);
