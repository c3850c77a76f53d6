#!/bin/sh
# One complete state from a dry bulb and a relative humidity: the npm
# package's state() under node against the native library's vapcore_state,
# on the same pairs. Not part of the test command; needs dist/npm
# (scripts/build-npm.sh) and build-compare's library (scripts/test-web.sh
# builds both).
#
#   tests/web/bench-state.sh [rounds]
set -eu
cd "$(dirname "$0")/../.."
rounds=${1:-200}
out=build-compare/bench-state
cc -O2 -o "$out" tests/web/bench_state.c -Iengine -Lbuild-compare/bin -lvapcore -Wl,-rpath,"$(pwd)/build-compare/bin"
"$out" "$rounds"
node tests/web/bench-state.mjs dist/npm "$rounds"
