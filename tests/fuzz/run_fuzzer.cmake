# Runs one fuzz target for a bounded time:
#   cmake -DFUZZER=<program> -DCORPUS=<dir> -DSEEDS=<dir> [-DFRESH=ON]
#         "-DOPTIONS=<libFuzzer options>" -P run_fuzzer.cmake
# New inputs go to CORPUS. With FRESH, CORPUS is emptied first, so that the
# next run does not begin by replaying every slow input the last one kept.
if(FRESH)
  file(REMOVE_RECURSE ${CORPUS})
endif()
file(MAKE_DIRECTORY ${CORPUS})
execute_process(COMMAND ${FUZZER} ${OPTIONS} ${CORPUS} ${SEEDS} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed: ${result}")
endif()
