# Row conversion (with the worker that converts rows ahead of the engine), the engine's output
# callback with the copies spool bookkeeping, the guarded plotter write, the abort test and the
# engine's error texts.
target_sources(raster_driver PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/spool_state.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/row_conversion.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/row_pipeline.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/engine_output.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/engine_errors.cpp
)
find_package(Threads REQUIRED)
target_link_libraries(raster_driver PRIVATE Threads::Threads)

raster_add_test(row_output_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/device/tests/draw_device_fixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_row_conversion.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_row_pipeline.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_engine_output.cpp
  LIBS device_test_fixture raster_driver)
raster_add_resources(row_output_tests ${RASTER_RESOURCES}/module_en.rcs
  DEPENDS ${RASTER_RESOURCE_FILES})
