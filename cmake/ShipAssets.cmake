# The program resolves every asset id ("assets/...") against its own folder and reads the asset
# manifest ("manifest", a JSON list of those ids in path order) from there. Each program that
# starts the engine gets the source tree's assets folder linked beside it and the manifest
# written beside it.
file(GLOB_RECURSE OSTREVEL_ASSET_FILES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/assets/*)
# The packed file is built into the folder from the other files; it is not one of them.
list(FILTER OSTREVEL_ASSET_FILES EXCLUDE REGEX "^assets/data\\.parcel$")
list(SORT OSTREVEL_ASSET_FILES)
set(OSTREVEL_MANIFEST_TEXT "[")
set(separator "")
foreach(id ${OSTREVEL_ASSET_FILES})
  string(APPEND OSTREVEL_MANIFEST_TEXT "${separator}\n  \"${id}\"")
  set(separator ",")
endforeach()
string(APPEND OSTREVEL_MANIFEST_TEXT "\n]\n")
set(OSTREVEL_MANIFEST ${CMAKE_BINARY_DIR}/manifest)
file(CONFIGURE OUTPUT ${OSTREVEL_MANIFEST} CONTENT "${OSTREVEL_MANIFEST_TEXT}" @ONLY)

function(ostrevel_ship_assets target)
  # The packed asset file (tools/pack) is made before the program can start.
  add_dependencies(${target} asset_pack)
  # One link and one manifest per folder, made by one step that every program of the folder waits
  # for: programs of one folder link in parallel, and two links made at once in one place fail.
  string(MAKE_C_IDENTIFIER "${CMAKE_CURRENT_BINARY_DIR}" folder_id)
  set(shipper ship_assets_${folder_id})
  if(NOT TARGET ${shipper})
    add_custom_target(${shipper}
      COMMAND ${CMAKE_COMMAND} -E create_symlink ${CMAKE_SOURCE_DIR}/assets
              ${CMAKE_CURRENT_BINARY_DIR}/assets
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OSTREVEL_MANIFEST}
              ${CMAKE_CURRENT_BINARY_DIR}/manifest
      VERBATIM)
  endif()
  add_dependencies(${target} ${shipper})
endfunction()
