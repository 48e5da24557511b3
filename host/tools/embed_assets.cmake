# ovra_add_embedded_assets(<target> SOURCE_DIR <folder>)
#
# Packs <folder> with ovra_asset_packer into <target>.bin and makes <target>,
# a static library holding that archive (through .incbin) and the definition
# of AssetArchive::embedded(). The executable links ovra_assets; the tests
# link a small archive of their own made the same way.
function(ovra_add_embedded_assets target)
  cmake_parse_arguments(ARG "" "SOURCE_DIR" "" ${ARGN})
  if(NOT ARG_SOURCE_DIR)
    message(FATAL_ERROR "ovra_add_embedded_assets: SOURCE_DIR is required")
  endif()
  # Every file in the folder is an input; a file added or removed
  # re-runs the glob at build time.
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS LIST_DIRECTORIES false "${ARG_SOURCE_DIR}/*")
  set(OVRA_ASSETS_BIN "${CMAKE_CURRENT_BINARY_DIR}/${target}.bin")
  set(asm "${CMAKE_CURRENT_BINARY_DIR}/${target}.S")
  add_custom_command(
    OUTPUT "${OVRA_ASSETS_BIN}"
    COMMAND ovra_asset_packer "${ARG_SOURCE_DIR}" "${OVRA_ASSETS_BIN}"
    DEPENDS ovra_asset_packer ${inputs}
    COMMENT "Packing ${ARG_SOURCE_DIR}"
    VERBATIM)
  configure_file("${OVRA_TOOLS_DIR}/embedded_assets.S.in" "${asm}" @ONLY)
  set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${OVRA_ASSETS_BIN}")
  add_library(${target} STATIC "${asm}" "${OVRA_EMBEDDED_ARCHIVE_SOURCE}")
  target_link_libraries(${target} PUBLIC ovra_core)
endfunction()
