# cmake -DWINEBOOT=<wineboot> -DPREFIX=<folder> -P wine_prefix.cmake
# Creates the Wine prefix once; a prefix that exists is used as it is.
if(EXISTS ${PREFIX}/system.reg)
  message(STATUS "Wine prefix ${PREFIX} is ready")
  return()
endif()
execute_process(COMMAND ${WINEBOOT} -i RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${PREFIX}/system.reg)
  message(FATAL_ERROR "wineboot could not create the Wine prefix ${PREFIX} (${status})")
endif()
