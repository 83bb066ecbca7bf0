# The dot, triangle-strip, bitonal image and clear actions, and what every draw callback
# shares (device/draw_prologue.h, device/draw_pixel_values.h, device/draw_dot_writer.h).
target_sources(raster_driver PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/draw_dot_writer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/draw_clear.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/draw_dots.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/draw_polygons.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/draw_bitonal.cpp
)

raster_add_test(draw_basic_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/draw_device_fixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_draw_dots.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_draw_polygons.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_draw_bitonal_and_clear.cpp
  LIBS device_test_fixture raster_driver)
raster_add_resources(draw_basic_tests ${RASTER_RESOURCES}/module_en.rcs DEPENDS ${RASTER_RESOURCE_FILES})
