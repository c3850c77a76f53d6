# Vapcore.dll: the file name the program and other callers know, the exports
# and ordinals of Vapcore.def, and the import library libVapcore.dll.a.
#
# Vapcore.def is written from the method table when CMake runs (again
# whenever the table changes). On 32-bit Windows the stdcall functions carry
# their argument size (V_DB2PWS@8) and --kill-at exports them under the bare
# name; the 64-bit DLL has one calling convention and no such suffix.
set_target_properties(vapcore PROPERTIES OUTPUT_NAME Vapcore PREFIX "")

include(${CMAKE_CURRENT_SOURCE_DIR}/VapcoreDef.cmake)
set(VAPCORE_METHOD_TABLE ${CMAKE_CURRENT_SOURCE_DIR}/VapcoreMethods.def)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${VAPCORE_METHOD_TABLE} ${CMAKE_CURRENT_SOURCE_DIR}/VapcoreDef.cmake)
set(VAPCORE_DEF ${CMAKE_CURRENT_BINARY_DIR}/Vapcore.def)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  vapcore_write_def(${VAPCORE_METHOD_TABLE} ${VAPCORE_DEF} ON)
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
  vapcore_write_def(${VAPCORE_METHOD_TABLE} ${VAPCORE_DEF} OFF)
endif()
target_sources(vapcore PRIVATE ${VAPCORE_DEF})
set(VAPCORE_DEF_FILE ${VAPCORE_DEF} CACHE INTERNAL "The .def file of this build's Vapcore.dll")

# The shipped DLL carries no symbol tables (the C++ run-time linked into it
# would bring its own); exports are unaffected.
target_link_options(vapcore PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
