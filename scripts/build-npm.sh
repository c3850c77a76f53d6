#!/bin/sh
# Makes dist/npm/, the engine as a package for JavaScript programs (node and
# browsers): package.json, index.mjs with index.d.ts, and the engine module
# vapcore.mjs with vapcore.wasm. The engine library comes from the
# WebAssembly build folder build-wasm (configured here when missing, as
# scripts/build-all-platforms.sh does); the module is that library with the
# class methods of npm/class_methods.cpp, linked with Debian's emscripten.
#
#   build-npm.sh
set -eu
cd "$(dirname "$0")/.."
JOBS=${JOBS:-2}
# emscripten's tools run under node and need Debian's node-acorn.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
LAUNCHERS=""
if command -v ccache >/dev/null 2>&1; then
  LAUNCHERS="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi
VERSION=$(sed -n 's/^project(Hygrel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

if [ ! -f build-wasm/CMakeCache.txt ]; then
  # shellcheck disable=SC2086
  cmake -S . -B build-compare -DCMAKE_BUILD_TYPE=Release -DHYGREL_BUILD_GUI=OFF -DHYGREL_BUILD_BENCH=OFF \
    $LAUNCHERS >/dev/null
  cmake --build build-compare -j"$JOBS" --target verrc
  # shellcheck disable=SC2086
  cmake -S . -B build-wasm -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-wasm32-emscripten.cmake -DCMAKE_BUILD_TYPE=Release \
    -DHYGREL_HOST_VERRC="$(pwd)/build-compare/tools/verrc" $LAUNCHERS --no-warn-unused-cli >/dev/null
fi
nice cmake --build build-wasm -j"$JOBS" --target vapcore

work=build-wasm/npm
out=dist/npm
mkdir -p "$work"
rm -rf "$out" && mkdir -p "$out"

# The exported functions: every function of the C headers (as
# cmake/VapcoreModule.cmake reads them) and the class methods' calls.
exports=$(cat engine/vapcore.h processes/vapcore_processes.h npm/class_methods.cpp |
  sed -n 's/^\(VAPCORE_C_API\|VAPCORE_JS_EXPORT\) .*[^A-Za-z0-9_]\([A-Za-z_][A-Za-z0-9_]*\)(.*/_\2/p' | sort -u |
  tr '\n' ',')
# The class's relations and complete states, one macro each, from the
# class's public header: CLASS_RELATION1(F_..), CLASS_RELATION2(F_..),
# CLASS_STATE(C_xxyy, xx, yy).
sed -n -e 's/^ *int \(F_[A-Z0-9]*\)(double& [A-Za-z]*, double& [A-Za-z]*);.*/CLASS_RELATION1(\1)/p' \
  -e 's/^ *int \(F_[A-Z0-9]*\)(double& [A-Za-z]*, double& [A-Za-z]*, double& [A-Za-z]*);.*/CLASS_RELATION2(\1)/p' \
  -e 's/^ *int \(C_\([A-Z][A-Z]\)\([A-Z][A-Z]\)\)(double& DB, .*/CLASS_STATE(\1, \2, \3)/p' \
  engine/HygrelClass.h > "$work/ClassMethods.inc"
nice em++ -std=c++20 -O3 -Wall -Wextra -ffp-contract=off -fno-fast-math -Iengine -I"$work" \
  -c npm/class_methods.cpp -o "$work/class_methods.o"
# Node's own handlers stay the program's: the module installs none for
# uncaught exceptions and rejections. No file system: the engine reads none.
nice em++ -O3 -o "$work/vapcore.mjs" "$work/class_methods.o" build-wasm/lib/libvapcore.a \
  -sMODULARIZE=1 -sEXPORT_ES6=1 -sEXPORT_NAME=createVapcore -sENVIRONMENT=web,worker,node \
  -sALLOW_MEMORY_GROWTH=1 -sNODEJS_CATCH_EXIT=0 -sNODEJS_CATCH_REJECTION=0 -sFILESYSTEM=0 \
  "-sEXPORTED_FUNCTIONS=[${exports}_malloc,_free]" \
  "-sEXPORTED_RUNTIME_METHODS=[getValue,setValue,UTF8ToString]"
cp "$work/vapcore.wasm" "$out/vapcore.wasm"
node npm/generate.mjs "$VERSION" engine/vapcore.h "$work/vapcore.mjs" "$out"
echo "$out: $(cd "$out" && ls | tr '\n' ' ')($(du -sk "$out" | cut -f1) KB)"
