# The editions of the driver for the host generations and releases, as the build lays them
# out. What each edition does differently lives in editions/edition_table.h; here is only
# what its installation looks like.
#
# release   English deliverable        language resource module and capabilities file
#   10        orvel_TQ4850_en11_32_10    beside the module (no language folder)
#   11.0.53   orvel_TQ4850_en13_32_11    in the language folder beside the module
#   11.1.15   orvel_TQ4850_en14_32_11    in the language folder beside the module
#   12        orvel_TQ4850_en15_32_12    in the language folder beside the module
# Generation 10's two releases (10.0.45, 10.1.44) behave alike and share one build.
set(RASTER_EDITION_RELEASES 10 11.0.53 11.1.15 12)
set(RASTER_EDITION_10_DELIVERABLE orvel_TQ4850_en11_32_10)
set(RASTER_EDITION_10_LANGUAGE_FILES beside_module)
set(RASTER_EDITION_11_0_53_DELIVERABLE orvel_TQ4850_en13_32_11)
set(RASTER_EDITION_11_0_53_LANGUAGE_FILES language_folder)
set(RASTER_EDITION_11_1_15_DELIVERABLE orvel_TQ4850_en14_32_11)
set(RASTER_EDITION_11_1_15_LANGUAGE_FILES language_folder)
set(RASTER_EDITION_12_DELIVERABLE orvel_TQ4850_en15_32_12)
set(RASTER_EDITION_12_LANGUAGE_FILES language_folder)

# The host generation and release of the module in the main installation (host-root), which
# the host program, scripts/run.sh and the benchmarks use. Every other edition gets an
# installation of its own beside it, host-root-<release>.
set(RASTER_HOST_RELEASE 12 CACHE STRING "Host release of the main installation's driver: 10, 11.0.53, 11.1.15 or 12")
set_property(CACHE RASTER_HOST_RELEASE PROPERTY STRINGS ${RASTER_EDITION_RELEASES})
if(NOT RASTER_HOST_RELEASE IN_LIST RASTER_EDITION_RELEASES)
  message(FATAL_ERROR "RASTER_HOST_RELEASE must be one of ${RASTER_EDITION_RELEASES}, not ${RASTER_HOST_RELEASE}")
endif()

# The name of a release in variable and target names: 11.0.53 -> 11_0_53.
function(raster_edition_id release out)
  string(REPLACE "." "_" id ${release})
  set(${out} ${id} PARENT_SCOPE)
endfunction()

# The root of a release's host installation.
function(raster_edition_root release out)
  if(release STREQUAL RASTER_HOST_RELEASE)
    set(${out} ${CMAKE_BINARY_DIR}/host-root PARENT_SCOPE)
  else()
    set(${out} ${CMAKE_BINARY_DIR}/host-root-${release} PARENT_SCOPE)
  endif()
endfunction()
