#!/bin/sh
# Remakes the pictures in docs/: the Japanese window after a calculation, the
# English window in gravitational units, and the About box in both
# languages, and the chart window beside the window with a process marked
# on it (30 degC, 40 % cooled to 15 degC, 90 %) in both languages. Needs Xvfb, ImageMagick and xdotool (apt-get install xdotool).
#   sh scripts/docs-screenshots.sh [build/bin/hygrel]
set -eu
cd "$(dirname "$0")/.."
HYGREL=${1:-build/bin/hygrel}
export HYGREL
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Types 25 into DB and 50 into RH, then Enter.
cat > "$work/calc.sh" <<'KEYS'
w=$(xdotool search --onlyvisible --name '^Hygrel$' | head -1)
xdotool windowfocus --sync $w
xdotool type --delay 50 '25'; xdotool key Tab; xdotool type --delay 50 '50'; xdotool key Return
KEYS
# Right click on the window's background, then the last menu item.
cat > "$work/about.sh" <<'KEYS'
w=$(xdotool search --onlyvisible --name '^Hygrel$' | head -1)
xdotool windowfocus --sync $w
xdotool mousemove --window $w 3 60 click 3
sleep 0.5
xdotool key Up Return
KEYS

# Opens the chart from the popup menu (the item before the last), then
# calculates 30 degC, 40 % and 15 degC, 90 % in the window.
cat > "$work/chart.sh" <<'KEYS'
w=$(xdotool search --onlyvisible --name '^Hygrel$' | head -1)
xdotool windowfocus --sync $w
xdotool mousemove --window $w 3 60 click 3
sleep 0.5
xdotool key Up Up Return
sleep 1
xdotool windowfocus --sync $w
for pair in '30 40' '15 90'; do
  set -- $pair
  xdotool mousemove --window $w 170 30 click 1
  xdotool type --delay 50 "$1"; xdotool key Tab; xdotool type --delay 50 "$2"; xdotool key Return
  sleep 0.3
done
KEYS

shoot() { # <output> <language> <settings folder> <keys>
  XDG_CONFIG_HOME=$3 LANG=$2.UTF-8 LC_ALL= HYGREL_KEYS="sh '$4'" sh scripts/screenshot.sh "$1"
}

mkdir -p "$work/mks/Tessmark"
printf '[General]\nTop=294\nLeft=397\nWidth=230\nHeight=179\nSI=0\nStayTop=0\n' > "$work/mks/Tessmark/Hygrel.conf"

# The window at the top-left corner, the chart beside it.
for folder in chart-ja chart-en; do
  mkdir -p "$work/$folder/Tessmark"
  printf '[General]\nTop=10\nLeft=10\nWidth=230\nHeight=179\nSI=1\nStayTop=0\nChartLeft=250\nChartTop=10\nChartWidth=760\nChartHeight=560\n' \
    > "$work/$folder/Tessmark/Hygrel.conf"
done

shoot docs/window-japanese.png ja_JP "$work/ja" "$work/calc.sh"
shoot docs/window-english-mks.png en_US "$work/mks" "$work/calc.sh"
shoot docs/about-japanese.png ja_JP "$work/ja2" "$work/about.sh"
shoot docs/about-english.png en_US "$work/en" "$work/about.sh"
export HYGREL_CROP=1014x580+0+0
shoot docs/chart-japanese.png ja_JP "$work/chart-ja" "$work/chart.sh"
shoot docs/chart-english.png en_US "$work/chart-en" "$work/chart.sh"
