#!/bin/sh
# The web stage of the test command: the engine's package for JavaScript
# programs (scripts/build-npm.sh) tested under node and in chromium against
# the native engine's bits, and the web page (scripts/build-web.sh) tested in Debian's
# chromium, headless, through playwright-core. Installs what it needs on a
# fresh machine: chromium and npm from Debian, playwright-core from the npm
# registry into build-webtest/ (outside the tracked files); nothing is
# fetched while the tests run. Works as root and as an ordinary user.
#
#   test-web.sh            VAPCORE_WEB_SCREENSHOTS=1 also writes docs/web-wide.png
#                          and docs/web-phone.png
set -eu
cd "$(dirname "$0")/.."
JOBS=${JOBS:-2}
PLAYWRIGHT_VERSION=1.66.0
started=$(date +%s)
echo "== web: the npm package under node, the page in chromium"

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
missing=""
command -v chromium >/dev/null 2>&1 || missing="$missing chromium"
command -v npm >/dev/null 2>&1 || missing="$missing npm"
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  $SUDO apt-get update -qq
  # shellcheck disable=SC2086
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
if [ "$(node -p 'require("./build-webtest/node_modules/playwright-core/package.json").version' 2>/dev/null)" \
    != "$PLAYWRIGHT_VERSION" ]; then
  mkdir -p build-webtest
  if ! npm install --prefix build-webtest --no-audit --no-fund --no-save --loglevel=error \
      "playwright-core@$PLAYWRIGHT_VERSION"; then
    echo "test-web.sh: npm could not install playwright-core@$PLAYWRIGHT_VERSION from $(npm config get registry)" >&2
    echo "  (behind a proxy that signs with its own certificate, point NODE_EXTRA_CA_CERTS at it)" >&2
    exit 1
  fi
fi

sh scripts/build-npm.sh
# The native engine's results, which the package must give bit for bit.
if [ ! -f build-compare/CMakeCache.txt ]; then
  cmake -S . -B build-compare -DCMAKE_BUILD_TYPE=Release -DHYGREL_BUILD_GUI=OFF -DHYGREL_BUILD_BENCH=OFF >/dev/null
fi
nice cmake --build build-compare -j"$JOBS" --target case_runner

status=0
export VAPCORE_CASE_RUNNER=build-compare/bin/case_runner
export VAPCORE_PLAYWRIGHT_CORE=build-webtest/node_modules/playwright-core
echo "== the npm package under node and in chromium"
node --test tests/web/npm.test.mjs tests/web/npm-browser.test.mjs || status=1

if [ -f scripts/build-web.sh ]; then
  sh scripts/build-web.sh
  echo "== the page in chromium"
  node --test tests/web/page.test.mjs || status=1
else
  echo "== the page in chromium: SKIPPED, scripts/build-web.sh is not there to build dist/web"
fi

echo "== web stage: $(($(date +%s) - started)) s"
exit $status
