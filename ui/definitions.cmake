# The Advanced Definitions file: its format, the text stores and the dialog's file calls.
set(RASTER_DEFINITION_TEXT_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/definition_scanner.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/definition_sections.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/definition_text.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/definition_text_writer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/definition_validation.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/definition_writers.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/paper_settings_index.cpp)

target_sources(raster_driver PRIVATE
  ${RASTER_DEFINITION_TEXT_SOURCES}
  ${CMAKE_CURRENT_SOURCE_DIR}/definition_files.cpp)

raster_add_test(definition_file_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/definition_text_test_support.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_definition_forms.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_definition_reading.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_definition_sections.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_paper_settings.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_definition_files.cpp
  LIBS raster_driver)

# Fuzzing needs clang's libFuzzer; the text operations are compiled into the target itself
# so that they carry its coverage instrumentation. scripts/fuzz-definitions.sh runs it.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_executable(fuzz_definition_text
    ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/fuzz_definition_text.cpp
    ${RASTER_DEFINITION_TEXT_SOURCES})
  target_compile_options(fuzz_definition_text PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_definition_text PRIVATE -fsanitize=fuzzer)
endif()
