# The Windows build's tests run under Wine: GoogleTest is built from Debian's
# source package, and every test program runs once, as one CTest test, in a
# Wine prefix of the build's own that a first test creates.
set(HYGREL_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources (Debian package googletest)")
set(HYGREL_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "Wine prefix the tests run in")
set(HYGREL_WINDOWS_TEST_DIRS engine flat windows window CACHE STRING "Test folders built for Windows")

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${HYGREL_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
if(NOT TARGET GTest::gtest_main)
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()

find_program(HYGREL_WINE wine REQUIRED)
find_program(HYGREL_WINEBOOT wineboot REQUIRED)
set(HYGREL_WINE_ENVIRONMENT WINEPREFIX=${HYGREL_WINEPREFIX} WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d)

add_test(NAME wine.prefix COMMAND ${CMAKE_COMMAND} -DWINEBOOT=${HYGREL_WINEBOOT} -DPREFIX=${HYGREL_WINEPREFIX}
  -P ${CMAKE_CURRENT_LIST_DIR}/wine_prefix.cmake)
set_tests_properties(wine.prefix PROPERTIES ENVIRONMENT "${HYGREL_WINE_ENVIRONMENT}"
  FIXTURES_SETUP wine_prefix TIMEOUT 300 RUN_SERIAL TRUE)

# hygrel_add_wine_test(NAME <name> COMMAND <target or program> [args...] [WORKING_DIRECTORY <dir>])
# A test that runs a Windows program under Wine (add_test puts the toolchain's
# emulator, wine, in front of a target).
function(hygrel_add_wine_test)
  cmake_parse_arguments(T "" "NAME;WORKING_DIRECTORY" "COMMAND" ${ARGN})
  if(NOT T_WORKING_DIRECTORY)
    set(T_WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_COMMAND} WORKING_DIRECTORY ${T_WORKING_DIRECTORY})
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${HYGREL_WINE_ENVIRONMENT}"
    FIXTURES_REQUIRED wine_prefix LABELS windows TIMEOUT 600)
endfunction()
