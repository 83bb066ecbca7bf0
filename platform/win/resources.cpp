/*
 * Serves string and version resources out of the blob described in resource_format.h.
 * find_resource looks an entry up in the blob the registry holds for a loaded module and answers a
 * pointer into that blob; LoadStringW converts such a string from UTF-8 into the caller's buffer.
 * The version calls read the resource section from a file on disk instead:
 * version_resource_of_file rebuilds its translations into a tagged block, GetFileVersionInfoSizeW
 * answers the block's size, GetFileVersionInfoW copies it to the caller, and VerQueryValueW points
 * into that copy.
 */
#include <cstring>
#include <cwchar>
#include <string>

#include "platform/win/module_registry.h"
#include "platform/win/resource_format.h"

namespace {

constexpr UINT VERSION_RESOURCE_ID = 1;

// The version record handed out by GetFileVersionInfoW: a tag, then the translations as
// the resource holds them, so that VerQueryValueW can point into the caller's copy.
constexpr std::uint32_t VERSION_BLOCK_TAG = 0x56455253;  // "VERS"

std::optional<std::vector<std::uint8_t>> version_resource_of_file(LPCWSTR path) {
    if (!path || !*path)
        return std::nullopt;
    auto section = win::detail::read_resource_section(win::to_utf8(path));
    if (!section)
        return std::nullopt;
    auto entry = win::resource_format::find_entry(*section, RT_VERSION, VERSION_RESOURCE_ID);
    // The record must hold at least its uint32 translation count.
    if (!entry || entry->size < 4)
        return std::nullopt;
    const std::uint8_t* data = section->data() + entry->offset;
    const std::uint64_t count = win::resource_format::read_u32(data);
    // Each translation takes 4 bytes after the count, so an entry of size 12 admits at most 2; a
    // larger count answers none rather than reading past the entry.
    if (count > (entry->size - 4) / 4)
        return std::nullopt;
    // Block layout: tag at 0, count at 4, translations from 8, each written with memcpy so that
    // VerQueryValueW can read them back the same way.
    std::vector<std::uint8_t> block(8 + count * 4);
    const std::uint32_t tag = VERSION_BLOCK_TAG;
    std::memcpy(block.data(), &tag, 4);
    const std::uint32_t count32 = static_cast<std::uint32_t>(count);
    std::memcpy(block.data() + 4, &count32, 4);
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint32_t translation = win::resource_format::read_u32(data + 4 + i * 4);
        std::memcpy(block.data() + 8 + i * 4, &translation, 4);
    }
    return block;
}

}  // namespace

namespace win {

Resource find_resource(HMODULE module, UINT type, UINT id) {
    const std::vector<std::uint8_t>& blob = detail::module_resources(module);
    auto entry = resource_format::find_entry(blob, type, id);
    if (!entry) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        // {nullptr, 0} marks a missing resource; LoadStringW tests data for it.
        return {nullptr, 0};
    }
    return {blob.data() + entry->offset, entry->size};
}

}  // namespace win

int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int buffer_size) {
    if (!buffer || buffer_size <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The buffer is emptied first so that a missing string leaves an empty text and answers 0.
    buffer[0] = L'\0';
    win::Resource resource = win::find_resource(module, RT_STRING, id);
    if (!resource.data)
        return 0;
    const std::wstring text = win::from_utf8(std::string(reinterpret_cast<const char*>(resource.data), resource.size));
    // A text longer than the buffer is cut, as the system does.
    const std::size_t length = std::min<std::size_t>(text.size(), static_cast<std::size_t>(buffer_size) - 1);
    std::wmemcpy(buffer, text.data(), length);
    buffer[length] = L'\0';
    return static_cast<int>(length);
}

DWORD GetFileVersionInfoSizeW(LPCWSTR path, LPDWORD handle) {
    if (handle)
        *handle = 0;
    // The file is read and parsed again on each call; the size matches what GetFileVersionInfoW
    // copies while the file stays unchanged.
    auto block = version_resource_of_file(path);
    if (!block) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return 0;
    }
    return static_cast<DWORD>(block->size());
}

BOOL GetFileVersionInfoW(LPCWSTR path, DWORD, DWORD size, LPVOID data) {
    auto block = version_resource_of_file(path);
    if (!block || !data) {
        SetLastError(block ? ERROR_INVALID_PARAMETER : ERROR_RESOURCE_TYPE_NOT_FOUND);
        return FALSE;
    }
    // A buffer smaller than the block is refused outright, not filled in part.
    if (size < block->size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(data, block->data(), block->size());
    return TRUE;
}

BOOL VerQueryValueW(LPCVOID block, LPCWSTR sub_block, LPVOID* buffer, UINT* length) {
    if (!block || !sub_block || !buffer || !length)
        return FALSE;
    std::uint32_t tag = 0, count = 0;
    std::memcpy(&tag, block, 4);
    // A block that does not start with the tag written by version_resource_of_file answers FALSE.
    if (tag != VERSION_BLOCK_TAG)
        return FALSE;
    std::memcpy(&count, static_cast<const std::uint8_t*>(block) + 4, 4);
    // Only the translation table is served, and any other sub-block leaves buffer and length
    // untouched; a block with 2 translations answers a length of 8 bytes.
    if (std::wcscmp(sub_block, L"\\VarFileInfo\\Translation") != 0)
        return FALSE;
    *buffer = const_cast<std::uint8_t*>(static_cast<const std::uint8_t*>(block) + 8);
    *length = count * 4;
    return TRUE;
}
