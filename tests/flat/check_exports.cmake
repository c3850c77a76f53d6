# The export list written from the method table against the released export
# table, export for export and ordinal for ordinal, and every name in it
# against the symbols the built library defines (the class's members under
# the compiler's own mangled names).
#
#   cmake -DWRITER=<VapcoreDef.cmake> -DTABLE=<VapcoreMethods.def>
#         -DRELEASED=<Vapcore.def.released> -DOUTPUT=<written .def>
#         -DLIBRARY=<libvapcore.so> -DNM=<nm> -P check_exports.cmake
cmake_policy(VERSION 3.20)
include(${WRITER})

function(export_lines out file)
  file(STRINGS ${file} lines)
  set(exports)
  set(inside FALSE)
  foreach(line IN LISTS lines)
    if(inside)
      string(STRIP "${line}" line)
      list(APPEND exports "${line}")
    elseif(line STREQUAL "EXPORTS")
      set(inside TRUE)
    endif()
  endforeach()
  set(${out} "${exports}" PARENT_SCOPE)
endfunction()

vapcore_write_def(${TABLE} ${OUTPUT} ON)
export_lines(written ${OUTPUT})
export_lines(released ${RELEASED})
list(LENGTH written written_count)
list(LENGTH released released_count)
if(NOT written_count EQUAL released_count)
  message(FATAL_ERROR "${OUTPUT}: ${written_count} exports, the released table has ${released_count}")
endif()
math(EXPR last "${released_count} - 1")
foreach(i RANGE ${last})
  list(GET written ${i} w)
  list(GET released ${i} r)
  if(NOT w STREQUAL r)
    message(FATAL_ERROR "${OUTPUT}: export '${w}' where the released table has '${r}'")
  endif()
endforeach()

execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not read ${LIBRARY}")
endif()
foreach(export IN LISTS written)
  string(REGEX REPLACE "(@[0-9]+)? @[0-9]+$" "" name "${export}")
  if(NOT symbols MATCHES " T ${name}\n")
    message(FATAL_ERROR "${LIBRARY} defines no ${name}, which the export list names")
  endif()
endforeach()
message(STATUS "${released_count} exports, as released, all defined by ${LIBRARY}")
