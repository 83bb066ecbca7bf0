# Drawing: renditions and clip regions, and the host's standard fills and bitonal images,
# which draw through the device's own actions.
target_sources(platform_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ht_draw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ht_span_scanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ht_span_painter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ht_standard_fill.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ht_standard_bitonal.cpp
)

raster_add_test(host_draw_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_host_clip_region.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_host_span_scanner.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_host_standard_fill.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/test_host_standard_bitonal.cpp
  LIBS platform_host)
