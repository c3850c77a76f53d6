#!/bin/sh
# Builds the Windows files with the MinGW-w64 cross compilers and packs them:
#   dist/Hygrel-1.5-win32.zip   Hygrel.exe, the 32-bit Vapcore.dll, headers,
#                               Vapcore.def, import library, README.txt
#   dist/Vapcore-1.5-win64.zip  the same files for the 64-bit Vapcore.dll
#   dist/Hygrel-1.5.msi         the installer of the 32-bit files (wixl,
#                               resources/windows/Hygrel.wxs), when Hygrel.exe is built
# Build folders: build-win32, build-win64. HYGREL_WINDOWS_GUI=OFF leaves the
# calculator out; HYGREL_WINDOWS_TESTS=OFF leaves the tests out.
set -eu
cd "$(dirname "$0")/.."

JOBS=${JOBS:-2}
GUI=${HYGREL_WINDOWS_GUI:-ON}
TESTS=${HYGREL_WINDOWS_TESTS:-ON}
VERSION=1.5
# One Wine prefix serves both builds' tests.
WINEPREFIX_DIR=$(pwd)/build-win32/wineprefix

build() { # build <folder> <toolchain> <gui>
  cmake -S . -B "$1" -DCMAKE_TOOLCHAIN_FILE="cmake/$2" -DCMAKE_BUILD_TYPE=Release \
    -DHYGREL_BUILD_GUI="$3" -DHYGREL_BUILD_TESTS="$TESTS" -DHYGREL_BUILD_BENCH=OFF \
    -DHYGREL_WINEPREFIX="$WINEPREFIX_DIR"
  cmake --build "$1" -j"$JOBS"
}

package() { # package <build folder> <zip name> <staging folder>
  stage=$3
  rm -rf "$stage" && mkdir -p "$stage"
  cp "$1/bin/Vapcore.dll" "$1/lib/libVapcore.dll.a" engine/vapcore.h engine/HygrelClass.h "$stage/"
  cp "$(sed -n 's/^VAPCORE_DEF_FILE:INTERNAL=//p' "$1/CMakeCache.txt")" "$stage/Vapcore.def"
  cp resources/windows/README-Windows.txt "$stage/README.txt"
  if [ -f "$1/bin/Hygrel.exe" ]; then cp "$1/bin/Hygrel.exe" "$stage/"; fi
  rm -f "dist/$2"
  (cd "$stage" && zip -q -X -r "../$2" .)
  echo "dist/$2:"
  unzip -l "dist/$2" | sed -n '4,$p'
}

# installer <staging folder>: the .msi of the 32-bit files, at the version
# of the program's version resource.
installer() {
  version=$(sed -n 's/.*VALUE "FileVersion", "\([0-9.]*\)".*/\1/p' resources/Hygrel.rc)
  convert resources/icons/hygrel-32.png build-win32/hygrel.ico
  # wixl finds the files by paths relative to the folder it runs in.
  rm -f "dist/Hygrel-$VERSION.msi"
  (cd "$1" && wixl -D Version="$version" -D Files=. -D Icon=../../build-win32/hygrel.ico \
    -o "../Hygrel-$VERSION.msi" ../../resources/windows/Hygrel.wxs)
  echo "dist/Hygrel-$VERSION.msi: version $version"
  msiinfo export "dist/Hygrel-$VERSION.msi" File | awk -F'\t' 'NR > 3 { print "  " $3 }'
}

mkdir -p dist
build build-win32 toolchain-mingw-i686.cmake "$GUI"
build build-win64 toolchain-mingw-x86_64.cmake OFF

package build-win32 "Hygrel-$VERSION-win32.zip" dist/win32
package build-win64 "Vapcore-$VERSION-win64.zip" dist/win64
if [ -f build-win32/bin/Hygrel.exe ]; then
  installer dist/win32
else
  echo "note: Hygrel.exe is not in the 32-bit package (HYGREL_WINDOWS_GUI=OFF), and there is no installer."
fi
