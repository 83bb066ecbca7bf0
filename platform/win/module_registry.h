#pragma once

// The process's table of modules, shared by the module and resource functions.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/windows.h"

struct Win_Module {
    void* dl = nullptr;           // the dynamic loader's handle
    std::wstring path;            // the file the module was loaded from
    int load_count = 0;           // LoadLibraryW calls not yet matched by FreeLibrary
    bool is_program = false;
    bool resources_read = false;  // the resource section is read on first use
    std::vector<std::uint8_t> resources;
};

namespace win::detail {

std::recursive_mutex& registry_lock();
// The resource blob of the module's file; empty when the file has none or is damaged.
const std::vector<std::uint8_t>& module_resources(HMODULE module);
// The ".rsrc" section of an ELF file; none when the file is missing, not ELF or damaged.
std::optional<std::vector<std::uint8_t>> read_resource_section(const std::string& path);

}  // namespace win::detail
