#!/bin/sh
# Builds everything and runs every test: the release build, the build under
# the address, leak and undefined-behaviour sanitizers, the fuzzers for a
# bounded time, and the flat functions under the thread sanitizer.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh

JOBS=2
export QT_QPA_PLATFORM=offscreen
# Qt's runtime folder for the window tests, removed at the end.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

echo "== release build"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$JOBS"
ctest --test-dir build --output-on-failure -j"$JOBS" -LE package

sh scripts/test-packages.sh

sh scripts/test-wheel.sh

echo "== sanitizer build (address with leak detection, undefined)"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHYGREL_SANITIZE=ON -DHYGREL_BUILD_BENCH=OFF
cmake --build build-sanitize -j"$JOBS"
# The differential test runs a fiftieth of its cases here, and the time bound
# of the hostile-input calls is off (the sanitizers slow every call). The tests' own
# temporary files go to a folder of this stage, which must be empty after;
# Qt's runtime folder (made by the window tests) is another of the stage's.
# The suppressions' path is quoted for the sanitizers, so that a checkout
# whose path holds a space or a colon works too.
SCRATCH=$(mktemp -d)
RUNTIME=$(mktemp -d)
TMPDIR="$SCRATCH" XDG_RUNTIME_DIR="$RUNTIME" VAPCORE_DIFFERENTIAL_SCALE=0.02 VAPCORE_TIME_BOUND=0 \
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions='$(pwd)/tests/lsan-suppressions.txt':print_suppressions=0" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$JOBS"
sh scripts/check-scratch-empty.sh "$SCRATCH"
rm -rf "$RUNTIME"

if [ -f tests/fuzz/CMakeLists.txt ]; then
  echo "== fuzzers (clang, libFuzzer)"
  cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DHYGREL_BUILD_FUZZERS=ON -DHYGREL_BUILD_GUI=OFF -DHYGREL_BUILD_BENCH=OFF
  cmake --build build-fuzz -j"$JOBS" --target fuzzers
  ctest --test-dir build-fuzz --output-on-failure -L fuzz
fi

echo "== thread sanitizer (the flat functions from several threads)"
sh scripts/tsan-test.sh

echo "== Windows build (MinGW-w64), its tests under Wine, Linux against Windows results"
sh scripts/test-windows.sh
sh scripts/test-platforms.sh
sh scripts/test-web.sh
