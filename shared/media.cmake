# Media sizes and keys, named-value tables and engine mode tables (header-only data).
raster_add_test(media_table_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_media_tables.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_named_value_tables.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_engine_mode_tables.cpp
  LIBS raster_shared)
