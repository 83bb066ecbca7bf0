# The device object: creation, settings, establish, begin of picture and media operations.
target_sources(raster_driver PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/raster_driver.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/device_settings.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/device_queries.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/establish.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/begin_picture.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/settings_check.cpp
  ${CMAKE_SOURCE_DIR}/output/media_operations.cpp
)

# A device prepared as the host prepares one (device/tests/device_fixture.h), for every
# test of the device and its callbacks. Link it with LIBS device_test_fixture; the test
# carries the driver's string table itself (raster_add_resources with module_en.rcs).
add_library(device_test_fixture STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/tests/device_fixture.cpp
  ${CMAKE_SOURCE_DIR}/plugin/tests/driver_install.cpp)
target_link_libraries(device_test_fixture PUBLIC raster_driver GTest::gtest)
target_compile_definitions(device_test_fixture PUBLIC
  HOST_ROOT="${TEST_HOST_ROOT}"
  STAND_IN_DRIVER="$<TARGET_FILE:plugin_stand_in_driver>"
  MINIMAL_DRC_PATH="${CMAKE_SOURCE_DIR}/plugin/tests/data/minimal.DRC"
  PRINTER_DRC_PATH="${RASTER_RESOURCES}/${DRIVER_NAME}.DRC")
add_dependencies(device_test_fixture plugin_stand_in_driver platform_engine)

raster_add_test(device_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_device_object.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_device_settings.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_device_establish.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_device_begin_picture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_device_media_operations.cpp
  LIBS device_test_fixture raster_driver)
raster_add_resources(device_tests ${RASTER_RESOURCES}/module_en.rcs DEPENDS ${RASTER_RESOURCE_FILES})
