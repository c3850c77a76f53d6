# WebAssembly: the engine tests, run under node. Left out:
#   caller_flags_test   reads and raises the processor's floating-point flags,
#   checked_arithmetic_test  and compares the engine's fault record with them:
#                       WebAssembly has no such flags (the fault verdicts are
#                       the same as on x86-64 by the digest of the case set)
#   flat/, state/       load the library by file name, start threads, or need
#                       std::bit_cast, which emscripten's C++ library lacks
set(HYGREL_WASM_SKIPPED_TESTS caller_flags_test checked_arithmetic_test)
function(hygrel_add_gtest target)
  if(target IN_LIST HYGREL_WASM_SKIPPED_TESTS)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
    return()
  endif()
  gtest_discover_tests(${target} ${ARGN} DISCOVERY_MODE PRE_TEST)
endfunction()
add_subdirectory(${HYGREL_TESTS_DIR}/engine ${CMAKE_CURRENT_BINARY_DIR}/engine)

# The JavaScript module (cmake/VapcoreModule.cmake) as a page or node loads it.
add_test(NAME wasm.module
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} ${CMAKE_CURRENT_SOURCE_DIR}/vapcore_module_test.mjs
          $<TARGET_FILE:vapcore_module> ${PROJECT_SOURCE_DIR}/engine/vapcore.h)
