#!/bin/sh
# The Windows stage of the test command: builds the 32-bit and 64-bit
# Windows files (scripts/build-windows.sh), runs their tests under Wine (the
# window's on a virtual X display), and
# compares the engine's results on a generated list of 50 050 cases between
# the Linux library and both DLLs: any difference in any bit fails, and the
# first differing case is shown (the table also says how the window would
# show the states). The DLLs' results and digests stay in
# build-compare/results for the platforms stage (scripts/test-platforms.sh).
set -eu
cd "$(dirname "$0")/.."
JOBS=${JOBS:-2}
export WINEDEBUG=-all

sh scripts/build-windows.sh

# Wine now and then fails to start a program at all ("ShellExecuteEx
# failed"), most often while another test starts beside it. The tests
# themselves are deterministic, so the failed ones run once more, alone:
# a test that fails twice has failed.
wine_ctest() {
  ctest "$@" --output-on-failure -j"$JOBS" && return 0
  echo "== once more, one at a time: the tests that failed under Wine"
  ctest "$@" --output-on-failure --rerun-failed
}

# Every part runs; the stage fails at the end if any part failed.
status=0
echo "== Windows tests under Wine (32-bit, then 64-bit)"
wine_ctest --test-dir build-win32 -E '^window_test$' || status=1
wine_ctest --test-dir build-win64 || status=1
echo "== Hygrel.exe under Wine and Xvfb"
sh scripts/test-windows-window.sh build-win32 || status=1
echo "== the installer Hygrel-1.5.msi under Wine"; sh scripts/test-msi.sh build-win32 || status=1

echo "== engine results: Linux against Windows"
cmake -S . -B build-compare -DCMAKE_BUILD_TYPE=Release -DHYGREL_BUILD_GUI=OFF -DHYGREL_BUILD_BENCH=OFF >/dev/null
cmake --build build-compare -j"$JOBS" --target case_runner compare_results
out=build-compare/results
mkdir -p "$out"
python3 tests/windows/compare/make_cases.py "$out/cases.txt" 50000
build-compare/bin/case_runner "$out/cases.txt" "$out/linux.txt" &
WINEPREFIX=$(pwd)/build-win32/wineprefix wine build-win32/bin/case_runner.exe "Z:$(pwd)/$out/cases.txt" "Z:$(pwd)/$out/win32.txt" > "$out/win32.digest"
wait
WINEPREFIX=$(pwd)/build-win32/wineprefix wine build-win64/bin/case_runner.exe "Z:$(pwd)/$out/cases.txt" "Z:$(pwd)/$out/win64.txt" > "$out/win64.digest"
cat "$out/win32.digest" "$out/win64.digest"
build-compare/bin/compare_results "$out/cases.txt" "$out/linux.txt" "$out/win32.txt" "32-bit Vapcore.dll against the Linux library" || status=1
build-compare/bin/compare_results "$out/cases.txt" "$out/linux.txt" "$out/win64.txt" "64-bit Vapcore.dll against the Linux library" || status=1
build-compare/bin/compare_results "$out/cases.txt" "$out/win32.txt" "$out/win64.txt" "64-bit against 32-bit Vapcore.dll" || status=1
exit $status
