#!/bin/sh
# Compares the engine's own exp, log and pow with MPFR on 10^7 random
# arguments per function (and per exponent of pow) over the engine's ranges,
# and prints the number misrounded and the time taken. Not part of the test
# command (it takes several minutes); needs libmpfr-dev.
#   scripts/check-elementary.sh [count per function] [seed]
set -eu
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
[ -f "$BUILD/CMakeCache.txt" ] || cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$BUILD" --target elementary_check -j"${JOBS:-2}"
"$BUILD/bin/elementary_check" "${1:-10000000}" "${2:-20261213}"
