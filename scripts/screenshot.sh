#!/bin/sh
# Starts the calculator on a virtual X display and saves a picture of the
# screen's top-left corner around the window.
#   sh scripts/screenshot.sh <output.png> [program arguments...]
# Environment: HYGREL (the program, default build/bin/hygrel), LANG for the
# language, XDG_CONFIG_HOME for the settings, HYGREL_KEYS (xdotool-free: a
# command run against the display before the picture is taken).
set -eu
out=$1; shift
program=${HYGREL:-build/bin/hygrel}
display=${HYGREL_DISPLAY:-:97}
Xvfb $display -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true' EXIT
sleep 1
DISPLAY=$display QT_QPA_PLATFORM=xcb "$program" "$@" &
app=$!
sleep ${HYGREL_WAIT:-2}
if [ -n "${HYGREL_KEYS:-}" ]; then DISPLAY=$display sh -c "$HYGREL_KEYS"; sleep 1; fi
DISPLAY=$display import -window root -crop ${HYGREL_CROP:-400x300+312+234} +repage "$out"
kill $app 2>/dev/null || true
