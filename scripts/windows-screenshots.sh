#!/bin/sh
# Pictures of Hygrel.exe under Wine on a virtual X display, in docs/: the
# Japanese window after typing 25 and 50 and Enter, the English window in
# gravitational units, and the About box in both languages. Keys and clicks
# are real X input (xdotool), so they pass through Wine's keyboard handling.
#   sh scripts/windows-screenshots.sh [folder with Hygrel.exe and Vapcore.dll]
# Wine draws the title bars itself (no window manager); its own Tahoma and
# MS Sans Serif stand in for the Windows faces, with IPA P Gothic linked in
# for the Japanese glyphs (see scripts/wine-prefix.sh).
set -eu
cd "$(dirname "$0")/.."
bin=$(cd "${1:-build-win32/bin}" && pwd)
WINEPREFIX=${WINEPREFIX:-"$PWD/build-win32/wineprefix"}
export WINEPREFIX WINEDEBUG=-all
sh scripts/wine-prefix.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/shoot.sh" <<'SHOOT'
#!/bin/sh
# Runs on the virtual display: <output> <keys: calc|about|none> [arguments...]
set -eu
out=$1; keys=$2; shift 2
wine "$HYGREL_BIN/Hygrel.exe" "$@" &
app=$!
for i in $(seq 1 40); do
  w=$(xdotool search --name '^Hygrel$' 2>/dev/null | head -1 || true)
  [ -n "$w" ] && break
  sleep 0.5
done
sleep 2
eval "$(xdotool getwindowgeometry --shell "$w")"
case $keys in
calc)
  # The DB field sits at the right of the first row.
  xdotool mousemove $((X + WIDTH - 40)) $((Y + HEIGHT - 160)) click 1
  sleep 0.3
  xdotool type --delay 80 '25'; xdotool key Tab; xdotool type --delay 80 '50'; xdotool key Return
  ;;
about)
  # A right click on the background opens the popup menu; its last item.
  xdotool mousemove $((X + 4)) $((Y + HEIGHT - 60)) click 3
  sleep 1
  xdotool key Up Return
  ;;
esac
sleep 1.5
import -window root "$work_png"
kill $app 2>/dev/null || true
wineserver -k 2>/dev/null || true
convert "$work_png" -trim +repage "$out"
SHOOT

shoot() { # <output> <keys> <registry settings> [arguments...]
  out=$1; keys=$2; settings=$3; shift 3
  wine reg delete 'HKCU\Software\Tessmark\Hygrel' /f >/dev/null 2>&1 || true
  for pair in $settings; do
    wine reg add 'HKCU\Software\Tessmark\Hygrel' /v "${pair%=*}" /t REG_DWORD /d "${pair#*=}" /f >/dev/null 2>&1
  done
  wineserver -w
  HYGREL_BIN=$bin work_png=$work/screen.png xvfb-run -a -s '-screen 0 1024x768x24' sh "$work/shoot.sh" "$PWD/$out" "$keys" "$@"
}

shoot docs/windows-japanese.png calc "" /JPN
shoot docs/windows-english-mks.png calc "Top=280 Left=397 Width=230 Height=205 SI=0 StayTop=0" /ENG
shoot docs/windows-about-japanese.png about "" /JPN
shoot docs/windows-about-english.png about "" /ENG
wine reg delete 'HKCU\Software\Tessmark\Hygrel' /f >/dev/null 2>&1 || true
