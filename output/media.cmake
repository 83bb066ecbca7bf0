# Media selection and page geometry.
target_sources(raster_driver PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/media_selection.cpp)
raster_add_test(media_selection_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_media_selection.cpp
  LIBS raster_driver)
