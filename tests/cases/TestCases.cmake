# The cases the tests share (hostile inputs, ordinary inputs, the engine's
# methods as table entries, the time bound of a call): one header each. The
# benches read them too, also in a build without the tests.
if(NOT TARGET hygrel_test_cases)
  add_library(hygrel_test_cases INTERFACE)
  target_include_directories(hygrel_test_cases INTERFACE ${CMAKE_CURRENT_LIST_DIR})
endif()
