# The Custom Properties dialog: its colour lists and tables, its shared state, and the dialog
# object with one file per concern.
target_sources(raster_driver PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/color_combo_box.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/color_combo_box_drawing.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/color_tables.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/custom_settings_accept.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/custom_settings_colors.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/custom_settings_controls.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/custom_settings_dialog.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/custom_settings_opening.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/custom_settings_palette.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/custom_settings_picker.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/custom_settings_rules.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/custom_settings_state.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/custom_settings_transfer.cpp)

raster_add_test(custom_settings_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_color_tables.cpp
  LIBS raster_driver)

# The dialog on a plotter definition of the test's own: the stand-in driver file of the
# module layer's tests, and the module's resources (templates, colour names) in the test.
raster_add_test(custom_settings_dialog_tests
  SOURCES
    ${CMAKE_SOURCE_DIR}/plugin/tests/driver_install.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/definition_text_test_support.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/custom_settings_fixture.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_custom_settings_opening.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_custom_settings_accept.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_color_combo_box.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_custom_settings_colors.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_custom_configure.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_custom_settings_picker.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_color_combo_drawing.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_custom_settings_palette.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_working_file_safety.cpp
  LIBS raster_driver)
raster_add_resources(custom_settings_dialog_tests ${RASTER_RESOURCES}/module_en.rcs DEPENDS ${RASTER_RESOURCE_FILES})
add_dependencies(custom_settings_dialog_tests plugin_stand_in_driver color_picker color_picker_without_init
  color_picker_without_dialog)
target_compile_definitions(custom_settings_dialog_tests PRIVATE
  STAND_IN_DRIVER="$<TARGET_FILE:plugin_stand_in_driver>"
  MINIMAL_DRC_PATH="${CMAKE_SOURCE_DIR}/plugin/tests/data/minimal.DRC"
  PRINTER_DRC_PATH="${RASTER_RESOURCES}/${DRIVER_NAME}.DRC"
  COLOR_WITHOUT_INIT_PATH="$<TARGET_FILE:color_picker_without_init>"
  COLOR_WITHOUT_DIALOG_PATH="$<TARGET_FILE:color_picker_without_dialog>")
