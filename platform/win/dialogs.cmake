# Windows, dialogs and their controls without a screen: the state of every window is kept
# where tests and the host program read it; modal dialogs, message boxes and file dialogs
# take what the user does from the user-action source.
target_sources(platform_win PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/window_registry.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/dialogs.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/dialog_template.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/static_control.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/button_control.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/edit_control.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/combo_box_control.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/trackbar_control.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/user_actions.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/modal_loop.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/file_dialogs.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/gdi.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/bitmap_font.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/dialog_painter.cpp
)

# Tests of the dialog layer, with a module of test dialogs.
set(DIALOG_TEST_DATA ${CMAKE_CURRENT_SOURCE_DIR}/tests/data)
add_library(win_dialog_test_module MODULE ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_module.cpp)
set_target_properties(win_dialog_test_module PROPERTIES PREFIX "" SUFFIX ".dll" OUTPUT_NAME win_dialog_test_module)
raster_add_resources(win_dialog_test_module ${DIALOG_TEST_DATA}/dialog_test.rcs
  DEPENDS ${DIALOG_TEST_DATA}/bitmap.bin ${DIALOG_TEST_DATA}/dialog_complete.dlg
          ${DIALOG_TEST_DATA}/dialog_unknown_statement.dlg ${DIALOG_TEST_DATA}/dialog_without_size.dlg
          ${DIALOG_TEST_DATA}/dialog_unterminated_text.dlg ${DIALOG_TEST_DATA}/dialog_controls.dlg
          ${DIALOG_TEST_DATA}/dialog_focus.dlg)
raster_add_test(win_dialog_tests
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_dialogs.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_user_actions.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_gdi.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/test_dialog_painter.cpp
  LIBS platform_win)
add_dependencies(win_dialog_tests win_dialog_test_module)
target_compile_definitions(win_dialog_tests PRIVATE DIALOG_TEST_MODULE_PATH="$<TARGET_FILE:win_dialog_test_module>")
