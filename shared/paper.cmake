# Paper type names and the default advanced print values (header-only).
target_sources(raster_shared INTERFACE
  ${CMAKE_CURRENT_SOURCE_DIR}/paper_settings.h
  ${CMAKE_CURRENT_SOURCE_DIR}/paper_types.h)
