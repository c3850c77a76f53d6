# Form layouts and the program's icon, compiled into a target as data, so the
# program needs no files beside it to build its windows. The lookup is
# ui::FormResourceText (platform/ui/FormResources.h).
include_guard(GLOBAL)

set(HYGREL_FORMS_DIR ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "Folder of the form layouts")
get_filename_component(_hygrel_form_header ${CMAKE_CURRENT_LIST_DIR}/../platform/ui/FormResources.h ABSOLUTE)
set(HYGREL_FORM_RESOURCES_HEADER ${_hygrel_form_header} CACHE INTERNAL "Header of ui::FormResourceText")

# The program's two windows and its icon, named as the form layouts name the
# icon (Icon = 'hygrel', Picture = 'hygrel').
# The About box names the engine library's file in its placeholder line; on
# Windows that file is Vapcore.dll.
set(_hygrel_about_form ${CMAKE_CURRENT_LIST_DIR}/Hygrelabout.form)
if(WIN32)
  file(READ ${_hygrel_about_form} _hygrel_about_text)
  string(REPLACE "libvapcore.so.1  version" "Vapcore.dll  version" _hygrel_about_text "${_hygrel_about_text}")
  set(_hygrel_about_form ${CMAKE_BINARY_DIR}/forms-windows/Hygrelabout.form)
  file(CONFIGURE OUTPUT ${_hygrel_about_form} CONTENT "${_hygrel_about_text}" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/Hygrelabout.form)
endif()
set(HYGREL_FORM_FILES
    ${CMAKE_CURRENT_LIST_DIR}/Main.form
    ${_hygrel_about_form}
    ${CMAKE_CURRENT_LIST_DIR}/PressureBox.form
    ${CMAKE_CURRENT_LIST_DIR}/ProcessBox.form
    ${CMAKE_CURRENT_LIST_DIR}/ChartForm.form
    hygrel=${CMAKE_CURRENT_LIST_DIR}/icons/hygrel-32.png
    CACHE INTERNAL "Files for hygrel_embed_forms")

# hygrel_embed_forms(<target> <file>...)
# Compiles the bytes of each <file> into <target> and defines
# ui::FormResourceText there. A file's resource name is its file name without
# the last extension; write "<name>=<file>" to give it another. Relative paths
# are taken from the calling directory. The source is generated at build time
# by a CMake script (no other tool) and again whenever a file changes. Call it
# once per target, and for only one target of a program: the lookup is one
# function.
function(hygrel_embed_forms target)
  if(NOT ARGN)
    message(FATAL_ERROR "hygrel_embed_forms(${target}): no files given")
  endif()
  set(entries "")
  set(names "")
  set(files "")
  foreach(arg IN LISTS ARGN)
    if(arg MATCHES "^([A-Za-z0-9_.-]+)=(.+)$")
      set(name ${CMAKE_MATCH_1})
      set(file ${CMAKE_MATCH_2})
    else()
      set(file ${arg})
      get_filename_component(name ${arg} NAME_WLE)
    endif()
    if(NOT name MATCHES "^[A-Za-z0-9_.-]+$")
      message(FATAL_ERROR "hygrel_embed_forms(${target}): resource name '${name}' of ${file}: use letters, digits, '_', '.' or '-'")
    endif()
    if(name IN_LIST names)
      message(FATAL_ERROR "hygrel_embed_forms(${target}): two files named '${name}'")
    endif()
    get_filename_component(file ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND names ${name})
    list(APPEND files ${file})
    string(APPEND entries "${name}=${file}\n")
  endforeach()

  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_forms)
  set(list_file ${dir}/resources.txt)
  set(output ${dir}/FormResources.cpp)
  # Rewritten only when the list changes, so a changed list regenerates the
  # source and an unchanged one costs nothing.
  file(CONFIGURE OUTPUT ${list_file} CONTENT "${entries}" @ONLY)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DLIST=${list_file} -DOUTPUT=${output}
            -DHEADER=${HYGREL_FORM_RESOURCES_HEADER} -P ${HYGREL_FORMS_DIR}/embed_forms.cmake
    DEPENDS ${files} ${list_file} ${HYGREL_FORMS_DIR}/embed_forms.cmake
    COMMENT "Embedding the form layouts of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
