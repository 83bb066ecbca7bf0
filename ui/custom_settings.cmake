# The Custom Properties dialog: its colour lists and tables, its shared state, and the dialog
# object with one file per concern.
target_sources(raster_driver PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/color_tables.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/custom_settings_state.cpp)

raster_add_test(custom_settings_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_color_tables.cpp
  LIBS raster_driver)
