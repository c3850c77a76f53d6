#!/bin/sh
# The platforms stage of the test command: builds the engine for Linux
# aarch64 (tests under qemu-user) and WebAssembly (tests under node) with
# scripts/build-all-platforms.sh, runs their tests, checks their packages,
# and evaluates the cases of tests/windows/compare/make_cases.py on Linux
# x86-64, Linux aarch64, WebAssembly and both Windows builds (the Windows
# stage's results are reused when they are there). Every platform must give
# the Linux x86-64 digest; on any difference the stage fails and shows the
# platform and the first differing case.
set -eu
cd "$(dirname "$0")/.."
JOBS=${JOBS:-2}
export WINEDEBUG=-all
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
NODE="node --no-experimental-fetch"
QEMU="qemu-aarch64 -L /usr/aarch64-linux-gnu"
VERSION=1.5

echo "== Linux aarch64 (qemu-user) and WebAssembly (node) builds, their packages, one digest on every platform"
# Every part runs; the stage fails at the end if any part failed. A
# platform that did not build is reported and left out of what follows.
status=0
sh scripts/build-all-platforms.sh --without-windows || status=1

AARCH64_PACKAGE=dist/vapcore-$VERSION-linux-aarch64.tar.gz
WASM_PACKAGE=dist/vapcore-$VERSION-wasm32.tar.gz

echo "== tests: Linux aarch64 under qemu-user, then WebAssembly under node"
# A build that failed has made no package; its tests are not run.
[ -f "$AARCH64_PACKAGE" ] && { ctest --test-dir build-aarch64 --output-on-failure -j"$JOBS" || status=1; }
[ -f "$WASM_PACKAGE" ] && { ctest --test-dir build-wasm --output-on-failure -j"$JOBS" || status=1; }

echo "== packages"
# check_package <tarball> <expected files, one a line>
check_package() {
  if [ ! -f "$1" ]; then
    echo "FAILED: $1 was not made"
    status=1
    return
  fi
  listed=$(tar -tzf "$1" | grep -v '/$' | sed 's|^\./||' | sort)
  expected=$(printf '%s\n' "$2" | sort)
  if [ "$listed" = "$expected" ]; then
    echo "$1: the $(printf '%s\n' "$expected" | wc -l) files expected"
  else
    echo "FAILED: $1 holds other files than expected:"
    printf '%s\n' "$expected" > build-compare/expected.txt
    printf '%s\n' "$listed" | diff build-compare/expected.txt - || true
    status=1
  fi
}
COMMON_FILES="include/vapcore/HygrelClass.h
include/vapcore/vapcore.h
include/vapcore/vapcore_processes.h
lib/cmake/Vapcore/VapcoreConfig.cmake
lib/cmake/Vapcore/VapcoreConfigVersion.cmake
lib/cmake/Vapcore/VapcoreTargets-release.cmake
lib/cmake/Vapcore/VapcoreTargets.cmake
lib/pkgconfig/vapcore.pc"
check_package "$AARCH64_PACKAGE" "$COMMON_FILES
lib/libvapcore.so
lib/libvapcore.so.1"
check_package "$WASM_PACKAGE" "$COMMON_FILES
lib/libvapcore.a
lib/vapcore-js/vapcore.mjs
lib/vapcore-js/vapcore.wasm"
# A C program built against each unpacked package alone, then run.
clients=build-compare/package-clients
rm -rf "$clients" && mkdir -p "$clients/aarch64" "$clients/wasm"
if [ -f "$AARCH64_PACKAGE" ]; then
  tar -C "$clients/aarch64" -xzf "$AARCH64_PACKAGE"
  aarch64-linux-gnu-gcc -o "$clients/client-aarch64" tests/platforms/package_client.c \
    -I"$clients/aarch64/include/vapcore" -L"$clients/aarch64/lib" -lvapcore -Wl,-rpath,'$ORIGIN/aarch64/lib' \
    && $QEMU "$clients/client-aarch64" || { echo "FAILED: a program against the aarch64 package"; status=1; }
fi
if [ -f "$WASM_PACKAGE" ]; then
  tar -C "$clients/wasm" -xzf "$WASM_PACKAGE"
  emcc -O1 -o "$clients/client-wasm.js" tests/platforms/package_client.c \
    -I"$clients/wasm/include/vapcore" -L"$clients/wasm/lib" -lvapcore \
    && $NODE "$clients/client-wasm.js" || { echo "FAILED: a program against the wasm32 package"; status=1; }
fi

echo "== engine results on every platform"
out=build-compare/results
mkdir -p "$out"
cmake --build build-compare -j"$JOBS" --target case_runner compare_results
# The case list is only replaced when it changes, so that results made from
# it (the Windows stage's) stay newer than it.
python3 tests/windows/compare/make_cases.py "$out/cases.new" 50000
if cmp -s "$out/cases.new" "$out/cases.txt"; then rm "$out/cases.new"; else mv "$out/cases.new" "$out/cases.txt"; fi
# run_cases <platform> <program> <command...>: writes <platform>.txt and
# <platform>.digest, or says that the platform's program was not built.
run_cases() {
  platform=$1
  shift
  rm -f "$out/$platform.txt" "$out/$platform.digest"
  if [ ! -f "$1" ]; then
    echo "FAILED: $platform: $1 was not built"
    status=1
    return
  fi
  shift
  if "$@" "$out/cases.txt" "$out/$platform.txt" > "$out/$platform.digest"; then
    echo "$platform: $(cat "$out/$platform.digest")"
  else
    echo "FAILED: case_runner on $platform"
    status=1
  fi
}
run_cases linux-x86_64 build-compare/bin/case_runner build-compare/bin/case_runner
run_cases linux-aarch64 build-aarch64/bin/case_runner $QEMU build-aarch64/bin/case_runner
run_cases wasm32 build-wasm/bin/case_runner.js $NODE build-wasm/bin/case_runner.js
# The Windows stage (scripts/test-windows.sh) leaves win32 and win64
# results; made here when missing or older than their program.
for w in win32 win64; do
  exe=build-$w/bin/case_runner.exe
  if [ ! -f "$exe" ]; then
    toolchain=toolchain-mingw-i686.cmake
    [ "$w" = win64 ] && toolchain=toolchain-mingw-x86_64.cmake
    cmake -S . -B "build-$w" -DCMAKE_TOOLCHAIN_FILE="cmake/$toolchain" -DCMAKE_BUILD_TYPE=Release \
      -DHYGREL_BUILD_GUI=OFF -DHYGREL_BUILD_BENCH=OFF -DHYGREL_WINEPREFIX="$(pwd)/build-win32/wineprefix" >/dev/null
    nice cmake --build "build-$w" -j"$JOBS" --target case_runner || status=1
  fi
  if [ -f "$out/$w.txt" ] && [ -f "$out/$w.digest" ] && [ "$out/$w.txt" -nt "$exe" ] && [ "$out/$w.txt" -nt "$out/cases.txt" ]; then
    echo "$w: the Windows stage's results"
  else
    WINEPREFIX=$(pwd)/build-win32/wineprefix run_cases "$w" "$exe" wine "$exe"
  fi
done

echo "== digests (FNV-1a over every result code and output bit, in case order)"
digest_of() { # digest_of <platform>: its digest, or nothing
  if [ -f "$out/$1.digest" ]; then tr -d '\r' < "$out/$1.digest" | sed -n 's/.*digest //p'; fi
}
reference=$(digest_of linux-x86_64)
for platform in linux-x86_64 linux-aarch64 wasm32 win32 win64; do
  digest=$(digest_of "$platform")
  verdict="the same bits"
  [ "$digest" = "$reference" ] || verdict="DIFFERS from Linux x86-64"
  [ -n "$digest" ] || verdict="no results"
  printf '%-14s %-18s %s\n' "$platform" "${digest:-none}" "$verdict"
done
for platform in linux-aarch64 wasm32 win32 win64; do
  digest=$(digest_of "$platform")
  [ -n "$digest" ] || continue
  # compare_results checks the bits themselves, so a digest that misses a
  # difference fails here too; its table goes to a file, its verdict here.
  if ! build-compare/bin/compare_results "$out/cases.txt" "$out/linux-x86_64.txt" "$out/$platform.txt" \
      "$platform against Linux x86-64" > "$out/$platform.compare.txt"; then
    echo "FAILED: $platform differs from Linux x86-64 (table: $out/$platform.compare.txt)"
    sed -n '/^FAILED/,$p' "$out/$platform.compare.txt"
    status=1
  elif [ "$digest" != "$reference" ]; then
    echo "FAILED: $platform has the same results but another digest"
    status=1
  fi
done
exit $status
