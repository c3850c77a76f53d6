# WebAssembly with Debian's emscripten, without threads. The programs run
# under node. Node's own fetch (on by default since node 18) makes the
# loader of this emscripten try to fetch the .wasm file as a URL, so node
# runs with it switched off and the loader reads the file.
set(HYGREL_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "emscripten's folder")
include(${HYGREL_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
