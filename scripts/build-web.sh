#!/bin/sh
# Builds Hygrel's web page into dist/web/: the page (web/), the calculator
# compiled to WebAssembly with Debian's emscripten (app/web: the engine, the
# calculator model and the chart module, without threads), a web manifest, a
# service worker that keeps every file of the folder for use without the
# network, and the icon. The folder works from any static file server:
#   cd dist/web && python3 -m http.server
# Fails when the folder is over 300 kB gzipped.
set -eu
cd "$(dirname "$0")/.."
JOBS=${JOBS:-2}
BUILD=build-web
OUT=dist/web
LIMIT_BYTES=307200

# emscripten's tools run under node and need Debian's node-acorn.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
LAUNCHERS=""
if command -v ccache >/dev/null 2>&1; then
  LAUNCHERS="-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
fi

# The version resource compiler runs on this machine.
# shellcheck disable=SC2086
cmake -S . -B "$BUILD/host" -DCMAKE_BUILD_TYPE=Release -DHYGREL_BUILD_GUI=OFF -DHYGREL_BUILD_BENCH=OFF \
  -DHYGREL_BUILD_TESTS=OFF $LAUNCHERS >/dev/null
nice cmake --build "$BUILD/host" -j"$JOBS" --target verrc

# shellcheck disable=SC2086
cmake -S . -B "$BUILD/wasm" -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-wasm32-emscripten.cmake \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DHYGREL_BUILD_TESTS=OFF -DHYGREL_HOST_VERRC="$(pwd)/$BUILD/host/tools/verrc" \
  $LAUNCHERS --no-warn-unused-cli >/dev/null
nice cmake --build "$BUILD/wasm" -j"$JOBS" --target hygrel_web_page

rm -rf "$OUT"
mkdir -p "$OUT"
cp web/index.html web/hygrel.js web/hygrel.css web/manifest.webmanifest web/sw.js "$OUT/"
cp resources/icons/hygrel.svg "$OUT/icon.svg"
cp resources/icons/hygrel-192.png "$OUT/icon-192.png"
cp "$BUILD/wasm/bin/hygrel-web.mjs" "$BUILD/wasm/bin/hygrel-web.wasm" "$OUT/"

# The service worker keeps the folder's files under a name that changes
# with their contents, so a new build replaces the old cache.
files=$(cd "$OUT" && ls | grep -v '^sw\.js$' | sort)
version=$(cd "$OUT" && cat $files | sha256sum | cut -c1-16)
list=$(printf '"./",'; for f in $files; do printf '"./%s",' "$f"; done)
sed -i "s|@CACHE_VERSION@|$version|; s|\"@CACHE_FILES@\"|${list%,}|" "$OUT/sw.js"

total=0
for f in "$OUT"/*; do
  size=$(gzip -9 -c "$f" | wc -c)
  printf '  %-28s %7d bytes gzipped\n' "$(basename "$f")" "$size"
  total=$((total + size))
done
echo "dist/web: $total bytes gzipped (limit $LIMIT_BYTES)"
if [ "$total" -gt "$LIMIT_BYTES" ]; then
  echo "FAILED: dist/web is over $LIMIT_BYTES bytes gzipped" >&2
  exit 1
fi
