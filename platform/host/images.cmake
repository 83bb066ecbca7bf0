# Shared images: the image row records, the shared image with its row source, and the
# host's standard drawing of a shared image.
target_sources(platform_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ht_shared_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ht_standard_image.cpp
)

raster_add_test(host_shared_image_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tests/test_shared_image.cpp
  LIBS platform_host)

# The row records are laid out for 4-byte pointers; check them with a 32-bit compile.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH images_platform_dir)
cmake_path(GET images_platform_dir PARENT_PATH images_repository_dir)
add_test(NAME host_image_rows_layout_32bit
  COMMAND ${CMAKE_CXX_COMPILER} -m32 -std=c++20 -Wall -Wextra -Werror -fsyntax-only
          -I${images_repository_dir} ${CMAKE_CURRENT_LIST_DIR}/tests/image_rows_layout_check.cpp)
