# The module's dialog templates, read back through the dialog manager.
raster_add_test(dialog_template_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_dialog_templates.cpp
  LIBS platform_win)
raster_add_resources(dialog_template_tests ${RASTER_RESOURCES}/module_en.rcs DEPENDS ${RASTER_RESOURCE_FILES})
