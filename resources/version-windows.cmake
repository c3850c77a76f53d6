# Version resources of the Windows build: windres compiles the deliverable's
# VERSIONINFO script into the file's own resources. The script is the one the
# ELF build uses; only the file names it records (InternalName,
# OriginalFilename) become the Windows file's name, and the script is given
# the symbolic constants of winver.h.

set(HYGREL_VAPCORE_RC ${CMAKE_CURRENT_LIST_DIR}/Vapcore.rc CACHE INTERNAL "")
set(HYGREL_HYGREL_RC ${CMAKE_CURRENT_LIST_DIR}/Hygrel.rc CACHE INTERNAL "")

# hygrel_embed_version(<target> <rcfile>)
# Compiles <rcfile> into <target>'s resources, with the target's file name
# (e.g. Vapcore.dll) as InternalName and OriginalFilename.
function(hygrel_embed_version target rcfile)
  get_filename_component(rc_path ${rcfile} ABSOLUTE)
  get_filename_component(rc_name ${rcfile} NAME_WE)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  add_custom_command(
    OUTPUT ${generated}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${rc_path} -DOUTPUT=${generated}
            -DFILE_NAME=$<TARGET_FILE_NAME:${target}>
            -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows_rc.cmake
    DEPENDS ${rc_path} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows_rc.cmake
    COMMENT "Preparing the version resource of ${target} for windres"
    VERBATIM)
  target_sources(${target} PRIVATE ${generated})
endfunction()
