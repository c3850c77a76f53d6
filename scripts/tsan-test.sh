#!/bin/sh
# ThreadSanitizer stage: builds the engine library and the test that calls
# the flat functions from several threads at once with -fsanitize=thread, in
# build-tsan and nothing else, and runs the test. Any race is reported and
# fails the stage.
set -eu
cd "$(dirname "$0")/.."
JOBS=2
TSAN="-fsanitize=thread -fno-omit-frame-pointer"
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHYGREL_BUILD_GUI=OFF -DHYGREL_BUILD_BENCH=OFF \
  -DCMAKE_C_FLAGS="$TSAN" -DCMAKE_CXX_FLAGS="$TSAN" \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DCMAKE_SHARED_LINKER_FLAGS=-fsanitize=thread
cmake --build build-tsan -j"$JOBS" --target flat_threads_test
# Some kernels randomise mappings beyond what the sanitizer's memory layout
# allows; setarch -R runs the test without that randomisation.
RUN=""
if command -v setarch >/dev/null 2>&1 && setarch "$(uname -m)" -R true 2>/dev/null; then
  RUN="setarch $(uname -m) -R"
fi
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" $RUN ./build-tsan/bin/flat_threads_test
