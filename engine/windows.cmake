# Vapcore.dll: the file name the program and other callers know, the exports
# and ordinals of Vapcore.def, and the import library libVapcore.dll.a.
#
# Vapcore.def is written for 32-bit Windows, where the stdcall functions
# carry their argument size (V_DB2PWS@8) and --kill-at exports them under
# the bare name. The 64-bit DLL has one calling convention and no such
# suffix, so its .def is the same list with the suffixes taken off.
set_target_properties(vapcore PROPERTIES OUTPUT_NAME Vapcore PREFIX "")

set(VAPCORE_DEF_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/Vapcore.def)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VAPCORE_DEF_SOURCE})
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  set(VAPCORE_DEF ${VAPCORE_DEF_SOURCE})
  target_link_options(vapcore PRIVATE -Wl,--kill-at)
  # The linker's import library would name the functions as exported
  # (V_DB2PWS), but a caller compiled against vapcore.h refers to the
  # stdcall name V_DB2PWS@8. dlltool writes the import library that maps
  # the one to the other, over the linker's.
  find_program(VAPCORE_DLLTOOL NAMES ${HYGREL_MINGW_PREFIX}-dlltool i686-w64-mingw32-dlltool REQUIRED)
  add_custom_command(TARGET vapcore POST_BUILD
    COMMAND ${VAPCORE_DLLTOOL} --kill-at --input-def ${VAPCORE_DEF} --dllname Vapcore.dll
            --output-lib $<TARGET_LINKER_FILE:vapcore>
    COMMENT "Writing the import library of Vapcore.dll with the stdcall names"
    VERBATIM)
else()
  file(READ ${VAPCORE_DEF_SOURCE} def_text)
  string(REGEX REPLACE "(V_[A-Za-z0-9]+)@[0-9]+" "\\1" def_text "${def_text}")
  set(VAPCORE_DEF ${CMAKE_CURRENT_BINARY_DIR}/Vapcore.def)
  file(CONFIGURE OUTPUT ${VAPCORE_DEF} CONTENT "${def_text}" @ONLY)
endif()
target_sources(vapcore PRIVATE ${VAPCORE_DEF})
set(VAPCORE_DEF_FILE ${VAPCORE_DEF} CACHE INTERNAL "The .def file of this build's Vapcore.dll")

# The shipped DLL carries no symbol tables (the C++ run-time linked into it
# would bring its own); exports are unaffected.
target_link_options(vapcore PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
