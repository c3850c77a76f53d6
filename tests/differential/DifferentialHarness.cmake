# vapcore_differential_harness(<target> <fast engine> <literal engine>
#                              [OPTIONS <compile and link options>...])
# A static library <target> holding the comparison and the case generator,
# with runFast() over <fast engine> (a target whose class is the shipped
# HygrelClass and which has the flat functions) and runLiteral() over
# <literal engine> (a renamed copy). Each adapter sees only its own engine's
# renaming; the harness itself names no engine class.
set(VAPCORE_DIFFERENTIAL_DIR ${CMAKE_CURRENT_LIST_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/../cases/TestCases.cmake)

function(vapcore_differential_harness target fast literal)
  cmake_parse_arguments(PARSE_ARGV 3 harness "" "" "OPTIONS")
  set(dir ${VAPCORE_DIFFERENTIAL_DIR})
  foreach(side fast literal)
    set(adapter ${target}_${side})
    add_library(${adapter} STATIC ${dir}/EngineAdapter.cpp)
    target_include_directories(${adapter} PUBLIC ${dir})
    target_link_libraries(${adapter} PRIVATE ${${side}})
    target_compile_options(${adapter} PRIVATE ${harness_OPTIONS})
  endforeach()
  target_compile_definitions(${target}_fast PRIVATE DIFFERENTIAL_RUN=runFast)
  target_compile_definitions(${target}_literal PRIVATE DIFFERENTIAL_RUN=runLiteral DIFFERENTIAL_FLAT_FROM_METHODS)

  add_library(${target} STATIC ${dir}/Differential.cpp ${dir}/Cases.cpp)
  target_include_directories(${target} PUBLIC ${dir})
  # The catalogue is read from the engine's method table.
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/engine)
  target_compile_options(${target} PRIVATE ${harness_OPTIONS})
  target_link_libraries(${target} PUBLIC ${target}_fast ${target}_literal hygrel_test_cases)
endfunction()
