#!/bin/sh
# Builds the Python wheel from this checkout (the project's CMake build of the
# library alone, setuptools from Debian) and installs it with pip, without an
# index, into a throw-away virtual environment that sees the system's NumPy
# and xarray; there a state and a Dataset are computed with nothing else on
# the path, the library coming from inside the installed package.
set -eu
cd "$(dirname "$0")/.."
echo "== Python wheel (built from this checkout, installed into a throw-away environment)"
PYTHON=${PYTHON:-/usr/bin/python3}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

"$PYTHON" -m build --wheel --no-isolation --outdir "$WORK/dist" .
"$PYTHON" -m venv --system-site-packages "$WORK/venv"
"$WORK/venv/bin/python" -m pip install --quiet --no-index --no-deps "$WORK"/dist/vapcore-*.whl

cd "$WORK"
env -u PYTHONPATH -u VAPCORE_LIBRARY -u LD_LIBRARY_PATH "$WORK/venv/bin/python" - "$WORK/venv" <<'PY'
import os
import sys

import numpy
import vapcore

venv = os.path.realpath(sys.argv[1])
package = os.path.dirname(os.path.realpath(vapcore.__file__))
assert package.startswith(venv + os.sep), f"vapcore imported from {package}, not the environment"
assert os.path.realpath(vapcore.library_path) == os.path.join(package, "libvapcore.so.1"), vapcore.library_path
s = vapcore.state(db=20, rh=50, units="MKS")
assert abs(s.wb - 13.78012) < 5e-6, s
many = vapcore.state(db=numpy.array([20.0, 30.0]), dp=10.0, pressure_kpa=numpy.array([90.0, 500.0]), errors="nan")
assert numpy.isnan(many.wb[1]) and many.wb[0] == vapcore.state(db=20, dp=10, pressure_kpa=90).wb

try:
    import xarray
except ImportError:
    print("xarray not installed: the Dataset check is left out")
else:
    import vapcore.xarray
    db = xarray.DataArray([[293.15, 303.15]], dims=("y", "x"), attrs={"units": "K"})
    rh = xarray.DataArray([[50.0, 60.0]], dims=("y", "x"), attrs={"units": "%"})
    wb = vapcore.xarray.state(db=db, rh=rh, properties=("wb",))["wb"]
    assert wb.dims == ("y", "x") and wb.attrs["units"] == "degC" and abs(wb.values[0, 0] - 13.78012) < 1e-4
print(f"wheel: vapcore {vapcore.__version__} from {vapcore.library_path}")
PY
