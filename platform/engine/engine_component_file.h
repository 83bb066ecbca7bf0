// The engine's component files: each one names itself on its first line.
#pragma once

#include <cstddef>
#include <string_view>

namespace qrnmod {

// The longest component path the engine reads.
inline constexpr std::size_t MAX_COMPONENT_PATH = 4096;

// True when path is a zero-terminated string of at most MAX_COMPONENT_PATH bytes naming a
// file whose first line is "QRNMOD12 component <component>".
bool is_component_file(const char* path, std::string_view component);

}  // namespace qrnmod
