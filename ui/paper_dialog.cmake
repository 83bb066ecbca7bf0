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

# The Custom Properties dialog's controls, Export and Import, on the dialog tests' plotter
# definition.
raster_add_test(custom_settings_control_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/plugin/tests/driver_install.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/definition_text_test_support.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/custom_settings_fixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_custom_settings_controls.cpp
  LIBS raster_driver)
raster_add_resources(custom_settings_control_tests ${RASTER_RESOURCES}/module_en.rcs DEPENDS ${RASTER_RESOURCE_FILES})
add_dependencies(custom_settings_control_tests plugin_stand_in_driver)
target_compile_definitions(custom_settings_control_tests PRIVATE
  STAND_IN_DRIVER="$<TARGET_FILE:plugin_stand_in_driver>"
  MINIMAL_DRC_PATH="${CMAKE_SOURCE_DIR}/plugin/tests/data/minimal.DRC"
  PRINTER_DRC_PATH="${RASTER_RESOURCES}/${DRIVER_NAME}.DRC")
