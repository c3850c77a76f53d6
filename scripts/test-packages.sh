#!/bin/sh
# The Debian packages: builds libvapcore1, libvapcore-dev, python3-vapcore
# and hygrel with dpkg-buildpackage from a copy of the sources (into
# dist/deb/), checks their fields and contents, compares the packaged
# library's results with the release build's, runs lintian (any error or
# warning fails), installs them with apt-get into a throw-away root, runs
# their autopkgtest checks there, removes them again and checks that nothing
# is left behind.
#
# The throw-away root is this machine's own root seen through an overlay, in
# a mount namespace of its own: whatever installing, testing and removing
# write lands in a scratch folder that vanishes with the namespace. The
# packages' dependencies are already there (scripts/install-deps.sh), so
# apt-get needs no network, and the stage takes seconds where a fresh
# bootstrap would take minutes. Mounting needs root: sudo is used for that
# alone.
set -eu
cd "$(dirname "$0")/.."
JOBS=${JOBS:-2}
STAGE=build-deb
PACKAGES="libvapcore1 libvapcore-dev python3-vapcore hygrel"
MULTIARCH=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi

# --- building ---------------------------------------------------------------

copy_sources() { # copy_sources <folder>: the checkout's files, not its builds
  rm -rf "$1" && mkdir -p "$1"
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z --cached --others --exclude-standard |
      xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
      tar --null -T - -cf - | tar -xf - -C "$1"
  else
    tar --exclude=./.git --exclude='./build*' --exclude=./dist -cf - . | tar -xf - -C "$1"
  fi
}

build_packages() {
  echo "== Debian packages: dpkg-buildpackage -us -uc -b"
  rm -rf "$STAGE" && mkdir -p "$STAGE"
  copy_sources "$STAGE/src"
  # ccache, when there, through CMake's launcher variables; debhelper gives
  # the build a HOME of its own, so the cache's folder is named outright.
  if command -v ccache >/dev/null 2>&1; then
    CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
    CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir)}
    CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(ccache -k base_dir)}
    export CMAKE_C_COMPILER_LAUNCHER CMAKE_CXX_COMPILER_LAUNCHER CCACHE_DIR CCACHE_BASEDIR
  fi
  (cd "$STAGE/src" && DEB_BUILD_OPTIONS="nocheck noautodbgsym parallel=$JOBS" nice dpkg-buildpackage -us -uc -b) \
    >"$STAGE/build.log" 2>&1 || {
    tail -n 60 "$STAGE/build.log"; echo "FAILED: dpkg-buildpackage (log: $STAGE/build.log)"; exit 1
  }
  rm -rf dist/deb && mkdir -p dist/deb
  cp "$STAGE"/*.deb "$STAGE"/*.changes "$STAGE"/*.buildinfo dist/deb/
  ls -l dist/deb
}

# --- the packages as built --------------------------------------------------

# The files each package holds besides its usr/share/doc/<package> files
# (@MA@ stands for the multiarch folder); nothing more, nothing less.
expected_contents() { # expected_contents <package>
  case $1 in
    libvapcore1) echo usr/lib/@MA@/libvapcore.so.1 ;;
    libvapcore-dev) printf '%s\n' usr/include/vapcore/HygrelClass.h usr/include/vapcore/vapcore.h \
      usr/include/vapcore/vapcore_processes.h \
      usr/lib/@MA@/libvapcore.so usr/lib/@MA@/pkgconfig/vapcore.pc \
      usr/lib/@MA@/cmake/Vapcore/VapcoreConfig.cmake usr/lib/@MA@/cmake/Vapcore/VapcoreConfigVersion.cmake \
      usr/lib/@MA@/cmake/Vapcore/VapcoreTargets.cmake usr/lib/@MA@/cmake/Vapcore/VapcoreTargets-none.cmake ;;
    python3-vapcore) for module in __init__ _errors _library processes relations states xarray; do
      echo "usr/lib/python3/dist-packages/vapcore/$module.py"; done ;;
    hygrel) printf '%s\n' usr/bin/hygrel usr/bin/vapcore usr/share/applications/hygrel.desktop \
      usr/share/icons/hicolor/32x32/apps/hygrel.png usr/share/icons/hicolor/scalable/apps/hygrel.svg \
      usr/share/man/man1/hygrel.1.gz usr/share/man/man1/vapcore.1.gz \
      usr/share/metainfo/example.tessmark.Hygrel.metainfo.xml ;;
  esac
}

# What each package's Depends must name, one relation a line.
expected_depends() { # expected_depends <package>
  case $1 in
    libvapcore1) echo "libc6" ;;
    libvapcore-dev) echo "libvapcore1 (= $VERSION)" ;;
    python3-vapcore) printf '%s\n' "libvapcore1 (>= $VERSION)" python3-numpy python3:any ;;
    hygrel) printf '%s\n' "libvapcore1 (>= $VERSION)" libqt6widgets6 libstdc++6 libc6 ;;
  esac
}

check_packages() {
  echo "== package fields and contents"
  failures=0
  for package in $PACKAGES; do
    deb=$(ls dist/deb/"${package}"_*.deb)
    dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' |
      grep -v "^usr/share/doc/$package/" | sort >"$STAGE/$package.contents"
    expected_contents "$package" | sed "s|@MA@|$MULTIARCH|" | sort >"$STAGE/$package.expected"
    if ! cmp -s "$STAGE/$package.contents" "$STAGE/$package.expected"; then
      echo "FAILED: $package lacks (-) or holds unexpectedly (+):"
      diff "$STAGE/$package.expected" "$STAGE/$package.contents" | sed -n 's/^</  -/p; s/^>/  +/p'
      failures=$((failures + 1))
    fi
    dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ *$//; s/ *|.*//' >"$STAGE/$package.depends"
    expected_depends "$package" >"$STAGE/$package.wanted"
    while IFS= read -r wanted; do
      # A relation with or without a version: "libc6" matches "libc6 (>= 2.34)".
      case $wanted in
        *"("*) grep -qxF "$wanted" "$STAGE/$package.depends" ;;
        *) grep -q "^$wanted\( (.*)\)\?$" "$STAGE/$package.depends" ;;
      esac || { echo "FAILED: $package does not depend on $wanted"; failures=$((failures + 1)); }
    done <"$STAGE/$package.wanted"
    echo "$package: $(wc -l <"$STAGE/$package.contents") files; Depends: $(dpkg-deb -f "$deb" Depends)"
  done
  [ "$failures" -eq 0 ] || exit 1
}

# The package build compiles with Debian's flags, the release build (build/,
# made first by the test command) with the project's: the same bits.
compare_with_release_build() {
  echo "== the packaged library against the release build: the same states, bit for bit"
  if [ ! -f build/bin/libvapcore.so.1 ]; then
    echo "note: no release build in build/, nothing to compare with"; return 0
  fi
  dpkg-deb -x dist/deb/libvapcore1_*.deb "$STAGE/unpacked"
  python3 tests/package/same_results.py "$STAGE/unpacked/usr/lib/$MULTIARCH/libvapcore.so.1" build/bin/libvapcore.so.1
}

run_lintian() {
  echo "== lintian $(lintian --version | sed 's/^Lintian v//') on the packages, the .changes and the .buildinfo"
  if ! lintian --fail-on error,warning --display-info dist/deb/*.changes >"$STAGE/lintian.log" 2>&1; then
    cat "$STAGE/lintian.log"; echo "FAILED: lintian"; exit 1
  fi
  cat "$STAGE/lintian.log"
  echo "lintian: no error, no warning"
}

# --- install, autopkgtest, remove in a throw-away root -----------------------

# Lines of debian/tests/control as "name|restrictions|depends", one a test.
autopkgtests() {
  awk -F': *' '
    function flush() { n = split(tests, t, /[ ,]+/); for (i = 1; i <= n; i++) if (t[i] != "") print t[i] "|" restrictions "|" depends; tests = restrictions = depends = "" }
    /^#/ { next }
    /^$/ { flush(); next }
    /^Tests:/ { tests = $2; field = "tests"; next }
    /^Restrictions:/ { restrictions = $2; field = "restrictions"; next }
    /^Depends:/ { depends = $2; field = "depends"; next }
    /^[ \t]/ { if (field == "depends") depends = depends " " $0; next }
    /^[A-Za-z-]+:/ { field = ""; next }
    END { flush() }' debian/tests/control
}

# Everything the root's overlay holds that the host's root does not hold
# alike: new or changed files and folders, and files the host has that the
# overlay deleted. The package manager's own records, logs and caches, and the
# caches that triggers rebuild, are left out.
overlay_changes() { # overlay_changes <upper folder>
  (cd "$1" && find . -mindepth 1 \( -path ./var/lib/dpkg -o -path ./var/lib/apt -o -path ./var/cache \
      -o -path ./var/log -o -path ./tmp -o -path ./run -o -path ./proc -o -path ./dev -o -path ./etc/ld.so.cache \
      -o -path ./usr/share/icons/hicolor/icon-theme.cache -o -path ./usr/share/applications/mimeinfo.cache \
      -o -path ./usr/share/applications/bamf-2.index -o -path ./var/lib/ucf \) -prune -o -print) |
    sed 's|^\./|/|' | sort | while IFS= read -r path; do
      up="$1$path"
      if [ -c "$up" ] && [ "$(stat -c %t:%T "$up")" = "0:0" ]; then
        echo "removed: $path"
      elif [ -d "$up" ] && [ ! -L "$up" ]; then
        [ -d "$path" ] || echo "new folder: $path"
      elif [ -L "$up" ]; then
        [ -L "$path" ] && [ "$(readlink "$up")" = "$(readlink "$path")" ] || echo "new or changed: $path"
      else
        [ -f "$path" ] && cmp -s "$up" "$path" || echo "new or changed: $path"
      fi
    done
}

# Runs as root in a mount namespace of its own: builds the throw-away root,
# installs, tests, removes, and compares.
install_test_remove() { # install_test_remove <scratch folder>
  scratch=$1
  if ! mount -t tmpfs -o size=4g,mode=0755 tmpfs "$scratch" || ! mkdir "$scratch/upper" "$scratch/work" "$scratch/root" ||
    ! mount -t overlay overlay -o "lowerdir=/,upperdir=$scratch/upper,workdir=$scratch/work" "$scratch/root"; then
    echo "FAILED: no throw-away root: mounting an overlay of / needs root with the right to mount"
    return 1
  fi
  root=$scratch/root
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
  mkdir "$root/tmp/deb" "$root/tmp/source"
  for package in $PACKAGES; do cp dist/deb/"${package}"_*.deb "$root/tmp/deb/"; done
  cp -r debian "$root/tmp/source/"
  in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
    DEBIAN_FRONTEND=noninteractive "$@"; }
  failures=0
  fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

  echo "-- apt-get install ./dist/deb/*.deb (and what the tests depend on)"
  in_root dpkg-query -W -f='${db:Status-Abbrev}${Package}:${Architecture}\n' | sed -n 's/^ii *//p' | sort >"$scratch/before"
  test_depends=$(autopkgtests | cut -d'|' -f3 | tr ',' '\n' | sed 's/^ *//; s/ *$//' | grep -v '^@\?$' |
    grep -vxF -e libvapcore1 -e libvapcore-dev -e python3-vapcore -e hygrel | sort -u | tr '\n' ' ')
  # shellcheck disable=SC2046,SC2086
  in_root apt-get install -y -q --no-install-recommends $(cd "$root" && ls tmp/deb/*.deb | sed 's|^|/|') $test_depends >"$scratch/install.log" 2>&1 ||
    { cat "$scratch/install.log"; echo "FAILED: apt-get install"; return 1; }
  grep -E "^(Setting up|Processing triggers)" "$scratch/install.log" | sed 's/^/  /'
  # What apt-get brought in besides the four goes out with them.
  in_root dpkg-query -W -f='${db:Status-Abbrev}${Package}:${Architecture}\n' | sed -n 's/^ii *//p' | sort | comm -13 "$scratch/before" - >"$scratch/added"
  for package in $PACKAGES; do
    [ "$(in_root dpkg-query -W -f='${Status}' "$package")" = "install ok installed" ] || fail "$package not installed"
    in_root dpkg-query -L "$package" >>"$scratch/listed"
  done
  in_root dpkg --verify $PACKAGES || fail "dpkg --verify: installed files differ from the packages"
  # Every new file belongs to a package, except the compiled Python files
  # that python3-vapcore makes on installation and deletes on removal.
  overlay_changes "$scratch/upper" | sed -n 's/^new or changed: //p' | while IFS= read -r path; do
    grep -qxF "$path" "$scratch/listed" || case $path in */vapcore/__pycache__*) ;; *) echo "$path" ;; esac
  done >"$scratch/unowned"
  [ -s "$scratch/unowned" ] && fail "files no package owns: $(tr '\n' ' ' <"$scratch/unowned")"

  echo "-- autopkgtests (as the user nobody, each in a folder of its own)"
  autopkgtests >"$scratch/tests"
  while IFS='|' read -r name restrictions _; do
    tmp=$(in_root mktemp -d)
    in_root chown nobody:nogroup "$tmp"
    user=nobody:nogroup
    case " $restrictions " in *needs-root*) user=root:root ;; esac
    if chroot --userspec="$user" "$root" env -i PATH=/usr/bin:/bin HOME="$tmp" LC_ALL=C.UTF-8 AUTOPKGTEST_TMP="$tmp" \
        sh -c "cd /tmp/source && exec debian/tests/$name" >"$scratch/$name.out" 2>"$scratch/$name.err" </dev/null; then
      if [ -s "$scratch/$name.err" ] && ! echo "$restrictions" | grep -q allow-stderr; then
        cat "$scratch/$name.out" "$scratch/$name.err"; fail "autopkgtest $name wrote to stderr"
      else
        echo "autopkgtest $name: PASS"; sed 's/^/  /' "$scratch/$name.out"
      fi
    else
      cat "$scratch/$name.out" "$scratch/$name.err"; fail "autopkgtest $name"
    fi
    rm -rf "${root:?}$tmp"
  done <"$scratch/tests"

  echo "-- apt-get purge of the packages installed: $(tr '\n' ' ' <"$scratch/added")"
  # shellcheck disable=SC2046
  in_root apt-get purge -y -q $(cat "$scratch/added") >"$scratch/remove.log" 2>&1 ||
    { cat "$scratch/remove.log"; echo "FAILED: apt-get purge"; return 1; }
  grep -E "^(Removing|Purging)" "$scratch/remove.log" | sed 's/^/  /'
  for package in $PACKAGES; do
    status=$(in_root dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    case $status in "" | *" not-installed") ;; *) fail "$package is not purged: $status" ;; esac
  done
  while IFS= read -r path; do
    [ -d "$root$path" ] && [ ! -L "$root$path" ] && continue
    { [ -e "$root$path" ] || [ -L "$root$path" ]; } && fail "left behind: $path"
  done <"$scratch/listed"
  rm -rf "${root:?}/tmp/deb" "${root:?}/tmp/source"
  overlay_changes "$scratch/upper" >"$scratch/left"
  [ -s "$scratch/left" ] && fail "the root differs after removal: $(tr '\n' ';' <"$scratch/left")"
  [ "$failures" -eq 0 ] || return 1
  echo "$(sort -u "$scratch/listed" | wc -l) paths installed and removed; the root is as before"
}

if [ "${1:-}" = "--in-throwaway-root" ]; then
  shift; install_test_remove "$@"; exit
fi

build_packages
VERSION=$(dpkg-parsechangelog -l debian/changelog -S Version)
check_packages
compare_with_release_build
run_lintian
echo "== install, autopkgtest and removal in a throw-away root"
SCRATCH=$(mktemp -d)
trap 'rmdir "$SCRATCH" 2>/dev/null || true' EXIT
$SUDO unshare --mount --propagation private sh "$(pwd)/scripts/test-packages.sh" --in-throwaway-root "$SCRATCH"
