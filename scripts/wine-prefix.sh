#!/bin/sh
# Prepares the Wine prefix $WINEPREFIX for the window: created when missing,
# title bars drawn by Wine itself (a virtual display has no window manager),
# Wine's own Tahoma, MS Sans Serif and Marlett (package fonts-wine) in the
# prefix's font folder, and IPA P Gothic linked in for the Japanese glyphs
# those faces lack; the title bars and menus ("MS Shell Dlg") take IPA P Gothic,
# which has both scripts.
set -eu
: "${WINEPREFIX:?set WINEPREFIX}"
export WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
[ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1
fonts="$WINEPREFIX/drive_c/windows/Fonts"
if [ -d /usr/share/wine/fonts ]; then
  for f in /usr/share/wine/fonts/*.ttf; do
    [ -f "$fonts/$(basename "$f")" ] || cp "$f" "$fonts/"
  done
fi
x11='HKCU\Software\Wine\X11 Driver'
wine reg add "$x11" /v Decorated /d N /f >/dev/null 2>&1
wine reg add "$x11" /v Managed /d N /f >/dev/null 2>&1
links='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
for face in Tahoma "Microsoft Sans Serif" "MS Sans Serif" "MS Shell Dlg" "MS Shell Dlg 2"; do
  wine reg add "$links" /v "$face" /t REG_MULTI_SZ /d 'ipagp.ttf,IPAPGothic' /f >/dev/null 2>&1
done
subst='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
wine reg add "$subst" /v "MS Shell Dlg" /d IPAPGothic /f >/dev/null 2>&1
wineserver -w
