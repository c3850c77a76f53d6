#!/bin/sh
# Builds the Debian package of a build tree with cpack and checks it as an
# installed system would see it: the package's fields and file list, then
# the files unpacked into a fresh root, from where the command-line tool and
# the Python package run.
#
# Usage: check_deb.sh BUILD_DIR LIBDIR CPACK PYTHON
#   LIBDIR is the library folder below the prefix (CMAKE_INSTALL_LIBDIR).
set -eu
build=$1 libdir=$2 cpack=$3 python=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

echo "-- cpack -G DEB"
if ! (cd "$build" && "$cpack" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1); then
  cat "$work/cpack.log"; echo "FAILED: cpack"; exit 1
fi
deb="$work/out/hygrel_1.5.0_amd64.deb"
[ -f "$deb" ] || { ls "$work/out"; echo "FAILED: no hygrel_1.5.0_amd64.deb"; exit 1; }

echo "-- package fields"
[ "$(dpkg-deb -f "$deb" Package Version Architecture | tr '\n' ' ')" = "Package: hygrel Version: 1.5.0 Architecture: amd64 " ] ||
  fail "fields: $(dpkg-deb -f "$deb" Package Version Architecture | tr '\n' ' ')"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libstdc++6 libqt6widgets6; do
  echo "$depends" | grep -q "$library" || fail "Depends lacks $library: $depends"
done

echo "-- package contents"
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./||; s|/$||' >"$work/contents"
cli_in_package=no
grep -qx "usr/bin/vapcore" "$work/contents" && cli_in_package=yes
for path in usr/bin/hygrel \
    "usr/$libdir/libvapcore.so.1" "usr/$libdir/libvapcore.so" \
    usr/include/vapcore/HygrelClass.h usr/include/vapcore/vapcore.h \
    "usr/$libdir/cmake/Vapcore/VapcoreConfig.cmake" "usr/$libdir/cmake/Vapcore/VapcoreTargets.cmake" \
    "usr/$libdir/pkgconfig/vapcore.pc" \
    usr/lib/python3/dist-packages/vapcore/__init__.py usr/lib/python3/dist-packages/vapcore/_location.py \
    usr/share/applications/hygrel.desktop \
    usr/share/icons/hicolor/scalable/apps/hygrel.svg usr/share/icons/hicolor/32x32/apps/hygrel.png \
    usr/share/metainfo/example.tessmark.Hygrel.metainfo.xml; do
  grep -qx "$path" "$work/contents" || fail "missing $path"
done
# Nothing but the deliverables: no test, benchmark or build-time files.
grep -v -x -E "usr(/(bin|include|lib|share))?|usr/bin/(hygrel|vapcore)|usr/include/vapcore(/.*)?|usr/lib/python3(/dist-packages(/vapcore(/[^/]+\.py)?)?)?|usr/$libdir(/(libvapcore\.so(\.1)?|cmake(/Vapcore(/.*)?)?|pkgconfig(/vapcore\.pc)?))?|usr/share/(applications|icons|metainfo|man|doc)(/.*)?" \
  "$work/contents" >"$work/stray" && fail "unexpected files: $(tr '\n' ' ' <"$work/stray")"

echo "-- unpacked into a fresh root"
root="$work/root"
dpkg-deb -x "$deb" "$root"
appstreamcli validate --no-net "$root/usr/share/metainfo/example.tessmark.Hygrel.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log"; fail "appstreamcli validate"; }
LD_LIBRARY_PATH="$root/usr/$libdir" ldd "$root/usr/bin/hygrel" | grep "not found" && fail "hygrel has unresolved libraries"

if [ "$cli_in_package" = yes ]; then
  if output=$(LD_LIBRARY_PATH="$root/usr/$libdir" "$root/usr/bin/vapcore" state DB=25 RH=50 2>&1) && [ -n "$output" ]; then
    echo "vapcore state DB=25 RH=50:"; echo "$output" | sed 's/^/  /'
  else
    fail "vapcore state DB=25 RH=50: $output"
  fi
  grep -q "^usr/share/man/man1/vapcore\.1" "$work/contents" || fail "the tool's man page is missing"
else
  echo "SKIPPED: the command-line tool vapcore is not in this package (not built in this tree)"
fi

# The package finds its library beside itself, with or without the loader's
# path; with it, the library also finds its own file and reads its version
# resource (which stripping must keep).
check_python="import vapcore, os, sys
s = vapcore.state(db=25, rh=50, units='SI', pressure_kpa=101.325)
assert os.path.realpath(vapcore.library_path).startswith(os.path.realpath(sys.argv[1])), vapcore.library_path
assert abs(s.ah - 0.0098831) < 5e-8 and abs(s.en - 50.3006) < 5e-5, s
assert sys.argv[2:] != ['version'] or vapcore.__version__ == '1.5.0.19', vapcore.__version__
print('python3: vapcore', vapcore.__version__, 'from', vapcore.library_path)"
(cd / && PYTHONPATH="$root/usr/lib/python3/dist-packages" LD_LIBRARY_PATH="$root/usr/$libdir" \
  "$python" -c "$check_python" "$root" version) || fail "python3 -c 'import vapcore' with LD_LIBRARY_PATH"
(cd / && env -u LD_LIBRARY_PATH -u VAPCORE_LIBRARY PYTHONPATH="$root/usr/lib/python3/dist-packages" \
  "$python" -c "$check_python" "$root") || fail "python3 -c 'import vapcore' without LD_LIBRARY_PATH"

[ "$failures" -eq 0 ] || { echo "$failures check(s) failed"; exit 1; }
echo "hygrel_1.5.0_amd64.deb: $(wc -l <"$work/contents") entries, all checks passed"
