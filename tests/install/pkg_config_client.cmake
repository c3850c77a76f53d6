# Compiles SOURCE with the flags pkg-config gives for vapcore from the
# installed package in PKG_CONFIG_DIR, and runs the program.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(ENV{PKG_CONFIG_PATH} ${PKG_CONFIG_DIR})

function(pkg_config out)
  execute_process(COMMAND ${PKG_CONFIG} ${ARGN} vapcore
    OUTPUT_VARIABLE text OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "pkg-config ${ARGN} vapcore failed: ${result}")
  endif()
  separate_arguments(text UNIX_COMMAND "${text}")
  set(${out} ${text} PARENT_SCOPE)
endfunction()

pkg_config(flags --cflags --libs)
pkg_config(libdir --variable=libdir)
message(STATUS "pkg-config --cflags --libs vapcore: ${flags}")

set(program ${WORK_DIR}/flat_client)
execute_process(
  COMMAND ${C_COMPILER} -std=c99 -Wall -Werror ${SOURCE} ${flags} -Wl,-rpath,${libdir} -o ${program}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "compiling against the installed package failed: ${result}")
endif()
execute_process(COMMAND ${program} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the program built against the installed package failed: ${result}")
endif()
