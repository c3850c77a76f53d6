#!/bin/sh
# Instructions of one call of an engine method, counted by callgrind: the
# difference of 200 and 100 calls, per call and per state, so that the
# start-up and the first calls' one-time work drop out. Needs valgrind.
# Usage: bench/count_instructions.sh LIBDIR METHOD [STATE]
#   LIBDIR  the folder of the libvapcore.so.1 to count (e.g. build/bin)
#   METHOD  F_AH2DP, F_DBAH2WB, F_RHAH2DB, F_RHEN2DB, F_SVEN2DB, F_DBSV2AH or
#           any C_ method
#   STATE   0 .. 7 (20 degC / 50 %, -10 / 80, 35 / 60, 5 / 30, 28 / 90,
#           40 / 20, 0 / 100, 15 / 70), or -1 (the default) for the mean of
#           the eight
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
lib=$(cd "$1" && pwd)
method=$2
state=${3:--1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
c++ -O2 -I"$here/engine" "$here/bench/instruction_count_driver.cpp" -L"$lib" -l:libvapcore.so.1 -o "$work/driver"
count() {
  LD_LIBRARY_PATH="$lib" valgrind --tool=callgrind --callgrind-out-file="$work/out.$1" \
    "$work/driver" "$method" "$state" "$1" 2>&1 >/dev/null | sed -n 's/.*Collected : *//p'
}
few=$(count 100)
many=$(count 200)
states=8
[ "$state" != "-1" ] && states=1
echo "$method: $(( (many - few) / 100 / states )) instructions per call"
