# The engine as a JavaScript module for web pages and node (WebAssembly
# build only): vapcore.mjs, an ES6 module whose default export
# createVapcore() resolves to the module object, and vapcore.wasm beside it.
# Every function of the C headers (vapcore.h, vapcore_processes.h) is exported (with the leading underscore
# emscripten gives C names), together with cwrap and ccall, so a page calls
#   const vapcore = await createVapcore();
#   const pws = vapcore.ccall("V_DB2PWS", "number", ["number"], [20]);
# The list is read from the headers, so a function added there is exported
# with no change here.
file(STRINGS ${PROJECT_SOURCE_DIR}/engine/vapcore.h vapcore_api_lines REGEX "^VAPCORE_C_API ")
file(STRINGS ${PROJECT_SOURCE_DIR}/processes/vapcore_processes.h vapcore_process_api_lines REGEX "^VAPCORE_C_API ")
list(APPEND vapcore_api_lines ${vapcore_process_api_lines})
set(vapcore_exports _malloc _free)
foreach(line ${vapcore_api_lines})
  if(line MATCHES "([A-Za-z_][A-Za-z0-9_]*)\\(")
    list(APPEND vapcore_exports _${CMAKE_MATCH_1})
  endif()
endforeach()
list(JOIN vapcore_exports "," vapcore_export_list)
set(VAPCORE_MODULE_EXPORTS ${vapcore_exports} CACHE INTERNAL "Functions the JavaScript module exports")

# The module has no code of its own: the library's members are what the
# exported names pull in.
set(vapcore_module_source ${CMAKE_CURRENT_BINARY_DIR}/vapcore_module.c)
file(WRITE ${vapcore_module_source} "/* The JavaScript module's code is all in libvapcore.a. */\n")
add_executable(vapcore_module ${vapcore_module_source})
target_link_libraries(vapcore_module PRIVATE vapcore)
set_target_properties(vapcore_module PROPERTIES OUTPUT_NAME vapcore SUFFIX .mjs)
target_link_options(vapcore_module PRIVATE
  -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=createVapcore
  -sENVIRONMENT=web,worker,node -sALLOW_MEMORY_GROWTH=1
  "-sEXPORTED_FUNCTIONS=[${vapcore_export_list}]"
  "-sEXPORTED_RUNTIME_METHODS=[ccall,cwrap,getValue,setValue,UTF8ToString]")
install(FILES $<TARGET_FILE:vapcore_module> $<TARGET_FILE_DIR:vapcore_module>/vapcore.wasm
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/vapcore-js COMPONENT vapcore)
