#pragma once

// The resources of a module (its string table, version record, dialogs and bitmaps) travel
// in a section ".rsrc" of the module's file, as they do on the system the driver was made
// for. The section holds one blob, little-endian:
//
//   header   "WRS1", uint32 entry count
//   entries  uint32 type, uint32 id, uint32 offset (from the blob's start), uint32 size
//   data     the entries' bytes
//
// String (type 6): the text in UTF-8, no terminator.
// Version (type 16, id 1): uint32 translation count, then that many uint32 translations
//   (language in the low word, code page in the high word).
// Dialog (type 5) and bitmap (type 2): described where they are used.
//
// The resource compiler (tools/rescomp) writes the blob; the module layer reads it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

namespace win::resource_format {

constexpr char MAGIC[4] = {'W', 'R', 'S', '1'};
constexpr std::size_t HEADER_SIZE = 8;
constexpr std::size_t ENTRY_SIZE = 16;
constexpr const char* SECTION_NAME = ".rsrc";

struct Entry {
    std::uint32_t type;
    std::uint32_t id;
    std::uint32_t offset;
    std::uint32_t size;
};

inline std::uint32_t read_u32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// The entry of that type and id, checked to lie inside the blob; none for a damaged blob.
inline std::optional<Entry> find_entry(std::span<const std::uint8_t> blob, std::uint32_t type, std::uint32_t id) {
    if (blob.size() < HEADER_SIZE || std::memcmp(blob.data(), MAGIC, sizeof MAGIC) != 0)
        return std::nullopt;
    const std::uint64_t count = read_u32(blob.data() + 4);
    if (count > (blob.size() - HEADER_SIZE) / ENTRY_SIZE)
        return std::nullopt;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint8_t* p = blob.data() + HEADER_SIZE + i * ENTRY_SIZE;
        Entry entry{read_u32(p), read_u32(p + 4), read_u32(p + 8), read_u32(p + 12)};
        if (entry.type != type || entry.id != id)
            continue;
        if (std::uint64_t(entry.offset) + entry.size > blob.size())
            return std::nullopt;
        return entry;
    }
    return std::nullopt;
}

}  // namespace win::resource_format
