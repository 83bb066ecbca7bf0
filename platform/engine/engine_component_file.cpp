/*
 * Checks that a path names a file whose first line is exactly the magic prefix, the component name
 * and a newline. It rejects a null, empty or over-long path before touching the file system. Then
 * it reads only as many bytes as the expected line holds and compares them.
 */
#include "platform/engine/engine_component_file.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace qrnmod {

namespace {

// The fixed prefix of every component file's first line; the component name and "\n" follow it.
constexpr std::string_view COMPONENT_MAGIC = "QRNMOD12 component ";

}  // namespace

bool is_component_file(const char* path, std::string_view component) {
  if (path == nullptr) return false;
  // Scanning at most MAX_COMPONENT_PATH + 1 bytes tells an over-long path apart from one of
  // exactly the limit, without reading past that bound.
  const std::size_t length = strnlen(path, MAX_COMPONENT_PATH + 1);
  if (length == 0 || length > MAX_COMPONENT_PATH) return false;

  // For component "band" this is "QRNMOD12 component band\n"; the trailing newline means a first
  // line such as "...bandx" does not match.
  const std::string expected = std::string(COMPONENT_MAGIC) + std::string(component) + "\n";
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  // Reads exactly the expected length; bytes after the first line are never looked at.
  std::string first_line(expected.size(), '\0');
  const std::size_t read = std::fread(first_line.data(), 1, first_line.size(), file);
  std::fclose(file);
  // A file shorter than the expected line gives a short read and fails before the comparison.
  return read == expected.size() && first_line == expected;
}

}  // namespace qrnmod
