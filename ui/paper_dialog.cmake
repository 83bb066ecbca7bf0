# The Paper Config dialog and its rules, and the file work of Export and Import.
target_sources(raster_driver PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/definition_transfer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/dlg_detail_setting.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/paper_config_defaults.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/paper_config_edit_filter.cpp)

raster_add_test(paper_config_rule_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/definition_text_test_support.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_paper_config_rules.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_definition_transfer.cpp
  LIBS raster_driver)

# The Paper Config dialog driven through the user-action source; the test program carries
# the module's dialog templates.
raster_add_test(paper_config_dialog_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/dialog_test_support.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_paper_config_dialog.cpp
  LIBS raster_driver)
raster_add_resources(paper_config_dialog_tests ${RASTER_RESOURCES}/module_en.rcs DEPENDS ${RASTER_RESOURCE_FILES})
