# The engine records, the print job at the end of a picture and the spool status window.
target_sources(raster_driver PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/spool_status.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/engine_records.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/end_picture.cpp
)

# Tests carry the driver's resources themselves: the language resource module stands for the
# program then.
raster_add_test(print_spool_status_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_spool_status.cpp
  LIBS device_test_fixture raster_driver)
raster_add_resources(print_spool_status_tests ${RASTER_RESOURCES}/module_en.rcs DEPENDS ${RASTER_RESOURCE_FILES})
add_dependencies(print_spool_status_tests driver_language_module)

raster_add_test(print_engine_records_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_engine_records.cpp
  LIBS device_test_fixture raster_driver)
raster_add_resources(print_engine_records_tests ${RASTER_RESOURCES}/module_en.rcs DEPENDS ${RASTER_RESOURCE_FILES})

# The print job runs the real stand-in engine of the host installation; its output is
# decoded with the engine tests' PWG reader.
raster_add_test(print_end_picture_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_end_picture.cpp
          ${CMAKE_SOURCE_DIR}/platform/engine/tests/engine_test_support.cpp
  LIBS device_test_fixture raster_driver ${CUPS_LIBRARY} ${CMAKE_DL_LIBS})
target_include_directories(print_end_picture_tests PRIVATE ${CUPS_INCLUDE_DIR})
raster_add_resources(print_end_picture_tests ${RASTER_RESOURCES}/module_en.rcs DEPENDS ${RASTER_RESOURCE_FILES})
add_dependencies(print_end_picture_tests platform_engine platform_engine_components plugin_stand_in_driver)

# Engines that lack one entry point each, for the print job's check of the library.
set(PRINT_ENGINE_ENTRIES InitJob InitPage BandOut TerminatePage DestroyJob)
set(entry_number 0)
foreach(entry IN LISTS PRINT_ENGINE_ENTRIES)
  math(EXPR entry_number "${entry_number} + 1")
  add_library(print_engine_without_${entry} MODULE ${CMAKE_CURRENT_SOURCE_DIR}/tests/spy_engine.cpp)
  set_target_properties(print_engine_without_${entry} PROPERTIES PREFIX "" OUTPUT_NAME QRNMOD12 SUFFIX ".DLL"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/partial_engines/without_${entry})
  target_compile_definitions(print_engine_without_${entry} PRIVATE SPY_WITHOUT_ENTRY=${entry_number})
  add_dependencies(print_end_picture_tests print_engine_without_${entry})
endforeach()
target_compile_definitions(print_end_picture_tests PRIVATE
  PARTIAL_ENGINES_FOLDER="${CMAKE_CURRENT_BINARY_DIR}/partial_engines")

# What the print job hands the engine, seen by an engine that only records it.
add_library(print_spy_engine MODULE ${CMAKE_CURRENT_SOURCE_DIR}/tests/spy_engine.cpp)
set_target_properties(print_spy_engine PROPERTIES PREFIX "" OUTPUT_NAME QRNMOD12 SUFFIX ".DLL"
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/spy_engine)
raster_add_test(print_job_record_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_end_picture_job_record.cpp
  LIBS device_test_fixture raster_driver)
raster_add_resources(print_job_record_tests ${RASTER_RESOURCES}/module_en.rcs DEPENDS ${RASTER_RESOURCE_FILES})
add_dependencies(print_job_record_tests print_spy_engine)
target_compile_definitions(print_job_record_tests PRIVATE SPY_ENGINE_FOLDER="${CMAKE_CURRENT_BINARY_DIR}/spy_engine")
