# The installed tool: the components "vapcore" and "vapcore_cli" go into a
# prefix of their own; the program must run from there and its manual page
# must stand in man1 and render without warnings.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<prefix> [-DGROFF=<groff>] -P installed_tool.cmake
file(REMOVE_RECURSE ${PREFIX})
foreach(component vapcore vapcore_cli)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --component ${component}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "installing ${component} failed")
  endif()
endforeach()

execute_process(COMMAND ${PREFIX}/bin/vapcore state DB=20 RH=50 --units MKS --format csv
                OUTPUT_VARIABLE out RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT out MATCHES "^DB,RH,X,DP,H,WB,V\n20,50,0.00726303")
  message(FATAL_ERROR "the installed vapcore does not run: ${result} ${out}")
endif()

execute_process(COMMAND ${PREFIX}/bin/vapcore chart -o - --mark DB=25,RH=50 --english
                OUTPUT_VARIABLE out RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT out MATCHES "<polyline class=\"saturation\"" OR NOT out MATCHES ">DB 25.00 °C<")
  message(FATAL_ERROR "the installed vapcore draws no chart: ${result}")
endif()

file(GLOB_RECURSE pages ${PREFIX}/vapcore.1)
list(FILTER pages INCLUDE REGEX "/man1/vapcore.1$")
if(NOT pages)
  message(FATAL_ERROR "no man1/vapcore.1 under ${PREFIX}")
endif()
list(GET pages 0 page)
file(READ ${page} manual)
if(NOT manual MATCHES "\\.SS chart")
  message(FATAL_ERROR "the manual page has no section on chart")
endif()
if(GROFF)
  execute_process(COMMAND ${GROFF} -man -Tutf8 -ww -z ${page} ERROR_VARIABLE warnings RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "the manual page renders with warnings: ${warnings}")
  endif()
endif()
