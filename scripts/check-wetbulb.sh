#!/bin/sh
# The pairs with a wet bulb, shipped engine against literal, on a million
# random states concentrated in -5...5 degC (tests/differential/
# wetbulb_pairs.cpp). Not part of scripts/test-all.sh, which runs a sample of
# the same set through ctest. Usage: scripts/check-wetbulb.sh [cases] [seed]
# [threads]; builds into build-wetbulb/ unless BUILD_DIR names a configured
# build folder.
set -eu
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build-wetbulb}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache >/dev/null
fi
cmake --build "$build" -j2 --target wetbulb_pairs >/dev/null
"$build/bin/wetbulb_pairs" "${1:-1000000}" "${2:-20261213}" "${3:-2}"
