# The image callbacks: index and colour rows, shared images and their strip drawing.
target_sources(raster_driver PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/draw_images.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/draw_shared_image.cpp
)

raster_add_test(draw_image_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/draw_device_fixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_draw_images.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_draw_shared_image.cpp
  LIBS raster_driver)
raster_add_resources(draw_image_tests ${RASTER_RESOURCES}/module_en.rcs
  DEPENDS ${RASTER_RESOURCE_FILES})
