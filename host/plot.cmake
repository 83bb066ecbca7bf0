# plothost plot: plot configurations, the plot itself, its interrupt and progress line, and
# the preview decoded from the printer data.
target_sources(plothost_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/lock_wait_notice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/output_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_preview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plot_command.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plot_config.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plot_interrupt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plot_progress_line.cpp
  ${CMAKE_CURRENT_LIST_DIR}/plot_setup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/printer_media.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pwg_reader.cpp
)
