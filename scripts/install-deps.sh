#!/bin/sh
# Installs the Debian packages the build, the tests and the window need.
# Runs as root, or through sudo for an ordinary user.
set -eu

PACKAGES="build-essential cmake g++ clang libclang-rt-dev libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev xvfb xauth x11-apps imagemagick fonts-ipafont-gothic fonts-dejavu-core fonts-liberation2
  python3 python3-pytest python3-numpy appstream dpkg-dev file pkg-config locales
  debhelper dh-python fakeroot lintian mount wixl msitools xdotool
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  googletest wine wine64 wine32:i386 zip fonts-wine
  python3-xarray python3-dask python3-distributed python3-netcdf4
  python3-setuptools python3-wheel python3-build python3-venv
  g++-aarch64-linux-gnu qemu-user emscripten nodejs node-acorn chromium
  libmpfr-dev libfmt-dev libfast-float-dev"

# Locales the tests read numbers in (a decimal comma, and Japanese).
ensure_locales() {
  for l in de_DE ja_JP; do
    locale -a 2>/dev/null | grep -qi "^$l.utf-\?8$" && continue
    $SUDO localedef -i "$l" -f UTF-8 "$l.UTF-8" || echo "warning: could not generate $l.UTF-8"
  done
}

# Root needs no sudo (and a container's root often has none); anyone else
# needs it only for what is missing, and is told so when it is not there.
if [ "$(id -u)" -eq 0 ]; then
  SUDO=""
elif command -v sudo >/dev/null 2>&1; then
  SUDO="sudo"
else
  SUDO="need_root"
fi
need_root() {
  echo "install-deps.sh: '$*' needs root; run this script as root or install sudo" >&2
  return 1
}

# The 32-bit Wine (wine32:i386) runs the 32-bit Windows build's tests.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi

missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -z "$missing" ]; then ensure_locales; exit 0; fi

echo "Installing:$missing"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
ensure_locales
