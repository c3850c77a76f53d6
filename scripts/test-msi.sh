#!/bin/sh
# The Windows installer under Wine, in a Wine prefix of its own (a copy of the
# build's, or a new one): dist/Hygrel-1.5.msi installs silently; the files in
# Program Files are those of the 32-bit zip, the Start-menu shortcut leads to
# the program and the uninstall entry is there; the installed Vapcore.dll
# passes the DLL client's checks; the installed Hygrel.exe starts on a
# virtual display and calculates X from DB 25 and RH 50 typed into its
# window; the installer then removes everything
# again: no file of it, no shortcut, no entry, and the prefix's files as
# before. The window is driven with real X input (xdotool).
#   sh scripts/test-msi.sh [build folder, default build-win32]
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
build=${1:-build-win32}
msi=$root/dist/Hygrel-1.5.msi
files=dist/win32
[ -f "$msi" ] || { echo "FAILED: no $msi (sh scripts/build-windows.sh makes it)"; exit 1; }

work=$(mktemp -d)
WINEPREFIX=$work/prefix
# No menu entries of the host's desktop for the Start-menu shortcut.
WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d" WINEDEBUG=-all
export WINEPREFIX WINEDLLOVERRIDES WINEDEBUG
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
if [ -f "$build/wineprefix/system.reg" ]; then
  cp -a "$build/wineprefix" "$WINEPREFIX"
else
  sh scripts/wine-prefix.sh
fi
wineserver -w

failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
# The prefix's files, but for the temporary folders and Wine's own caches.
prefix_files() {
  (cd "$WINEPREFIX/drive_c" && find . \( -ipath './windows/temp' -o -ipath './users/*/temp' \
    -o -ipath './users/*/AppData/Local/Temp' -o -ipath './windows/Installer' \) -prune -o -print) | sort
}
# The uninstall entries of Programs and Features named Hygrel, in both views.
uninstall_entries() {
  wineserver -w
  awk '/^\[/ { key = $0 } /^"DisplayName"="Hygrel"/ && key ~ /Uninstall/ { print key }' "$WINEPREFIX/system.reg"
}
program_files="$WINEPREFIX/drive_c/Program Files"
[ -d "$WINEPREFIX/drive_c/Program Files (x86)" ] && program_files="$WINEPREFIX/drive_c/Program Files (x86)"
installed="$program_files/Hygrel"
installed_windows="$(basename "$program_files")"
installed_windows="C:\\$installed_windows\\Hygrel"

prefix_files >"$work/before"

echo "-- msiexec /i $(basename "$msi") /qn"
wine msiexec /i "Z:$msi" /qn || fail "msiexec /i: status $?"
wineserver -w
for file in Hygrel.exe Vapcore.dll README.txt include/vapcore.h include/HygrelClass.h \
    lib/libVapcore.dll.a lib/Vapcore.def; do
  cmp -s "$installed/$file" "$files/$(basename "$file")" || fail "$file is not installed as it is in the zip"
done
shortcut=$(find "$WINEPREFIX/drive_c" -name Hygrel.lnk -ipath '*/Start Menu/Programs/*' | head -n 1)
[ -n "$shortcut" ] && grep -aq 'Hygrel.exe' "$shortcut" || fail "no Start-menu shortcut to Hygrel.exe"
[ -n "$(uninstall_entries)" ] || fail "no uninstall entry named Hygrel"
echo "installed in $installed_windows; shortcut ${shortcut#"$WINEPREFIX/drive_c/"}; uninstall entry $(uninstall_entries)"

echo "-- the installed Vapcore.dll: the DLL client's checks"
# From a folder without a Vapcore.dll, as the client expects.
(cd "$work" && wine "$root/$build/tests/windows/dll_client.exe" "$installed_windows\\Vapcore.dll" \
  "$installed_windows\\lib\\Vapcore.def") >"$work/client.txt" 2>&1 ||
  { cat "$work/client.txt"; fail "dll_client against the installed Vapcore.dll"; }
echo "dll_client: $(tail -n 1 "$work/client.txt")"

echo "-- the installed Hygrel.exe on a virtual display: 25 and 50 typed, Enter, X copied"
# A small Windows program prints the clipboard's text: what the window copied.
cat >"$work/clipboard.c" <<'CLIP'
#include <windows.h>
#include <stdio.h>
int main(void)
{
    if (!OpenClipboard(NULL))
        return 1;
    HANDLE data = GetClipboardData(CF_TEXT);
    const char* text = data ? (const char*)GlobalLock(data) : NULL;
    if (text)
        printf("%s\n", text);
    CloseClipboard();
    return text ? 0 : 1;
}
CLIP
i686-w64-mingw32-gcc-posix -O2 -o "$work/clipboard.exe" "$work/clipboard.c"
cat >"$work/calculate.sh" <<'CALC'
#!/bin/sh
# <Hygrel.exe> <clipboard.exe>: starts the program, types DB 25 and RH 50 and
# Enter, which moves on to X; Ctrl+C copies X, and the clipboard is printed.
wine "$1" /ENG &
for i in $(seq 1 60); do
  w=$(xdotool search --name '^Hygrel$' 2>/dev/null | head -n 1 || true)
  [ -n "$w" ] && break
  sleep 0.5
done
[ -n "$w" ] || { echo "no window" >&2; wineserver -k; exit 1; }
sleep 2
eval "$(xdotool getwindowgeometry --shell "$w")"
# The DB field sits at the right of the first row.
xdotool mousemove $((X + WIDTH - 40)) $((Y + HEIGHT - 160)) click 1
sleep 0.3
xdotool type --delay 80 '25'; xdotool key Tab; xdotool type --delay 80 '50'; xdotool key Return
sleep 1
xdotool key ctrl+c
sleep 0.5
wine "$2"
wineserver -k
CALC
# Real input on a fresh display can be lost while the window settles: a second try.
for _ in 1 2; do
  copied=$(xvfb-run -a -s '-screen 0 1024x768x24' sh "$work/calculate.sh" "$installed_windows\\Hygrel.exe" \
    "Z:$work/clipboard.exe" 2>"$work/calculate.err" | tr -d '\r' || true)
  [ "$copied" = 0.00988 ] && break
done
case $copied in
  0.00988) echo "Hygrel.exe: DB 25, RH 50 give X $copied" ;;
  *) cat "$work/calculate.err"; fail "the installed Hygrel.exe did not calculate X from DB 25, RH 50 (copied: '$copied')" ;;
esac

echo "-- msiexec /x $(basename "$msi") /qn"
wine msiexec /x "Z:$msi" /qn || fail "msiexec /x: status $?"
wineserver -w
[ -e "$installed" ] && fail "left behind: $(cd "$installed" && find . | tr '\n' ' ')"
[ -n "$shortcut" ] && [ -e "$shortcut" ] && fail "the shortcut is left behind"
[ -n "$(uninstall_entries)" ] && fail "the uninstall entry is left behind"
prefix_files >"$work/after"
if ! cmp -s "$work/before" "$work/after"; then
  fail "the prefix's files differ after removal: $(diff "$work/before" "$work/after" | sed -n 's/^[<>] //p' | tr '\n' ' ')"
fi
[ "$failures" -eq 0 ] || exit 1
echo "Hygrel-1.5.msi: installed, run and removed; the prefix is as before"
