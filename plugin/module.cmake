# The driver module the host loads, and its English language resource module, laid out in
# the host installation tree: drivers/<name>.so and drivers/<language>/<name>Res.dll.
add_library(driver_module MODULE ${CMAKE_CURRENT_SOURCE_DIR}/module.cpp)
target_link_libraries(driver_module PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,raster_driver>")
target_link_options(driver_module PRIVATE -Wl,--no-undefined
  -Wl,--version-script=${CMAKE_CURRENT_SOURCE_DIR}/module_exports.map)
set_property(TARGET driver_module APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/module_exports.map)
set_target_properties(driver_module PROPERTIES
  OUTPUT_NAME ${DRIVER_NAME} PREFIX "" SUFFIX ".so"
  LIBRARY_OUTPUT_DIRECTORY ${HOST_DRIVERS}
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
raster_add_resources(driver_module ${RASTER_RESOURCES}/module_en.rcs DEPENDS ${RASTER_RESOURCE_FILES})

add_library(driver_language_module MODULE ${CMAKE_SOURCE_DIR}/ui/resources/language_module.cpp)
set_target_properties(driver_language_module PROPERTIES
  OUTPUT_NAME ${DRIVER_NAME}Res PREFIX "" SUFFIX ".dll"
  LIBRARY_OUTPUT_DIRECTORY ${HOST_DRIVERS}/${HOST_LANGUAGE})
raster_add_resources(driver_language_module ${RASTER_RESOURCES}/language_en.rcs DEPENDS ${RASTER_RESOURCE_FILES})
