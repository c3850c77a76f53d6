#!/bin/sh
# Builds the engine for every platform and packs it in dist/:
#   vapcore-1.5-linux-aarch64.tar.gz  libvapcore.so.1, both headers, the CMake
#                                     and pkg-config files, laid out as
#                                     `cmake --install` does under a prefix
#   vapcore-1.5-wasm32.tar.gz         libvapcore.a (WebAssembly), both headers,
#                                     the CMake and pkg-config files, and the
#                                     JavaScript module vapcore.mjs with
#                                     vapcore.wasm in lib/vapcore-js
#   Hygrel-1.5-win32.zip, Vapcore-1.5-win64.zip   (scripts/build-windows.sh)
# Build folders: build-compare (the build machine's verrc, which the cross
# builds run), build-aarch64, build-wasm, build-win32, build-win64.
#
#   build-all-platforms.sh [--without-windows]
set -eu
cd "$(dirname "$0")/.."

JOBS=${JOBS:-2}
VERSION=1.5
WINDOWS=yes
if [ "${1:-}" = "--without-windows" ]; then WINDOWS=no; fi

# emscripten's tools run under node and need the ECMAScript parser of
# Debian's node-acorn, which a node from elsewhere does not look for.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
LAUNCHERS=""
if command -v ccache >/dev/null 2>&1; then
  LAUNCHERS="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi

# The version resource compiler runs on this machine in every build; it
# comes from the folder (and its options) of the Windows stage's comparison.
cmake -S . -B build-compare -DCMAKE_BUILD_TYPE=Release -DHYGREL_BUILD_GUI=OFF -DHYGREL_BUILD_BENCH=OFF >/dev/null
cmake --build build-compare -j"$JOBS" --target verrc
VERRC=$(pwd)/build-compare/tools/verrc

cross_build() { # cross_build <folder> <toolchain>
  echo "== $1: the engine, its tests and case_runner ($2)"
  # shellcheck disable=SC2086
  cmake -S . -B "$1" -DCMAKE_TOOLCHAIN_FILE="cmake/$2" -DCMAKE_BUILD_TYPE=Release \
    -DHYGREL_HOST_VERRC="$VERRC" $LAUNCHERS --no-warn-unused-cli >/dev/null
  nice cmake --build "$1" -j"$JOBS"
}

tarball() { # tarball <build folder> <name>
  stage=dist/$2
  rm -rf "$stage" "dist/$2.tar.gz"
  cmake --install "$1" --prefix "$stage" --component vapcore >/dev/null
  tar -C "$stage" --owner=0 --group=0 --numeric-owner --sort=name -czf "dist/$2.tar.gz" .
  echo "dist/$2.tar.gz:"
  tar -tzf "dist/$2.tar.gz" | sed "s/^/  /"
}

# A platform that fails to build gets no package; the others are still
# built and packed, and the script fails at the end.
status=0
mkdir -p dist
if cross_build build-aarch64 toolchain-aarch64-linux-gnu.cmake; then
  tarball build-aarch64 "vapcore-$VERSION-linux-aarch64"
else
  echo "FAILED: the Linux aarch64 build"
  status=1
fi
if cross_build build-wasm toolchain-wasm32-emscripten.cmake; then
  tarball build-wasm "vapcore-$VERSION-wasm32"
else
  echo "FAILED: the WebAssembly build"
  status=1
fi
if [ "$WINDOWS" = yes ]; then
  sh scripts/build-windows.sh || status=1
fi
exit $status
