/*
 * Reads the bytes of the resource section out of a module's file on disk. read_resource_section
 * opens the file, measures it, checks the ELF identification for little-endian data, and hands the
 * file to find_section with the header types of the file's class. find_section reads the section
 * header table and the section-name strings, then walks the headers for the wanted name and
 * answers that section's bytes. Every read goes through read_at or read_bytes, which clear the
 * stream's flags before seeking, so that one failed read does not make the later ones fail too.
 */
#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/win/module_registry.h"
#include "platform/win/resource_format.h"

namespace {

// Largest section accepted, 64 MiB (64 << 20 bytes); a larger one answers none rather than
// allocating that much.
constexpr std::uint64_t MAX_RESOURCE_SECTION = 64u << 20;

template <class T>
bool read_at(std::ifstream& file, std::uint64_t offset, T& out) {
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(&out), sizeof out);
    // A short read near the file's end leaves gcount below the size, so the call answers false;
    // out may then hold part of a value.
    return static_cast<std::size_t>(file.gcount()) == sizeof out;
}

// The caller has already checked offset and size against the file, and against a cap, so this
// resize stays bounded.
bool read_bytes(std::ifstream& file, std::uint64_t offset, std::uint64_t size, std::vector<std::uint8_t>& out) {
    out.resize(size);
    file.clear();
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
    return static_cast<std::uint64_t>(file.gcount()) == size;
}

// Finds the named section in an ELF file of either class; every offset is checked against
// the file's size so that a damaged file answers "none" instead of reading astray.
template <class Ehdr, class Shdr>
std::optional<std::vector<std::uint8_t>> find_section(std::ifstream& file, std::uint64_t file_size, const char* wanted) {
    Ehdr header{};
    // The entry size must match the header struct of this class for the table to be read as Shdr
    // records, and e_shstrndx must name one of the headers.
    if (!read_at(file, 0, header) || header.e_shentsize != sizeof(Shdr) || header.e_shnum == 0 ||
        header.e_shstrndx >= header.e_shnum)
        return std::nullopt;
    // Taken in 64 bits so that the offset plus the table's length cannot wrap before it is
    // compared with the file size.
    const std::uint64_t table_end = std::uint64_t(header.e_shoff) + std::uint64_t(header.e_shnum) * sizeof(Shdr);
    if (header.e_shoff == 0 || table_end > file_size)
        return std::nullopt;
    const auto section_header = [&](unsigned index, Shdr& out) {
        return read_at(file, header.e_shoff + std::uint64_t(index) * sizeof(Shdr), out);
    };
    Shdr names_header{};
    if (!section_header(header.e_shstrndx, names_header) ||
        std::uint64_t(names_header.sh_offset) + names_header.sh_size > file_size || names_header.sh_size > (1u << 20))
        return std::nullopt;
    std::vector<std::uint8_t> names;
    if (!read_bytes(file, names_header.sh_offset, names_header.sh_size, names))
        return std::nullopt;
    const std::size_t wanted_length = std::strlen(wanted);
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        Shdr section{};
        if (!section_header(i, section))
            return std::nullopt;
        // The name must fit in the table with its terminator, and the memcmp over length + 1 bytes
        // matches only the exact name, so ".rsrc2" is skipped.
        if (section.sh_name >= names.size() || names.size() - section.sh_name <= wanted_length ||
            std::memcmp(names.data() + section.sh_name, wanted, wanted_length + 1) != 0)
            continue;
        // The first section with the wanted name decides: one with no bytes in the file
        // (SHT_NOBITS), over the cap, or past the file's end answers none, and later headers are
        // not tried.
        if (section.sh_type == SHT_NOBITS || section.sh_size > MAX_RESOURCE_SECTION ||
            std::uint64_t(section.sh_offset) + section.sh_size > file_size)
            return std::nullopt;
        std::vector<std::uint8_t> bytes;
        if (!read_bytes(file, section.sh_offset, section.sh_size, bytes))
            return std::nullopt;
        return bytes;
    }
    return std::nullopt;
}

}  // namespace

namespace win::detail {

std::optional<std::vector<std::uint8_t>> read_resource_section(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    file.seekg(0, std::ios::end);
    const auto end = file.tellg();
    // tellg answers -1 on failure and 0 for an empty file; both answer none.
    if (end <= 0)
        return std::nullopt;
    const auto file_size = static_cast<std::uint64_t>(end);
    unsigned char ident[EI_NIDENT]{};
    // Only little-endian files go on; read_at copies the header bytes straight into the structs
    // without swapping them.
    if (!read_at(file, 0, ident) || std::memcmp(ident, ELFMAG, SELFMAG) != 0 || ident[EI_DATA] != ELFDATA2LSB)
        return std::nullopt;
    if (ident[EI_CLASS] == ELFCLASS64)
        return find_section<Elf64_Ehdr, Elf64_Shdr>(file, file_size, win::resource_format::SECTION_NAME);
    if (ident[EI_CLASS] == ELFCLASS32)
        return find_section<Elf32_Ehdr, Elf32_Shdr>(file, file_size, win::resource_format::SECTION_NAME);
    return std::nullopt;
}

}  // namespace win::detail
