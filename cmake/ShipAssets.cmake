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
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${CMAKE_SOURCE_DIR}/assets
            $<TARGET_FILE_DIR:${target}>/assets
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OSTREVEL_MANIFEST}
            $<TARGET_FILE_DIR:${target}>/manifest
    VERBATIM)
endfunction()
