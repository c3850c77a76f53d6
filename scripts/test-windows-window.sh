#!/bin/sh
# The window's stage of the Windows tests: Hygrel.exe and the window tests
# built over the Win32 backend, the window tests run under Wine on a virtual
# X display (one Wine process for the whole program), and Hygrel.exe started
# without Vapcore.dll beside it, which must end in the system loader's own
# message, not in a crash.
#   sh scripts/test-windows-window.sh [build folder, default build-win32]
set -eu
cd "$(dirname "$0")/.."
build=${1:-build-win32}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" -j2 --target hygrel window_test

WINEPREFIX=${WINEPREFIX:-"$PWD/$build/wineprefix"}
export WINEPREFIX WINEDEBUG=-all
sh scripts/wine-prefix.sh
(cd "$build/bin" && xvfb-run -a -s '-screen 0 1024x768x24' wine window_test.exe)

# Without the engine's DLL the loader refuses to start the program.
lonely=$(mktemp -d)
trap 'rm -rf "$lonely"' EXIT
cp "$build/bin/Hygrel.exe" "$lonely/"
status=0
(cd "$lonely" && WINEDEBUG=err+module xvfb-run -a wine Hygrel.exe >out.txt 2>err.txt) || status=$?
if [ "$status" -eq 0 ] || ! grep -q 'Vapcore.dll.*not found' "$lonely/err.txt" || grep -qi 'winedbg\|unhandled exception' "$lonely/err.txt"; then
  echo "Hygrel.exe without Vapcore.dll: status $status"; cat "$lonely/err.txt"; exit 1
fi
echo "Hygrel.exe without Vapcore.dll: refused by the loader (status $status)"
