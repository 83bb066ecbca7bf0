# The device side of the host's device-interface library: the plotter output channel,
# palette, renderer and plotter options, option and action tables and the device bases.
target_sources(platform_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ht_device_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ht_option_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ht_palette.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ht_plotter_io.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ht_plotter_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ht_renderer_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ht_renderer_options.cpp
)

file(GLOB DEVICE_SIDE_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/test_device_side_*.cpp)
raster_add_test(host_device_tests SOURCES ${DEVICE_SIDE_TEST_SOURCES} LIBS platform_host)
