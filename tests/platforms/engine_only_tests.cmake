# The tests of the engine-only builds: the engine, flat-interface and state
# tests of the other builds, and case_runner for the cross-platform digest.
#
# GoogleTest is built from Debian's source package (googletest), as in the
# Windows build; the test programs run through the toolchain's emulator.
set(HYGREL_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources (Debian package googletest)")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
if(EMSCRIPTEN)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
endif()
add_subdirectory(${HYGREL_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
if(NOT TARGET GTest::gtest_main)
  add_library(GTest::gtest ALIAS gtest)
  add_library(GTest::gtest_main ALIAS gtest_main)
endif()
include(GoogleTest)
set(HYGREL_TESTS_DIR ${PROJECT_SOURCE_DIR}/tests)
include(${HYGREL_TESTS_DIR}/cases/TestCases.cmake)

# Test cases are listed when the tests run, not after each link, so that
# building does not start the emulator.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/wasm_tests.cmake)
else()
  function(hygrel_add_gtest target)
    gtest_discover_tests(${target} ${ARGN} DISCOVERY_MODE PRE_TEST)
  endfunction()
  foreach(dir engine flat state)
    add_subdirectory(${HYGREL_TESTS_DIR}/${dir} ${CMAKE_CURRENT_BINARY_DIR}/${dir})
  endforeach()
endif()

# case_runner evaluates the cases of tests/windows/compare/make_cases.py and
# prints their digest (scripts/test-platforms.sh).
add_executable(case_runner ${HYGREL_TESTS_DIR}/windows/compare/case_runner.cpp)
target_link_libraries(case_runner PRIVATE vapcore hygrel_test_cases)
# Under node, WebAssembly programs reach the files of this machine directly.
if(EMSCRIPTEN)
  target_link_options(case_runner PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1)
endif()
